// The readers of the asset tool's inputs: the manifest and the tunes.
#include "assetgen/Manifest.h"
#include "assetgen/Tunes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using assetgen::Manifest;
using assetgen::Tune;

// The first line of every manifest here declares the main archive, without which a manifest is
// refused; it also makes case lines count from 2 in error messages.
const std::string ARCHIVES = "archive main PV7Emberfeast.dat\n";

TEST(ManifestReaderTest, ReadsEveryKindWithItsFieldsAndFlags)
{
    // A line gives a kind, a name, usually a path, then name=value fields and bare flags; the
    // trailing '# fonts' is accepted, though elsewhere an unknown bare word is refused as a flag.
    const std::string text = ARCHIVES +
                             "archive 1252 PV7Emberfeast.dat.1252 codepage  # fonts\n"
                             "configfile PV7Emberfeast.cfg.static\n"
                             "config Debug debugCode=61093\n"
                             "stream musicMenu sfx/music/a.ogg loop tune=theme\n"
                             "sound hit1 sfx/hit1.ogg max=3 interval=0.1 voice=thud\n"
                             "sound hit2 sfx/hit2.ogg max=3 voice=thud pitch=1.2\n"
                             "group hits prefix=hit members=2 interval=0.1\n"
                             "texture hud gfx/hud.tga flags=2 anchors=0:7,*:5 frames=4 size=32x16\n"
                             "font fontTiny folder=font-tiny glyphs=fontTinyTex space=3 spacing=-1 capTop=0 "
                             "lowerTop=0 cache=used clear=white firstpage px=9 face=bold\n";
    Manifest m;
    std::string error;
    ASSERT_TRUE(assetgen::parseManifest(text, m, error)) << error;
    ASSERT_EQ(m.archives.size(), 2u);
    EXPECT_TRUE(m.archives[1].bCodePage);
    EXPECT_EQ(m.configFile, "PV7Emberfeast.cfg.static");
    ASSERT_EQ(m.config.size(), 1u);
    EXPECT_EQ(m.config[0].value, "61093");
    // Archives, the config file and config lines are held apart, leaving six entries: a stream,
    // two sounds, a group, a texture and a font.
    ASSERT_EQ(m.entries.size(), 6u);
    EXPECT_TRUE(m.find("musicMenu")->has("loop"));
    EXPECT_EQ(m.find("hit1")->getInt("max", 0), 3);
    EXPECT_FLOAT_EQ(m.find("hit2")->getFloat("pitch", 0.0f), 1.2f);
    EXPECT_EQ(m.find("hud")->path, "gfx/hud.tga");
    // hud has no archive= field yet is reported as belonging to main.
    EXPECT_EQ(m.archiveOf(*m.find("hud")), "main");
    // Negative field values parse: spacing=-1 reads back as -1.
    EXPECT_EQ(m.find("fontTiny")->getInt("spacing", 0), -1);
    EXPECT_TRUE(m.find("fontTiny")->has("firstpage"));
    EXPECT_EQ(m.find("fontTiny")->getInt("px", 0), 9);
    EXPECT_EQ(m.find("fontTiny")->get("face"), "bold");
}

TEST(ManifestReaderTest, RefusesBrokenLinesNamingTheLine)
{
    struct Case {
        const char* what;
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"unknown kind", ARCHIVES + "model ship gfx/ship.tga\n", "manifest:2: unknown kind"},
        {"name twice", ARCHIVES + "sound a sfx/a.ogg max=1 voice=pop\nsound a sfx/b.ogg max=1 voice=pop\n",
         "manifest:3: 'a' is listed twice"},
        {"missing field", ARCHIVES + "sound a sfx/a.ogg voice=pop\n", "needs 'max'"},
        {"unknown field", ARCHIVES + "sound a sfx/a.ogg max=1 voice=pop colour=red\n", "unknown field 'colour'"},
        {"unknown flag", ARCHIVES + "sound a sfx/a.ogg max=1 voice=pop loud\n", "unknown flag 'loud'"},
        {"not a number", ARCHIVES + "sound a sfx/a.ogg max=two voice=pop\n", "field 'max'"},
        {"wrong extension", ARCHIVES + "sound a sfx/a.wav max=1 voice=pop\n", "wrong extension"},
        {"unknown archive", ARCHIVES + "texture t gfx/t.tga archive=language\n", "unknown archive 'language'"},
        {"bad anchor", ARCHIVES + "texture t gfx/t.tga anchors=0:10\n", "bad anchors"},
        {"group before members", ARCHIVES + "group gs prefix=g members=1 interval=0.1\nsound g1 sfx/g.ogg max=1 voice=pop\n",
         "'g1' is not a sound listed before it"},
        {"group misses a member",
         ARCHIVES + "sound g1 sfx/1.ogg max=1 voice=pop\nsound g2 sfx/2.ogg max=1 voice=pop\n"
                    "group gs prefix=g members=1 interval=0.1\n",
         "'g2' would join the group too"},
        {"one file made two ways",
         ARCHIVES + "stream a sfx/m.ogg loop tune=x\nstream b sfx/m.ogg tune=x\n", "made differently by 'a'"},
        {"no main archive", "archive language PV7Emberfeast.dat.language\n", "no 'main' archive"},
    };
    for (const Case& c : cases) {
        Manifest m;
        std::string error;
        EXPECT_FALSE(assetgen::parseManifest(c.text, m, error)) << c.what;
        // find() accepts any message containing the expected text, so only the part that names the
        // fault is pinned.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
}

