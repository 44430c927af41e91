// Every sprite and sound the chick bosses and the mothership look up is in the
// generated data set, with the frames they index.
#include "assetgen/Manifest.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

TEST(BossesResourcesTest, TheChickBossesFindTheirLooksAndSounds)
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
        {"infinichickBody", "texture", 1}, {"infinichickHead", "texture", 2}, {"infinichickLimbs", "texture", 4},
        {"superchickBody", "texture", 1},  {"superchickHead", "texture", 2},  {"superchickLimbs", "texture", 4},
        {"ringC", "texture", 1},           {"flareBig", "texture", 1},        {"feather", "texture", 1},
        {"bulletBolt1", "texture", 1},     {"bulletBolt2", "texture", 1},     {"chickenPlucks", "group", 0},
        {"explosionFeathers", "sound", 0}, {"chickBossDie", "sound", 0},      {"rubberSqueak1", "sound", 0},
        {"rubberSqueak2", "sound", 0},     {"chargeWarning", "sound", 0},     {"zap4", "sound", 0},
        // The chick boss: two body layers, a head that shows hurt, three limbs.
        {"bosschickBody", "texture", 2},   {"bosschickHead", "texture", 2},   {"bosschickLimbs", "texture", 3},
        {"eggDrop", "sound", 0},
        // The mothership: a piece shows any of seven skins.
        {"invaderBoss", "texture", 7},     {"invaderBullet", "texture", 1},   {"zapInvader", "sound", 0},
        {"explosionInvader", "sound", 0},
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

TEST(BossesResourcesTest, TheMotherHenFindsItsLooksAndSounds)
{
    assetgen::Manifest manifest;
    std::string error;
    ASSERT_TRUE(assetgen::parseManifest(readFileBytes(PV7_ASSET_MANIFEST), manifest, error)) << error;
    for (const char* name : {"bossMotherHen4Chips", "bossMotherHen4Yolk", "bossMotherHen4StructureFront",
                             "bossMotherHen4StructureBack", "bossMotherHen4EggWhite", "bulletBolt4", "debrisEggshell",
                             "ringC", "flareBig"}) {
        const assetgen::ManifestEntry* e = manifest.find(name);
        ASSERT_NE(e, nullptr) << name;
        EXPECT_EQ(e->kind, "texture") << name;
    }
    EXPECT_EQ(manifest.find("bossMotherHen4Chips")->getInt("frames", 1), 102);
    EXPECT_EQ(manifest.find("yolkCracks")->kind, "group");
    for (const char* name : {"eggShellBreak", "bubbleGlop", "zap4", "explosionBoss"}) {
        const assetgen::ManifestEntry* e = manifest.find(name);
        ASSERT_NE(e, nullptr) << name;
        EXPECT_EQ(e->kind, "sound") << name;
    }
}

TEST(BossesResourcesTest, TheAppleCoreAndTheChefFindTheirLooksAndSounds)
{
    assetgen::Manifest manifest;
    std::string error;
    ASSERT_TRUE(assetgen::parseManifest(readFileBytes(PV7_ASSET_MANIFEST), manifest, error)) << error;
    struct Named {
        const char* name;
        const char* kind;
        int frames; // exactly, where the code indexes them; 0: any
    };
    const Named names[] = {
        {"appleCore", "texture", 0},        {"ironchefBody", "texture", 0},   {"ironchefApron", "texture", 0},
        {"ironchefArm", "texture", 3},      {"ironchefProjectiles", "texture", 5},
        {"ringB", "texture", 0},            {"debrisPanel", "texture", 0},    {"explosion", "texture", 0},
        {"zap3", "sound", 0},               {"zap5", "sound", 0},             {"explosionBoss", "sound", 0},
        {"explosionMetalLarge", "sound", 0}, {"engineChef", "sound", 0},      {"swish", "sound", 0},
        {"whistle", "sound", 0},            {"chargeWarning", "sound", 0},    {"ricochets", "group", 0},
    };
    for (const Named& n : names) {
        SCOPED_TRACE(n.name);
        const assetgen::ManifestEntry* e = manifest.find(n.name);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->kind, n.kind);
        if (n.frames > 0) {
            EXPECT_EQ(e->getInt("frames", 1), n.frames);
        }
    }
}

// The crabs look their pictures and sounds up leniently (a missing one
// shows or plays nothing), so only this catches a name the data set lacks.
TEST(BossesResourcesTest, TheCrabsFindTheirLooksAndSounds)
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
        {"bossCrabBody", "texture", 9},      {"bossCrabAttachments", "texture", 2}, {"bossCrabTentacle", "texture", 2},
        {"chickenLaunch", "texture", 2},     {"sparkB", "texture", 1},              {"debrisPanel", "texture", 1},
        {"explosion", "texture", 1},         {"engineCrab", "sound", 0},            {"electricSpark2", "sound", 0},
        {"explosionGlass", "sound", 0},      {"glassShatterHeavy", "sound", 0},     {"swish", "sound", 0},
        {"ricochets", "group", 0},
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
