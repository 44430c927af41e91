/*
 * Exercises a graphics device that records every call it receives: draws keep copies of their
 * vertices and of the render state in force, each state change and reset is logged as its own
 * call, and buffers, textures, viewports and clears are checked against their bounds. readyDevice
 * gives each test a device already reset to a back buffer of the given size with its call log
 * emptied, so a test sees only its own calls. Loss is driven through simulateLoss and
 * resetFailure, and the tests follow the cooperative level from not reset through lost back to
 * usable.
 */
#include "platform/null/RecordingDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

using namespace platform;

namespace {

using Call = RecordingDevice::Call;

// The first reset is what makes the device usable; clearing the log afterwards hides that RESET,
// so a test's own first call is calls[0].
std::unique_ptr<RecordingDevice> readyDevice(int width = 8, int height = 4)
{
    auto device = createRecordingDevice();
    PresentParams p;
    p.backBufferWidth = width;
    p.backBufferHeight = height;
    EXPECT_EQ(device->reset(p), DEVICE_OK);
    device->calls.clear();
    return device;
}

// Fills only x, y and colour, the fields these checks read.
Vertex vertex(float x, float y, uint32_t colour)
{
    Vertex v;
    v.x = x;
    v.y = y;
    v.colour = colour;
    return v;
}

} // namespace

TEST(RecordingDeviceTest, ResultCodesKeepTheirPrintedValuesAndNames)
{
    struct Case {
        DeviceResult code;
        uint32_t value;
        const char* name;
    };
    // Each code casts to its printed 32-bit value and has its name; a value outside the list, such
    // as 0x80004005, prints Unknown.
    const Case cases[] = {
        {DEVICE_OK, 0u, "S_OK"},
        {DEVICE_LOST, 0x88760868u, "D3DERR_DEVICELOST"},
        {DEVICE_NOT_RESET, 0x88760869u, "D3DERR_DEVICENOTRESET"},
        {DEVICE_INVALID_CALL, 0x8876086Cu, "D3DERR_INVALIDCALL"},
        {DEVICE_NOT_AVAILABLE, 0x8876086Au, "D3DERR_NOTAVAILABLE"},
        {DEVICE_OUT_OF_MEMORY, 0x8007000Eu, "E_OUTOFMEMORY"},
        {static_cast<int32_t>(0x80004005u), 0x80004005u, "Unknown"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<uint32_t>(c.code), c.value);
        EXPECT_STREQ(deviceResultName(c.code), c.name);
    }
}

