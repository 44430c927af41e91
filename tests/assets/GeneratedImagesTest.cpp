// The images of the generated data set, read through the engine's file
// manager and texture path; the last test draws a contact sheet of every
// sprite into the build folder for a person to look at.
#include "assetgen/Manifest.h"
#include "engine/core/FileManager.h"
#include "engine/core/Logger.h"
#include "engine/core/MemoryBlock.h"
#include "engine/core/MemoryIniFile.h"
#include "engine/core/Ovx.h"
#include "engine/core/SpriteSheetRecord.h"
#include "engine/core/SystemUtils.h"
#include "engine/core/WadEntry.h"
#include "engine/present/MemoryImageFile.h"
#include "engine/present/Texture.h"
#include "support/ColourNear.h"
#include "support/BuiltManifest.h"
#include "support/TestSupport.h"
#include "support/BuildPaths.h"
#include "support/PngFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string RUNTIME_DIR = buildRuntimeDir();
const std::string BUILD_DIR = buildDir();

std::vector<const assetgen::ManifestEntry*> textures()
{
    return manifestEntries("texture");
}

struct GeneratedImagesFixture : ::testing::Test {
    TempFolder tmp;
    FatalErrorHook fatal;
    Ovx engine;

    void SetUp() override
    {
        ovx = &engine;
        engine.bDeferredLoading = false;
        engine.pLogger = new Logger();
        engine.pConfiguration = new MemoryIniFile(MemoryBlock());
        engine.pFileManager = new FileManager();
        engine.pFileManager->setDiskBaseFolder(utf8ToWide(RUNTIME_DIR));
        for (const assetgen::ManifestArchive& a : manifest().archives)
            engine.pFileManager->useWad(utf8ToWide(a.file));
    }

    void TearDown() override
    {
        delete engine.pFileManager;
        engine.pFileManager = nullptr;
        delete engine.pConfiguration;
        engine.pConfiguration = nullptr;
        delete engine.pLogger;
        engine.pLogger = nullptr;
        ovx = nullptr;
    }

    SpriteSheetRecord recordOf(const std::string& path)
    {
        MemoryBlock bytes;
        engine.pFileManager->readFile(utf8ToWide(path + ".ini.preload"), bytes);
        SpriteSheetRecord r;
        std::wstring problem;
        EXPECT_TRUE(SpriteSheetRecord::fromBytes(bytes.data(), static_cast<size_t>(bytes.size()), r, problem))
            << path << ": " << wideToUtf8(problem);
        return r;
    }

    // The pixels of one frame, row by row.
    static std::vector<uint32_t> pixelsOf(const MemoryImageFile& image, const SpriteSheetFrame& f)
    {
        std::vector<uint32_t> out;
        for (int y = f.top; y < f.top + f.height; ++y)
            for (int x = f.left; x < f.left + f.width; ++x)
                out.push_back(image.pixel(x, y));
        return out;
    }
};

TEST_F(GeneratedImagesFixture, EveryTextureLiesInItsArchiveWithItsRecordAndSheet)
{
    for (const assetgen::ManifestEntry* e : textures()) {
        SCOPED_TRACE(e->name);
        const std::wstring archive = utf8ToWide(manifest().archive(manifest().archiveOf(*e))->file);
        for (const std::string& suffix : {std::string(), std::string(".ini.preload"), std::string(".ini")}) {
            const WadEntry* entry = engine.pFileManager->findEntry(utf8ToWide(e->path + suffix));
            ASSERT_NE(entry, nullptr) << e->path << suffix;
            EXPECT_EQ(entry->wadPath, archive) << e->path << suffix;
        }
    }
    // The flags come from the language archive, the rest from the main one.
    const assetgen::ManifestEntry* flags = manifest().find("languageFlags");
    ASSERT_NE(flags, nullptr);
    EXPECT_EQ(manifest().archiveOf(*flags), "language");
}

TEST_F(GeneratedImagesFixture, EveryImageDecodesWithTheFramesAndSizesTheGameExpects)
{
    for (const assetgen::ManifestEntry* e : textures()) {
        SCOPED_TRACE(e->name);
        const SpriteSheetRecord record = recordOf(e->path);
        // The game reads the record in place of the image: they must agree.
        MemoryImageFile image(0, utf8ToWide(e->path));
        ASSERT_TRUE(image.hasPixels());
        EXPECT_EQ(image.width, record.imageWidth);
        EXPECT_EQ(image.height, record.imageHeight);
        const bool bJpeg = e->path.ends_with(".jpg");
        EXPECT_EQ(record.bHasAlpha, !bJpeg);
        ASSERT_GE(static_cast<int>(record.frames.size()), e->getInt("frames", 1));
        const std::string size = e->get("size");
        for (const SpriteSheetFrame& f : record.frames)
            EXPECT_EQ(std::to_string(f.width) + "x" + std::to_string(f.height), size);

        const Texture texture(e->getInt("flags", 0), utf8ToWide(e->path));
        EXPECT_EQ(texture.skins.size(), record.frames.size());
        // Nothing is an empty frame.
        const std::vector<uint32_t> first = pixelsOf(image, record.frames[0]);
        EXPECT_TRUE(std::any_of(first.begin(), first.end(), [](uint32_t p) { return (p >> 24) != 0; }));
    }
}

