// Skins whose geometry is more than one rectangle: the vertex tables of
// rings, beams and arc-bent strips as the device receives them, the arc's
// point mappings, the wave grid and the sliced quad.
#include "engine/present/ArcQuad.h"
#include "engine/present/GridSkin.h"
#include "engine/present/Renderable.h"
#include "engine/present/SegmentedQuad.h"
#include "engine/present/SlicedQuad.h"
#include "engine/present/Texture.h"
#include "present/GraphicsFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace {

// Used for arc bends in radians: PI bends the 100 wide strip into a half circle.
constexpr float PI = std::numbers::pi_v<float>;

// One expected vertex: position and texture coordinates.
struct V {
    float x, y, u, v;
};

::testing::AssertionResult near(const Vector3& a, const Vector3& b, float tolerance = 1e-3f)
{
    // Compares each component within the tolerance. On failure both points are printed.
    if (std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

class DeformableQuadTest : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        config.setBool(L"OvxGraphics", L"bSimulate256x256TextureHW", false);
        startWindowed(800);
        // Renderable::sceneLinks is static, so it is reset here to keep nodes from earlier tests
        // out of these ones.
        Renderable::sceneLinks = {};
        sheet = std::make_unique<Texture>(128, 64, 0);
        // A 100 x 20 frame at (0, 16) of the 128 x 64 sheet.
        frame.texture = sheet.get();
        // Texture coordinates for this frame: u runs 0 to 100/128 and v runs 16/64 = 0.25 to
        // 36/64.
        frame.setTextureRect({.left = 0, .top = 16, .bottom = 36, .right = 100});
    }
    void TearDown() override
    {
        GraphicsFixture::TearDown();
    }

    // The draws of a node showing `skin`, as the recording device saw them.
    std::vector<const Call*> drawsOf(Skin& skin, uint32_t colour = 0xFFFFFFFF)
    {
        // drawsOf shows the skin on a fresh Renderable. Recorded calls are cleared just before the
        // render, so only this render's draws come back.
        Renderable node;
        node.color = colour;
        node.setQuad(&skin);
        device.calls.clear();
        node.render();
        return device.callsOf(Call::DRAW);
    }

    // The single strip a node draws for `skin`, checked against `table`.
    void expectStrip(Skin& skin, const std::vector<V>& table, const char* what)
    {
        const std::vector<const Call*> draws = drawsOf(skin);
        ASSERT_EQ(draws.size(), 1u) << what;
        const Call& d = *draws[0];
        EXPECT_EQ(d.primitive, platform::PrimitiveType::TRIANGLE_STRIP) << what;
        EXPECT_EQ(d.first, 0) << what;
        ASSERT_EQ(d.count, static_cast<int>(table.size())) << what;
        // The draw count must match the table exactly, but the vertex buffer may hold more
        // vertices than are drawn.
        ASSERT_GE(d.vertices.size(), table.size()) << what;
        for (size_t i = 0; i < table.size(); ++i) {
            const Vertex& got = d.vertices[i];
            EXPECT_NEAR(got.x, table[i].x, 1e-4) << what << " vertex " << i;
            EXPECT_NEAR(got.y, table[i].y, 1e-4) << what << " vertex " << i;
            EXPECT_EQ(got.z, 0.0f) << what << " vertex " << i;
            EXPECT_NEAR(got.u, table[i].u, 1e-6) << what << " vertex " << i;
            EXPECT_NEAR(got.v, table[i].v, 1e-6) << what << " vertex " << i;
        }
    }

    std::unique_ptr<Texture> sheet;
    Quad frame;
    // The frame's texture coordinates.
    const float uLeft = 0.0f, uRight = 100.0f / 128, vTop = 0.25f, vBottom = 36.0f / 64;
};

} // namespace

