#include "game/bosses/chicks/BossSuperchick.h"

#include "engine/core/RuntimeClass.h"
#include "game/objects/SplitClasses.h"

OVX_DEFINE_NETWORKED_CLASS_ID(BossSuperchick, ChickBossBody, SplitClasses::BOSS_SUPERCHICK)

const ChickBodyLooks BossSuperchick::LOOKS = {
    L"superchickBody:0",
    L"superchickLimbs:2",
    {L"superchickLimbs:0", L"superchickLimbs:1"},
    L"superchickLimbs:3",
    L"superchickHead",
    2.0f,
    4,
    0,
    true,
    0.125f,
    true,
    true,
    {0xFFFF4000u, 0xFFFF0000u, 0xFF800000u},
    -0.5f,
    -0.25f,
};

BossSuperchick::BossSuperchick() : ChickBossBody(LOOKS)
{
    struct Drop {
        int kind;
        int count;
    };
    for (const Drop& d : {Drop{1, 1}, Drop{8, 1}, Drop{9, 1}, Drop{10, 1}, Drop{15, 5}, Drop{16, 10}}) {
        dropChance[d.kind] = 1.0f;
        dropCount[d.kind] = d.count;
    }
}
