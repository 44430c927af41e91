/*
 * Exercises VertexBuffer against the recording device: how many primitives each type makes from a
 * vertex count, which range a draw sends, and what an empty buffer, an unknown type or a missing
 * device does. Further tests follow the draw colour, which goes to the texture factor unless
 * written into the vertices. They also cover reuse or replacement of the device buffer on resize,
 * blending and per-frame counting for textures, and the debug overlays. The fixture starts a
 * windowed device and clears the recorded calls, so each test sees only its own. fill puts vertex
 * i at x = i and uploads once, so drawn ranges can be read off the x values.
 */
#include "engine/present/Texture.h"
#include "engine/present/VertexBuffer.h"
#include "present/GraphicsFixture.h"

#include <gtest/gtest.h>

namespace {

class VertexBufferTest : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        startWindowed(800);
        device.calls.clear();
    }
    // A buffer whose vertex i sits at x = i, white.
    static void fill(VertexBuffer& b)
    {
        for (int i = 0; i < b.vertices; ++i)
            b.vertexArray[static_cast<size_t>(i)] = Vertex{static_cast<float>(i), 0, 0, 0xFFFFFFFF, 0, 0};
        b.upload();
    }
    std::vector<const Call*> draws() const { return device.callsOf(Call::DRAW); }
};

} // namespace

TEST(VertexBufferCountTest, PrimitivesPerVertexCount)
{
    struct Case {
        int type, count, primitives;
    };
    // 5 points; 5 / 2 = 2 lines with one vertex left over; 5 - 1 = 4 strip lines; 7 / 3 = 2
    // triangles; 8 - 2 = 6 strip triangles; 4 - 2 = 2 fan triangles. Types 6 and -1 give -1.
    const Case cases[] = {
        {VertexBuffer::POINTLIST, 5, 5},     {VertexBuffer::LINELIST, 5, 2},      {VertexBuffer::LINESTRIP, 5, 4},
        {VertexBuffer::TRIANGLELIST, 7, 2},  {VertexBuffer::TRIANGLESTRIP, 8, 6}, {VertexBuffer::TRIANGLEFAN, 4, 2},
        {VertexBuffer::TRIANGLESTRIP, 4, 2}, {6, 4, -1},                          {-1, 4, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VertexBuffer::primitiveCount(c.type, c.count), c.primitives) << c.type << "," << c.count;
}

TEST_F(VertexBufferTest, ARangeOrEverythingFromTheFirstVertexIsDrawn)
{
    VertexBuffer b(12);
    fill(b);
    // A count of -1 draws from the first vertex to the end, here 12 - 4 = 8 vertices with x from 4
    // to 11.
    b.draw(nullptr, VertexBuffer::TRIANGLESTRIP, 4, -1);
    b.draw(nullptr, VertexBuffer::LINELIST, 0, 5);
    auto d = draws();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0]->primitive, platform::PrimitiveType::TRIANGLE_STRIP);
    EXPECT_EQ(d[0]->id, b.dxVBuffer);
    EXPECT_EQ(d[0]->first, 4);
    EXPECT_EQ(d[0]->count, 8);
    ASSERT_EQ(d[0]->vertices.size(), 8u);
    EXPECT_EQ(d[0]->vertices.front().x, 4.0f);
    EXPECT_EQ(d[0]->vertices.back().x, 11.0f);
    EXPECT_EQ(VertexBuffer::primitiveCount(VertexBuffer::TRIANGLESTRIP, d[0]->count), 6);
    EXPECT_EQ(d[1]->primitive, platform::PrimitiveType::LINE_LIST);
    EXPECT_EQ(d[1]->count, 5);
    // 8 + 5 vertices were drawn, and the single upload in fill counts as one buffer write.
    EXPECT_EQ(engine.numVertices, 13);
    EXPECT_EQ(engine.numVertexBufferWrites, 1);
}

TEST_F(VertexBufferTest, AnEmptyBufferDrawsAndCountsNothing)
{
    // A default buffer has no vertices and no device buffer, so its upload and draws reach neither
    // the device nor the counters.
    VertexBuffer b;
    EXPECT_EQ(b.vertices, 0);
    EXPECT_EQ(b.dxVBuffer, 0u);
    b.upload();
    b.draw(nullptr, VertexBuffer::TRIANGLESTRIP, 0, -1);
    b.draw(nullptr, 9, 0, -1); // not even an unknown type is looked at
    EXPECT_TRUE(device.calls.empty());
    EXPECT_EQ(engine.numVertices, 0);
    EXPECT_EQ(engine.numVertexBufferWrites, 0);
}

