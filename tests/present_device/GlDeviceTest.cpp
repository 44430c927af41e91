// The OpenGL device drawing real pixels under SDL's offscreen video driver
// (Mesa's software rasteriser). Each test reads the back buffer back and
// checks colours at pixels whose coverage does not depend on rounding.
#include "engine/present/Math3D.h"
#include "platform/GraphicsDevice.h"
#include "platform/Window.h"
#include "support/ColourNear.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

using namespace platform;

namespace {

constexpr int W = 64;
constexpr int H = 32;

constexpr uint32_t BLACK = 0xFF000000, RED = 0xFFFF0000, GREEN = 0xFF00FF00, BLUE = 0xFF0000FF,
                   WHITE = 0xFFFFFFFF;

// A vertex placed in back-buffer pixels (origin top-left, pixel centres on
// whole coordinates), for identity transforms over the whole back buffer.
Vertex at(float px, float py, uint32_t colour = WHITE, float u = 0, float v = 0, float z = 0.5f, int w = W,
          int h = H)
{
    Vertex out;
    out.x = 2.0f * px / static_cast<float>(w) - 1.0f;
    out.y = 1.0f - 2.0f * py / static_cast<float>(h);
    out.z = z;
    out.colour = colour;
    out.u = u;
    out.v = v;
    return out;
}

// A rectangle as a triangle strip, texture coordinates 0..1 across it.
std::vector<Vertex> rect(float x0, float y0, float x1, float y1, uint32_t colour = WHITE, float z = 0.5f)
{
    return {at(x0, y0, colour, 0, 0, z), at(x1, y0, colour, 1, 0, z), at(x0, y1, colour, 0, 1, z),
            at(x1, y1, colour, 1, 1, z)};
}

class GlDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Headless, whatever the developer's display.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        window = createSdlWindow("GlDeviceTest", 0, 0, W, H);
        if (!window)
            GTEST_SKIP() << "no offscreen window";
        std::string failure;
        device = createGlDevice(*window, &failure);
        if (!device)
            GTEST_SKIP() << "no OpenGL context: " << failure;
        ASSERT_EQ(device->reset(params(W, H)), DEVICE_OK);
    }

    static PresentParams params(int w, int h)
    {
        PresentParams p;
        p.backBufferWidth = w;
        p.backBufferHeight = h;
        return p;
    }

    void read()
    {
        int w = 0, h = 0;
        ASSERT_TRUE(device->readBackBuffer(pixels, w, h));
        width = w;
        ASSERT_EQ(pixels.size(), static_cast<size_t>(w) * static_cast<size_t>(h));
    }
    uint32_t pixel(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + x]; }

    void draw(const std::vector<Vertex>& v, PrimitiveType type = PrimitiveType::TRIANGLE_STRIP)
    {
        device->draw(type, v.data(), static_cast<int>(v.size()));
    }

    TextureId texture(int w, int h, std::vector<uint32_t> texels)
    {
        TextureId t = device->createTexture(w, h);
        EXPECT_NE(t, 0u);
        EXPECT_TRUE(device->uploadTexture(t, 0, 0, w, h, texels.data(), w));
        return t;
    }

    int differingFrom(const std::vector<uint32_t>& own, int w, int h);

    std::unique_ptr<Window> window;
    std::unique_ptr<GraphicsDevice> device;
    std::vector<uint32_t> pixels;
    int width = 0;
};

struct PixelCase {
    int x, y;
    uint32_t colour;
};

} // namespace

TEST_F(GlDeviceTest, UntexturedDrawsModulateTheVertexColourWithTheFactor)
{
    device->clear(BLUE);
    device->setTextureFactor(0xFF00FFFF); // cyan x yellow = green
    draw(rect(0, 0, W / 2, H / 2, 0xFFFFFF00));
    read();
    const PixelCase cases[] = {{2, 2, GREEN}, {30, 14, GREEN}, {40, 4, BLUE}, {4, 24, BLUE}};
    for (const PixelCase& c : cases)
        EXPECT_TRUE(colourNear(pixel(c.x, c.y), c.colour, 1)) << c.x << "," << c.y;

    // Selecting the "texture" without one gives the vertex colour alone.
    device->setStageOps(StageOp::SELECT_TEXTURE, StageOp::SELECT_TEXTURE);
    draw(rect(0, 0, W / 2, H / 2, 0xFFFFFF00));
    read();
    EXPECT_TRUE(colourNear(pixel(2, 2), 0xFFFFFF00u, 1));
}