TEST_F(DeformableQuadTest, ARingOfFourSegmentsClosesOnItsFirstPair)
{
    SegmentedQuad ring(SegmentedQuad::RING, 4);
    // Repeating the texture twice around four segments makes u step by 2 / 4 = 0.5. The u values
    // run from 0 to 2, independent of the frame's own u range.
    ring.copyTextureRing(&frame, 2);
    EXPECT_EQ(ring.texture, sheet.get());
    // setRing(10, 20) places one pair at each quarter turn, first radius first. A fifth pair
    // repeats the first position with u 2, making 2 * (4 + 1) = 10 vertices. The skin is 40 wide,
    // twice the larger radius.
    ring.setRing(10, 20);
    EXPECT_EQ(ring.skinWidth, 40.0f);
    EXPECT_EQ(ring.skinHeight, 40.0f);
    expectStrip(ring,
                {{10, 0, 0, vTop}, {20, 0, 0, vBottom}, {0, 10, 0.5f, vTop}, {0, 20, 0.5f, vBottom},
                 {-10, 0, 1, vTop}, {-20, 0, 1, vBottom}, {0, -10, 1.5f, vTop}, {0, -20, 1.5f, vBottom},
                 {10, 0, 2, vTop}, {20, 0, 2, vBottom}},
                "first radius inside");
    for (const Vertex& v : ring.vertexBuffer.vertexArray)
        EXPECT_EQ(v.colour, 0xFFFFFFFFu);

    // Either radius may be the larger: the texture's top edge follows the first.
    ring.setRing(20, 10);
    // The size is still twice the larger radius, whichever argument holds it.
    EXPECT_EQ(ring.skinWidth, 40.0f);
    expectStrip(ring,
                {{20, 0, 0, vTop}, {10, 0, 0, vBottom}, {0, 20, 0.5f, vTop}, {0, 10, 0.5f, vBottom},
                 {-20, 0, 1, vTop}, {-10, 0, 1, vBottom}, {0, -20, 1.5f, vTop}, {0, -10, 1.5f, vBottom},
                 {20, 0, 2, vTop}, {10, 0, 2, vBottom}},
                "first radius outside");
}

TEST_F(DeformableQuadTest, ARingRepeatsItsTextureAndStaysCollapsedUntilItsRadiiAreSet)
{
    SegmentedQuad ring(SegmentedQuad::RING, 32);
    // 32 segments plus the closing pair give 2 * 33 = 66 vertices.
    ASSERT_EQ(ring.vertexBuffer.vertices, 66);
    ring.copyTextureRing(&frame, 6);
    // Until setRing runs, the size is 0 and every vertex sits at the origin. Only u is filled in,
    // at 6 / 32 = 0.1875 per pair.
    EXPECT_EQ(ring.skinWidth, 0.0f);
    EXPECT_EQ(ring.skinHeight, 0.0f);
    for (int i = 0; i <= 32; ++i)
        for (int k = 0; k < 2; ++k) {
            const Vertex& v = ring.vertexBuffer.vertexArray[static_cast<size_t>(2 * i + k)];
            EXPECT_FLOAT_EQ(v.u, 0.1875f * static_cast<float>(i)) << i;
            EXPECT_EQ(v.x, 0.0f);
            EXPECT_EQ(v.y, 0.0f);
        }
    EXPECT_EQ(ring.vertexBuffer.vertexArray[64].u, 6.0f);
    EXPECT_EQ(drawsOf(ring).at(0)->count, 66);
}

