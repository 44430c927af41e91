// Every sprite and sound the chick bosses and the mothership look up is in the
// generated data set, with the frames they index.
#include "ManifestNeeds.h"

#include <gtest/gtest.h>

TEST(BossesResourcesTest, TheChickBossesFindTheirLooksAndSounds)
{
    expectManifestHolds(
        {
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
        },
        FrameCount::AtLeast);
}

TEST(BossesResourcesTest, TheMotherHenFindsItsLooksAndSounds)
{
    expectManifestHolds(
        {
            {"bossMotherHen4Chips", "texture", 102}, {"bossMotherHen4Yolk", "texture", 0},
            {"bossMotherHen4StructureFront", "texture", 0}, {"bossMotherHen4StructureBack", "texture", 0},
            {"bossMotherHen4EggWhite", "texture", 0}, {"bulletBolt4", "texture", 0}, {"debrisEggshell", "texture", 0},
            {"ringC", "texture", 0}, {"flareBig", "texture", 0}, {"yolkCracks", "group", 0},
            {"eggShellBreak", "sound", 0}, {"bubbleGlop", "sound", 0}, {"zap4", "sound", 0},
            {"explosionBoss", "sound", 0},
        },
        FrameCount::Exactly);
}

TEST(BossesResourcesTest, TheAppleCoreAndTheChefFindTheirLooksAndSounds)
{
    expectManifestHolds(
        {
            {"appleCore", "texture", 0},        {"ironchefBody", "texture", 0},   {"ironchefApron", "texture", 0},
            {"ironchefArm", "texture", 3},      {"ironchefProjectiles", "texture", 5},
            {"ringB", "texture", 0},            {"debrisPanel", "texture", 0},    {"explosion", "texture", 0},
            {"zap3", "sound", 0},               {"zap5", "sound", 0},             {"explosionBoss", "sound", 0},
            {"explosionMetalLarge", "sound", 0}, {"engineChef", "sound", 0},      {"swish", "sound", 0},
            {"whistle", "sound", 0},            {"chargeWarning", "sound", 0},    {"ricochets", "group", 0},
        },
        FrameCount::Exactly);
}

// The crabs look their pictures and sounds up leniently (a missing one
// shows or plays nothing), so only this catches a name the data set lacks.
TEST(BossesResourcesTest, TheCrabsFindTheirLooksAndSounds)
{
    expectManifestHolds(
        {
            {"bossCrabBody", "texture", 9},      {"bossCrabAttachments", "texture", 2}, {"bossCrabTentacle", "texture", 2},
            {"chickenLaunch", "texture", 2},     {"sparkB", "texture", 1},              {"debrisPanel", "texture", 1},
            {"explosion", "texture", 1},         {"engineCrab", "sound", 0},            {"electricSpark2", "sound", 0},
            {"explosionGlass", "sound", 0},      {"glassShatterHeavy", "sound", 0},     {"swish", "sound", 0},
            {"ricochets", "group", 0},
        },
        FrameCount::AtLeast);
}