TEST_F(GlDeviceTest, PointFilteredTextureScalesTexelsToBlocksTintedByTheFactor)
{
    // Top row red, green; bottom row blue, white.
    TextureId t = texture(2, 2, {RED, GREEN, BLUE, WHITE});
    device->setTexture(t);
    device->clear(BLACK);
    draw(rect(0, 0, W, H));
    read();
    const PixelCase plain[] = {{3, 3, RED}, {60, 3, GREEN}, {3, 28, BLUE}, {60, 28, WHITE}, {30, 14, RED},
                               {33, 17, WHITE}};
    for (const PixelCase& c : plain)
        EXPECT_TRUE(colourNear(pixel(c.x, c.y), c.colour, 1)) << c.x << "," << c.y;

    device->setTextureFactor(0xFF808080);
    draw(rect(0, 0, W, H));
    read();
    const PixelCase tinted[] = {{3, 3, 0xFF800000}, {60, 3, 0xFF008000}, {3, 28, 0xFF000080}, {60, 28, 0xFF808080}};
    for (const PixelCase& c : tinted)
        EXPECT_TRUE(colourNear(pixel(c.x, c.y), c.colour, 1)) << c.x << "," << c.y;
}

TEST_F(GlDeviceTest, AddressingWrapsAndLinearFilterBlendsNeighbours)
{
    // u from 0 to 2 shows the texture twice.
    TextureId t = texture(2, 1, {RED, GREEN});
    device->setTexture(t);
    std::vector<Vertex> twice = rect(0, 0, W, H);
    twice[1].u = twice[3].u = 2.0f;
    draw(twice);
    read();
    const PixelCase repeated[] = {{8, 4, RED}, {24, 4, GREEN}, {40, 4, RED}, {56, 4, GREEN}};
    for (const PixelCase& c : repeated)
        EXPECT_EQ(pixel(c.x, c.y), c.colour) << c.x;

    // Linear: texel centres sit at u = 0.25 and 0.75 (pixels 16 and 48);
    // halfway between them, and at the left edge where the wrap brings in the
    // right texel, the two mix equally.
    TextureId ramp = texture(2, 1, {BLACK, WHITE});
    device->setTexture(ramp);
    device->setFilter(TextureFilter::LINEAR);
    draw(rect(0, 0, W, H));
    read();
    struct Case {
        int x;
        uint32_t blue;
    };
    const Case cases[] = {{16, 0x00}, {48, 0xFF}, {32, 0x80}, {0, 0x80}};
    for (const Case& c : cases)
        EXPECT_NEAR(static_cast<int>(pixel(c.x, 4) & 0xFF), static_cast<int>(c.blue), 2) << c.x;
}

TEST_F(GlDeviceTest, AStripWhoseURunsToTwoShowsItsTextureTwice)
{
    // The strip skins of warning signs and beams lay U past 1 along their
    // length and rely on the device to repeat the texture. A strip of three
    // pairs (U 0, 1, 2) over the whole back buffer, a texture of four texels.
    TextureId t = texture(4, 1, {RED, GREEN, BLUE, WHITE});
    device->setTexture(t);
    device->clear(BLACK);
    draw({at(0, 0, WHITE, 0, 0), at(0, H, WHITE, 0, 1), at(W / 2, 0, WHITE, 1, 0), at(W / 2, H, WHITE, 1, 1),
          at(W, 0, WHITE, 2, 0), at(W, H, WHITE, 2, 1)});
    read();
    const uint32_t texels[] = {RED, GREEN, BLUE, WHITE};
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(colourNear(pixel(i * W / 8 + W / 16, H / 2), texels[i % 4], 1)) << "eighth " << i;
}

TEST_F(GlDeviceTest, AlphaBlendAndAlphaTestDecideWhatReachesTheBackBuffer)
{
    // Left texel half-transparent red, right texel fully transparent red.
    TextureId t = texture(2, 1, {0x80FF0000, 0x00FF0000});
    const uint32_t MIX = 0xFF80007F; // half red over blue
    struct Case {
        bool bBlend, bTest;
        uint32_t left, right;
    };
    const Case cases[] = {
        {true, true, MIX, BLUE},
        {true, false, MIX, BLUE}, // alpha 0 blends to nothing
        {false, true, RED, BLUE}, // the test alone drops the transparent texel
        {false, false, RED, RED},
    };
    for (const Case& c : cases) {
        device->setTexture(0);
        device->clear(BLUE);
        device->setTexture(t);
        device->setAlphaBlend(c.bBlend);
        device->setAlphaTest(c.bTest);
        draw(rect(0, 0, W, H));
        read();
        EXPECT_TRUE(colourNear(pixel(8, 16), c.left, 2)) << c.bBlend << c.bTest;
        EXPECT_TRUE(colourNear(pixel(56, 16), c.right, 1)) << c.bBlend << c.bTest;
    }
}

