/*
 * Fills the chick body with the infinite chick's look table, then sets its health and its drops.
 */
#include "game/bosses/chicks/BossInfinichick.h"

#include "engine/core/RuntimeClass.h"
#include "game/objects/SplitClasses.h"

OVX_DEFINE_NETWORKED_CLASS_ID(BossInfinichick, ChickBossBody, SplitClasses::BOSS_INFINICHICK)

const ChickBodyLooks BossInfinichick::LOOKS = {
    L"infinichickBody:0",
    L"infinichickLimbs:2",
    {L"infinichickLimbs:0", L"infinichickLimbs:1"},
    L"infinichickLimbs:3",
    L"infinichickHead",
    1.5f,
    16,
    8,
    false,
    0.0625f,
    false,
    false,
    {0xFFFF00FFu, 0xFFCC00FFu, 0xFF8000FFu},
    -0.25f,
    -0.1f,
};

BossInfinichick::BossInfinichick() : ChickBossBody(LOOKS)
{
    maxHealth = MAX_HEALTH;
    struct Drop {
        int kind;
        int count;
    };
    // Every listed drop is certain: kinds 0, 9 and 10 once each, kind 15 ten times.
    for (const Drop& d : {Drop{0, 1}, Drop{9, 1}, Drop{10, 1}, Drop{15, 10}}) {
        dropChance[d.kind] = 1.0f;
        dropCount[d.kind] = d.count;
    }
}