TEST_F(GeneratedImagesFixture, FrameCountsTheGameRequires)
{
    // The frames the game indexes: the highest frame number it asks for plus
    // one, or exactly that many where it counts the frames itself (a chip per
    // frame; a chunk kind per frame, any more would be an unknown kind).
    struct Case {
        const char* name;
        int frames;
        bool bExact;
    };
    const Case cases[] = {
        {"bossMotherHen4Chips", 102, true},
        {"supernova", 9, true},
        {"chickenFace", 225, false}, // 15 x 15 gazes
        {"languageFlags", 26, false}, // 13 flags and their highlights
        {"food", 10, false},
        {"medals", 15, true}, // a medal per frame
        {"gui-game-panel", 2, false}, // the medal and the shop panels
        {"barrier", 18, false}, // six kinds of three damage stages
        {"barrierApplecore", 3, false},
        {"invaderAliens", 14, false}, // seven kinds of two poses
        {"invaderBoss", 7, false},    // the mothership's piece kinds
        {"chickenBodyStripes", 48, false},
        {"chickenBodyLeotard", 48, false},
        {"chickenBodyMetal", 31, false},
        {"egg", 4, false},             // two launch flags
        {"eggShell", 3, false},        // damage stages; fewer than three divide by zero
        {"exhaustSpaceship", 4, false}, // a flame per player slot
        {"ringA", 4, false},            // a ring per player slot
        {"laser", 4, false},            // a beam per weapon level
        {"hudHeat", 5, false},
        {"gui-game-speechBubble", 4, false},
        {"hud", 4, false},
        {"hud-touchscreen", 5, false},
        {"gui-game-progressBar", 2, false},
        {"gui-game-editbox", 2, false}, // a menu item's frame and its highlight
        {"gui-game-button", 3, false},  // and the panels' alternate frame
        {"pushpin", 2, false},          // the lobby's pin
        {"percentageBar", 2, false},
        {"progressBoss", 2, false},
        {"hudDestruction", 2, false},
        {"dock", 2, false},
        {"deathstar", 2, false},
        {"bossEggCannon", 2, false},
        {"eggCannonCutscene", 2, false},
        {"spaceBurger", 3, false},
        {"astronaut", 10, false},
        {"ufoPilot", 7, false},
        {"bossCrabBody", 9, false},
        {"droidCutscene", 6, false},
        {"droidHead", 4, false},
        {"planets", 4, false},
        {"superchickLimbs", 4, false},
        {"infinichickLimbs", 4, false},
        {"bosschickLimbs", 3, false},
        {"ironchefArm", 3, false},
        {"bulletMachineGun", 6, false},
        {"bulletNeutron", 3, false},
        {"electroBeam1", 3, false},
        {"flareMy", 3, false},
        {"sparkB", 3, false},
        {"energyPull", 3, false},
        {"fryingPan", 2, false}, // an orbiting pan swings through its frames
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SpriteSheetRecord r = recordOf(manifest().find(c.name)->path);
        if (c.bExact)
            EXPECT_EQ(static_cast<int>(r.frames.size()), c.frames);
        else
            EXPECT_GE(static_cast<int>(r.frames.size()), c.frames);
    }
    // What the players' side names: its sprites (with the frames it asks
    // for), sounds and font.
    for (const char* sprite : {"ringB", "godcorona2", "energyPull2", "networkPredictor", "debrisPanel", "debrisNut",
                               "debrisScrew", "explosion", "hud", "spaceshipClassic", "spaceshipHensolo",
                               "gui-game-speechBubble"}) {
        const assetgen::ManifestEntry* e = manifest().find(sprite);
        ASSERT_NE(e, nullptr) << sprite;
        EXPECT_EQ(e->kind, "texture") << sprite;
    }
    EXPECT_GE(recordOf(manifest().find("hud")->path).frames.size(), 4u) << "the bonus popup's frame 3";
    EXPECT_GE(recordOf(manifest().find("sparkB")->path).frames.size(), 1u);
    for (const char* sound : {"bonusBeep", "extraLife", "extraMissile", "overheat", "explosionPlayer", "speechBeep"}) {
        const assetgen::ManifestEntry* e = manifest().find(sound);
        ASSERT_NE(e, nullptr) << sound;
        EXPECT_EQ(e->kind, "sound") << sound;
    }
    ASSERT_NE(manifest().find("fontSmallOutline"), nullptr);
    EXPECT_EQ(manifest().find("fontSmallOutline")->kind, "font");
    // Frames of buttons and panels stretch between borders of 25 (sides)
    // and 20 (top and bottom) pixels, so there must be room between them.
    for (const SpriteSheetFrame& f : recordOf(manifest().find("gui-game-button")->path).frames) {
        EXPECT_GT(f.width, 50);
        EXPECT_GT(f.height, 40);
    }
    // The career panels stretch between insets of 25 (sides and bottom) and
    // 50 (top); the shop shows the key icon beside the balance.
    for (const SpriteSheetFrame& f : recordOf(manifest().find("gui-game-panel")->path).frames) {
        EXPECT_GT(f.width, 50);
        EXPECT_GT(f.height, 75);
    }
    ASSERT_NE(manifest().find("keyIcon"), nullptr);
    EXPECT_EQ(manifest().find("keyIcon")->kind, "texture");
    // A ship banks as far to the left as to the right of its level frame.
    for (const char* ship : {"spaceshipClassic", "spaceshipHensolo"}) {
        const SpriteSheetRecord r = recordOf(manifest().find(ship)->path);
        EXPECT_EQ(r.frames.size() % 2, 1u) << ship;
        EXPECT_GT(r.frames.size(), 1u) << ship;
    }
    // The station's hit image is drawn over the station itself, turned half a
    // turn: both frames must cover the same area.
    {
        const SpriteSheetRecord r = recordOf(manifest().find("deathstar")->path);
        ASSERT_GE(r.frames.size(), 2u);
        EXPECT_EQ(r.frames[0].width, r.frames[1].width);
        EXPECT_EQ(r.frames[0].height, r.frames[1].height);
    }
    // The story's ships turn through their frames.
    for (const char* ship : {"spaceship360", "spaceshipHensolo360"})
        EXPECT_GT(recordOf(manifest().find(ship)->path).frames.size(), 2u) << ship;
}

