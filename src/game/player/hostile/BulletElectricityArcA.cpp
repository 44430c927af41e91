/*
 * Gives the A kind its fixed kind names and a tapered 2400-long arc that scrolls 4 cycles a second
 * at scale 3.
 */
#include "game/player/hostile/BulletElectricityArcA.h"

#include "engine/core/RuntimeClass.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BulletElectricityArcA, BulletElectricityArc, classIdOf(L"BulletElectricityArcA"))

BulletElectricityArcA::BulletElectricityArcA()
{
    useKind(L"beam2b", L"electroBeam1:1");
    scrollRate = 4.0f;
    taper = 0.75f;
    length = 2400.0f;
    width = 1.0f;
    arcScale = 3.0f;
}
