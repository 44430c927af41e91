/*
 * Wider at 32 units, with half pitch and lengthScale 2, so the grid is drawn at double scale.
 */
#include "game/player/hostile/BulletTaperElectro.h"

#include "engine/core/RuntimeClass.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BulletTaperElectro, BulletTaper, classIdOf(L"BulletTaperElectro"))

BulletTaperElectro::BulletTaperElectro()
{
    useKind(L"beam3", L"electroBeam1:2");
    startWidth = 32.0f;
    scrollSpeed = 1024.0f;
    pitch = 0.5f;
    lengthScale = 2.0f;
}