TEST(RecordingDeviceTest, DrawsKeepTheirVerticesAndTheStateTheyUsed)
{
    auto device = readyDevice();
    TextureId tex = device->createTexture(2, 2);
    ASSERT_NE(tex, 0u);
    // world[12] holds 10, which the recorded draw state must carry.
    const float world[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 10, 20, 0, 1};

    device->setTexture(tex);
    device->setTextureFactor(0x80FF0000);
    device->setAlphaBlend(false);
    device->setFilter(TextureFilter::LINEAR);
    device->setStageOps(StageOp::SELECT_TEXTURE, StageOp::MODULATE);
    device->setTransform(TransformKind::WORLD, world);
    const Vertex quad[4] = {vertex(0, 0, 0xFF00FF00), vertex(1, 0, 0), vertex(0, 1, 0), vertex(1, 1, 0)};
    device->draw(PrimitiveType::TRIANGLE_STRIP, quad, 4);

    // The draw keeps a copy of the state in force: alpha test still on since nothing turned it
    // off, view still the identity that reset set.
    auto draws = device->callsOf(Call::DRAW);
    ASSERT_EQ(draws.size(), 1u);
    const Call& d = *draws[0];
    EXPECT_EQ(d.result, DEVICE_OK);
    EXPECT_EQ(d.primitive, PrimitiveType::TRIANGLE_STRIP);
    ASSERT_EQ(d.vertices.size(), 4u);
    EXPECT_EQ(d.vertices[0].colour, 0xFF00FF00u);
    EXPECT_EQ(d.vertices[3].x, 1.0f);
    EXPECT_EQ(d.state.texture, tex);
    EXPECT_EQ(d.state.textureFactor, 0x80FF0000u);
    EXPECT_FALSE(d.state.bAlphaBlend);
    EXPECT_TRUE(d.state.bAlphaTest);
    EXPECT_EQ(d.state.filter, TextureFilter::LINEAR);
    EXPECT_EQ(d.state.colourOp, StageOp::SELECT_TEXTURE);
    EXPECT_EQ(d.state.alphaOp, StageOp::MODULATE);
    EXPECT_EQ(d.state.world[12], 10.0f);
    EXPECT_EQ(d.state.view[0], 1.0f); // still the identity

    // Every state change is a call of its own, in order.
    std::vector<Call::Kind> kinds;
    for (const Call& c : device->calls)
        kinds.push_back(c.kind);
    // CREATE_TEXTURE comes first because readyDevice emptied the log before the texture was made.
    const std::vector<Call::Kind> expected = {Call::CREATE_TEXTURE, Call::SET_TEXTURE, Call::TEXTURE_FACTOR,
                                              Call::ALPHA_BLEND,    Call::FILTER,      Call::STAGE_OPS,
                                              Call::TRANSFORM,      Call::DRAW};
    EXPECT_EQ(kinds, expected);
}

TEST(RecordingDeviceTest, TransformsReadBackAsSetAndAResetMakesThemIdentities)
{
    auto device = readyDevice();
    const float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, -7, 400, 1};
    device->setTransform(TransformKind::VIEW, view);
    float out[16] = {};
    device->getTransform(TransformKind::VIEW, out);
    EXPECT_TRUE(std::equal(out, out + 16, view));
    // out still holds view here, so reading 0 at index 12 shows world really was written back as
    // the identity.
    device->getTransform(TransformKind::WORLD, out);
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_EQ(out[12], 0.0f);

    PresentParams p;
    p.backBufferWidth = 8;
    p.backBufferHeight = 4;
    ASSERT_EQ(device->reset(p), DEVICE_OK);
    device->getTransform(TransformKind::VIEW, out);
    EXPECT_EQ(out[12], 0.0f);
    EXPECT_EQ(out[15], 1.0f);
}

TEST(RecordingDeviceTest, BufferDrawsSeeTheLastUploadNotLaterEdits)
{
    auto device = readyDevice();
    std::vector<Vertex> v(12);
    for (int i = 0; i < 12; ++i)
        v[static_cast<size_t>(i)] = vertex(static_cast<float>(i), 0, 0xFFFFFFFF);
    VertexBufferId buf = device->createVertexBuffer(12);
    ASSERT_NE(buf, 0u);
    ASSERT_TRUE(device->uploadVertexBuffer(buf, v.data(), 12));
    v[4].colour = 0xFF0000FF; // edited after the upload: not seen by the device

    // Drawing 8 from vertex 4 records a copy of buffer slots 4 to 11, so x runs 4 to 11 and slot 4
    // keeps white.
    EXPECT_EQ(device->drawVertexBuffer(PrimitiveType::TRIANGLE_STRIP, buf, 4, 8), DEVICE_OK);
    const Call& d = *device->callsOf(Call::DRAW).back();
    EXPECT_EQ(d.id, buf);
    EXPECT_EQ(d.first, 4);
    ASSERT_EQ(d.vertices.size(), 8u);
    EXPECT_EQ(d.vertices[0].x, 4.0f);
    EXPECT_EQ(d.vertices[0].colour, 0xFFFFFFFFu);
    EXPECT_EQ(d.vertices[7].x, 11.0f);
}

