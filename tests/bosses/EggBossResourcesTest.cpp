// Every sprite and sound the egg cannon and the egg city look up is in the
// generated data set, with the frames they index.
#include "assetgen/Manifest.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

TEST(BossesResourcesTest, TheEggBossesFindTheirLooksAndSounds)
{
    assetgen::Manifest manifest;
    std::string error;
    ASSERT_TRUE(assetgen::parseManifest(readFileBytes(PV7_ASSET_MANIFEST), manifest, error)) << error;
    struct Named {
        const char* name;
        const char* kind;
        int minFrames;
    };
    const Named names[] = {
        {"bossEggCannon", "texture", 2}, {"bossEggCity", "texture", 1},   {"thickLaserRed", "texture", 1},
        {"warningBeam", "texture", 2},   {"flareMy", "texture", 2},       {"flareBig", "texture", 1},
        {"ringB", "texture", 1},         {"ringC", "texture", 1},         {"explosion", "texture", 1},
        {"debrisPanel", "texture", 1},   {"electroBeam1", "texture", 3},  {"bulletBolt2", "texture", 1},
        {"zap2", "sound", 0},            {"zap5", "sound", 0},            {"zap6", "sound", 0},
        {"chargeWarning", "sound", 0},   {"explosionSmall", "sound", 0},  {"explosionMetalLarge", "sound", 0},
        {"explosionBoss", "sound", 0},   {"soundSuspense", "stream", 0},
    };
    for (const Named& n : names) {
        SCOPED_TRACE(n.name);
        const assetgen::ManifestEntry* e = manifest.find(n.name);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->kind, n.kind);
        if (n.minFrames > 0) {
            EXPECT_GE(e->getInt("frames", 1), n.minFrames);
        }
    }
}