TEST_F(DeformableQuadTest, ABeamTapersFromItsRightEndToItsLeftEnd)
{
    SegmentedQuad beam(5);
    beam.copyTexture(&frame);
    // setBeam(100, 0, 10) spans x 50 to -50 in steps of 25. The half thickness falls linearly 5,
    // 3.75, 2.5, 1.25, 0, and u runs from uRight at the right end to uLeft at the left.
    beam.setBeam(100, 0, 10); // a wedge: 10 thick at the right end, a point at the left
    EXPECT_EQ(beam.skinWidth, 100.0f);
    EXPECT_EQ(beam.skinHeight, 10.0f);
    const float du = (uLeft - uRight) / 4;
    expectStrip(beam,
                {{50, 5, uRight, vTop}, {50, -5, uRight, vBottom}, {25, 3.75f, uRight + du, vTop},
                 {25, -3.75f, uRight + du, vBottom}, {0, 2.5f, uRight + 2 * du, vTop},
                 {0, -2.5f, uRight + 2 * du, vBottom}, {-25, 1.25f, uRight + 3 * du, vTop},
                 {-25, -1.25f, uRight + 3 * du, vBottom}, {-50, 0, uLeft, vTop}, {-50, 0, uLeft, vBottom}},
                "wedge");
    const std::vector<const Call*> draws = drawsOf(beam, 0x80FF0000);
    // The node draws with the sheet's device texture, and its colour becomes the texture factor.
    EXPECT_EQ(draws.at(0)->state.texture, sheet->dxTexture);
    EXPECT_EQ(draws.at(0)->state.textureFactor, 0x80FF0000u);

    // The other way round, with texture coordinates projected from the positions.
    beam.bTexCoordsFromPosition = true;
    beam.texCoordOffset = {-64, 0, 0};
    // With u projected from the position, u = (x - (-64)) / 128. The right end x 32 gives 96/128
    // and the left end x -32 gives 32/128. The widths are 8 at the left and 4 at the right, so the
    // last vertex is at y -4.
    beam.setBeam(64, 8, 4);
    EXPECT_EQ(beam.skinHeight, 8.0f);
    const Vertex* v = beam.vertexBuffer.vertexArray.data();
    EXPECT_EQ(v[0].x, 32.0f);
    EXPECT_EQ(v[0].y, 2.0f);
    EXPECT_EQ(v[0].u, 96.0f / 128);
    EXPECT_EQ(v[9].x, -32.0f);
    EXPECT_EQ(v[9].y, -4.0f);
    EXPECT_EQ(v[9].u, 32.0f / 128);
}

TEST_F(DeformableQuadTest, AnArcBentStripWarpsItsFlatPointsOntoTheArcAndBack)
{
    ArcQuad arc;
    arc.texture = sheet.get();
    arc.uvRect = frame.uvRect;
    // updateGeometry takes the size from the uv rectangle: 100 x 20 texels, so half sizes of 50
    // and 10.
    arc.updateGeometry();
    arc.segmentCount = 3;
    // Three segments give three vertex pairs here, at x 50, 0 and -50, running from right to left.
    arc.resizeSegments();
    EXPECT_EQ(arc.skinWidth, 100.0f);
    EXPECT_EQ(arc.skinHeight, 20.0f);
    EXPECT_EQ(arc.halfWidth, 50.0f);
    EXPECT_EQ(arc.halfHeight, 10.0f);

    // Unwarped: a bend below 0.001 is flat, and the mappings change nothing.
    const float uMid = (uLeft + uRight) / 2;
    const std::vector<V> flat = {{50, 10, uRight, vTop}, {50, -10, uRight, vBottom}, {0, 10, uMid, vTop},
                                 {0, -10, uMid, vBottom}, {-50, 10, uLeft, vTop},    {-50, -10, uLeft, vBottom}};
    arc.setArc(0.0005f);
    // A bend of 0.0005 is below 0.001, so it is stored as exactly 0.
    EXPECT_EQ(arc.arc, 0.0f);
    expectStrip(arc, flat, "flat");
    const Vector3 p{12, -3, 4};
    EXPECT_EQ(arc.warpPoint(p), p);
    EXPECT_EQ(arc.unwarpPoint(p), p);

    // Warped into a half circle: the left end stays, the right end rises to
    // the top of the circle about (-50, 100 / pi).
    arc.setArc(PI);
    // The radius is the length over the bend: 100 / PI.
    const float r = 100 / PI;
    EXPECT_FLOAT_EQ(arc.radius, r);
    // The left end stays at (-50, 0). Its centre line curves about the circle centre (-50, r): a
    // quarter way round it reaches (r - 50, r), and the right end reaches (-50, 2r). The top edge
    // (+y) lies on the inner side, so it sits at radius r - 10 and the bottom at r + 10.
    const std::vector<V> bent = {{-50, 2 * r - 10, uRight, vTop}, {-50, 2 * r + 10, uRight, vBottom},
                                 {r - 60, r, uMid, vTop},         {r - 40, r, uMid, vBottom},
                                 {-50, 10, uLeft, vTop},          {-50, -10, uLeft, vBottom}};
    expectStrip(arc, bent, "half circle");
    for (size_t i = 0; i < flat.size(); ++i) {
        const Vector3 flatPoint{flat[i].x, flat[i].y, 0}, bentPoint{bent[i].x, bent[i].y, 0};
        EXPECT_TRUE(near(arc.warpPoint(flatPoint), bentPoint)) << i;
        EXPECT_TRUE(near(arc.unwarpPoint(bentPoint), flatPoint)) << i;
    }
    EXPECT_TRUE(near(arc.warpPoint({50, 0, 0}), {-50, 2 * r, 0}));
    EXPECT_TRUE(near(arc.unwarpPoint({-50, 2 * r, 7}), {50, 0, 7})); // z passes through
    // This equals the bent strip's outermost point, the bottom edge at the right end: (-50, 2r +
    // 10).
    EXPECT_TRUE(near(arc.getExtent(), {-50, 10 + 200 / PI, 0}));

    // Bent down, the mappings still invert each other.
    arc.setArc(-2.0f);
    // A negative bend curves downward, so the first vertex drops below the flat bottom edge at
    // -10.
    EXPECT_LT(arc.vertexBuffer.vertexArray[0].y, -10.0f);
    for (const Vector3& q : {Vector3{40, 5, 0}, Vector3{-20, -8, 0}, Vector3{0, 0, 0}})
        EXPECT_TRUE(near(arc.unwarpPoint(arc.warpPoint(q)), q)) << q.x << "," << q.y;
}

