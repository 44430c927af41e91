/*
 * Uses the kind's loop and sprite, a 16-unit source width, fast scroll and doubled pitch.
 */
#include "game/player/hostile/BulletTaperBlue.h"

#include "engine/core/RuntimeClass.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BulletTaperBlue, BulletTaper, classIdOf(L"BulletTaperBlue"))

BulletTaperBlue::BulletTaperBlue()
{
    useKind(L"beam2a", L"taperBeamBlue:0");
    startWidth = 16.0f;
    scrollSpeed = 1024.0f;
    pitch = 2.0f;
    lengthScale = 1.0f;
}
