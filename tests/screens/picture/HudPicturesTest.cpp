// The heads-up display's pictures drawn by the OpenGL device under SDL's
// offscreen driver with the generated data set: the wave's progress bar and
// its percentage, the bonus labels and the heat gauge on the score panel,
// each drawn by the display's own code and measured on its pixels. Skipped
// where no OpenGL context can be made.
#include "screens/picture/DrawnAppFixture.h"

#include "engine/present/Context.h"
#include "game/app/GlobalFunctions.h"
#include "game/flow/GameHud.h"
#include "game/objects/effects/BonusPopup.h"
#include "game/player/BonusTable.h"
#include "support/ColourNear.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr double LEAST_CONTRAST = 3.0;
// What the play field shows behind the display between the stars: black,
// and the sky of each star field (blue, red, green, cyan, hyperspace) as
// the data set paints it.
constexpr uint32_t SKIES[] = {0xFF000000, 0xFF0F1242, 0xFF260508, 0xFF051F0A, 0xFF051A24, 0xFF1A0533};
constexpr uint32_t WHITE = 0xFFFFFFFF;

// The display drawing only the parts `parts` picks, through its own camera
// (one unit a pixel, the origin in the middle), over its background colour.
struct DrawnParts : GameHud {
    std::function<void(GameHud&)> parts;
    void renderContents() override { parts(*this); }
};

// The least contrast of `text` (ARGB; blended over what lies under it) over
// the pixels of `box` in `under`, and where that was.
struct Reading {
    double least = 100.0;
    int x = 0, y = 0;
};
Reading leastContrast(uint32_t text, const std::vector<uint32_t>& under, const PixelRect& box)
{
    Reading r;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            const uint32_t below = under[static_cast<size_t>(y * DrawnAppFixture::WIDTH + x)] & 0xFFFFFFu;
            const double ratio = contrastRatio(over(text, below), below);
            if (ratio < r.least)
                r = {ratio, x, y};
        }
    return r;
}

using HudPicturesTest = DrawnAppFixture;

// The wave's progress bar at fractions that put its percentage over the
// empty bar, over the fill's end and over the fill alone, over each sky and
// over a white backdrop (an explosion behind the bar): wherever the white
// percentage stands, it reads at 3:1 at least.
TEST_F(HudPicturesTest, TheProgressPercentageReadsOverTheFillAndTheEmptyBar)
{
    if (!gl)
        GTEST_SKIP() << failure;
    load();
    double least = 100.0;
    for (const float fraction : {0.004f, 0.47f, 0.5f, 0.53f, 1.0f})
        for (size_t b = 0; b <= std::size(SKIES); ++b) {
            const uint32_t backdrop = b < std::size(SKIES) ? SKIES[b] : WHITE;
            SCOPED_TRACE(testing::Message() << "fraction " << fraction << ", backdrop 0x" << std::hex << backdrop);
            DrawnParts hud;
            hud.backgroundColor = backdrop;
            hud.shown.progress = fraction;
            hud.parts = [](GameHud& h) { h.renderProgressBar(); };
            const std::vector<uint32_t> plain = draw(hud);
            hud.parts = [](GameHud& h) { h.renderProgress(); };
            const PixelRect text = changedBetween(plain, draw(hud));
            ASSERT_FALSE(text.empty()) << "the percentage was drawn";
            const Reading r = leastContrast(WHITE, plain, text);
            EXPECT_GE(r.least, LEAST_CONTRAST) << "at (" << r.x << "," << r.y << ")";
            least = std::min(least, r.least);
        }
    std::printf("the progress percentage: at least %.2f:1\n", least);
}

