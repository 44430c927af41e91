/*
 * Gives the B2 kind its fixed kind names and a tapered 1600-long arc, three wide, that scrolls 4
 * cycles a second at scale 2.
 */
#include "game/player/hostile/BulletElectricityArcB2.h"

#include "engine/core/RuntimeClass.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BulletElectricityArcB2, BulletElectricityArcB, classIdOf(L"BulletElectricityArcB2"))

BulletElectricityArcB2::BulletElectricityArcB2()
{
    useKind(L"beam2b", L"electroBeam1:1");
    scrollRate = 4.0f;
    taper = 0.75f;
    length = 1600.0f;
    width = 3.0f;
    arcScale = 2.0f;
}