TEST_F(GlDeviceTest, StageOpsSelectTextureOrFactor)
{
    TextureId t = texture(1, 1, {0x80FF0000}); // half-transparent red
    struct Case {
        StageOp colour, alpha;
        uint32_t factor;
        uint32_t expected; // over black
    };
    const Case cases[] = {
        // The screenshot coverage pass: white with the texture's alpha gives
        // the coverage in every channel.
        {StageOp::SELECT_FACTOR, StageOp::MODULATE, WHITE, 0xFF808080},
        // Colour from the texture alone, the factor only scales alpha.
        {StageOp::SELECT_TEXTURE, StageOp::MODULATE, 0xFF000000, 0xFF800000},
        // Opaque: the texture's alpha is ignored.
        {StageOp::MODULATE, StageOp::SELECT_FACTOR, 0xFFFF00FF, RED},
        {StageOp::SELECT_FACTOR, StageOp::SELECT_FACTOR, 0xFF00FF00, GREEN},
        {StageOp::MODULATE, StageOp::SELECT_TEXTURE, 0x00FFFFFF, 0xFF800000},
    };
    for (const Case& c : cases) {
        device->setTexture(0);
        device->setStageOps(StageOp::MODULATE, StageOp::MODULATE);
        device->clear(BLACK);
        device->setTexture(t);
        device->setStageOps(c.colour, c.alpha);
        device->setTextureFactor(c.factor);
        draw(rect(0, 0, W, H));
        read();
        EXPECT_TRUE(colourNear(pixel(10, 10), c.expected, 2)) << static_cast<int>(c.colour) << static_cast<int>(c.alpha);
    }
}

TEST_F(GlDeviceTest, EachDrawOfASequenceUsesTheStageAsLastSet)
{
    // One draw after another, each changing one thing: the texture alone
    // (which also changes what the operations read) or the operations alone.
    TextureId t = texture(1, 1, {RED});
    device->setAlphaBlend(false);
    device->setTextureFactor(BLUE);
    struct Step {
        bool bTexture;
        StageOp colour, alpha;
        uint32_t expected; // the vertex colour is green
    };
    const Step steps[] = {
        {true, StageOp::SELECT_TEXTURE, StageOp::SELECT_TEXTURE, RED},
        {false, StageOp::SELECT_TEXTURE, StageOp::SELECT_TEXTURE, GREEN},
        {true, StageOp::SELECT_TEXTURE, StageOp::SELECT_TEXTURE, RED},
        {true, StageOp::SELECT_TEXTURE, StageOp::SELECT_TEXTURE, RED},
        {true, StageOp::SELECT_FACTOR, StageOp::SELECT_FACTOR, BLUE},
        {false, StageOp::SELECT_FACTOR, StageOp::SELECT_FACTOR, BLUE},
        {false, StageOp::MODULATE, StageOp::MODULATE, BLACK}, // green x blue
        {true, StageOp::MODULATE, StageOp::MODULATE, BLACK},  // red x blue
        {true, StageOp::SELECT_TEXTURE, StageOp::MODULATE, RED},
    };
    int index = 0;
    for (const Step& step : steps) {
        device->clear(WHITE);
        device->setTexture(step.bTexture ? t : 0);
        device->setStageOps(step.colour, step.alpha);
        draw(rect(0, 0, W, H, GREEN));
        read();
        EXPECT_TRUE(colourNear(pixel(10, 10), step.expected, 1)) << "step " << index;
        ++index;
    }
}

TEST_F(GlDeviceTest, ATextureChangedBetweenDrawsShowsItsOldTexelsInTheFirstAndItsNewInTheSecond)
{
    // Two texels, red and green, point-sampled across the left half; then a
    // change of the texture, and a draw across the right half. The driver has
    // not finished the first draw when the texture changes.
    struct Case {
        int x, width;
        std::vector<uint32_t> texels;
        uint32_t rightLeft, rightRight; // the second draw's two texels
    };
    const Case cases[] = {
        {1, 1, {BLUE}, RED, BLUE},          // a part: the rest keeps its texels
        {0, 2, {BLUE, WHITE}, BLUE, WHITE}, // the whole texture
    };
    for (const Case& c : cases) {
        TextureId t = texture(2, 1, {RED, GREEN});
        device->clear(BLACK);
        device->setTexture(t);
        draw(rect(0, 0, W / 2, H));
        ASSERT_TRUE(device->uploadTexture(t, c.x, 0, c.width, 1, c.texels.data(), c.width));
        draw(rect(W / 2, 0, W, H));
        read();
        const PixelCase expected[] = {{W / 8, H / 2, RED},
                                      {3 * W / 8, H / 2, GREEN},
                                      {5 * W / 8, H / 2, c.rightLeft},
                                      {7 * W / 8, H / 2, c.rightRight}};
        for (const PixelCase& e : expected)
            EXPECT_EQ(pixel(e.x, e.y), e.colour) << "upload of " << c.width << " at x " << e.x;
        device->releaseTexture(t);
    }
}