TEST_F(GeneratedImagesFixture, TheGameScreenFindsItsSpritesAndSounds)
{
    // The heads-up display, the backdrop and the zone labels: each sheet
    // with the frames they index (the highest plus one).
    struct Case {
        const char* name;
        int frames;
    };
    const Case sprites[] = {{"hud", 3},          {"hudHeat", 5},         {"hud-touchscreen", 5},
                            {"progressBoss", 2}, {"hudDestruction", 2},  {"crosshair", 1},
                            {"gui-game-scoreboard", 1}, {"starfield", 1}, {"starfieldRed", 1},
                            {"starfieldGreen", 1}, {"starfieldCyan", 1}, {"starfieldHyperspace", 1},
                            {"warningStrip", 1}};
    for (const Case& c : sprites) {
        SCOPED_TRACE(c.name);
        const assetgen::ManifestEntry* e = manifest().find(c.name);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->kind, "texture");
        EXPECT_GE(static_cast<int>(recordOf(e->path).frames.size()), c.frames);
    }
    const assetgen::ManifestEntry* beep = manifest().find("overheatBeep");
    ASSERT_NE(beep, nullptr);
    EXPECT_EQ(beep->kind, "sound");
    for (const char* font : {"fontTiny", "fontSmallOutline", "fontMedium"}) {
        ASSERT_NE(manifest().find(font), nullptr) << font;
        EXPECT_EQ(manifest().find(font)->kind, "font") << font;
    }
}

TEST_F(GeneratedImagesFixture, StripSourcesAreFramesAsWideAsAnUnsplitTexture)
{
    // Beams and warning signs lay U past 1 and the device repeats the whole
    // device texture: each frame must span its image's width, a power of two
    // that fits the 256 x 256 simulation unpadded and unsplit.
    for (const char* name :
         {"laser", "lightning", "plasmaSmooth", "plasmaNoise", "crazyBeam", "warningBeam", "warningStrip"}) {
        SCOPED_TRACE(name);
        const SpriteSheetRecord r = recordOf(manifest().find(name)->path);
        const int w = r.imageWidth;
        EXPECT_TRUE(w > 0 && w <= 256 && (w & (w - 1)) == 0) << w;
        EXPECT_LE(r.imageHeight, 256);
        for (const SpriteSheetFrame& f : r.frames) {
            EXPECT_EQ(f.left, 0);
            EXPECT_EQ(f.width, w);
        }
    }
    // The plasma beam swaps these two under one UV rectangle.
    const SpriteSheetRecord smooth = recordOf(manifest().find("plasmaSmooth")->path);
    const SpriteSheetRecord noise = recordOf(manifest().find("plasmaNoise")->path);
    EXPECT_EQ(smooth.imageWidth, noise.imageWidth);
    EXPECT_EQ(smooth.imageHeight, noise.imageHeight);
    ASSERT_FALSE(smooth.frames.empty());
    ASSERT_FALSE(noise.frames.empty());
    EXPECT_EQ(smooth.frames[0].top, noise.frames[0].top);
    EXPECT_EQ(smooth.frames[0].height, noise.frames[0].height);
}

TEST_F(GeneratedImagesFixture, ChipsOfTheMotherHensShellAreDistinctPlacesOnAnEgg)
{
    const SpriteSheetRecord r = recordOf(manifest().find("bossMotherHen4Chips")->path);
    std::map<std::pair<int, int>, int> places;
    int top = 0, bottom = 0, left = 0, right = 0;
    for (const SpriteSheetFrame& f : r.frames) {
        ++places[{f.originAdjustX, f.originAdjustY}];
        top = std::min(top, f.originAdjustY);
        bottom = std::max(bottom, f.originAdjustY);
        left = std::min(left, f.originAdjustX);
        right = std::max(right, f.originAdjustX);
    }
    EXPECT_EQ(places.size(), r.frames.size());
    // Taller than wide, as an egg stands.
    EXPECT_GT(bottom - top, right - left);
}

TEST_F(GeneratedImagesFixture, AnimatedFramesDifferFromEachOther)
{
    for (const assetgen::ManifestEntry* e : textures()) {
        const SpriteSheetRecord record = recordOf(e->path);
        if (record.frames.size() < 2)
            continue;
        MemoryImageFile image(0, utf8ToWide(e->path));
        EXPECT_TRUE(pixelsOf(image, record.frames[0]) != pixelsOf(image, record.frames[1])) << e->name;
    }
}

