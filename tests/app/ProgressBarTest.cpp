// The progress bar on the recording device: the fill's crop and place by
// direction, clamping, and the fill following the bar and its colour.
#include "engine/present/Quad.h"
#include "engine/present/Texture.h"
#include "game/app/ProgressBar.h"
#include "present/GraphicsFixture.h"

#include <cmath>
#include <limits>
#include <memory>

namespace {

class ProgressBarTest : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        // The uv checks below divide pixel positions by 128 and 64, the sheet's own size, so the
        // sheet must keep that size.
        config.setBool(L"OvxGraphics", L"bSimulate256x256TextureHW", false);
        startWindowed(800);
        // This is a static shared by every Renderable, so it is cleared here to keep links from an
        // earlier test out of this one.
        Renderable::sceneLinks = {};
        // Frame 0: 100 x 20 at the top; frame 1, the fill: 80 x 10 below it.
        sheet = std::make_unique<Texture>(128, 64, 0);
        static_cast<Quad*>(sheet->skins[0])->setTextureRect({.left = 0, .top = 0, .bottom = 20, .right = 100});
        // The fill becomes skin 1, the index the tests pass as the fill; a frame index of -1 means
        // no frame.
        auto* fill = new Quad();
        fill->texture = sheet.get();
        fill->setTextureRect({.left = 0, .top = 32, .bottom = 42, .right = 80});
        sheet->skins.push_back(fill);
    }
    void TearDown() override
    {
        sheet.reset();
        GraphicsFixture::TearDown();
    }

    // The fill's corners in the world, as drawn: min x, max x, min y, max y.
    struct Box {
        float left, right, bottom, top;
    };
    // Renders once and reads the last draw, which is the fill because any frame is drawn before
    // it. Each vertex goes through the 2D part of the world matrix with translation in m[12] and
    // m[13], and the box starts at ±1e9 so the first vertex always replaces it.
    Box drawnFill(ProgressBar& bar)
    {
        device.calls.clear();
        bar.render();
        const auto draws = device.callsOf(Call::DRAW);
        EXPECT_FALSE(draws.empty());
        const auto& d = *draws.back();
        const auto& m = d.state.world;
        Box b{1e9f, -1e9f, 1e9f, -1e9f};
        for (const auto& v : d.vertices) {
            // Z and w are ignored, since the bar lies flat in x and y.
            const float x = v.x * m[0] + v.y * m[4] + m[12], y = v.x * m[1] + v.y * m[5] + m[13];
            b = {std::min(b.left, x), std::max(b.right, x), std::min(b.bottom, y), std::max(b.top, y)};
        }
        return b;
    }

    std::unique_ptr<Texture> sheet;
};

} // namespace

TEST_F(ProgressBarTest, AHorizontalBarAtAHalfShowsTheLeftHalfOfTheFillFromItsLeftEdge)
{
    ProgressBar bar(sheet.get(), 0, 1);
    bar.setProgress(0.5f);
    const auto* quad = static_cast<const Quad*>(bar.fill.pSkin);
    // 80 × 0.5 = 40 pixels wide, and the crop keeps u 0..40 of the 128-wide sheet, which is the
    // left half.
    EXPECT_FLOAT_EQ(quad->skinWidth, 40.0f);
    EXPECT_FLOAT_EQ(quad->uvRect.uRight, 40.0f / 128.0f);
    const Box b = drawnFill(bar);
    // A full 80-wide fill centred on the origin spans -40..40; the half fill keeps that left edge
    // and ends at 0.
    EXPECT_FLOAT_EQ(b.left, -40.0f) << "the fill sprite's left edge";
    EXPECT_FLOAT_EQ(b.right, 0.0f);
    EXPECT_FLOAT_EQ(b.top - b.bottom, 10.0f);
}

TEST_F(ProgressBarTest, AVerticalBarGrowsUpFromItsBottomEdge)
{
    ProgressBar bar(sheet.get(), -1, 1, true);
    EXPECT_EQ(bar.pSkin, nullptr) << "no frame";
    bar.setProgress(0.5f);
    const auto* quad = static_cast<const Quad*>(bar.fill.pSkin);
    // 10 × 0.5 = 5 pixels tall, taken from rows 37..42, the lower half of the 32..42 band.
    EXPECT_FLOAT_EQ(quad->skinHeight, 5.0f);
    EXPECT_FLOAT_EQ(quad->uvRect.vTop, 37.0f / 64.0f) << "the lower half of the fill";
    EXPECT_FLOAT_EQ(quad->uvRect.vBottom, 42.0f / 64.0f);
    device.calls.clear();
    bar.render();
    // With no frame, the bar draws once.
    ASSERT_EQ(device.callsOf(Call::DRAW).size(), 1u) << "only the fill";
    const Box b = drawnFill(bar);
    // A full 10-tall fill spans -5..5, and the half fill keeps the bottom at -5 and rises to 0.
    EXPECT_FLOAT_EQ(b.bottom, -5.0f);
    EXPECT_FLOAT_EQ(b.top, 0.0f);
    EXPECT_FLOAT_EQ(b.right - b.left, 80.0f);
}

TEST_F(ProgressBarTest, ProgressIsClamped)
{
    struct Case {
        float in, out;
    };
    // Below 0 gives 0, above 1 gives 1, and NaN also gives 0.
    const Case cases[] = {{-0.5f, 0.0f}, {2.0f, 1.0f}, {0.25f, 0.25f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    ProgressBar bar(sheet.get(), 0, 1);
    for (const Case& c : cases) {
        bar.setProgress(c.in);
        EXPECT_FLOAT_EQ(bar.getProgress(), c.out);
        // The widths are 0, 80, 20 and 0 in turn.
        EXPECT_FLOAT_EQ(bar.fill.pSkin->skinWidth, 80.0f * c.out);
    }
}

TEST_F(ProgressBarTest, TheFillFollowsTheBarAndTakesItsColour)
{
    ProgressBar bar(sheet.get(), 0, 1);
    bar.setProgress(1.0f);
    bar.position = {200, 100, 0};
    bar.scale = {2, 2, 1};
    // The fill takes the bar's new position and scale here, before it is drawn.
    bar.update();
    // The colour is set after update() and still reaches the draw, so it is read when rendering.
    bar.color = 0x80FF0000;
    const Box b = drawnFill(bar);
    // At scale 2 the full fill is 160 wide, centred on x 200, so it spans 120..280; its 10-pixel
    // height becomes 20.
    EXPECT_FLOAT_EQ(b.left, 120.0f);
    EXPECT_FLOAT_EQ(b.right, 280.0f);
    EXPECT_FLOAT_EQ(b.top - b.bottom, 20.0f);
    EXPECT_EQ(device.callsOf(Call::DRAW).back()->state.textureFactor, 0x80FF0000u);
    // Hiding the bar also hides its fill.
    bar.bHidden = true;
    device.calls.clear();
    bar.render();
    EXPECT_TRUE(device.callsOf(Call::DRAW).empty());
}