namespace {

// A 256 x 256 texture of opaque noise, different for each seed.
std::vector<uint32_t> noise(uint32_t seed)
{
    std::vector<uint32_t> texels(256 * 256);
    for (uint32_t& t : texels) {
        seed = seed * 1664525u + 1013904223u;
        t = 0xFF000000u | (seed >> 8);
    }
    return texels;
}

// A 45 x 43 pixel quad from (x0, y0) in a back buffer of w x h, as a strip,
// texture coordinates (u0, v0) to (u1, v1) across it: a sheet's corner
// magnified about five times when they span 8 texels.
std::vector<Vertex> quadAt(float x0, float y0, float u0, float v0, float u1, float v1, int w, int h)
{
    const float x1 = x0 + 45.0f, y1 = y0 + 43.0f;
    return {at(x0, y0, WHITE, u0, v0, 0.5f, w, h), at(x1, y0, WHITE, u1, v0, 0.5f, w, h),
            at(x0, y1, WHITE, u0, v1, 0.5f, w, h), at(x1, y1, WHITE, u1, v1, 0.5f, w, h)};
}

} // namespace

// The pixels of the back buffer (read last, w x h) that differ from `own`:
// any change in the top half, drawn with point sampling; more than one in a
// channel in the bottom half, drawn with linear filtering, whose weights may
// round the other way when the texture coordinate in a page is a different
// float. The first few are reported.
int GlDeviceTest::differingFrom(const std::vector<uint32_t>& own, int w, int h)
{
    int differing = 0;
    for (size_t i = 0; i < own.size(); ++i) {
        const bool bLinear = static_cast<int>(i) / w >= h / 2;
        if (!colourNear(pixels[i], own[i], bLinear ? 1 : 0) && differing++ < 5)
            ADD_FAILURE() << "pixel " << i % w << "," << i / w << ": " << std::hex << pixels[i] << " instead of "
                          << own[i];
    }
    return differing;
}

TEST_F(GlDeviceTest, PackedTexturesDrawExactlyAsTexturesOfTheirOwn)
{
    // Each kind of draw a frame makes from 256 x 256 sheets, with both
    // filters: shrunk, a sprite's frame at its size, magnified inside and
    // across each corner as far as the half texel past it, from the middle
    // of a vertex buffer, and repeated (which must move the sheet back out,
    // from memory or from a buffer).
    constexpr int BW = 560, BH = 100;
    ASSERT_EQ(device->reset(params(BW, BH)), DEVICE_OK);
    std::vector<TextureId> sheets;
    for (uint32_t i = 0; i < 7; ++i) {
        sheets.push_back(device->createTexture(256, 256));
        ASSERT_TRUE(device->uploadTexture(sheets.back(), 0, 0, 256, 256, noise(i + 1).data(), 256));
    }
    const TextureId small = texture(8, 8, std::vector<uint32_t>(64, 0xFF336699));
    VertexBufferId buffer = device->createVertexBuffer(8);
    ASSERT_NE(buffer, 0u);
    const float reach = 0.5f / 256, near0 = 6 / 256.0f, near1 = 250 / 256.0f;
    // A buffer draw takes the buffer's last four vertices; its first four are
    // a decoy quad with these coordinates, which the draw must not judge by.
    enum From { MEMORY, BUFFER_PAST_EDGES_BEFORE, BUFFER_WITHIN_BEFORE };
    struct Quad {
        int sheet; // -1: the small texture
        float u0, v0, u1, v1;
        From from = MEMORY;
    };
    const Quad quads[] = {
        {0, 0, 0, 1, 1},
        {1, 10 / 256.0f, 20 / 256.0f, 47 / 256.0f, 57 / 256.0f},
        {2, -reach, -reach, near0, near0},
        {3, near1, near1, 1 + reach, 1 + reach},
        {2, near1, -reach, 1 + reach, near0},
        {3, -reach, near1, near0, 1 + reach},
        {4, 0.3f, 0.6f, 0.31f, 0.62f},
        {0, 0.1f, 0.2f, 0.9f, 0.7f, BUFFER_PAST_EDGES_BEFORE},
        {-1, 0, 0, 1, 1},
        {5, 0, 0, 2, 1.5f, BUFFER_WITHIN_BEFORE},
        {6, -0.5f, 0, 1, 1},
    };
    const auto drawScene = [&] {
        device->clear(BLACK);
        int row = 0;
        for (const TextureFilter f : {TextureFilter::POINT, TextureFilter::LINEAR}) {
            device->setFilter(f);
            int column = 0;
            for (const Quad& q : quads) {
                const float x0 = 2.3f + 49.0f * static_cast<float>(column++), y0 = 3.6f + 49.0f * row;
                std::vector<Vertex> v = quadAt(x0, y0, q.u0, q.v0, q.u1, q.v1, BW, BH);
                device->setTexture(q.sheet < 0 ? small : sheets[static_cast<size_t>(q.sheet)]);
                if (q.from == MEMORY) {
                    draw(v);
                    continue;
                }
                std::vector<Vertex> decoy = q.from == BUFFER_PAST_EDGES_BEFORE ? quadAt(0, 0, 0, 0, 5, 5, BW, BH)
                                                                               : quadAt(0, 0, 0, 0, 1, 1, BW, BH);
                decoy.insert(decoy.end(), v.begin(), v.end());
                ASSERT_TRUE(device->uploadVertexBuffer(buffer, decoy.data(), 8));
                ASSERT_EQ(device->drawVertexBuffer(PrimitiveType::TRIANGLE_STRIP, buffer, 4, 4), DEVICE_OK);
            }
            ++row;
        }
        read();
    };
    drawScene();
    const std::vector<uint32_t> own = pixels;
    EXPECT_EQ(device->packTextures(), 7);
    drawScene();
    EXPECT_EQ(differingFrom(own, BW, BH), 0);
    // The two repeated sheets went back out on their own; the rest stayed.
    EXPECT_EQ(device->packTextures(), 2);
    device->releaseVertexBuffer(buffer);
}