TEST_F(DeformableQuadTest, AnArcKeepsTheShapeOfThePreviousFrameForItsPrevMappings)
{
    ArcQuad arc;
    arc.texture = sheet.get();
    arc.uvRect = frame.uvRect;
    arc.updateGeometry();
    const Vector3 tip{50, 0, 0};

    engine.frameNumber = 5;
    arc.setArc(1.0f);
    // Both bends are set in frame 5. The previous shape is the one from before this frame began,
    // so it stays flat and the prev mappings are the identity.
    arc.setArc(PI); // the same frame: the previous shape stays flat
    EXPECT_EQ(arc.prevArc, 0.0f);
    EXPECT_EQ(arc.warpPointPrev(tip), tip);
    EXPECT_TRUE(near(arc.unwarpPointPrev(arc.warpPoint(tip)), arc.warpPoint(tip)));

    engine.frameNumber = 6;
    arc.setArc(PI / 2);
    // The first setArc in frame 6 saves frame 5's last shape (PI, radius 100/PI) as the previous
    // one.
    EXPECT_EQ(arc.prevArc, PI);
    EXPECT_FLOAT_EQ(arc.prevRadius, 100 / PI);
    EXPECT_TRUE(near(arc.warpPointPrev(tip), {-50, 200 / PI, 0}));
    EXPECT_TRUE(near(arc.unwarpPointPrev({-50, 200 / PI, 0}), tip));

    // A frame without a change: the previous shape is the current one.
    engine.frameNumber = 7;
    // No setArc ran in frame 7, so the previous shape is the current PI/2 one. The round trip
    // through both mappings returns the tip.
    EXPECT_TRUE(near(arc.unwarpPointPrev(arc.warpPoint(tip)), tip));
}

TEST_F(DeformableQuadTest, AnArcPlacesItsOriginAndMapsHitsOnTheBentShape)
{
    ArcQuad arc;
    arc.texture = sheet.get();
    arc.uvRect = frame.uvRect;
    arc.updateGeometry();
    arc.setArc(PI);
    // Places the origin at the right end's centre on the bent shape, (-50, 2r).
    arc.setOrigin(6); // the right centre, at the top of the half circle
    EXPECT_TRUE(near(arc.origin, {-50, 200 / PI, 0}));

    Renderable node;
    // Set so the node also keeps an inverse transform for world2local.
    node.bHasInvXform = true;
    node.position = {300, 100, 0};
    node.setQuad(&arc);
    // The right end of the flat strip sits on the node's position.
    EXPECT_TRUE(near(node.local2world({50, 0, 0}), {300, 100, 0}));
    EXPECT_TRUE(near(node.world2local({300, 100, 0}), {50, 0, 0}));
    // Hit tests work in flat coordinates. y 5 is within the half height 10, and y 15 is outside
    // it.
    EXPECT_TRUE(node.isPointInsideSkin(node.local2world({45, 5, 0})));
    EXPECT_FALSE(node.isPointInsideSkin(node.local2world({45, 15, 0})));

    // Across the strip: the texture runs from the top edge to the bottom one.
    ArcQuad vertical;
    // bVertical swaps the layout to 20 wide by 100 tall. u runs along y, from uLeft at the top to
    // uRight at the bottom, and v runs across x.
    vertical.bVertical = true;
    vertical.texture = sheet.get();
    vertical.uvRect = frame.uvRect;
    vertical.updateGeometry();
    EXPECT_EQ(vertical.skinWidth, 20.0f);
    EXPECT_EQ(vertical.skinHeight, 100.0f);
    expectStrip(vertical, {{10, 50, uLeft, vTop}, {10, -50, uRight, vTop}, {-10, 50, uLeft, vBottom},
                           {-10, -50, uRight, vBottom}},
                "vertical");
}