TEST_F(GeneratedImagesFixture, EachLanguageFlagIsFollowedByAHighlightWithAClearMiddle)
{
    const SpriteSheetRecord r = recordOf(manifest().find("languageFlags")->path);
    ASSERT_EQ(r.frames.size(), 26u);
    MemoryImageFile image(0, utf8ToWide(manifest().find("languageFlags")->path));
    auto alphaAt = [&](const SpriteSheetFrame& f, int x, int y) { return image.pixel(f.left + x, f.top + y) >> 24; };
    for (size_t i = 0; i < 13; ++i) {
        const SpriteSheetFrame& flag = r.frames[2 * i];
        const SpriteSheetFrame& frame = r.frames[2 * i + 1];
        const int cx = flag.width / 2, cy = flag.height / 2;
        EXPECT_EQ(alphaAt(flag, cx, cy), 255u) << i << ": the flag is opaque";
        EXPECT_EQ(alphaAt(frame, cx, cy), 0u) << i << ": the highlight's middle is clear";
        EXPECT_GT(alphaAt(frame, 1, cy), 128u) << i << ": its edge is drawn";
        if (i > 0) {
            EXPECT_TRUE(pixelsOf(image, flag) != pixelsOf(image, r.frames[2 * i - 2])) << i << ": flags differ";
        }
    }
}

// Fireballs, smoke and glows are drawn scaled up many times and over each
// other. Each must be a bright middle that fades to nothing well inside its
// frame: the mean alpha of rings about the middle falls outwards, the frame's
// border is clear, and the whole frame is mostly clear. Fire and smoke fade
// over their frames too, since a particle keeps its colour and only plays
// the frames. A missile's blast draws forty fireballs at four to ten times
// their frame over the play field: their fire keeps to the middle of the
// frame, clear from a third of the way out to the inscribed circle on.
TEST_F(GeneratedImagesFixture, GlowsAndBurstsFadeToNothingInsideTheirFrames)
{
    struct Case {
        const char* name;
        double maxCoverage; // the frame's mean alpha, 0 to 1
        double clearFrom = 1.0; // of the inscribed radius: clear (mean alpha under 0.01) from there out
    } cases[] = {
        {"explosion", 0.25, 0.35}, {"smoke", 0.2},   {"godcorona1", 0.3},      {"godcorona2", 0.3},
        {"flareBig", 0.3},         {"glint", 0.35},  {"particleExhaust", 0.35}, {"particleVent", 0.35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const assetgen::ManifestEntry* e = manifest().find(c.name);
        ASSERT_NE(e, nullptr);
        const SpriteSheetRecord r = recordOf(e->path);
        MemoryImageFile image(0, utf8ToWide(e->path));
        std::vector<double> frameCoverage;
        for (const SpriteSheetFrame& f : r.frames) {
            // Mean alpha (0 to 1) of five rings from the middle to the
            // inscribed circle, and of the frame's outermost pixels.
            const double cx = f.width / 2.0, cy = f.height / 2.0, radius = std::min(cx, cy);
            double ring[5] = {}, ringCount[5] = {}, border = 0, borderCount = 0, all = 0, outside = 0,
                   outsideCount = 0;
            for (int y = 0; y < f.height; ++y)
                for (int x = 0; x < f.width; ++x) {
                    const double a = (image.pixel(f.left + x, f.top + y) >> 24) / 255.0;
                    all += a;
                    if (x == 0 || y == 0 || x == f.width - 1 || y == f.height - 1) {
                        border += a;
                        ++borderCount;
                    }
                    const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / radius;
                    if (d >= c.clearFrom) {
                        outside += a;
                        ++outsideCount;
                    }
                    if (d < 1.0) {
                        ring[static_cast<int>(d * 5)] += a;
                        ++ringCount[static_cast<int>(d * 5)];
                    }
                }
            for (int k = 0; k < 5; ++k)
                ring[k] /= std::max(ringCount[k], 1.0);
            frameCoverage.push_back(all / (f.width * f.height));
            EXPECT_LT(border / borderCount, 0.01) << "the border is clear";
            EXPECT_LT(ring[4], 0.1) << "the outer ring is nearly clear";
            EXPECT_LT(outside / std::max(outsideCount, 1.0), 0.01) << "frame " << frameCoverage.size() - 1;
            if (frameCoverage.size() == 1) {
                EXPECT_GT(ring[0], ring[3] * 2.0) << "the middle is brighter than the rim";
                EXPECT_LE(frameCoverage.back(), c.maxCoverage);
            }
        }
        if (r.frames.size() > 1) {
            EXPECT_LT(frameCoverage.back(), frameCoverage.front() * 0.2) << "the last frame has nearly faded";
        }
    }
}

// The counter panels carry a symbol per row (lives, missiles, power, food)
// between the screen's edge and the number: four different shapes, not four
// dots, each standing out of its panel.
TEST_F(GeneratedImagesFixture, TheCounterPanelsShowADifferentSymbolOnEachRow)
{
    const assetgen::ManifestEntry* e = manifest().find("hud");
    ASSERT_NE(e, nullptr);
    const SpriteSheetRecord r = recordOf(e->path);
    ASSERT_GE(r.frames.size(), 3u);
    MemoryImageFile image(0, utf8ToWide(e->path));
    const int rows[] = {14, 40, 80, 120};
    constexpr int HALF = 12;
    for (int frame : {1, 2}) {
        SCOPED_TRACE(frame);
        const SpriteSheetFrame& f = r.frames[static_cast<size_t>(frame)];
        const int iconX = frame == 2 ? f.width - 78 : 78;
        // Each row's patch: where it is brighter than the panel behind it.
        std::vector<std::vector<bool>> masks;
        for (int row : rows) {
            std::vector<bool> mask;
            int marked = 0;
            for (int y = -HALF; y < HALF; ++y)
                for (int x = -HALF; x < HALF; ++x) {
                    const uint32_t p = image.pixel(f.left + iconX + x, f.top + f.height - row + y);
                    const int light = static_cast<int>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF));
                    const bool bMark = (p >> 24) > 128 && light > 3 * 100;
                    mask.push_back(bMark);
                    marked += bMark ? 1 : 0;
                }
            EXPECT_GT(marked, 2 * HALF * 2 * HALF / 16) << "row " << row << " has a symbol";
            masks.push_back(mask);
        }
        for (size_t a = 0; a < masks.size(); ++a)
            for (size_t b = a + 1; b < masks.size(); ++b) {
                int differ = 0;
                for (size_t i = 0; i < masks[a].size(); ++i)
                    differ += masks[a][i] != masks[b][i] ? 1 : 0;
                EXPECT_GT(differ, static_cast<int>(masks[a].size()) / 12) << "rows " << a << " and " << b;
            }
    }
}