TEST_F(GlDeviceTest, APackedTextureDrawnPastItsRingDrawsExactlyAsATextureOfItsOwn)
{
    // Sheets of noise share a page, so a coordinate that samples past a
    // sheet's ring finds a neighbour's texels or the page's empty rest. Each
    // sheet's corner is magnified one and two texels past its edges, with
    // both filters: each moves out of its page and draws as before packing.
    constexpr int BW = 300, BH = 100;
    ASSERT_EQ(device->reset(params(BW, BH)), DEVICE_OK);
    const float texel = 1.0f / 256, near0 = 6 * texel, near1 = 250 * texel;
    struct Corner {
        float u0, v0, u1, v1;
    };
    const Corner corners[] = {
        {-2 * texel, -2 * texel, near0, near0},
        {near1, near1, 1 + 2 * texel, 1 + 2 * texel},
        {near1, -2 * texel, 1 + 2 * texel, near0},
        {-2 * texel, near1, near0, 1 + 2 * texel},
        {-texel, -texel, near0, near0},
        {near1, near1, 1 + texel, 1 + texel},
    };
    constexpr int COUNT = sizeof corners / sizeof corners[0];
    std::vector<TextureId> sheets;
    for (uint32_t i = 0; i < COUNT; ++i) {
        sheets.push_back(device->createTexture(256, 256));
        ASSERT_TRUE(device->uploadTexture(sheets.back(), 0, 0, 256, 256, noise(i + 11).data(), 256));
    }
    const auto drawRow = [&](TextureFilter f, int row) {
        device->setFilter(f);
        for (int i = 0; i < COUNT; ++i) {
            const Corner& c = corners[i];
            device->setTexture(sheets[static_cast<size_t>(i)]);
            draw(quadAt(2.3f + 49.0f * static_cast<float>(i), 3.6f + 49.0f * static_cast<float>(row), c.u0, c.v0, c.u1,
                        c.v1, BW, BH));
        }
    };
    device->clear(BLACK);
    drawRow(TextureFilter::POINT, 0);
    drawRow(TextureFilter::LINEAR, 1);
    read();
    const std::vector<uint32_t> own = pixels;
    device->clear(BLACK);
    for (const auto& [f, row] : {std::pair{TextureFilter::POINT, 0}, std::pair{TextureFilter::LINEAR, 1}}) {
        EXPECT_EQ(device->packTextures(), COUNT);
        drawRow(f, row);
    }
    read();
    EXPECT_EQ(differingFrom(own, BW, BH), 0);
    EXPECT_EQ(device->packTextures(), COUNT) << "every sheet went out of its page";
}