TEST(RecordingDeviceTest, RangesOutsideTheirObjectsAreRejected)
{
    auto device = readyDevice();
    VertexBufferId buf = device->createVertexBuffer(6);
    TextureId tex = device->createTexture(4, 4);
    std::vector<Vertex> v(7);
    std::vector<uint32_t> px(16, 0xFFFFFFFF);

    struct DrawCase {
        VertexBufferId buffer;
        int first, count;
        DeviceResult result;
    };
    // A buffer of 6 accepts a non-negative first and count with first + count ≤ 6: (6, 0) is an
    // empty draw at the end, (5, 2) runs one past; an unknown id fails.
    const DrawCase draws[] = {
        {buf, 0, 6, DEVICE_OK},           {buf, 6, 0, DEVICE_OK},           {buf, 5, 2, DEVICE_INVALID_CALL},
        {buf, -1, 2, DEVICE_INVALID_CALL}, {buf, 0, -1, DEVICE_INVALID_CALL}, {buf + 100, 0, 1, DEVICE_INVALID_CALL},
    };
    for (const DrawCase& c : draws)
        EXPECT_EQ(device->drawVertexBuffer(PrimitiveType::POINT_LIST, c.buffer, c.first, c.count), c.result)
            << c.first << "," << c.count;

    // Seven vertices don't fit a buffer of 6, so the upload is refused; six fit.
    EXPECT_FALSE(device->uploadVertexBuffer(buf, v.data(), 7));
    EXPECT_TRUE(device->uploadVertexBuffer(buf, v.data(), 6));

    struct UploadCase {
        int x, y, w, h;
        bool bOk;
    };
    // Blocks must lie inside the 4×4 texture: (3, 0) two wide reaches x = 5, (0, 3) two high
    // reaches y = 5; a negative origin and a zero width fail. The last upload argument is the
    // source row pitch in pixels.
    const UploadCase uploads[] = {
        {0, 0, 4, 4, true}, {2, 2, 2, 2, true}, {3, 0, 2, 1, false}, {0, 3, 1, 2, false},
        {-1, 0, 1, 1, false}, {0, 0, 0, 1, false},
    };
    for (const UploadCase& c : uploads)
        EXPECT_EQ(device->uploadTexture(tex, c.x, c.y, c.w, c.h, px.data(), 4), c.bOk) << c.x << "," << c.y;

    // Sizes the device cannot hold give no handle.
    EXPECT_EQ(device->createTexture(0, 4), 0u);
    EXPECT_EQ(device->createTexture(device->maxTextureSize() + 1, 4), 0u);
    EXPECT_EQ(device->createVertexBuffer(0), 0u);
}

TEST(RecordingDeviceTest, UploadsLandAtTheirPlaceInTheTexture)
{
    auto device = readyDevice();
    TextureId tex = device->createTexture(3, 2);
    // A 2x2 block taken from the middle of a wider source image.
    const uint32_t source[] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Starting at source[1] with a pitch of 4, the 2×2 block takes 2, 3 and then 6, 7, and lands
    // at x 1 to 2 of a 3-wide texture whose other pixels stay 0.
    ASSERT_TRUE(device->uploadTexture(tex, 1, 0, 2, 2, source + 1, 4));
    const std::vector<uint32_t> expected = {0, 2, 3, 0, 6, 7};
    EXPECT_EQ(*device->texturePixels(tex), expected);

    device->setTexture(tex);
    // Releasing the bound texture also unbinds it and drops the live count.
    device->releaseTexture(tex);
    EXPECT_EQ(device->texturePixels(tex), nullptr);
    EXPECT_EQ(device->state().texture, 0u);
    EXPECT_EQ(device->liveTextures(), 0);
}