TEST_F(VertexBufferTest, AnUnknownPrimitiveTypeIsFatal)
{
    VertexBuffer b(4);
    // A nonempty buffer reaches the type check, and the message names the function.
    const std::wstring text = expectFatal([&] { b.draw(nullptr, 6, 0, 4); });
    EXPECT_EQ(text.rfind(L"Error: Unknown primitive type 6\n Function: VertexBuffer::draw()", 0), 0u)
        << wideToUtf8(text);
}

TEST_F(VertexBufferTest, TheDrawColourIsVertexZerosAndNeedsNoUpload)
{
    VertexBuffer b(6);
    fill(b);
    // Without writing vertices, the colour goes only to the draw's texture factor, so no second
    // upload happens.
    b.setColor(0x80FF0000, false);
    b.draw(nullptr, VertexBuffer::TRIANGLESTRIP, 2, 4); // vertex 0 whatever the range
    EXPECT_EQ(draws().back()->state.textureFactor, 0x80FF0000u);
    EXPECT_EQ(draws().back()->state.texture, 0u);
    EXPECT_EQ(draws().back()->vertices[0].colour, 0xFFFFFFFFu); // the device copy is as uploaded
    EXPECT_EQ(device.callsOf(Call::UPLOAD_BUFFER).size(), 1u);

    // With true, every vertex takes the colour and the buffer is uploaded again.
    b.setColor(0xFF00FF00, true); // every vertex, uploaded
    EXPECT_EQ(device.callsOf(Call::UPLOAD_BUFFER).size(), 2u);
    EXPECT_EQ(b.vertexArray[5].colour, 0xFF00FF00u);
    b.draw(nullptr, VertexBuffer::POINTLIST, 0, -1);
    EXPECT_EQ(draws().back()->vertices[5].colour, 0xFF00FF00u);

    // The coverage pass of a screenshot keeps the factor white.
    graphics->bAlphaCapture = true;
    // Alpha capture applies once the global render state is set again, and it forces a white
    // factor.
    graphics->setGlobalRenderState();
    b.draw(nullptr, VertexBuffer::POINTLIST, 0, -1);
    EXPECT_EQ(draws().back()->state.textureFactor, 0xFFFFFFFFu);
}

TEST_F(VertexBufferTest, ResizingToANewCountDiscardsTheContents)
{
    VertexBuffer b(4);
    fill(b);
    const platform::VertexBufferId id = b.dxVBuffer;
    // The same count keeps the device buffer and its contents. A new count releases the old
    // buffer, makes a new one and zeroes the vertices, and 0 leaves nothing live.
    b.resize(4);
    EXPECT_EQ(b.dxVBuffer, id);
    EXPECT_EQ(b.vertexArray[3].x, 3.0f);

    b.resize(6);
    EXPECT_NE(b.dxVBuffer, id);
    EXPECT_EQ(b.vertices, 6);
    ASSERT_EQ(b.vertexArray.size(), 6u);
    EXPECT_EQ(b.vertexArray[3].x, 0.0f);
    EXPECT_EQ(device.callsOf(Call::RELEASE_BUFFER).size(), 1u);

    b.resize(0);
    EXPECT_TRUE(b.vertexArray.empty());
    EXPECT_EQ(b.dxVBuffer, 0u);
    EXPECT_EQ(device.liveVertexBuffers(), 0);
}