TEST_F(DeformableQuadTest, AWaveGridGrowsByItsAmplitudeAndDrawsOneStripPerRow)
{
    Texture t(64, 64, 0);
    Quad& source = *static_cast<Quad*>(t.skins.at(0));
    // An 8 x 8 grid holds 9 x 9 points. It is drawn as 8 strips of 2 * 9 = 18 vertices, 144 in
    // all.
    GridSkin grid(&source, 8, 8);
    ASSERT_EQ(grid.vertexBuffer.vertices, 2 * 9 * 8);
    EXPECT_EQ(grid.skinWidth, 64.0f);
    EXPECT_EQ(grid.skinHeight, 64.0f);
    // At rest the corners are the source quad's.
    const std::vector<Vertex>& g = grid.grid;
    const Vertex* s = source.vertexBuffer.vertexArray.data();
    // Grid points are indexed row * 9 + column, so indices 0, 8, 72 and 80 are the corners. They
    // match source vertices 0 to 3.
    for (auto [k, corner] : {std::pair{0, 0}, std::pair{8, 1}, std::pair{72, 2}, std::pair{80, 3}}) {
        EXPECT_EQ(g[static_cast<size_t>(k)].x, s[corner].x) << k;
        EXPECT_EQ(g[static_cast<size_t>(k)].y, s[corner].y) << k;
        EXPECT_EQ(g[static_cast<size_t>(k)].u, s[corner].u) << k;
        EXPECT_EQ(g[static_cast<size_t>(k)].v, s[corner].v) << k;
    }

    // The skin grows by twice the amplitude 4: 64 + 8 = 72 on each side.
    grid.wobble(0.3, 4, 1, 2);
    EXPECT_EQ(grid.skinWidth, 72.0f);
    EXPECT_EQ(grid.skinHeight, 72.0f);
    // Row 2, column 3.
    const Vertex& p = g[2 * 9 + 3];
    // Base positions step 8 units: x = -32 + 3 * 8 and y = 32 - 2 * 8. The x wave takes column / 8
    // plus 2 * row / 8, and the y wave takes row / 8 plus 2 * column / 8. Both add to the phase
    // 0.3.
    EXPECT_FLOAT_EQ(p.x, -32 + 24 + 4 * static_cast<float>(std::cos(0.3 + 3.0 / 8 + 2 * 2.0 / 8)));
    EXPECT_FLOAT_EQ(p.y, 32 - 16 + 4 * static_cast<float>(std::sin(0.3 + 2.0 / 8 + 2 * 3.0 / 8)));
    // The wave moves positions only. u stays at column / 8.
    EXPECT_EQ(p.u, 3.0f / 8);
    // Strip r alternates grid rows r and r + 1.
    const Vertex* strip = grid.vertexBuffer.vertexArray.data();
    // Strip 2 starts at 2 * 9 * 2, and its even vertex at column 3 comes from row 2. Strip 1's odd
    // vertex at column 3 is that same row 2 point.
    EXPECT_EQ(strip[2 * 9 * 2 + 2 * 3].x, p.x);
    EXPECT_EQ(strip[2 * 9 * 1 + 2 * 3 + 1].y, p.y);

    const std::vector<const Call*> draws = drawsOf(grid, 0xFF00FF00);
    // Each row is drawn separately, from vertex 18 * r for 18 vertices.
    ASSERT_EQ(draws.size(), 8u);
    for (int r = 0; r < 8; ++r) {
        EXPECT_EQ(draws[static_cast<size_t>(r)]->primitive, platform::PrimitiveType::TRIANGLE_STRIP);
        EXPECT_EQ(draws[static_cast<size_t>(r)]->first, 18 * r);
        EXPECT_EQ(draws[static_cast<size_t>(r)]->count, 18);
        EXPECT_EQ(draws[static_cast<size_t>(r)]->state.texture, t.dxTexture);
        EXPECT_EQ(draws[static_cast<size_t>(r)]->state.textureFactor, 0xFF00FF00u);
    }
}

