// Every sprite and sound the egg cannon and the egg city look up is in the
// generated data set, with the frames they index.
#include "ManifestNeeds.h"

#include <gtest/gtest.h>

TEST(BossesResourcesTest, TheEggBossesFindTheirLooksAndSounds)
{
    expectManifestHolds(
        {
            {"bossEggCannon", "texture", 2}, {"bossEggCity", "texture", 1},   {"thickLaserRed", "texture", 1},
            {"warningBeam", "texture", 2},   {"flareMy", "texture", 2},       {"flareBig", "texture", 1},
            {"ringB", "texture", 1},         {"ringC", "texture", 1},         {"explosion", "texture", 1},
            {"debrisPanel", "texture", 1},   {"electroBeam1", "texture", 3},  {"bulletBolt2", "texture", 1},
            {"zap2", "sound", 0},            {"zap5", "sound", 0},            {"zap6", "sound", 0},
            {"chargeWarning", "sound", 0},   {"explosionSmall", "sound", 0},  {"explosionMetalLarge", "sound", 0},
            {"explosionBoss", "sound", 0},   {"soundSuspense", "stream", 0},
        },
        FrameCount::AtLeast);
}
