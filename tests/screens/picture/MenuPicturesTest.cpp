// Menu screens drawn by the OpenGL device under SDL's offscreen driver with
// the generated data set, in English, German and Hebrew: what a player reads
// on them, measured on the drawn pixels. The pictures go to the build folder
// (menu-<what>-<language>.png) for review. Skipped where no OpenGL context can
// be made.
#include "screens/picture/DrawnAppFixture.h"

#include "game/app/ProfileData.h"
#include "game/app/ScreenFader.h"
#include "game/app/menu/MenuItemChoice.h"
#include "game/screens/play/ContextSaveTheWorld.h"
#include "support/ColourNear.h"
#include "support/BuildPaths.h"
#include "support/PngFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int ENGLISH = 0;
constexpr int GERMAN = 2;
constexpr int HEBREW = 6;

struct MenuPicturesTest : DrawnAppFixture, ::testing::WithParamInterface<int> {
    void SetUp() override
    {
        DrawnAppFixture::SetUp();
        engine.singleLanguage = GetParam();
    }

    std::vector<uint32_t> draw() { return DrawnAppFixture::draw(*app->contextManager); }
    void writePicture(const std::string& name)
    {
        const std::vector<uint32_t> pixels = draw();
        writeFileBytes(buildDir() + "/menu-" + name + "-" + std::to_string(GetParam()) + ".png",
                       pngOf(pixels, 800, 480));
    }
    // Frames until the screen fader has opened.
    void settle()
    {
        for (int i = 0; i < 200 && app->contextManager->screenFader->level > 0.0f; ++i)
            run(*app);
        run(*app);
    }

    // How an item's caption reads against the sky around it on the drawn
    // frame. `colour`: as the button frame's test reads a caption on its
    // frame, the caption's colour over its etch's, blended over the sky as
    // drawn around the caption (the median pixel of the caption's box drawn
    // without it), against that sky. `drawn`: on the pixels themselves,
    // where the letters are solid, what each shows against what it shows
    // without the caption; the median (part of them lie on the etch's edge
    // or beside it, so below `colour`). The solid pixels are those that the
    // caption drawn in its colour made opaque covers whole.
    struct Reading {
        double colour = 1.0, drawn = 1.0;
        size_t solidPixels = 0;
    };
    // Grows with the luminance: sorts colours from dark to light.
    static double luminanceOrder(uint32_t c) { return contrastRatio(c, 0); }
    static bool near(uint32_t a, uint32_t b)
    {
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 4)
                return false;
        return true;
    }
    // `top` (ARGB) blended over the opaque `below`.
    Reading readingOf(MenuItem& item)
    {
        const std::vector<uint32_t> with = draw();
        const std::wstring caption = item.caption;
        item.caption.clear();
        const std::vector<uint32_t> without = draw();
        item.caption = caption;
        const uint32_t colour = item.disabledColour;
        item.disabledColour = item.captionColour = colour | 0xFF000000u;
        const std::vector<uint32_t> opaque = draw();
        item.disabledColour = item.captionColour = colour;

        Reading r;
        int x0 = 800, y0 = 480, x1 = -1, y1 = -1;
        std::vector<double> drawn;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 800; ++x) {
                const size_t i = static_cast<size_t>(y * 800 + x);
                if (near(with[i], without[i]))
                    continue;
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
                if (near(opaque[i], colour))
                    drawn.push_back(contrastRatio(with[i], without[i]));
            }
        if (x1 < 0)
            return r;
        std::vector<uint32_t> sky;
        for (int y = std::max(0, y0 - 4); y <= std::min(479, y1 + 4); ++y)
            for (int x = std::max(0, x0 - 4); x <= std::min(799, x1 + 4); ++x)
                sky.push_back(without[static_cast<size_t>(y * 800 + x)]);
        const auto middle = sky.begin() + static_cast<ptrdiff_t>(sky.size() / 2);
        std::nth_element(sky.begin(), middle, sky.end(),
                         [](uint32_t a, uint32_t b) { return luminanceOrder(a) < luminanceOrder(b); });
        r.colour = contrastRatio(over(colour, over(MenuItem::DISABLED_ETCH_COLOUR, *middle)), *middle);
        r.solidPixels = drawn.size();
        if (!drawn.empty()) {
            std::nth_element(drawn.begin(), drawn.begin() + static_cast<ptrdiff_t>(drawn.size() / 2), drawn.end());
            r.drawn = drawn[drawn.size() / 2];
        }
        return r;
    }
};

// A disabled check box's caption stands beside its frame on the menus' deep
// blue sky: "Continue mission" without a saved mission, Superstar Hero while
// locked, and all three difficulties while the saved mission is chosen. Each
// is drawn over its light etch and must read at least 2:1 against the sky
// around it where it lies on the etch, the etch's edge standing out too.
TEST_P(MenuPicturesTest, DisabledCaptionsBesideTheirFrameReadOnTheSky)
{
    if (!gl)
        GTEST_SKIP() << failure;
    ContextMainMenu* menu = reachMainMenu();
    ASSERT_NE(menu, nullptr);
    for (const bool bSaved : {false, true}) {
        SCOPED_TRACE(bSaved ? "continuing a saved mission" : "no saved mission");
        app->profiles.getCurrentProfile().bHasSavedGame[0] = bSaved;
        clickAt(0, -50); // Save the World
        auto* s = topAs<ContextSaveTheWorld>();
        ASSERT_NE(s, nullptr);
        input->onMouseMove(799, 479); // the pointer out of the way, over no item
        settle();
        ASSERT_EQ(s->missionChoice,
                  bSaved ? ContextSaveTheWorld::CONTINUE_MISSION : ContextSaveTheWorld::NEW_MISSION);
        int measured = 0;
        for (MenuItemChoice* item :
             {s->continueItem, s->newMissionItem, s->rookieItem, s->veteranItem, s->superstarItem}) {
            if (!item->bDisabled)
                continue;
            ++measured;
            const Reading r = readingOf(*item);
            const std::string name = wideToUtf8(item->caption);
            std::printf("%s: its colour over the etch %.2f:1, its solid pixels as drawn %.2f:1 (median of %zu)\n",
                        name.c_str(), r.colour, r.drawn, r.solidPixels);
            EXPECT_GE(r.colour, 2.0) << name;
            EXPECT_GT(r.solidPixels, 0u) << name;
            EXPECT_GE(r.drawn, 1.4) << name << ": the letters as drawn stand out of the sky";
        }
        EXPECT_EQ(measured, bSaved ? 3 : 2);
        writePicture(bSaved ? "continue" : "new");
        runKey(*app, startup::KEY_ESCAPE);
        run(*app);
        ASSERT_EQ(topAs<ContextMainMenu>(), menu);
    }
}

std::string languageName(const ::testing::TestParamInfo<int>& param)
{
    return param.param == ENGLISH ? "English" : param.param == GERMAN ? "German" : "Hebrew";
}

INSTANTIATE_TEST_SUITE_P(Languages, MenuPicturesTest, ::testing::Values(ENGLISH, GERMAN, HEBREW), languageName);

} // namespace