TEST_F(DeformableQuadTest, ASliceCutsItsSourceFromEitherSide)
{
    SlicedQuad slice;
    slice.attachSource(&frame);
    // The origin is the source's right end, (50, 0, 0).
    EXPECT_EQ(slice.origin, Vector3(50, 0, 0)); // the node's position is the right end
    struct Case {
        float cutLeft, cutRight;
        float xLeft, xRight, uFrom, uTo;
    };
    // The u value per texel of the 100 wide frame.
    const float du = (uRight - uLeft) / 100;
    // Cuts are clamped to the width and to at least 0. A left cut of 250 collapses the slice onto
    // the right edge, and -10 counts as 0, so a right cut of 100 collapses it onto the left edge.
    // The vertices run top-left, top-right, bottom-left, bottom-right.
    const Case cases[] = {
        {0, 0, -50, 50, uLeft, uRight},
        {20, 30, -30, 20, uLeft + 20 * du, uRight - 30 * du},
        {100, 0, 50, 50, uRight, uRight},  // the whole width: collapsed onto the right edge
        {250, 0, 50, 50, uRight, uRight},  // more than the width
        {-10, 100, -50, -50, uLeft, uLeft},
    };
    for (const Case& c : cases) {
        slice.updateFromSource(c.cutLeft, c.cutRight);
        expectStrip(slice,
                    {{c.xLeft, 10, c.uFrom, vTop}, {c.xRight, 10, c.uTo, vTop}, {c.xLeft, -10, c.uFrom, vBottom},
                     {c.xRight, -10, c.uTo, vBottom}},
                    "slice");
    }
}

TEST_F(DeformableQuadTest, MisusedStripsAreReportedNotWrittenPastTheirBuffers)
{
    struct Case {
        const char* what;
        std::function<void()> fn;
    };
    // A beam needs at least two pairs and a ring at least one segment. Ring calls on a beam, and
    // beam calls on a ring, are rejected. An arc needs more than one segment and a resized buffer
    // before layout. A grid needs rows, and a slice needs a source.
    const Case cases[] = {
        {"a beam of one pair", [] { SegmentedQuad q(1); }},
        {"a ring of no segments", [] { SegmentedQuad q(SegmentedQuad::RING, 0); }},
        {"a ring on a beam", [this] {
             SegmentedQuad q(4);
             q.copyTextureRing(&frame, 1);
         }},
        {"a beam on a ring", [] {
             SegmentedQuad q(SegmentedQuad::RING, 4);
             q.setBeam(10, 1, 1);
         }},
        {"an arc of one segment", [] {
             ArcQuad q;
             q.segmentCount = 1;
             q.resizeSegments();
         }},
        {"an arc laid out before its buffer was resized", [this] {
             ArcQuad q;
             q.texture = sheet.get();
             q.segmentCount = 8;
             q.updateGeometry();
         }},
        {"a grid without rows", [this] { GridSkin g(&frame, 4, 0); }},
        {"a slice without a source", [] {
             SlicedQuad s;
             s.updateFromSource(1, 1);
         }},
    };
    for (const Case& c : cases) {
        // expectFatal runs the lambda and returns the reported text. Each misuse must fail with an
        // assertion report.
        const std::wstring text = expectFatal(c.fn);
        EXPECT_NE(text.find(L"Assertion failed."), std::wstring::npos) << c.what;
    }
}