// Every bonus's label (its colour, its name and its second line as the
// player's bonus call makes them) at rest in the first place of the list,
// on either side, over each sky: its half-white text reads on the bar at
// 3:1 at least wherever it stands. (Over a light backdrop no bar can carry
// it: the bar is at most half opaque.)
TEST_F(HudPicturesTest, EveryBonusLabelsTextReadsOnItsBar)
{
    if (!gl)
        GTEST_SKIP() << failure;
    load();
    constexpr uint32_t TEXT = 0x80FFFFFF;
    for (int type = 0; type < BonusTable::NUM_BONUSES; ++type) {
        double least = 100.0;
        for (const int side : {-1, 1})
            for (const uint32_t sky : SKIES) {
                SCOPED_TRACE(testing::Message()
                             << "bonus " << type << ", side " << side << ", sky 0x" << std::hex << sky);
                const int amount = 3;
                std::wstring second = BonusTable::secondLineOf(type, amount);
                if (const int32_t points = BonusTable::pointsOf(type, amount, 0); points > 0 && second.empty())
                    second = formatNumberGrouped(points);
                Context holder;
                holder.backgroundColor = sky;
                auto* label = new BonusPopup(BonusTable::of(type).colour, side, L"", L"");
                holder.addChild(label);
                label->basePosition = {static_cast<float>(side * WIDTH / 2), HEIGHT / 2 - 50.0f, 0.0f};
                label->tick(0.0, 1.0); // at rest
                const std::vector<uint32_t> plain = draw(holder);
                label->title = languageText(BonusTable::LABEL_TEXT + type);
                label->subtitle = second;
                const PixelRect text = changedBetween(plain, draw(holder));
                ASSERT_FALSE(text.empty()) << "the label's text was drawn";
                const Reading r = leastContrast(TEXT, plain, text);
                EXPECT_GE(r.least, LEAST_CONTRAST) << "at (" << r.x << "," << r.y << ")";
                least = std::min(least, r.least);
            }
        std::printf("bonus %2d (0x%08X): text at least %.2f:1\n", type, BonusTable::of(type).colour, least);
    }
}

// The heat gauge full (every bar at its end) on the score panel, on either
// side: every pixel the gauge draws lies inside the panel, clear of its
// 2-pixel rim.
TEST_F(HudPicturesTest, TheFullHeatGaugeStaysInsideTheScorePanel)
{
    if (!gl)
        GTEST_SKIP() << failure;
    load();
    constexpr int RIM = 2;
    for (const int side : {-1, 1}) {
        SCOPED_TRACE(testing::Message() << "side " << side);
        DrawnParts hud;
        hud.backgroundColor = 0xFF808080; // the glass darkens it, the rim lightens it
        hud.side = side;
        hud.parts = [](GameHud& h) { h.renderScoreAndHeat(); };
        const std::vector<uint32_t> panel = draw(hud);
        for (float& bar : hud.shown.heatBars)
            bar = 1.0f;
        const PixelRect gauge = changedBetween(panel, draw(hud));
        hud.parts = [](GameHud&) {};
        const PixelRect outline = changedBetween(draw(hud), panel);
        ASSERT_FALSE(gauge.empty()) << "the gauge was drawn";
        ASSERT_FALSE(outline.empty()) << "the panel was drawn";
        PixelRect inside;
        inside.add(outline.left + RIM, outline.top + RIM);
        inside.add(outline.right - 1 - RIM, outline.bottom - 1 - RIM);
        EXPECT_TRUE(inside.contains(gauge.left, gauge.top) && inside.contains(gauge.right - 1, gauge.bottom - 1))
            << "gauge (" << gauge.left << "," << gauge.top << ")-(" << gauge.right << "," << gauge.bottom
            << ") inside the panel's rim (" << inside.left << "," << inside.top << ")-(" << inside.right << ","
            << inside.bottom << ")";
        std::printf("side %+d: gauge x %d..%d, y %d..%d; panel x %d..%d, y %d..%d\n", side, gauge.left, gauge.right,
                    gauge.top, gauge.bottom, outline.left, outline.right, outline.top, outline.bottom);
    }
}

} // namespace