TEST_F(GlDeviceTest, APackedTextureChangedOrReleasedLeavesItsNeighboursAsTheyWere)
{
    // Two sheets in one page: red over green (top and bottom halves) and
    // blue. The first is drawn, changed (its top half turns white) and drawn
    // again within one scene; the second is drawn after.
    std::vector<uint32_t> halves(256 * 256, GREEN);
    std::fill(halves.begin(), halves.begin() + 128 * 256, RED);
    const TextureId first = texture(256, 256, halves);
    const TextureId second = texture(256, 256, std::vector<uint32_t>(256 * 256, BLUE));
    ASSERT_EQ(device->packTextures(), 2);
    device->clear(BLACK);
    device->setTexture(first);
    draw(rect(0, 0, 16, H));
    const std::vector<uint32_t> white(256 * 128, WHITE);
    ASSERT_TRUE(device->uploadTexture(first, 0, 0, 256, 128, white.data(), 256));
    draw(rect(16, 0, 32, H));
    device->setTexture(second);
    draw(rect(32, 0, 48, H));
    read();
    const PixelCase changed[] = {{8, 4, RED},    {8, 28, GREEN},  {24, 4, WHITE},
                                 {24, 28, GREEN}, {40, 4, BLUE},  {40, 28, BLUE}};
    for (const PixelCase& c : changed)
        EXPECT_EQ(pixel(c.x, c.y), c.colour) << c.x << "," << c.y;

    // A sheet released from the page leaves its slot to the next one packed.
    device->releaseTexture(second);
    const TextureId third = texture(256, 256, std::vector<uint32_t>(256 * 256, RED));
    EXPECT_EQ(device->packTextures(), 2); // the third and the changed first
    device->clear(BLACK);
    device->setTexture(third);
    draw(rect(0, 0, 16, H));
    device->setTexture(first);
    draw(rect(16, 0, 32, H));
    read();
    const PixelCase repacked[] = {{8, 4, RED}, {8, 28, RED}, {24, 4, WHITE}, {24, 28, GREEN}};
    for (const PixelCase& c : repacked)
        EXPECT_EQ(pixel(c.x, c.y), c.colour) << c.x << "," << c.y;
}

TEST_F(GlDeviceTest, PixelCentresLieOnWholeCoordinates)
{
    // An edge at 10.5 covers pixel 10, whose centre is at 10; one at 4.5
    // covers row 4. Sampling at pixel middles would stop a pixel earlier.
    device->clear(BLACK);
    draw(rect(0, 0, 10.5f, 4.5f, WHITE));
    read();
    const PixelCase cases[] = {{10, 4, WHITE}, {11, 4, BLACK}, {10, 5, BLACK}, {0, 0, WHITE}};
    for (const PixelCase& c : cases)
        EXPECT_EQ(pixel(c.x, c.y), c.colour) << c.x << "," << c.y;
}

TEST_F(GlDeviceTest, ClipSpaceDepthRunsFromZeroToOne)
{
    struct Case {
        float z;
        bool bDrawn;
    };
    const Case cases[] = {{-0.25f, false}, {0.0f, true}, {0.5f, true}, {0.99f, true}, {1.25f, false}};
    for (const Case& c : cases) {
        device->clear(BLACK);
        draw(rect(0, 0, W, H, WHITE, c.z));
        read();
        EXPECT_EQ(pixel(20, 10), c.bDrawn ? WHITE : BLACK) << c.z;
    }
}

TEST_F(GlDeviceTest, EngineMatricesPlaceTheLogicalScreen)
{
    // The camera's default view: 800 x 480 logical units on the plane z = 0,
    // origin in the middle, y up; here on a 200 x 120 back buffer.
    ASSERT_EQ(device->reset(params(200, 120)), DEVICE_OK);
    Matrix proj = matrixPerspectiveLH(2.0f, 2.0f * 0.6f, 1.0f, 1048576.0f);
    Matrix view = matrixLookAtLH({0, 0, -400}, {0, 0, 0}, {0, 1, 0});
    device->setTransform(TransformKind::PROJECTION, &proj.m[0][0]);
    device->setTransform(TransformKind::VIEW, &view.m[0][0]);

    auto quad = [](float x0, float y0, float x1, float y1) {
        std::vector<Vertex> v(4);
        const float xs[4] = {x0, x1, x0, x1}, ys[4] = {y1, y1, y0, y0};
        for (int i = 0; i < 4; ++i) {
            v[i].x = xs[i];
            v[i].y = ys[i];
            v[i].colour = WHITE;
        }
        return v;
    };
    struct Case {
        Matrix world;
        PixelCase inside, outside;
    };
    // The quad (-200, -120)-(0, 0) fills pixels (50, 60)-(100, 90).
    const Case cases[] = {
        {Matrix::identity(), {75, 75, WHITE}, {20, 100, BLACK}},
        // The translation is the last row: right by 200 logical units ...
        {matrixTranslation(200, 0, 0), {125, 75, WHITE}, {75, 75, BLACK}},
        // ... up by 120 (y points up) ...
        {matrixTranslation(0, 120, 0), {75, 45, WHITE}, {75, 75, BLACK}},
        // ... or nearer the camera, where it looks twice as large.
        {matrixTranslation(0, 0, -200), {20, 100, WHITE}, {125, 75, BLACK}},
    };
    for (const Case& c : cases) {
        device->clear(BLACK);
        device->setTransform(TransformKind::WORLD, &c.world.m[0][0]);
        draw(quad(-200, -120, 0, 0));
        read();
        EXPECT_EQ(pixel(c.inside.x, c.inside.y), c.inside.colour) << c.inside.x << "," << c.inside.y;
        EXPECT_EQ(pixel(c.outside.x, c.outside.y), c.outside.colour) << c.outside.x << "," << c.outside.y;
    }
}

