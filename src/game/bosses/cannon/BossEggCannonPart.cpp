/*
 * Sets up the cannon's drawn part: frame 0 when its skin is loaded, scaled PART_SCALE in x and y
 * with z left at 1. Its tick does nothing.
 */
#include "game/bosses/cannon/BossEggCannonPart.h"

#include "engine/core/RuntimeClass.h"
#include "game/objects/NamedResources.h"

OVX_DEFINE_NETWORKED_CLASS_ID(BossEggCannonPart, Renderable, classIdOf(L"BossEggCannonPart"))

BossEggCannonPart::BossEggCannonPart()
{
    if (Skin* s = skinOrNull(L"bossEggCannon:0"))
        setQuad(s);
    scale = Vector3(PART_SCALE, PART_SCALE, 1.0f);
}

void BossEggCannonPart::tick(double, double) {}
