/*
 * Tests skins, quads, skin groups and textures against the graphics fixture's recording device.
 * The tests cover where an anchor puts a quad, which points count as inside, how texture
 * rectangles become vertex positions and UVs, which draw and upload calls reach the device, how a
 * group lays out its pieces, how the small-texture simulation sizes textures, and how runtime
 * classes register. Each test starts from a windowed start of 800 with the simulation off and an
 * empty call record, so `device.callsOf` sees only what that test caused.
 */
#include "engine/core/RuntimeClass.h"
#include "engine/present/Quad.h"
#include "engine/present/SkinGroup.h"
#include "engine/present/Texture.h"
#include "present/GraphicsFixture.h"

#include <gtest/gtest.h>

namespace {

class SkinTest : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        // The simulation is switched off before `startWindowed` so textures keep their requested
        // sizes. The test that needs the simulation turns it back on and starts the window again.
        config.setBool(L"OvxGraphics", L"bSimulate256x256TextureHW", false);
        startWindowed(800);
        // Starting the window records device calls of its own; clearing them leaves later
        // `callsOf(...).back()` lookups pointing at calls made by the test.
        device.calls.clear();
    }
};

// Where a skin's rectangle lands for a node at `position`: the corners of
// its vertices under the translation with the origin applied.
struct Span {
    float x0, x1, y0, y1;
};
// Builds the node's translation, lets the skin fold its origin into it, then transforms vertex 0
// (top left) and vertex 3 (bottom right). In the expected values the origin is subtracted: for
// anchor 1, origin (-32, -16), the left corner x -32 lands at 100 - 32 + 32 = 100.
Span placed(Skin& skin, const Vector3& position)
{
    Matrix m = matrixTranslation(position.x, position.y, position.z);
    skin.applyOrigin(m);
    const Vertex& topLeft = skin.vertexBuffer.vertexArray[0];
    const Vertex& bottomRight = skin.vertexBuffer.vertexArray[3];
    const Vector3 a = vec3TransformCoord({topLeft.x, topLeft.y, 0}, m);
    const Vector3 b = vec3TransformCoord({bottomRight.x, bottomRight.y, 0}, m);
    // The top-left vertex has the larger y, so y0 comes from the bottom-right corner and y1 from
    // the top left, keeping y0 < y1.
    return {a.x, b.x, b.y, a.y};
}

} // namespace

// Anchors follow a numeric keypad. Anchor 1 puts the bottom-left corner on the node, 3 the bottom
// right, 7 the top left and 9 the top right. Both 5 and 0 centre the quad.
TEST_F(SkinTest, AnchorsPlaceTheRectangleAroundTheNode)
{
    struct Case {
        int anchor;
        Vector3 origin;
        Span span; // x from, to; y from, to
    };
    // A 64 x 32 quad at (100, 100).
    const Case cases[] = {
        {0, {0, 0, 0}, {68, 132, 84, 116}},       {1, {-32, -16, 0}, {100, 164, 100, 132}},
        {2, {0, -16, 0}, {68, 132, 100, 132}},    {3, {32, -16, 0}, {36, 100, 100, 132}},
        {4, {-32, 0, 0}, {100, 164, 84, 116}},    {5, {0, 0, 0}, {68, 132, 84, 116}},
        {6, {32, 0, 0}, {36, 100, 84, 116}},      {7, {-32, 16, 0}, {100, 164, 68, 100}},
        {8, {0, 16, 0}, {68, 132, 68, 100}},      {9, {32, 16, 0}, {36, 100, 68, 100}},
    };
    Quad q;
    // Half extents are 32 by 16, so a centred quad spans 100 ± 32 in x and 100 ± 16 in y.
    q.setSize(64, 32);
    for (const Case& c : cases) {
        q.setOrigin(c.anchor);
        EXPECT_EQ(q.origin, c.origin) << c.anchor;
        const Span s = placed(q, {100, 100, 0});
        EXPECT_EQ(s.x0, c.span.x0) << c.anchor;
        EXPECT_EQ(s.x1, c.span.x1) << c.anchor;
        EXPECT_EQ(s.y0, c.span.y0) << c.anchor;
        EXPECT_EQ(s.y1, c.span.y1) << c.anchor;
    }
    // A later size keeps the origin of the old one.
    q.setOrigin(9);
    // Resizing does not recompute the origin. After anchor 9 it stays (32, 16) even though the new
    // half extent is only 5.
    q.setSize(10, 10);
    EXPECT_EQ(q.origin, Vector3(32, 16, 0));
    EXPECT_EQ(q.getExtent(), Vector3(5, 5, 0));

    // `expectFatal` returns the assertion text, so the test can confirm that anchor 10 falls
    // outside 0 to 9.
    const std::wstring text = expectFatal([&] { q.setOrigin(10); });
    EXPECT_NE(text.find(L"Statement: anchor >= 0 && anchor <= 9"), std::wstring::npos) << wideToUtf8(text);
}