// A medal never won is its shape in black: at a quarter alpha over the
// detail strip's panels (frame 0 of "gui-game-panel"), at half alpha over
// the medal board's sky (the menus' star field). What lies behind must be
// light enough for that shape to show: the shape takes its alpha's share of
// the brightest channel of a typical pixel (the median, stars aside) away,
// and that must be a step of 30 levels at least.
TEST_F(GeneratedImagesFixture, ANeverWonMedalShowsOnItsPanelAndOnTheBoardsSky)
{
    struct Case {
        const char* sheet;
        double shapeAlpha;
    } cases[] = {{"gui-game-panel", 64 / 255.0}, {"starfield", 128 / 255.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        const assetgen::ManifestEntry* e = manifest().find(c.sheet);
        ASSERT_NE(e, nullptr);
        const SpriteSheetFrame f = recordOf(e->path).frames.at(0);
        MemoryImageFile image(0, utf8ToWide(e->path));
        std::vector<double> brightest; // of each pixel over black, 0 to 255
        for (uint32_t p : pixelsOf(image, f)) {
            const double alpha = (p >> 24) / 255.0;
            brightest.push_back(std::max({(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF}) * alpha);
        }
        std::nth_element(brightest.begin(), brightest.begin() + static_cast<ptrdiff_t>(brightest.size() / 2),
                         brightest.end());
        EXPECT_GE(brightest[brightest.size() / 2] * c.shapeAlpha, 30.0);
    }
}

// A disabled button's caption is dark red at half alpha, drawn once over the
// button's frame (frame 0 of "gui-game-button") between the frame's top and
// bottom borders of 20 pixels. The frame must be light enough there for it
// to read; and not so light that the usual orange caption (with its dark
// shadow) stops reading. The frame is taken over the black of space.
TEST_F(GeneratedImagesFixture, ADisabledCaptionReadsOnAButtonsFrame)
{
    constexpr uint32_t DISABLED_CAPTION = 0x80800000;
    constexpr uint32_t CAPTION = 0xFFFFBC00;
    constexpr int BORDER = 20;
    const assetgen::ManifestEntry* e = manifest().find("gui-game-button");
    ASSERT_NE(e, nullptr);
    const SpriteSheetFrame f = recordOf(e->path).frames.at(0);
    MemoryImageFile image(0, utf8ToWide(e->path));
    for (int y = BORDER; y < f.height - BORDER; ++y) {
        SCOPED_TRACE(y);
        const uint32_t frame = over(image.pixel(f.left + f.width / 2, f.top + y), 0xFF000000);
        EXPECT_GE(contrastRatio(over(DISABLED_CAPTION, frame), frame), 2.0);
        EXPECT_GE(contrastRatio(CAPTION, frame), 1.75);
    }
}

// A speech bubble's frame is stretched as a nine-patch between insets of 25
// (left and bottom) and 15 (top and right) pixels. Each frame is a body with
// a rim that stands out of it, and a tail below the body in a bottom corner
// cell - the left one in frames 0 and 2, the right one in 1 and 3 - with
// nothing else below the body. The middle column and the middle row are each
// one column and one row repeated, so that stretching them changes nothing
// of the rim, the corners or the tail.
TEST_F(GeneratedImagesFixture, ASpeechBubbleIsABodyWithARimAndATailInACornerCell)
{
    constexpr int LEFT = 25, TOP = 15, BOTTOM = 25, RIGHT = 15;
    constexpr int BELOW_THE_BODY = 6; // bottom rows of the frame that only the tail reaches
    const assetgen::ManifestEntry* e = manifest().find("gui-game-speechBubble");
    ASSERT_NE(e, nullptr);
    const SpriteSheetRecord r = recordOf(e->path);
    ASSERT_GE(r.frames.size(), 4u);
    MemoryImageFile image(0, utf8ToWide(e->path));
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame);
        const SpriteSheetFrame& f = r.frames[static_cast<size_t>(frame)];
        ASSERT_GT(f.width, LEFT + RIGHT);
        ASSERT_GT(f.height, TOP + BOTTOM);
        auto at = [&](int x, int y) { return image.pixel(f.left + x, f.top + y); };
        const bool bTailRight = frame % 2 == 1;

        int tail = 0, elsewhere = 0;
        for (int y = f.height - BELOW_THE_BODY; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x) {
                if ((at(x, y) >> 24) == 0)
                    continue;
                const bool bInCell = bTailRight ? x >= f.width - RIGHT : x < LEFT;
                ++(bInCell ? tail : elsewhere);
            }
        EXPECT_GT(tail, BELOW_THE_BODY) << "a tail below the body in its corner cell";
        EXPECT_EQ(elsewhere, 0) << "nothing else below the body";

        for (int y = 0; y < f.height; ++y)
            for (int x = LEFT + 1; x < f.width - RIGHT; ++x)
                ASSERT_EQ(at(x, y), at(LEFT, y)) << "the middle column repeats at (" << x << "," << y << ")";
        for (int y = TOP + 1; y < f.height - BOTTOM; ++y)
            for (int x = 0; x < f.width; ++x)
                ASSERT_EQ(at(x, y), at(x, TOP)) << "the middle row repeats at (" << x << "," << y << ")";

        // Down the middle column from the top edge: the rim, then the body.
        const uint32_t body = at(LEFT, f.height / 2);
        EXPECT_EQ(body >> 24, 255u) << "an opaque body";
        double rim = 1.0; // the contrast of the opaque pixel that stands out most
        for (int y = 0; y < TOP; ++y)
            if ((at(LEFT, y) >> 24) == 255)
                rim = std::max(rim, contrastRatio(at(LEFT, y) & 0xFFFFFFu, body & 0xFFFFFFu));
        EXPECT_GE(rim, 3.0) << "a rim that stands out of the body";
    }
}

