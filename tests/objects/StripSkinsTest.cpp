// The strip and arc skins: knots by jitter mode, widths by taper, ribbons
// along a path, tapering grids and tiled strips, and the checks that keep
// their divisions defined.
#include "EffectsFixture.h"
#include "game/objects/BezierPath.h"
#include "game/objects/effects/ElectricityArcSkin.h"
#include "game/objects/effects/RibbonSkin.h"
#include "game/objects/effects/TaperGridSkin.h"
#include "game/objects/effects/TiledStripSkin.h"

#include <cmath>

namespace {

constexpr double STEP = 1.0 / 60.0;

using StripSkinsTest = EffectsFixture;

// Reads the vertex at index i of a skin's vertex buffer. There is no bounds check, so i must be
// below the buffer size.
const Vertex& vertex(const Skin& s, int i)
{
    return s.vertexBuffer.vertexArray[static_cast<size_t>(i)];
}

} // namespace

TEST_F(StripSkinsTest, ArcKnotsMoveByJitterMode)
{
    Quad* source = static_cast<Quad*>(sprite(L"lightning:0"));
    struct Case {
        int mode;
        bool bMovesX, bMovesY;
    };
    // Mode 0 moves a knot in both x and y between ticks, mode 1 only in y, and mode 2 not at all,
    // judged on vertex 6.
    const Case cases[] = {{0, true, true}, {1, false, true}, {2, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Seven knots give 14 vertices, two per knot. Even vertices take the source's top V and
        // odd vertices its bottom V.
        ElectricityArcSkin arc(c.mode, 7);
        arc.setSource(source);
        arc.setShape(256.0f, 1.0f, 0.0f);
        arc.tick(STEP, STEP);
        const Vertex before = vertex(arc, 6);
        arc.tick(2 * STEP, STEP);
        const Vertex after = vertex(arc, 6);
        EXPECT_EQ(before.x != after.x, c.bMovesX);
        EXPECT_EQ(before.y != after.y, c.bMovesY);
        EXPECT_EQ(arc.vertexBuffer.vertices, 14);
        EXPECT_EQ(vertex(arc, 0).v, source->uvRect.vTop);
        EXPECT_EQ(vertex(arc, 1).v, source->uvRect.vBottom);
        if (c.mode == 1) {
            // In mode 1, knot 3's phase equals PI + 4PI·t at t = 2·STEP, as this expectation
            // states.
            EXPECT_NEAR(arc.knots[3].phase, 3.1415927f + 4 * 3.1415927f * 2 * STEP, 1e-4) << "spread over a turn";
        }
    }
}

TEST_F(StripSkinsTest, ArcWidthFollowsTaperAndTheTextureRepeatsAlongTheLength)
{
    Quad* source = static_cast<Quad*>(sprite(L"lightning:0"));
    // Middle width stays 16 while the end width is 16·(1 - taper), so 16 at taper 0 and 8 at taper
    // 0.5.
    for (float taper : {0.0f, 0.5f}) {
        ElectricityArcSkin arc(2, 5);
        arc.setSource(source);
        arc.taper = taper;
        arc.setShape(128.0f, 1.0f, 1.0f);
        arc.tick(STEP, STEP);
        const float middle = vertex(arc, 4).y - vertex(arc, 5).y;
        const float end = vertex(arc, 0).y - vertex(arc, 1).y;
        EXPECT_FLOAT_EQ(middle, 16.0f);
        EXPECT_FLOAT_EQ(end, 16.0f * (1.0f - taper));
        // A length of 128 and a bow of 1 give a sag of 128/8 = 16, so the middle top vertex (y -
        // 8) sits at -16.
        EXPECT_FLOAT_EQ(vertex(arc, 4).y - 8.0f, -16.0f) << "a bow of 1 sags by L/8 at the middle";
        // With 5 knots, vertex 0 is the first knot and vertex 8 the last. U runs from 2 down to 0
        // over a length twice the source width.
        EXPECT_FLOAT_EQ(vertex(arc, 0).u, 2.0f) << "twice the source width: U runs to 2";
        EXPECT_FLOAT_EQ(vertex(arc, 8).u, 0.0f);
        EXPECT_FLOAT_EQ(vertex(arc, 0).x, 64.0f);
    }
    ElectricityArcSkin arc(0, 7);
    arc.setSource(source);
    // A negative length is expected to put every knot at x 0 with the source's left U.
    arc.setShape(-50.0f, 1.0f, 0.0f);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(arc.knots[static_cast<size_t>(i)].posX, 0.0f);
        EXPECT_EQ(arc.knots[static_cast<size_t>(i)].texU, source->uvRect.uLeft);
    }
}

TEST_F(StripSkinsTest, ArcsAndRibbonsNeedTwoToThirtyTwoKnots)
{
    // 33 knots must fail with a message naming the numKnots<=MAXKNOTS check. One knot fails for
    // arcs, ribbons and grids.
    EXPECT_EQ(expectFatal([] { ElectricityArcSkin arc(0, 33); }).find(L"numKnots<=MAXKNOTS") != std::wstring::npos,
              true);
    EXPECT_NE(expectFatal([] { ElectricityArcSkin arc(0, 1); }), L"");
    EXPECT_NE(expectFatal([] { RibbonSkin ribbon(1); }), L"");
    EXPECT_NE(expectFatal([] { TaperGridSkin grid(0, 1); }), L"");
    // 32 knots is the largest allowed count and gives 64 vertices.
    ElectricityArcSkin most(1, 32);
    EXPECT_EQ(most.vertexBuffer.vertices, 64);
}