TEST_F(VertexBufferTest, OpaqueTexturesDrawWithBlendingOffAndCountOncePerFrame)
{
    // The simulation is turned off and the device restarted, so the 8 x 4 texture keeps its own
    // size for the texel count.
    config.setBool(L"OvxGraphics", L"bSimulate256x256TextureHW", false);
    startWindowed(800);
    Texture opaque(8, 4, 0), clear(16, 16, 0);
    opaque.bAlphaBlend = false;
    VertexBuffer b(4);
    fill(b);
    device.calls.clear();
    engine.frameNumber = 3;

    b.draw(&opaque, VertexBuffer::TRIANGLESTRIP, 0, 4);
    EXPECT_EQ(draws().back()->state.texture, opaque.dxTexture);
    EXPECT_FALSE(draws().back()->state.bAlphaBlend);
    // Blending is switched off for each opaque draw and back on after it, so two opaque draws make
    // four ALPHA_BLEND calls and the blended texture makes none.
    EXPECT_TRUE(device.state().bAlphaBlend); // switched on again afterwards
    b.draw(&opaque, VertexBuffer::TRIANGLESTRIP, 0, 4);
    b.draw(&clear, VertexBuffer::TRIANGLESTRIP, 0, 4);
    EXPECT_TRUE(draws().back()->state.bAlphaBlend);
    EXPECT_EQ(device.callsOf(Call::ALPHA_BLEND).size(), 4u);

    // Each texture counts once per frame however often it is drawn: two textures and 8 x 4 + 16 x
    // 16 = 288 texels.
    EXPECT_EQ(engine.numTexturesUsed, 2);
    EXPECT_EQ(engine.numTexelsUsed, 8 * 4 + 16 * 16);
    EXPECT_EQ(opaque.lastUsedFrame, 3);

    // Without a texture the stage has none.
    b.draw(nullptr, VertexBuffer::TRIANGLESTRIP, 0, 4);
    EXPECT_EQ(draws().back()->state.texture, 0u);
}

TEST_F(VertexBufferTest, DebugBitsOverlayAndOutlineTexturedDraws)
{
    Texture t(4, 4, 0);
    VertexBuffer b(8);
    fill(b);
    b.setColor(0xFF00FF00, false);
    struct Case {
        int debugLevel;
        std::vector<platform::PrimitiveType> types;
    };
    using P = platform::PrimitiveType;
    // Bit 0x40 adds an untextured strip over the draw and bit 0x08 a line-strip outline, each over
    // the same range and after the textured list.
    const Case cases[] = {
        {0, {P::TRIANGLE_LIST}},
        {0x40, {P::TRIANGLE_LIST, P::TRIANGLE_STRIP}},
        {0x08, {P::TRIANGLE_LIST, P::LINE_STRIP}},
        {0x48, {P::TRIANGLE_LIST, P::TRIANGLE_STRIP, P::LINE_STRIP}},
    };
    for (const Case& c : cases) {
        engine.debugLevel = c.debugLevel;
        device.calls.clear();
        b.draw(&t, VertexBuffer::TRIANGLELIST, 2, 6);
        std::vector<P> types;
        for (const Call* d : draws()) {
            types.push_back(d->primitive);
            EXPECT_EQ(d->first, 2);
            EXPECT_EQ(d->count, 6);
        }
        EXPECT_EQ(types, c.types) << c.debugLevel;
        if (c.debugLevel & 0x40) {
            // Translucent white, untextured; the colours are white afterwards.
            EXPECT_EQ(draws()[1]->state.textureFactor, 0x40FFFFFFu);
            EXPECT_EQ(draws()[1]->state.texture, 0u);
            EXPECT_EQ(b.vertexArray[0].colour, 0xFFFFFFFFu);
        }
    }
}

TEST_F(VertexBufferTest, BuffersWithoutADeviceKeepTheirVerticesAndDrawNothing)
{
    // The graphics pointer is cleared here and restored by hand later in the test.
    OvxGraphics* saved = engine.pOvxGraphics;
    engine.pOvxGraphics = nullptr;
    VertexBuffer b(4);
    fill(b);
    // Without graphics no device buffer is made, yet fill's vertices are kept; the later upload
    // creates the buffer from them.
    EXPECT_EQ(b.dxVBuffer, 0u);
    b.draw(nullptr, VertexBuffer::TRIANGLESTRIP, 0, -1);
    EXPECT_TRUE(draws().empty());

    // Once the device exists the first upload makes the device copy.
    engine.pOvxGraphics = saved;
    b.upload();
    EXPECT_NE(b.dxVBuffer, 0u);
    b.draw(nullptr, VertexBuffer::TRIANGLESTRIP, 0, -1);
    ASSERT_EQ(draws().size(), 1u);
    EXPECT_EQ(draws()[0]->vertices[3].x, 3.0f);
}
