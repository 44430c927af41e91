/*
 * Keeps the default pitch and scale, with a 16-unit source width and a scroll of 1024 texels per
 * second.
 */
#include "game/player/hostile/BulletTaperGold.h"

#include "engine/core/RuntimeClass.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BulletTaperGold, BulletTaper, classIdOf(L"BulletTaperGold"))

BulletTaperGold::BulletTaperGold()
{
    useKind(L"beam1", L"taperBeamGold:0");
    startWidth = 16.0f;
    scrollSpeed = 1024.0f;
    pitch = 1.0f;
    lengthScale = 1.0f;
}