// A 64 by 32 skin is centred on zero, so inside means x in [-32, 32) and y in [-16, 16). The z
// coordinate is not checked, as the z of 5 and -3 shows.
TEST_F(SkinTest, PointsOnTheLeftAndBottomEdgesAreInside)
{
    Skin s;
    s.skinWidth = 64;
    s.skinHeight = 32;
    struct Case {
        Vector3 p;
        bool bInside;
    };
    const Case cases[] = {
        {{-32, 0, 0}, true},   {{32, 0, 0}, false}, {{0, -16, 0}, true},   {{0, 16, 0}, false},
        {{-32, -16, 5}, true}, {{31.9f, 15.9f, -3}, true}, {{-32.1f, 0, 0}, false}, {{0, -16.1f, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.isPointInside(c.p), c.bInside) << c.p.x << "," << c.p.y;
    // A flat rectangle maps points to themselves.
    const Vector3 p{3, 4, 5};
    EXPECT_EQ(s.warpPoint(p), p);
    EXPECT_EQ(s.unwarpPoint(p), p);
    EXPECT_EQ(s.warpPointPrev(p), p);
    EXPECT_EQ(s.unwarpPointPrev(p), p);
}

// For a 256 by 128 texture, a 64 by 32 frame gives u 64 / 256 = 0.25 and v 32 / 128 = 0.25, and
// the skin size in logical units equals the pixel size.
TEST_F(SkinTest, AFrameOfATextureIsOneLogicalUnitPerPixel)
{
    Texture t(256, 128, 0);
    Quad q;
    q.texture = &t;
    // The `IntRect` field order is left, top, bottom, right, which is why `pixelRect` compares
    // equal to {0, 0, 32, 64}.
    q.setTextureRect({.left = 0, .top = 0, .bottom = 32, .right = 64});
    EXPECT_EQ(q.uvRect.uLeft, 0.0f);
    EXPECT_EQ(q.uvRect.vTop, 0.0f);
    EXPECT_EQ(q.uvRect.uRight, 0.25f);
    EXPECT_EQ(q.uvRect.vBottom, 0.25f);
    EXPECT_EQ(q.skinWidth, 64.0f);
    EXPECT_EQ(q.skinHeight, 32.0f);
    EXPECT_EQ(q.pixelRect, (IntRect{0, 0, 32, 64}));

    // The strip: top left, top right, bottom left, bottom right, white.
    struct Expected {
        float x, y, u, v;
    };
    // A 128 by 64 frame at (128, 64) gives vertices at ±64 and ±32. Its u runs from 128 / 256 =
    // 0.5 to 1 and its v from 64 / 128 = 0.5 to 1.
    q.setTextureRect({.left = 128, .top = 64, .bottom = 128, .right = 256});
    // The v coordinate grows downward while y grows upward, so the top row (y = 32) carries v =
    // 0.5.
    const Expected corners[] = {{-64, 32, 0.5f, 0.5f}, {64, 32, 1, 0.5f}, {-64, -32, 0.5f, 1}, {64, -32, 1, 1}};
    for (int i = 0; i < 4; ++i) {
        const Vertex& v = q.vertexBuffer.vertexArray[static_cast<size_t>(i)];
        EXPECT_EQ(v.x, corners[i].x) << i;
        EXPECT_EQ(v.y, corners[i].y) << i;
        EXPECT_EQ(v.z, 0.0f);
        EXPECT_EQ(v.colour, 0xFFFFFFFFu);
        EXPECT_EQ(v.u, corners[i].u) << i;
        EXPECT_EQ(v.v, corners[i].v) << i;
    }
    // Every geometry change reaches the device.
    const Call* upload = device.callsOf(Call::UPLOAD_BUFFER).back();
    EXPECT_EQ(upload->id, q.vertexBuffer.dxVBuffer);
    EXPECT_EQ(upload->count, 4);

    // Coordinates projected from the positions instead.
    q.bTexCoordsFromPosition = true;
    q.texCoordOffset = {-64, -32, 99};
    q.setSize(128, 64);
    EXPECT_EQ(q.vertexBuffer.vertexArray[0].u, 0.0f);           // (-64 + 64) / 256
    EXPECT_EQ(q.vertexBuffer.vertexArray[0].v, 0.0f);           // (-32 + 32) / 128
    EXPECT_EQ(q.vertexBuffer.vertexArray[3].u, 0.5f);           // (64 + 64) / 256
    EXPECT_EQ(q.vertexBuffer.vertexArray[3].v, 0.5f);           // (32 + 32) / 128
}

TEST_F(SkinTest, AQuadDrawsItsStripInTheNodesColourWithoutAnUpload)
{
    Texture t(32, 32, 0);
    // Constructing a texture also creates its whole-texture frame as `skins[0]`, already pointing
    // back at the texture.
    Quad& frame = *static_cast<Quad*>(t.skins.at(0));
    EXPECT_EQ(frame.texture, &t);
    EXPECT_EQ(frame.skinWidth, 32.0f);
    // Remembering the upload count shows that drawing reuses the buffer already on the device.
    const size_t uploads = device.callsOf(Call::UPLOAD_BUFFER).size();
    // The colour passed to `draw` becomes the texture factor of the recorded draw state.
    frame.draw(0xC0FF8000);
    EXPECT_EQ(device.callsOf(Call::UPLOAD_BUFFER).size(), uploads);
    const Call* d = device.callsOf(Call::DRAW).back();
    EXPECT_EQ(d->primitive, platform::PrimitiveType::TRIANGLE_STRIP);
    EXPECT_EQ(d->first, 0);
    EXPECT_EQ(d->count, 4);
    EXPECT_EQ(d->state.texture, t.dxTexture);
    EXPECT_EQ(d->state.textureFactor, 0xC0FF8000u);

    // Without a texture it is a plain rectangle in the colour.
    Quad plain;
    plain.setSize(10, 10);
    plain.draw(0xFF0000FF);
    // A quad without a texture draws with texture id 0.
    EXPECT_EQ(device.callsOf(Call::DRAW).back()->state.texture, 0u);
    EXPECT_EQ(device.callsOf(Call::DRAW).back()->state.textureFactor, 0xFF0000FFu);
}

TEST_F(SkinTest, AGroupLaysItsPiecesOutFromTheTopLeftAndDrawsEachWithItsTexture)
{
    // 2 x 2 pieces: 256 x 256 and 44 x 256 on top, 256 x 64 and 44 x 64 below.
    Texture a(256, 256, 0), b(64, 256, 0), c(256, 64, 0), d(64, 64, 0);
    Quad pieces[4];
    Texture* textures[4] = {&a, &b, &c, &d};
    // With the order left, top, bottom, right, the pieces are 256 by 256, 44 by 256, 256 by 64 and
    // 44 by 64. That gives a group of 256 + 44 = 300 by 256 + 64 = 320.
    const IntRect rects[4] = {{0, 0, 256, 256}, {0, 0, 256, 44}, {0, 0, 64, 256}, {0, 0, 64, 44}};
    SkinGroup group(2, 2);
    for (int i = 0; i < 4; ++i) {
        pieces[i].texture = textures[i];
        pieces[i].setTextureRect(rects[i]);
        group.pieces[static_cast<size_t>(i)] = &pieces[i];
    }
    // Layout centres the group: x runs from -150 to 150 and y from 160 down to -160, with four
    // vertices per piece, 16 in all.
    group.layout();
    EXPECT_EQ(group.getClass(), &Skin::classRecord);
    EXPECT_EQ(group.pieceCount, 4);
    EXPECT_EQ(group.skinWidth, 300.0f);
    EXPECT_EQ(group.skinHeight, 320.0f);
    ASSERT_EQ(group.vertexBuffer.vertices, 16);

    struct Corner {
        int vertex;
        float x, y, u, v;
    };
    // The top-right piece ends at u = 44 / 64 because only 44 of its texture's 64 columns are
    // used.
    const Corner corners[] = {
        {0, -150, 160, 0, 0},        {3, 106, -96, 1, 1},         // top-left piece
        {4, 106, 160, 0, 0},         {7, 150, -96, 44.0f / 64, 1}, // top-right piece
        {8, -150, -96, 0, 0},        {11, 106, -160, 1, 1},       // bottom-left piece
        {15, 150, -160, 44.0f / 64, 1},
    };
    for (const Corner& k : corners) {
        const Vertex& v = group.vertexBuffer.vertexArray[static_cast<size_t>(k.vertex)];
        EXPECT_EQ(v.x, k.x) << k.vertex;
        EXPECT_EQ(v.y, k.y) << k.vertex;
        EXPECT_EQ(v.u, k.u) << k.vertex;
        EXPECT_EQ(v.v, k.v) << k.vertex;
    }

    device.calls.clear();
    // Each piece is drawn separately, starting at vertex 4 * i with its own texture, all with the
    // same colour.
    group.draw(0xFF00FFFF);
    auto draws = device.callsOf(Call::DRAW);
    ASSERT_EQ(draws.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(draws[i]->first, 4 * i);
        EXPECT_EQ(draws[i]->count, 4);
        EXPECT_EQ(draws[i]->state.texture, textures[i]->dxTexture);
        EXPECT_EQ(draws[i]->state.textureFactor, 0xFF00FFFFu);
    }
}

TEST_F(SkinTest, TexturesUnderTheSmallTextureSimulationGrowToWholeTiles)
{
    // Turning the simulation on only takes effect once the window is started again.
    config.setBool(L"OvxGraphics", L"bSimulate256x256TextureHW", true);
    startWindowed(800);
    struct Case {
        int width, height, flags;
        int realW, realH;
    };
    // Sizes round up to whole 256 tiles. A 512 width is allowed only with `FLAG_ALLOW_512`, so 300
    // becomes 512 with the flag and fails the assertion without it.
    const Case cases[] = {
        {64, 32, 0, 256, 256},
        {256, 256, 0, 256, 256},
        {300, 200, Texture::FLAG_ALLOW_512, 512, 256},
        {512, 100, Texture::FLAG_ALLOW_512, 512, 256},
    };
    for (const Case& c : cases) {
        Texture t(c.width, c.height, c.flags);
        EXPECT_EQ(t.realWidth, c.realW) << c.width;
        EXPECT_EQ(t.realHeight, c.realH) << c.height;
        EXPECT_EQ(t.width, c.realW);
        EXPECT_EQ(t.requestedWidth, c.width);
        // The one frame covers what was asked for.
        const auto* frame = static_cast<Quad*>(t.skins.at(0));
        EXPECT_EQ(frame->skinWidth, static_cast<float>(c.width));
        EXPECT_EQ(frame->skinHeight, static_cast<float>(c.height));
        const Call* made = device.callsOf(Call::CREATE_TEXTURE).back();
        EXPECT_EQ(made->width, c.realW);
        EXPECT_EQ(made->id, t.dxTexture);
    }
    // Larger than the simulated hardware holds.
    const std::wstring text = expectFatal([&] { Texture t(300, 10, 0); });
    EXPECT_NE(text.find(L"Statement: realWidth >= requestedWidth"), std::wstring::npos) << wideToUtf8(text);
}

TEST_F(SkinTest, ClassesRegisterWithTheirParents)
{
    struct Case {
        const RuntimeClass* record;
        const wchar_t* name;
        const RuntimeClass* parent; // null for a root class
        bool bFactory;
    };
    // Each record must carry its name, the id computed from that name, its parent and whether it
    // has a factory. `OvxGraphics` is a root with no parent, and `Texture` cannot be created
    // through its record.
    const Case cases[] = {
        {&Skin::classRecord, L"Skin", &OvxBase::classRecord, true},
        {&Quad::classRecord, L"Quad", &Skin::classRecord, true},
        {&VertexBuffer::classRecord, L"VertexBuffer", &OvxBase::classRecord, true},
        {&Texture::classRecord, L"Texture", &OvxBase::classRecord, false},
        {&OvxGraphics::classRecord, L"OvxGraphics", nullptr, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.record->name, c.name);
        EXPECT_EQ(c.record->id, classIdOf(c.name));
        EXPECT_EQ(c.record->parent, c.parent) << wideToUtf8(c.name);
        EXPECT_EQ(c.record->factory != nullptr, c.bFactory) << wideToUtf8(c.name);
        if (c.record->factory) {
            std::unique_ptr<RuntimeObject> made(c.record->create());
            EXPECT_EQ(made->getClass(), c.record);
        }
    }
    // A quad made through its class record is fully built, with its four-vertex buffer.
    std::unique_ptr<RuntimeObject> quad(Quad::classRecord.create());
    EXPECT_EQ(static_cast<Quad*>(quad.get())->vertexBuffer.vertices, 4);
}
