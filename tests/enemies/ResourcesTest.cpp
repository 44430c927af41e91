// Every sprite sheet, sound and sound group the pick-ups, the chickens and
// the egg look up is in the generated data set, with the frames they index.
#include "assetgen/Manifest.h"
#include "support/BuiltManifest.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

TEST(EnemiesResourcesTest, EverySheetTheLibraryIndexesHasItsFrames)
{
    // Each entry is checked for a texture entry whose "frames" value is at least minFrames. The
    // lookup defaults "frames" to 1, so a sheet with no frame count passes only where minFrames is
    // 1.
    struct Sheet {
        const char* name;
        int minFrames; // the highest frame looked up, plus one
    };
    // A name listed here and in the UFO test is held to both bounds. For example, "sparkB" needs 2
    // frames here and 3 there, so in effect it needs 3.
    const Sheet sheets[] = {
        {"coin", 1},          {"food", 10},          {"giftbox", 1},       {"giftbow", 1},
        {"atom", 1},          {"key", 1},            {"circleBlur", 2},    {"godcorona2", 1},
        {"egg", 4},           {"eggBreak", 1},       {"chickenFace", 225}, {"chickenWings", 1},
        {"chickenBodyStripes", 1}, {"chickenBodyLeotard", 1}, {"chickenBodyMetal", 1}, {"smoke", 1},
        {"feather", 1},       {"bulletBolt4", 1},        {"chick", 1},         {"bulletDroppings", 1},
        {"bomb", 1},          {"featherLarge", 1},       {"ringC", 1},         {"glint", 1},
        {"flareBig", 1},      {"flareSmall", 1},         {"bubble", 1},        {"barrier", 18},
        {"barrierApplecore", 3}, {"sparkB", 2},          {"explosion", 1},
        {"eggShell", 3},      {"debrisEggshell", 1},     {"fenceEndpoint", 1}, {"warningBeam", 1},
        {"electroBeam1", 1},  {"astronaut", 10},         {"debrisGlass", 1},   {"debrisGlass2", 1},
        {"debrisPanel", 1},   {"bulletBolt3", 1},        {"droidHead", 4},     {"droidEngine", 1},
        {"invaderAliens", 14}, {"invaderSquare", 1},     {"safebox", 4},       {"football", 1},
        {"particleVent", 1},
    };
    for (const Sheet& s : sheets) {
        // Every entry fails on the same source line, so the trace adds the sheet name to any
        // failure inside this iteration.
        SCOPED_TRACE(s.name);
        const assetgen::ManifestEntry* e = manifest().find(s.name);
        // ASSERT ends the whole test on the first missing name. That guards the dereference below,
        // and it also means the exact counts after the loop are never reached with a null entry.
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->kind, "texture");
        // For example, "food" passes only if the data set gives it 10 or more frames.
        EXPECT_GE(e->getInt("frames", 1), s.minFrames);
    }
    // The bow shows the box's frame.
    EXPECT_EQ(manifest().find("giftbox")->getInt("frames", 1), manifest().find("giftbow")->getInt("frames", 1));
    // The loop only sets lower bounds. These exact checks also fail on an extra frame:
    // "chickenFace" must be 225, neither 224 nor 226.
    EXPECT_EQ(manifest().find("chickenFace")->getInt("frames", 1), 225);
    EXPECT_EQ(manifest().find("food")->getInt("frames", 1), 10);
    EXPECT_EQ(manifest().find("egg")->getInt("frames", 1), 4);
    EXPECT_EQ(manifest().find("barrier")->getInt("frames", 1), 18);
    EXPECT_EQ(manifest().find("barrierApplecore")->getInt("frames", 1), 3);
    // One egg-shell stage per frame; the crack pitch needs three.
    EXPECT_EQ(manifest().find("eggShell")->getInt("frames", 1), 4);
}