TEST_F(GlDeviceTest, TransformsReadBackAsSetAndAResetMakesThemIdentities)
{
    ASSERT_EQ(device->reset(params(200, 120)), DEVICE_OK);
    const Matrix view = matrixLookAtLH({3, 4, -400}, {3, 4, 0}, {0, 1, 0});
    device->setTransform(TransformKind::VIEW, &view.m[0][0]);
    Matrix out;
    device->getTransform(TransformKind::VIEW, &out.m[0][0]);
    EXPECT_TRUE(out == view);
    ASSERT_EQ(device->reset(params(200, 120)), DEVICE_OK);
    device->getTransform(TransformKind::VIEW, &out.m[0][0]);
    EXPECT_TRUE(out == Matrix::identity());
}

TEST_F(GlDeviceTest, EveryPrimitiveTypeDraws)
{
    struct Case {
        PrimitiveType type;
        std::vector<Vertex> vertices;
        PixelCase lit, dark;
    };
    const Case cases[] = {
        {PrimitiveType::POINT_LIST, {at(3, 2), at(9, 7)}, {9, 7, WHITE}, {4, 2, BLACK}},
        {PrimitiveType::LINE_LIST, {at(0, 5), at(W, 5), at(0, 9)}, {30, 5, WHITE}, {30, 9, BLACK}},
        {PrimitiveType::LINE_STRIP, {at(2, 3), at(40, 3), at(40, 20)}, {40, 12, WHITE}, {20, 12, BLACK}},
        // Whole primitives only: the seventh vertex draws nothing.
        {PrimitiveType::TRIANGLE_LIST,
         {at(0, 0), at(16, 0), at(0, 16), at(16, 0), at(16, 16), at(0, 16), at(60, 30)},
         {12, 12, WHITE},
         {50, 20, BLACK}},
        {PrimitiveType::TRIANGLE_STRIP, rect(0, 0, 16, 16), {8, 8, WHITE}, {20, 8, BLACK}},
        {PrimitiveType::TRIANGLE_FAN, {at(0, 0), at(16, 0), at(16, 16), at(0, 16)}, {12, 12, WHITE}, {20, 20, BLACK}},
    };
    for (const Case& c : cases) {
        device->clear(BLACK);
        draw(c.vertices, c.type);
        read();
        EXPECT_EQ(pixel(c.lit.x, c.lit.y), c.lit.colour) << static_cast<int>(c.type);
        EXPECT_EQ(pixel(c.dark.x, c.dark.y), c.dark.colour) << static_cast<int>(c.type);
    }
}

TEST_F(GlDeviceTest, BufferDrawsUseTheLastUploadAndTheirRange)
{
    std::vector<Vertex> v = rect(0, 0, 16, 16, RED);
    std::vector<Vertex> second = rect(32, 0, 48, 16, GREEN);
    v.insert(v.end(), second.begin(), second.end());
    VertexBufferId b = device->createVertexBuffer(8);
    ASSERT_NE(b, 0u);
    ASSERT_TRUE(device->uploadVertexBuffer(b, v.data(), 8));
    for (Vertex& x : v)
        x.colour = BLUE; // not uploaded: the device keeps its copy

    device->clear(BLACK);
    EXPECT_EQ(device->drawVertexBuffer(PrimitiveType::TRIANGLE_STRIP, b, 4, 4), DEVICE_OK);
    EXPECT_EQ(device->drawVertexBuffer(PrimitiveType::TRIANGLE_STRIP, b, 5, 4), DEVICE_INVALID_CALL);
    read();
    EXPECT_EQ(pixel(8, 8), BLACK);
    EXPECT_EQ(pixel(40, 8), GREEN);

    device->drawVertexBuffer(PrimitiveType::TRIANGLE_STRIP, b, 0, 4);
    read();
    EXPECT_EQ(pixel(8, 8), RED);
    device->releaseVertexBuffer(b);
}