TEST_F(StripSkinsTest, RibbonsFollowTheirPathAndCollapseBelowTheLowestDistance)
{
    BezierPath path;
    // Two knots from x 100 to x 300, so the path is about 200 long.
    path.addKnot({100, 0, 0}, {50, 0, 0});
    path.addKnot({300, 0, 0}, {50, 0, 0});
    RibbonSkin ribbon(5);
    ribbon.setSource(static_cast<Quad*>(sprite(L"crazyBeam:0")));
    ribbon.path = &path;
    ribbon.bUVByLength = true;
    // Vertices are placed relative to the first section, so vertex 8 (the last of 5 sections) sits
    // near x 200. With U by length, its U is 200/64 ≈ 3.125.
    ribbon.setEnds(0.0f, path.length, 0.0f, path.length);
    EXPECT_NEAR(vertex(ribbon, 0).y, 8.0f, 1e-4);
    EXPECT_NEAR(vertex(ribbon, 1).y, -8.0f, 1e-4);
    EXPECT_NEAR(vertex(ribbon, 8).x, 200.0f, 1e-2) << "relative to the first section";
    EXPECT_NEAR(vertex(ribbon, 8).u, 200.0f / 64.0f, 1e-3) << "U past 1: the texture repeats";
    EXPECT_NEAR(ribbon.getExtent().x, 200.0f, 1e-2);

    ribbon.fadeLength = 1.0f;
    // Both ends below 0 collapse every vertex to the origin, with no width at the lowest distance.
    ribbon.setEnds(-50.0f, -10.0f, 0.0f, 200.0f);
    for (int i = 0; i < 10; ++i) {
        EXPECT_NEAR(vertex(ribbon, i).x, 0.0f, 1e-4);
        EXPECT_NEAR(vertex(ribbon, i).y, 0.0f, 1e-4) << "no width at the lowest distance";
    }
}

TEST_F(StripSkinsTest, TaperGridUByMappingAndAPointedEndStaysFinite)
{
    Quad* source = static_cast<Quad*>(sprite(L"crazyBeam:0")); // 64 x 16
    // The pixel and keep-aspect grids are expected to produce the same U at every vertex. The
    // pointed grid has an end width of 0.
    TaperGridSkin pixel(4, 2), keep(4, 2), pointed(4, 1);
    for (TaperGridSkin* g : {&pixel, &keep, &pointed})
        g->setSource(source);
    pixel.bTexCoordsFromPosition = true;
    keep.bKeepAspect = pointed.bKeepAspect = true;
    pixel.setShape(256.0f, 16.0f, 16.0f);
    keep.setShape(256.0f, 16.0f, 16.0f);
    pointed.setShape(256.0f, 16.0f, 0.0f);
    // 2 × 5 × 2 = 20 vertices, drawn as two strips of 10 as the render check below shows.
    EXPECT_EQ(keep.vertexBuffer.vertices, 2 * 5 * 2);
    for (int i = 0; i < keep.vertexBuffer.vertices; ++i)
        EXPECT_NEAR(vertex(keep, i).u, vertex(pixel, i).u, 1e-5) << i;
    EXPECT_NEAR(vertex(pixel, 0).u, 2.0f, 1e-5) << "the texture repeats along the grid";
    // A zero end width must not produce an infinite or NaN U.
    for (const Vertex& v : pointed.vertexBuffer.vertexArray)
        EXPECT_TRUE(std::isfinite(v.u));
    EXPECT_EQ(vertex(pointed, 0).y, 0.0f) << "the +L/2 end is the end width";

    device.calls.clear();
    // A bare Renderable draws the grid. pSkin is cleared after rendering, so the holder no longer
    // points at keep.
    Renderable holder;
    holder.pSkin = &keep;
    holder.update();
    holder.render();
    holder.pSkin = nullptr;
    const auto d = draws();
    ASSERT_EQ(d.size(), 2u) << "a strip per row";
    EXPECT_EQ(d[0]->vertices.size(), 10u);
}

TEST_F(StripSkinsTest, ATiledStripRepeatsItsTextureAndScrolls)
{
    Quad* source = static_cast<Quad*>(sprite(L"warningBeam:0")); // 128 x 32
    TiledStripSkin strip;
    strip.source = source;
    strip.texture = source->texture;
    // Geometry is built and the texture rectangle set before the scroll rate and length.
    strip.updateGeometry();
    strip.setTextureRect(source->pixelRect);
    strip.scrollRate = -0.25f;
    // A length of 256 over a 128-wide source gives a U span of 2.
    strip.setLength(256.0f);
    EXPECT_FLOAT_EQ(vertex(strip, 1).u - vertex(strip, 0).u, 2.0f);
    EXPECT_FLOAT_EQ(strip.skinHeight, 32.0f);
    const float u = vertex(strip, 0).u;
    // One second at scrollRate -0.25 moves every U by -0.25.
    strip.tick(1.0, 1.0);
    EXPECT_FLOAT_EQ(vertex(strip, 0).u, u - 0.25f);
}