TEST(RecordingDeviceTest, ClearFillsTheViewportOrTheRectangleInsideIt)
{
    auto device = readyDevice(4, 3);
    device->clear(0xFF000000);
    device->setViewport({1, 1, 3, 2});
    device->clear(0xFFFF0000);
    PixelRect r{0, 0, 3, 2}; // reaches outside the viewport: clipped to it
    // The rectangle is in back-buffer pixels: x 0 to 2, y 0 to 1, clipped to the viewport, leaves
    // green only at (1, 1) and (2, 1); the rest of the viewport stays red and outside it black.
    device->clear(0xFF00FF00, &r);

    std::vector<uint32_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(device->readBackBuffer(px, w, h));
    ASSERT_EQ(w, 4);
    ASSERT_EQ(h, 3);
    const uint32_t K = 0xFF000000, R = 0xFFFF0000, G = 0xFF00FF00;
    const std::vector<uint32_t> expected = {
        K, K, K, K, //
        K, G, G, R, //
        K, R, R, R,
    };
    EXPECT_EQ(px, expected);

    auto clears = device->callsOf(Call::CLEAR);
    ASSERT_EQ(clears.size(), 3u);
    EXPECT_FALSE(clears[0]->bHasRect);
    EXPECT_TRUE(clears[2]->bHasRect);
    // The log keeps the rectangle as given, width 3, not as clipped.
    EXPECT_EQ(clears[2]->rect.width, 3);
}

TEST(RecordingDeviceTest, ViewportsMustLieInsideTheBackBuffer)
{
    auto device = readyDevice(8, 4);
    struct Case {
        PixelRect viewport;
        DeviceResult result;
    };
    // In an 8-wide buffer x + width must not pass 8: (2, 7) reaches 9; a negative x, a zero width
    // and a width of INT_MAX are refused too.
    const Case cases[] = {
        {{0, 0, 8, 4}, DEVICE_OK},          {{2, 1, 6, 3}, DEVICE_OK},
        {{2, 1, 7, 3}, DEVICE_INVALID_CALL}, {{-1, 0, 4, 4}, DEVICE_INVALID_CALL},
        {{0, 0, 0, 4}, DEVICE_INVALID_CALL}, {{1, 1, INT_MAX, 1}, DEVICE_INVALID_CALL},
    };
    for (const Case& c : cases) {
        // A good viewport of width 6 is set before each case, so a refused one must leave 6.
        ASSERT_EQ(device->setViewport({2, 1, 6, 3}), DEVICE_OK);
        EXPECT_EQ(device->setViewport(c.viewport), c.result) << c.viewport.x << "," << c.viewport.width;
        // A refused viewport leaves the last good one in place.
        EXPECT_EQ(device->state().viewport.width, c.result == DEVICE_OK ? c.viewport.width : 6);
    }
    ASSERT_EQ(device->setViewport({2, 1, 6, 3}), DEVICE_OK);

    // A clear rectangle far too large is cut to the viewport, not overflowed.
    PixelRect huge{1, 1, INT_MAX, INT_MAX};
    // Cut to the viewport, x 2 to 7 and y 1 to 3: (1, 1) keeps the black left by reset while (2,
    // 1) and (7, 3) turn white; pixels index as y·8 + x.
    device->clear(0xFFFFFFFF, &huge);
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(device->readBackBuffer(px, w, h));
    EXPECT_EQ(px[1 * 8 + 1], 0xFF000000u);
    EXPECT_EQ(px[1 * 8 + 2], 0xFFFFFFFFu);
    EXPECT_EQ(px[3 * 8 + 7], 0xFFFFFFFFu);
}

TEST(RecordingDeviceTest, ModeListIsConfigurableAndMayBeEmpty)
{
    auto device = createRecordingDevice();
    // A new device lists three modes and a 1024-wide, 32-bit desktop mode.
    EXPECT_EQ(device->displayModes().size(), 3u);
    EXPECT_EQ(device->desktopMode().width, 1024);
    EXPECT_EQ(device->desktopMode().bits, 32);

    // The public modes list is what displayModes returns, so replacing or emptying it changes the
    // result.
    device->modes = {{1920, 1080, 32, 60}, {1280, 720, 16, 75}};
    auto modes = device->displayModes();
    ASSERT_EQ(modes.size(), 2u);
    EXPECT_EQ(modes[1].width, 1280);
    EXPECT_EQ(modes[1].bits, 16);
    EXPECT_EQ(modes[1].refreshHz, 75);

    device->modes.clear();
    EXPECT_TRUE(device->displayModes().empty());
}