TEST_F(GlDeviceTest, ViewportPlacesClipSpaceAndBoundsTheClear)
{
    device->clear(BLACK);
    ASSERT_EQ(device->setViewport({16, 8, 32, 16}), DEVICE_OK);
    device->clear(BLUE);
    PixelRect r{0, 0, 20, 10}; // clipped to the viewport: (16,8)-(20,10)
    device->clear(RED, &r);
    std::vector<Vertex> half = {at(0, 0, GREEN, 0, 0, 0.5f, 32, 16), at(16, 0, GREEN, 0, 0, 0.5f, 32, 16),
                                at(0, 16, GREEN, 0, 0, 0.5f, 32, 16), at(16, 16, GREEN, 0, 0, 0.5f, 32, 16)};
    draw(half); // the left half of the viewport
    read();
    const PixelCase cases[] = {
        {15, 8, BLACK}, {16, 7, BLACK}, {16, 8, GREEN}, {31, 23, GREEN}, {32, 8, BLUE}, {47, 23, BLUE},
        {48, 23, BLACK}, {47, 24, BLACK},
    };
    for (const PixelCase& c : cases)
        EXPECT_EQ(pixel(c.x, c.y), c.colour) << c.x << "," << c.y;

    device->setViewport({0, 0, W, H});
    device->clear(BLACK);
    device->setViewport({16, 8, 32, 16});
    device->clear(RED, &r);
    read();
    EXPECT_EQ(pixel(17, 9), RED);
    EXPECT_EQ(pixel(20, 9), BLACK);
    EXPECT_EQ(pixel(15, 9), BLACK);

    const PixelRect refused[] = {{-1, 0, 4, 4}, {0, 0, W + 1, 4}, {60, 30, 5, 2}, {0, 0, 0, 4}};
    for (const PixelRect& v : refused)
        EXPECT_EQ(device->setViewport(v), DEVICE_INVALID_CALL);
}

TEST_F(GlDeviceTest, ResetChangesTheBackBufferAndKeepsTextures)
{
    TextureId t = texture(1, 1, {GREEN});
    // Larger than the window: drawn off screen, scaled into the window.
    ASSERT_EQ(device->reset(params(128, 96)), DEVICE_OK);
    device->setTexture(t);
    device->clear(BLACK);
    std::vector<Vertex> full = {at(0, 0, WHITE, 0, 0, 0.5f, 128, 96), at(128, 0, WHITE, 1, 0, 0.5f, 128, 96),
                                at(0, 96, WHITE, 0, 1, 0.5f, 128, 96), at(128, 96, WHITE, 1, 1, 0.5f, 128, 96)};
    draw(full);
    int w = 0, h = 0;
    ASSERT_TRUE(device->readBackBuffer(pixels, w, h));
    EXPECT_EQ(w, 128);
    EXPECT_EQ(h, 96);
    width = w;
    EXPECT_EQ(pixel(127, 95), GREEN);
    EXPECT_EQ(device->present(), DEVICE_OK);

    EXPECT_EQ(device->reset(params(0, 10)), DEVICE_INVALID_CALL);
    EXPECT_EQ(device->reset(params(device->maxTextureSize() * 64, 10)), DEVICE_NOT_AVAILABLE);
}

TEST_F(GlDeviceTest, SimulatedLossWaitsForReset)
{
    EXPECT_EQ(device->testCooperativeLevel(), DEVICE_OK);
    device->simulateLoss(false);
    EXPECT_EQ(device->testCooperativeLevel(), DEVICE_LOST);
    EXPECT_EQ(device->present(), DEVICE_LOST);
    EXPECT_EQ(device->reset(params(W, H)), DEVICE_LOST);
    int w = 0, h = 0;
    EXPECT_FALSE(device->readBackBuffer(pixels, w, h));
    EXPECT_TRUE(pixels.empty());

    device->simulateLoss(true);
    EXPECT_EQ(device->testCooperativeLevel(), DEVICE_NOT_RESET);
    ASSERT_EQ(device->reset(params(W, H)), DEVICE_OK);
    EXPECT_EQ(device->testCooperativeLevel(), DEVICE_OK);
    EXPECT_EQ(device->present(), DEVICE_OK);
}

TEST_F(GlDeviceTest, AdapterReportsModesAndLimits)
{
    const DisplayMode desktop = device->desktopMode();
    EXPECT_GT(desktop.width, 0);
    EXPECT_GT(desktop.height, 0);
    // The offscreen display lists no sizes of its own: the desktop stands in.
    const auto modes = device->displayModes();
    ASSERT_FALSE(modes.empty());
    for (const DisplayMode& m : modes) {
        EXPECT_GT(m.width, 0);
        EXPECT_GT(m.bits, 0);
    }
    EXPECT_GE(device->maxTextureSize(), 1024);
    EXPECT_FALSE(device->adapterInfo().description.empty());
    EXPECT_EQ(device->createTexture(device->maxTextureSize() + 1, 1), 0u);
}