// The same path under two names is accepted when their fields and flags match; the
// one-file-two-ways case differs only by loop and is refused.
TEST(ManifestReaderTest, TwoNamesMayShareAFileMadeAlike)
{
    Manifest m;
    std::string error;
    EXPECT_TRUE(assetgen::parseManifest(
        ARCHIVES + "stream musicMenu sfx/t.ogg loop tune=theme\nstream musicTheme sfx/t.ogg loop tune=theme\n", m, error))
        << error;
}

TEST(TunesReaderTest, ExpandsRepeatsAndGroupsIntoNotes)
{
    std::vector<Tune> tunes;
    std::string error;
    // The melody carries on to the next, more deeply indented line.
    ASSERT_TRUE(assetgen::parseTunes("tune t\n"
                                     "  tempo 100\n"
                                     "  meter 3\n"
                                     "  melody [C4:0.5 D4:0.5]*2 E4 |\n"
                                     "         Cb4:3\n"
                                     "  bass   F#2*3 | B#2:1/3*3 r:2\n"
                                     "  chords C:1.5 Am7:1.5 | r:3\n"
                                     "  drums  k.s.h. | x.o.c.\n",
                                     tunes, error))
        << error;
    ASSERT_EQ(tunes.size(), 1u);
    const Tune& t = tunes[0];
    EXPECT_DOUBLE_EQ(t.tempo, 100.0);
    EXPECT_EQ(t.meter, 3);
    // meter 3 gives three beats a bar, and the melody lasts 6: [C4:0.5 D4:0.5]*2 is 2 beats, E4
    // takes a length of 1, and Cb4:3 takes 3, making two whole bars.
    EXPECT_DOUBLE_EQ(t.beats(), 6.0);
    const std::vector<int> melody = {60, 62, 60, 62, 64, 59}; // Cb4 is B3
    ASSERT_EQ(t.melody.size(), melody.size());
    for (size_t i = 0; i < melody.size(); ++i)
        EXPECT_EQ(t.melody[i].midi, melody[i]) << i;
    // The bass lasts 6 beats as well: F#2*3 is three one-beat notes of MIDI 42, B#2:1/3*3 is three
    // thirds of a beat, and r:2 is a rest, stored as -1.
    ASSERT_EQ(t.bass.size(), 7u);
    EXPECT_EQ(t.bass[0].midi, 42);
    EXPECT_EQ(t.bass[3].midi, 48); // B#2 is C3
    EXPECT_NEAR(t.bass[3].beats, 1.0 / 3.0, 1e-12);
    EXPECT_EQ(t.bass[6].midi, -1);
    ASSERT_EQ(t.chords.size(), 3u);
    // Am7 has root 9 and intervals 0, 3, 7, 10; C:1.5, Am7:1.5 and r:3 also total 6 beats.
    EXPECT_EQ(t.chords[1].root, 9);
    EXPECT_EQ(t.chords[1].intervals, (std::vector<int>{0, 3, 7, 10}));
    // Drum bars are kept as written, one string per bar.
    EXPECT_EQ(t.drumBars, (std::vector<std::string>{"k.s.h.", "x.o.c."}));
}

TEST(TunesReaderTest, RefusesBrokenTunesNamingTheLine)
{
    struct Case {
        const char* what;
        const char* text;
        const char* error;
    };
    // Length faults are reported at the tune's own line, tunes:1, while a bad note reports the
    // line it is on; each part must last as long as the melody, so bass C2:2 under melody C4:4 is
    // refused.
    const Case cases[] = {
        {"part of a bar", "tune t\n  melody C4 D4 E4\n", "tunes:1: the melody of 't' must last a whole number of bars"},
        {"bass too short", "tune t\n  melody C4:4\n  bass C2:2\n", "the bass of 't' is not as long"},
        {"chords too long", "tune t\n  melody C4:4\n  chords C:8\n", "the chords of 't' are not as long"},
        {"bad note", "tune t\n  melody H4:4\n", "tunes:2: bad note 'H4:4'"},
        {"bad length", "tune t\n  melody C4:0\n", "bad note 'C4:0'"},
        {"bad chord", "tune t\n  melody C4:4\n  chords Cmaj9:4\n", "bad chord 'Cmaj9:4'"},
        {"open group", "tune t\n  melody [C4 D4 E4 F4\n", "'[' without ']'"},
        {"bad drum", "tune t\n  melody C4:4\n  drums k.z.\n", "bad drum bar 'k.z.'"},
        {"key before tune", "tempo 100\n", "tunes:1: 'tempo' before any 'tune'"},
        {"unknown key", "tune t\n  volume 3\n", "unknown key 'volume'"},
        {"name twice", "tune t\n  melody C4:4\ntune t\n", "tunes:3: tune 't' is defined twice"},
    };
    for (const Case& c : cases) {
        std::vector<Tune> tunes;
        std::string error;
        EXPECT_FALSE(assetgen::parseTunes(c.text, tunes, error)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
}

} // namespace