// Unlike the sheet test, the kind is per entry, either "sound" or "group", and no frame count is
// read.
TEST(EnemiesResourcesTest, EverySoundAndGroupIsInTheDataSet)
{
    struct Named {
        const char* name;
        const char* kind;
    };
    const Named names[] = {
        {"coinSound", "sound"},      {"eatHuge", "sound"},       {"switchWeaponSound", "sound"},
        {"powerupWeaponSound", "sound"}, {"keyCollect", "sound"}, {"eggBreakSound", "sound"},
        {"eggDrop", "sound"},        {"zap3", "sound"},          {"eatSmalls", "group"},
        {"eatLarges", "group"},      {"chickenPlucks", "group"}, {"ricochets", "group"},
        {"chickenDies", "group"},    {"chickDies", "group"},     {"droppingsSound", "sound"},
        {"explosionMissile", "sound"}, {"featherImpact", "sound"}, {"bubbleGlop", "sound"},
        {"bubblePop", "sound"},      {"impactIrons", "group"},   {"explosionMedium", "sound"},
        {"vanish", "sound"},         {"zap4", "sound"},
        {"yolkCracks", "group"},     {"eggShellCrack", "sound"}, {"eggShellBreak", "sound"},
        {"plasmaMiss", "sound"},     {"electricSpark1", "sound"},
        {"glassShatterLight", "sound"}, {"explosionMetals", "group"}, {"zap8", "sound"},
        {"impactMetal2s", "group"},  {"zapInvader", "sound"},   {"explosionInvader", "sound"},
        {"impactThuds", "group"},    {"explosionMetalLarge", "sound"},
        {"footballKick", "sound"},   {"pop", "sound"},
    };
    for (const Named& n : names) {
        SCOPED_TRACE(n.name);
        const assetgen::ManifestEntry* e = manifest().find(n.name);
        // Stops the test at the first name absent from the data set, before its kind is read.
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->kind, n.kind);
    }
    // The fence's hum plays as long as the beam is on.
    EXPECT_TRUE(manifest().find("plasmaMiss")->has("loop"));
}

// Textures and sounds share one table here, and the frame bound is checked only for textures.
TEST(EnemiesResourcesTest, TheUfosChunksAndWingmanFindTheirLooksAndSounds)
{
    struct Named {
        const char* name;
        const char* kind;
        // A value of 0 marks a sound or group and skips the frame check below.
        int minFrames; // the highest frame looked up, plus one (textures)
    };
    const Named names[] = {
        {"ufoPilot", "texture", 7},         {"ufoSaucer", "texture", 1},        {"supernova", "texture", 9},
        {"warningBeam", "texture", 1},      {"taperBeamBlue", "texture", 1},    {"bulletBolt1", "texture", 1},
        {"bulletMachineGun", "texture", 6}, {"flareMy", "texture", 1},          {"spaceshipClassic", "texture", 1},
        {"spaceshipHensolo", "texture", 1}, {"exhaustSpaceship", "texture", 3}, {"sparkB", "texture", 3},
        {"smoke", "texture", 1},            {"engineUfo", "sound", 0},          {"engineUfoDamaged", "sound", 0},
        {"engineSputter", "sound", 0},      {"explosionMedium", "sound", 0},    {"rocks", "group", 0},
        {"bulletHenSoloSound", "sound", 0}, {"machinegunSound", "sound", 0},    {"zap4", "sound", 0},
        {"eggDrop", "sound", 0},            {"ricochets", "group", 0},          {"impactMetal2s", "group", 0},
        {"glassShatterLight", "sound", 0},  {"beam2a", "sound", 0},
    };
    for (const Named& n : names) {
        SCOPED_TRACE(n.name);
        const assetgen::ManifestEntry* e = manifest().find(n.name);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->kind, n.kind);
        // The zero guard keeps the frame lookup off sound and group entries. A texture listed with
        // 0 would go unchecked.
        if (n.minFrames > 0) {
            EXPECT_GE(e->getInt("frames", 1), n.minFrames);
        }
    }
    // One shape table per frame: a tenth frame would be a kind without one.
    EXPECT_EQ(manifest().find("supernova")->getInt("frames", 1), 9);
    // The engines loop until their channel is let go.
    EXPECT_TRUE(manifest().find("engineUfo")->has("loop"));
    // A missing "loop" key fails here even though the entry itself was found in the loop above.
    EXPECT_TRUE(manifest().find("engineUfoDamaged")->has("loop"));
}