TEST_F(GeneratedImagesFixture, BackgroundsTileWithoutASeam)
{
    // Across the seam of two copies the colours step no more than they do
    // between neighbouring columns inside the image.
    for (const char* name : {"starfield", "starfieldRed", "starfieldGreen", "starfieldCyan", "starfieldHyperspace"}) {
        MemoryImageFile image(0, utf8ToWide(manifest().find(name)->path));
        auto columnStep = [&](int a, int b) {
            int64_t sum = 0;
            for (int y = 0; y < image.height; ++y)
                for (int shift : {0, 8, 16}) {
                    const int pa = (image.pixel(a, y) >> shift) & 0xFF, pb = (image.pixel(b, y) >> shift) & 0xFF;
                    sum += std::abs(pa - pb);
                }
            return sum;
        };
        int64_t inside = 0;
        for (int x = 1; x < image.width; ++x)
            inside = std::max(inside, columnStep(x - 1, x));
        EXPECT_LE(columnStep(image.width - 1, 0), inside) << name;
    }
}

// Draws up to four frames of every texture, shrunk into cells over a dark
// checkerboard, to build/contact-sheet.png.
TEST_F(GeneratedImagesFixture, ContactSheetOfEverySprite)
{
    constexpr int CELL = 40, PAD = 2, PER_TEXTURE = 4, PER_ROW = 8;
    constexpr int BLOCK = PER_TEXTURE * (CELL + PAD) + 6;
    const std::vector<const assetgen::ManifestEntry*> all = textures();
    const int rows = static_cast<int>((all.size() + PER_ROW - 1) / PER_ROW);
    MemoryImageFile sheet(PER_ROW * BLOCK, rows * (CELL + PAD));
    for (int y = 0; y < sheet.height; ++y)
        for (int x = 0; x < sheet.width; ++x)
            sheet.pixel(x, y) = ((x / 8 + y / 8) % 2) ? 0xFF303038u : 0xFF202028u;
    for (size_t k = 0; k < all.size(); ++k) {
        const SpriteSheetRecord record = recordOf(all[k]->path);
        MemoryImageFile image(0, utf8ToWide(all[k]->path));
        const int n = static_cast<int>(record.frames.size());
        const int shown = std::min(n, PER_TEXTURE);
        for (int j = 0; j < shown; ++j) {
            const SpriteSheetFrame& f = record.frames[static_cast<size_t>(j * n / shown)];
            const double scale = double(CELL) / std::max(f.width, f.height);
            const int ox = static_cast<int>(k % PER_ROW) * BLOCK + j * (CELL + PAD);
            const int oy = static_cast<int>(k / PER_ROW) * (CELL + PAD);
            for (int y = 0; y < CELL; ++y)
                for (int x = 0; x < CELL; ++x) {
                    const int sx = static_cast<int>(x / scale), sy = static_cast<int>(y / scale);
                    if (sx >= f.width || sy >= f.height)
                        continue;
                    const uint32_t s = image.pixel(f.left + sx, f.top + sy);
                    uint32_t& d = sheet.pixel(ox + x, oy + y);
                    const uint32_t a = s >> 24;
                    uint32_t out = 0xFF000000u;
                    for (int shift : {0, 8, 16}) {
                        const uint32_t c = (((s >> shift) & 0xFF) * a + ((d >> shift) & 0xFF) * (255 - a)) / 255;
                        out |= c << shift;
                    }
                    d = out;
                }
        }
    }
    const std::string png = pngOf(sheet.imageData, sheet.width, sheet.height);
    ASSERT_FALSE(png.empty());
    const std::string path = BUILD_DIR + "/contact-sheet.png";
    writeFileBytes(path, png);
    EXPECT_EQ(readFileBytes(path).size(), png.size());
}

} // namespace

