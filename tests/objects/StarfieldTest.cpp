// The starfield: scrolling by speed and direction within one tile, tiling
// the camera's view, styles, and sprites or speeds that would never end a
// loop.
#include "EffectsFixture.h"
#include "game/objects/effects/Starfield.h"

#include <limits>

namespace {

// Registers five one-skin 256×256 sheets, plus noStars whose skin width is forced to 0 for the
// sizeless case.
class StarfieldTest : public EffectsFixture {
protected:
    void SetUp() override
    {
        EffectsFixture::SetUp();
        for (const wchar_t* name : {L"starfield", L"starfieldRed", L"starfieldGreen", L"starfieldCyan",
                                    L"starfieldHyperspace"})
            sheet(name, 1, 256, 256);
        sheet(L"noStars", 1, 256, 256)->skins[0]->skinWidth = 0.0f;
        useCamera();
    }
    size_t tilesDrawn(Starfield& stars)
    {
        // Clears the recorded device calls first, so the count covers only this render.
        device.calls.clear();
        stars.render();
        return draws().size();
    }
};

} // namespace

TEST_F(StarfieldTest, TheFirstTileIsTruncatedTowardsZeroAndOneLessLeftOfTheOrigin)
{
    struct Case {
        float edge;
        int tile;
    };
    // firstTile truncates edge/size towards zero and subtracts one left of the origin. For
    // example, -800/256 = -3.125 → -3 → -4, and -768/256 = -3 exactly still gives -4, while -100 →
    // -1 and 300 → 1.
    const Case cases[] = {{-800, -4}, {-768, -4}, {-100, -1}, {0, 0}, {300, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(Starfield::firstTile(c.edge, 256), c.tile) << c.edge;
}

TEST_F(StarfieldTest, TilesCoverTheCamerasViewAndFollowTheZoom)
{
    Starfield stars(false);
    EXPECT_EQ(stars.pSkin, sprite(L"starfield:0"));
    // The default view: x -400..400, y -240..240.
    EXPECT_EQ(tilesDrawn(stars), 4u * 2u);
    // x -800..800 from tile -4, y -480..480 from tile -2.
    camera->position.z = -800;
    EXPECT_EQ(tilesDrawn(stars), 8u * 4u);
    // A scale of 2 doubles the tile to 512, so the zoomed view (x -800..800, y -480..480) needs
    // 4×2 tiles again.
    stars.scale = {2, 2, 1}; // tiles of 512 from -2 and -1
    EXPECT_EQ(tilesDrawn(stars), 4u * 2u);
    // A colour with zero alpha draws nothing.
    stars.color = 0x00FFFFFF;
    EXPECT_EQ(tilesDrawn(stars), 0u) << "faded out";
}

TEST_F(StarfieldTest, ItScrollsWithinOneTileAndEasesToNewTargets)
{
    Starfield stars(false);
    stars.speed.setValue(100.0f);
    // 300 ticks of 1/60 is 5 s at 100 per second, giving 500. Wrapping by one 256 tile leaves 244.
    for (int i = 0; i < 300; ++i)
        stars.tick(i / 60.0, 1.0 / 60.0);
    EXPECT_NEAR(stars.scroll.y, 500.0f - 256.0f, 0.05f) << "100 per second modulo the tile";
    EXPECT_NEAR(stars.scroll.x, 0.0f, 0.05f);

    Starfield still(false);
    // A field with speed 0 does not scroll even on a 10 s tick.
    still.tick(0.0, 10.0);
    EXPECT_EQ(still.scroll.y, 0.0f);
    still.speed.setTarget(40.0f);
    // 240 ticks is 4 s, enough for the eased speed to reach its target of 40.
    for (int i = 0; i < 240; ++i)
        still.tick(i / 60.0, 1.0 / 60.0);
    EXPECT_NEAR(still.speed.value, 40.0f, 1e-3) << "reached at rate 0.25 in 4 s";
}

TEST_F(StarfieldTest, ASizelessSpriteOrASpeedThatIsNoNumberEndsTheWrapAndDrawsNoTiles)
{
    Starfield stars(false);
    // With a zero-width skin there is no tile size to wrap by, so scrolling stays at 0 and render
    // draws nothing.
    stars.pSkin = sprite(L"noStars:0");
    stars.speed.value = 100.0f;
    stars.tick(0.0, 1.0);
    EXPECT_EQ(stars.scroll.x, 0.0f);
    EXPECT_EQ(tilesDrawn(stars), 0u);

    Starfield wild(false);
    // An infinite speed leaves scroll at 0 instead of looping. A zero or negative x scale also
    // draws no tiles.
    wild.speed.value = std::numeric_limits<float>::infinity();
    wild.tick(0.0, 1.0 / 60.0);
    EXPECT_EQ(wild.scroll.y, 0.0f);
    wild.scale = {0, 1, 1};
    EXPECT_EQ(tilesDrawn(wild), 0u);
    wild.scale = {-1, 1, 1};
    EXPECT_EQ(tilesDrawn(wild), 0u);
}

TEST_F(StarfieldTest, StylesAndHyperspaceByDetail)
{
    struct Case {
        int style;
        const wchar_t* sprite;
    };
    // Style 7 gives the same cyan sprite as style 3, and style 0 returns to the plain field.
    const Case cases[] = {{1, L"starfieldRed:0"}, {2, L"starfieldGreen:0"}, {3, L"starfieldCyan:0"},
                          {7, L"starfieldCyan:0"}, {0, L"starfield:0"}};
    Starfield stars(false);
    for (const Case& c : cases) {
        stars.setStyle(c.style);
        EXPECT_EQ(stars.style, c.style);
        EXPECT_EQ(stars.pSkin, sprite(c.sprite)) << c.style;
    }
    Starfield hyper(true);
    hyper.setStyle(2);
    EXPECT_EQ(hyper.pSkin, sprite(L"starfieldHyperspace:0"));
    // At low detail the hyperspace field draws nothing, while the normal field still draws the
    // default view's 4×2 tiles.
    graphics->bHighDetail = false;
    EXPECT_EQ(tilesDrawn(hyper), 0u);
    EXPECT_EQ(tilesDrawn(stars), 8u) << "a normal field still draws at Low";
}