TEST(RecordingDeviceTest, LossWaitsThenResetRestoresTheDevice)
{
    auto device = createRecordingDevice();
    // Nothing exists before the first reset.
    EXPECT_EQ(device->testCooperativeLevel(), DEVICE_NOT_RESET);
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    EXPECT_FALSE(device->readBackBuffer(px, w, h));
    // Present before any reset is an invalid call, not a lost device.
    EXPECT_EQ(device->present(), DEVICE_INVALID_CALL);

    PresentParams p;
    p.backBufferWidth = 16;
    p.backBufferHeight = 8;
    ASSERT_EQ(device->reset(p), DEVICE_OK);
    EXPECT_EQ(device->testCooperativeLevel(), DEVICE_OK);
    TextureId tex = device->createTexture(2, 2);
    device->setTextureFactor(0x12345678);

    // Lost: present fails, reset is refused, nothing can be read.
    device->simulateLoss(false);
    EXPECT_EQ(device->testCooperativeLevel(), DEVICE_LOST);
    EXPECT_EQ(device->present(), DEVICE_LOST);
    EXPECT_EQ(device->reset(p), DEVICE_LOST);
    EXPECT_FALSE(device->readBackBuffer(px, w, h));
    EXPECT_TRUE(px.empty());

    // Restorable: still not presentable until reset.
    device->simulateLoss(true);
    EXPECT_EQ(device->testCooperativeLevel(), DEVICE_NOT_RESET);
    EXPECT_EQ(device->present(), DEVICE_LOST);

    p.backBufferWidth = 32;
    ASSERT_EQ(device->reset(p), DEVICE_OK);
    EXPECT_EQ(device->testCooperativeLevel(), DEVICE_OK);
    EXPECT_EQ(device->present(), DEVICE_OK);
    // Reset restores the default state and the full viewport; textures stay.
    EXPECT_EQ(device->state().textureFactor, 0xFFFFFFFFu);
    EXPECT_EQ(device->state().viewport.width, 32);
    EXPECT_NE(device->texturePixels(tex), nullptr);
    ASSERT_TRUE(device->readBackBuffer(px, w, h));
    EXPECT_EQ(w, 32);
    EXPECT_EQ(px.size(), 32u * 8u);

    auto resets = device->callsOf(Call::RESET);
    // Three resets: the first, the one refused while lost, and the one that succeeded.
    ASSERT_EQ(resets.size(), 3u);
    EXPECT_EQ(resets[1]->result, DEVICE_LOST);
    EXPECT_EQ(resets[2]->params.backBufferWidth, 32);
}

TEST(RecordingDeviceTest, AFailingResetKeepsTheOldBackBuffer)
{
    auto device = readyDevice(8, 4);
    // resetFailure makes reset return that code, and the old parameters stay in place.
    device->resetFailure = DEVICE_NOT_AVAILABLE;
    PresentParams p;
    p.backBufferWidth = 64;
    p.backBufferHeight = 64;
    EXPECT_EQ(device->reset(p), DEVICE_NOT_AVAILABLE);
    EXPECT_EQ(device->presentParams().backBufferWidth, 8);

    device->resetFailure = DEVICE_OK;
    // With failures off, a zero width is still refused as an invalid call and the device stays
    // usable.
    p.backBufferWidth = 0;
    EXPECT_EQ(device->reset(p), DEVICE_INVALID_CALL);
    EXPECT_EQ(device->testCooperativeLevel(), DEVICE_OK);
}