TEST_F(GeneratedImagesFixture, TheStreaksAndFlaresTheGunsNameArePresent)
{
    // Three streaks for the classic look and three for the alternative one.
    EXPECT_EQ(recordOf(manifest().find("bulletMachineGun")->path).frames.size(), 6u);
    for (const char* sprite : {"bulletGatling", "flareMy", "flareSmall", "flareBig", "sparkB",
                               "satelliteMicrogunBullet", "thickLaserRed"}) {
        const assetgen::ManifestEntry* e = manifest().find(sprite);
        ASSERT_NE(e, nullptr) << sprite;
        EXPECT_EQ(e->kind, "texture") << sprite;
        EXPECT_GE(recordOf(e->path).frames.size(), 1u) << sprite;
    }
    for (const char* sound : {"machinegunSound", "bulletHenSoloSound", "gatlingSound"}) {
        const assetgen::ManifestEntry* e = manifest().find(sound);
        ASSERT_NE(e, nullptr) << sound;
        EXPECT_EQ(e->kind, "sound") << sound;
    }
}

TEST_F(GeneratedImagesFixture, TheEnemyShotsPicturesArePresentAndSizedToTheirHitRadii)
{
    struct Case {
        const char* name;
        size_t frames; // at least
        int width;     // of the first frame, at least twice the hit radius
    };
    const Case cases[] = {
        {"bulletBolt1", 4, 16},         {"bulletBolt2", 4, 16},   {"bulletBolt3", 4, 16},
        {"bulletBolt4", 4, 16},         {"bulletDroppings", 4, 16}, {"invaderBullet", 1, 8},
        {"invaderBoss", 7, 36},         {"invaderSquare", 1, 1},  {"chickenLaunch", 2, 40},
        {"ironchefProjectiles", 5, 20}, {"bulletFluGlop", 4, 40}, {"ringC", 1, 1},
        {"debugGroup", 1, 1},
    };
    for (const Case& c : cases) {
        const assetgen::ManifestEntry* e = manifest().find(c.name);
        ASSERT_NE(e, nullptr) << c.name;
        EXPECT_EQ(e->kind, "texture") << c.name;
        const SpriteSheetRecord r = recordOf(e->path);
        ASSERT_GE(r.frames.size(), c.frames) << c.name;
        EXPECT_GE(r.frames[0].width, c.width) << c.name;
    }
    const assetgen::ManifestEntry* sound = manifest().find("bulletFluGlopSound");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->kind, "sound");
}

TEST_F(GeneratedImagesFixture, TheBallsBoltsAndForksOfTheForwardGunsArePresent)
{
    struct Sprite {
        const char* name;
        size_t frames; // the highest frame named, plus one
    };
    for (const Sprite& s : {Sprite{"bulletIon", 2}, Sprite{"bulletNeutron", 3}, Sprite{"bulletFork", 2},
                            Sprite{"spark", 2}, Sprite{"flareBig", 1}, Sprite{"particleVent", 1}}) {
        const assetgen::ManifestEntry* e = manifest().find(s.name);
        ASSERT_NE(e, nullptr) << s.name;
        EXPECT_EQ(e->kind, "texture") << s.name;
        EXPECT_GE(recordOf(e->path).frames.size(), s.frames) << s.name;
    }
    for (const char* sound : {"defaultWeaponSound", "greenWeaponSound", "forkWeaponSound"}) {
        const assetgen::ManifestEntry* e = manifest().find(sound);
        ASSERT_NE(e, nullptr) << sound;
        EXPECT_EQ(e->kind, "sound") << sound;
    }
}

TEST_F(GeneratedImagesFixture, TheSwarmStreaksArcsAndTaperingBeamsArePresent)
{
    struct Sprite {
        const char* name;
        size_t frames; // the highest frame named, plus one
        int width;     // at least: the swarm's trail length is its picture's width
    };
    for (const Sprite& s : {Sprite{"bulletSwarm", 2, 32}, Sprite{"flareMy", 3, 1}, Sprite{"electroBeam1", 3, 1},
                            Sprite{"taperBeamBlue", 1, 1}, Sprite{"taperBeamGold", 1, 1},
                            Sprite{"taperBeamRings", 1, 1}}) {
        const assetgen::ManifestEntry* e = manifest().find(s.name);
        ASSERT_NE(e, nullptr) << s.name;
        EXPECT_EQ(e->kind, "texture") << s.name;
        const SpriteSheetRecord r = recordOf(e->path);
        ASSERT_GE(r.frames.size(), s.frames) << s.name;
        EXPECT_GE(r.frames[0].width, s.width) << s.name;
    }
    for (const char* sound : {"swarmWeaponSound", "beam1", "beam2a", "beam2b", "beam3"}) {
        const assetgen::ManifestEntry* e = manifest().find(sound);
        ASSERT_NE(e, nullptr) << sound;
        EXPECT_EQ(e->kind, "sound") << sound;
    }
}

