/*
 * Has no width at the source, so the wedge starts from a point, with slower scroll and double
 * scale.
 */
#include "game/player/hostile/BulletTaperRings.h"

#include "engine/core/RuntimeClass.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BulletTaperRings, BulletTaper, classIdOf(L"BulletTaperRings"))

BulletTaperRings::BulletTaperRings()
{
    useKind(L"beam3", L"taperBeamRings:0");
    startWidth = 0.0f;
    scrollSpeed = 192.0f;
    pitch = 1.0f;
    lengthScale = 2.0f;
}