TEST_F(GeneratedImagesFixture, TheSatellitesPicturesAndSoundsArePresent)
{
    struct Sprite {
        const char* name;
        size_t frames; // at least: the frames the satellites index
    };
    const Sprite sprites[] = {
        {"dock", 2},                   {"satelliteMicrogun", 2},     {"satelliteMicrogunAmmo", 2},
        {"satelliteMicrogunMuzzle", 1}, {"satelliteMicrogunBullet", 1}, {"satelliteFlamethrower", 2},
        {"satelliteFlamethrowerAmmo", 2}, {"satelliteFlugun", 2},     {"satelliteFlugunAmmo", 2},
        {"satelliteRocket", 1},        {"godcorona1", 1},            {"ringC", 1},
        {"sparkB", 1},                 {"smoke", 1},                 {"flareSmall", 1},
        {"particleExhaust", 1},
    };
    for (const Sprite& s : sprites) {
        const assetgen::ManifestEntry* e = manifest().find(s.name);
        ASSERT_NE(e, nullptr) << s.name;
        EXPECT_EQ(e->kind, "texture") << s.name;
        EXPECT_GE(recordOf(e->path).frames.size(), s.frames) << s.name;
    }
    // The beacon's frame is the catch area: 48 units across.
    for (const SpriteSheetFrame& f : recordOf(manifest().find("dock")->path).frames)
        EXPECT_EQ(f.width, 48);
    for (const char* sound : {"satelliteInstall", "satelliteMicrogunSpinUp", "satelliteMicrogunSpinDown",
                              "satelliteMicrogunFireLoop", "satelliteFlamethrowerFire", "satelliteFlamethrowerFireLoop",
                              "satelliteFluGunFire", "satelliteFluGunFireLoop", "satelliteRocketFire", "negativeBeep",
                              "explosionMissile"}) {
        const assetgen::ManifestEntry* e = manifest().find(sound);
        ASSERT_NE(e, nullptr) << sound;
        EXPECT_EQ(e->kind, "sound") << sound;
    }
}

TEST_F(GeneratedImagesFixture, TheBeamsLasersAndSuperWeaponsFindTheirPicturesAndSounds)
{
    struct Sprite {
        const char* name;
        size_t frames; // the highest frame named, plus one
    };
    for (const Sprite& s : {Sprite{"laser", 4}, Sprite{"lightning", 1}, Sprite{"plasmaSmooth", 1},
                            Sprite{"plasmaNoise", 1}, Sprite{"crazyBeam", 1}, Sprite{"flare4", 2},
                            Sprite{"flareSmall", 3}, Sprite{"flareBig", 1}, Sprite{"glint", 1}, Sprite{"ringB", 1},
                            Sprite{"explosion", 1}, Sprite{"superMissile", 1}, Sprite{"energyPull", 1},
                            Sprite{"particleExhaust", 1}}) {
        const assetgen::ManifestEntry* e = manifest().find(s.name);
        ASSERT_NE(e, nullptr) << s.name;
        EXPECT_EQ(e->kind, "texture") << s.name;
        EXPECT_GE(recordOf(e->path).frames.size(), s.frames) << s.name;
    }
    struct Noise {
        const char* name;
        bool bLoops;
    };
    for (const Noise& n : {Noise{"crazyBeamMiss", true}, Noise{"crazyBeamHit", true}, Noise{"lightningMiss", true},
                           Noise{"lightningHit", true}, Noise{"plasmaMiss", true}, Noise{"plasmaHit", true},
                           Noise{"laserWeaponSound", false}, Noise{"missileLaunch", false}, Noise{"superMine", false},
                           Noise{"explosionMissile", false}}) {
        const assetgen::ManifestEntry* e = manifest().find(n.name);
        ASSERT_NE(e, nullptr) << n.name;
        EXPECT_EQ(e->kind, "sound") << n.name;
        EXPECT_EQ(e->has("loop"), n.bLoops) << n.name;
    }
}

TEST_F(GeneratedImagesFixture, TheEarthIsTheUpperHalfOfAGlobeCentredOnItsBottomMiddle)
{
    // The scenes stand its anchor, the bottom middle, just below the lower
    // screen edge, so the Earth rises from there.
    const std::string path = manifest().find("earth")->path;
    const SpriteSheetRecord r = recordOf(path);
    ASSERT_EQ(r.frames.size(), 1u);
    const SpriteSheetFrame& f = r.frames[0];
    MemoryImageFile image(0, utf8ToWide(path));
    auto opaque = [&](int x, int y) { return (image.pixel(f.left + x, f.top + y) >> 24) == 255u; };
    const int w = f.width, h = f.height;
    // Each row's opaque run is the globe's chord at that height: centred,
    // as wide as a circle about the bottom middle makes it.
    const double radius = [&] {
        int n = 0;
        for (int x = 0; x < w; ++x)
            n += opaque(x, h - 1);
        return n / 2.0;
    }();
    EXPECT_GT(radius, 0.4 * w);
    EXPECT_LE(radius, 0.5 * w);
    for (int y : {h - 1, h - h / 4, h - static_cast<int>(radius / 2), h - static_cast<int>(radius) + 8}) {
        SCOPED_TRACE(y);
        int first = -1, last = -1;
        for (int x = 0; x < w; ++x)
            if (opaque(x, y)) {
                if (first < 0)
                    first = x;
                last = x;
            }
        const double up = h - 0.5 - y;
        const double chord = std::sqrt(std::max(0.0, radius * radius - up * up));
        ASSERT_GE(first, 0);
        EXPECT_NEAR((first + last + 1) / 2.0, w / 2.0, 1.5) << "centred";
        EXPECT_NEAR((last - first + 1) / 2.0, chord, 3.0);
    }
    for (int x = 0; x < w; ++x)
        EXPECT_FALSE(opaque(x, 0)) << "clear above the globe's top";
}
