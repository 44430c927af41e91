/*
 * Implements a graphics device that records every call into `calls` and keeps only enough state to
 * answer later calls. A successful reset() creates or recreates the device; it sizes the back
 * buffer and the draw state from the new parameters. The loss state then gates present, clear and
 * read-back. Textures and vertex buffers live in maps keyed by ids from one shared counter. Each
 * draw snapshots the current state and its vertices into its record.
 */
#include "platform/null/RecordingDevice.h"

#include <algorithm>
#include <cstdint>

namespace platform {
namespace {

// Ones on the diagonal of a 4 x 4 matrix; every other element stays 0.
RecordingDevice::Matrix16 identity16()
{
    RecordingDevice::Matrix16 m{};
    m[0] = m[5] = m[10] = m[15] = 1.0f;
    return m;
}

// Accepts exactly the enum values from POINT_LIST through TRIANGLE_FAN inclusive.
bool validPrimitive(PrimitiveType type)
{
    return static_cast<int>(type) >= static_cast<int>(PrimitiveType::POINT_LIST) &&
           static_cast<int>(type) <= static_cast<int>(PrimitiveType::TRIANGLE_FAN);
}

bool viewportFits(const PixelRect& r, int width, int height)
{
    // Compares the extent against the space left (width - r.x) instead of adding, so a huge
    // r.width cannot overflow.
    return r.x >= 0 && r.y >= 0 && r.width >= 1 && r.height >= 1 && r.width <= width - r.x && r.height <= height - r.y;
}

// The part of `r` inside a `width` x `height` area.
PixelRect clipTo(const PixelRect& r, int width, int height)
{
    // 64-bit: a caller's rectangle may reach past the int range.
    const int64_t x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    const int64_t x1 = std::min<int64_t>(int64_t{r.x} + std::max(r.width, 0), width);
    const int64_t y1 = std::min<int64_t>(int64_t{r.y} + std::max(r.height, 0), height);
    // For example, {-5, 10, 20, 5} inside 100 x 100 gives {0, 10, 15, 5}. A rectangle lying wholly
    // outside gets a width or height of 0.
    return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(std::max<int64_t>(x1 - x0, 0)),
            static_cast<int>(std::max<int64_t>(y1 - y0, 0))};
}

} // namespace

RecordingDevice::RecordingDevice()
{
    desktop = {1024, 768, 32, 60};
    modes = {{640, 480, 32, 60}, {800, 600, 32, 60}, {1024, 768, 32, 60}};
    adapter = {"recording", "recording device", "none", "1.0", "null"};
    // restoreDefaults reads params, so the viewport starts as whatever size the default
    // PresentParams holds.
    restoreDefaults();
}

RecordingDevice::~RecordingDevice() = default;

std::unique_ptr<RecordingDevice> createRecordingDevice()
{
    return std::make_unique<RecordingDevice>();
}

// The returned reference points into `calls` and is invalidated by the next record, so callers
// fill it in before recording anything else.
RecordingDevice::Call& RecordingDevice::record(Call::Kind kind)
{
    calls.emplace_back();
    calls.back().kind = kind;
    return calls.back();
}

// The pointers stay valid only until the next call is recorded.
std::vector<const RecordingDevice::Call*> RecordingDevice::callsOf(Call::Kind kind) const
{
    std::vector<const Call*> out;
    for (const Call& c : calls)
        if (c.kind == kind)
            out.push_back(&c);
    return out;
}

void RecordingDevice::restoreDefaults()
{
    DrawState fresh;
    fresh.world = fresh.view = fresh.projection = identity16();
    // Set after params in reset(), so the viewport covers the whole new back buffer.
    fresh.viewport = {0, 0, params.backBufferWidth, params.backBufferHeight};
    current = fresh;
}

DeviceResult RecordingDevice::reset(const PresentParams& p)
{
    Call& c = record(Call::RESET);
    c.params = p;
    // Checked in this order: a LOST device fails even with a bad size, and resetFailure applies
    // only to otherwise valid parameters. A failed reset changes nothing but the record.
    if (loss == Loss::LOST)
        c.result = DEVICE_LOST;
    else if (p.backBufferWidth < 1 || p.backBufferHeight < 1 || p.backBufferWidth > 16384 ||
             p.backBufferHeight > 16384)
        c.result = DEVICE_INVALID_CALL;
    else if (resetFailure != DEVICE_OK)
        c.result = resetFailure;
    if (c.result != DEVICE_OK)
        return c.result;
    params = p;
    // NOT_RESET is cleared here, but a LOST device never gets this far, so it stays lost until
    // simulateLoss(true) downgrades it.
    bCreated = true;
    bInScene = false;
    loss = Loss::NONE;
    // The new back buffer starts as opaque black.
    backBuffer.assign(static_cast<size_t>(p.backBufferWidth) * static_cast<size_t>(p.backBufferHeight), 0xFF000000u);
    restoreDefaults();
    return DEVICE_OK;
}

DeviceResult RecordingDevice::testCooperativeLevel()
{
    // Not recorded. Before the first successful reset it reports that a reset is needed.
    if (!bCreated)
        return DEVICE_NOT_RESET;
    switch (loss) {
    case Loss::LOST: return DEVICE_LOST;
    case Loss::NOT_RESET: return DEVICE_NOT_RESET;
    default: return DEVICE_OK;
    }
}

void RecordingDevice::simulateLoss(bool bCanReset)
{
    // Not recorded. NOT_RESET lets reset() succeed, while LOST makes it fail.
    loss = bCanReset ? Loss::NOT_RESET : Loss::LOST;
}

DeviceResult RecordingDevice::present()
{
    Call& c = record(Call::PRESENT);
    // Either kind of loss makes present fail with DEVICE_LOST.
    if (!bCreated)
        c.result = DEVICE_INVALID_CALL;
    else if (loss != Loss::NONE)
        c.result = DEVICE_LOST;
    return c.result;
}

DeviceResult RecordingDevice::beginScene()
{
    Call& c = record(Call::BEGIN_SCENE);
    // A nested begin is recorded as invalid, yet the device still counts as being in a scene.
    // Neither scene call checks creation or loss.
    if (bInScene)
        c.result = DEVICE_INVALID_CALL;
    bInScene = true;
    return c.result;
}

DeviceResult RecordingDevice::endScene()
{
    Call& c = record(Call::END_SCENE);
    if (!bInScene)
        c.result = DEVICE_INVALID_CALL;
    bInScene = false;
    return c.result;
}

void RecordingDevice::clear(uint32_t argb, const PixelRect* rect)
{
    Call& c = record(Call::CLEAR);
    c.colour = argb;
    c.bHasRect = rect != nullptr;
    if (rect)
        c.rect = *rect;
    // The call is recorded even when the device is lost or not created, but the buffer is left
    // untouched then.
    if (!bCreated || loss != Loss::NONE)
        return;
    PixelRect area = clipTo(current.viewport, params.backBufferWidth, params.backBufferHeight);
    if (rect) {
        // The rectangle in back-buffer coordinates, then what of it lies inside the viewport.
        PixelRect inside = clipTo(*rect, params.backBufferWidth, params.backBufferHeight);
        const int x0 = std::max(inside.x, area.x), y0 = std::max(inside.y, area.y);
        const int x1 = std::min(inside.x + inside.width, area.x + area.width);
        const int y1 = std::min(inside.y + inside.height, area.y + area.height);
        // The rectangle is in back-buffer coordinates, not viewport ones: viewport {0,0,100,100}
        // with rect {90,90,20,20} fills {90,90,10,10}.
        area = {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
    }
    for (int y = area.y; y < area.y + area.height; ++y)
        std::fill_n(backBuffer.begin() + static_cast<ptrdiff_t>(y) * params.backBufferWidth + area.x, area.width,
                    argb);
}

DeviceResult RecordingDevice::setViewport(const PixelRect& viewport)
{
    Call& c = record(Call::VIEWPORT);
    c.rect = viewport;
    // A rejected viewport is recorded with its error and leaves the current one in place.
    if (!bCreated || !viewportFits(viewport, params.backBufferWidth, params.backBufferHeight))
        c.result = DEVICE_INVALID_CALL;
    else
        current.viewport = viewport;
    return c.result;
}

void RecordingDevice::setAlphaBlend(bool bEnable)
{
    record(Call::ALPHA_BLEND).bEnable = bEnable;
    // The state setters apply even before the device is created.
    current.bAlphaBlend = bEnable;
}

void RecordingDevice::setAlphaTest(bool bEnable)
{
    record(Call::ALPHA_TEST).bEnable = bEnable;
    current.bAlphaTest = bEnable;
}

void RecordingDevice::setTextureFactor(uint32_t argb)
{
    record(Call::TEXTURE_FACTOR).colour = argb;
    current.textureFactor = argb;
}

void RecordingDevice::setFilter(TextureFilter filter)
{
    record(Call::FILTER).filter = filter;
    current.filter = filter;
}

void RecordingDevice::setStageOps(StageOp colour, StageOp alpha)
{
    Call& c = record(Call::STAGE_OPS);
    c.colourOp = colour;
    c.alphaOp = alpha;
    current.colourOp = colour;
    current.alphaOp = alpha;
}

void RecordingDevice::setTransform(TransformKind kind, const float* m)
{
    Call& c = record(Call::TRANSFORM);
    c.transform = kind;
    // Reads exactly 16 floats from m. The recorded copy is also the one stored as state.
    std::copy_n(m, 16, c.matrix.begin());
    switch (kind) {
    case TransformKind::WORLD: current.world = c.matrix; break;
    case TransformKind::VIEW: current.view = c.matrix; break;
    case TransformKind::PROJECTION: current.projection = c.matrix; break;
    }
}

void RecordingDevice::getTransform(TransformKind kind, float* m) const
{
    // Any kind other than WORLD or VIEW reads the projection.
    const Matrix16& from = kind == TransformKind::WORLD ? current.world
                           : kind == TransformKind::VIEW ? current.view
                                                         : current.projection;
    std::copy(from.begin(), from.end(), m);
}

TextureId RecordingDevice::createTexture(int width, int height)
{
    Call& c = record(Call::CREATE_TEXTURE);
    c.width = width;
    c.height = height;
    // Sizes must lie in 1..maxTexture. On failure 0 is returned and the record keeps id 0.
    if (width < 1 || height < 1 || width > maxTexture || height > maxTexture)
        return 0;
    // Textures and buffers share this counter, so ids are unique across both, start at 1 and are
    // never reused.
    c.id = nextId++;
    TextureData& t = textures[c.id];
    t.width = width;
    t.height = height;
    t.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0u);
    return c.id;
}

bool RecordingDevice::uploadTexture(TextureId texture, int x, int y, int width, int height, const uint32_t* pixels,
                                    int pitch)
{
    Call& c = record(Call::UPLOAD_TEXTURE);
    c.id = texture;
    c.rect = {x, y, width, height};
    auto it = textures.find(texture);
    // The pitch counts pixels, not bytes. The bounds use subtraction, so on a 4-wide texture x = 2
    // with width 3 fails because 3 > 4 - 2.
    c.bOk = it != textures.end() && pixels && width >= 1 && height >= 1 && pitch >= width && x >= 0 && y >= 0 &&
            width <= it->second.width - x && height <= it->second.height - y;
    if (!c.bOk)
        return false;
    TextureData& t = it->second;
    for (int row = 0; row < height; ++row)
        std::copy_n(pixels + static_cast<ptrdiff_t>(row) * pitch, width,
                    t.pixels.begin() + static_cast<ptrdiff_t>(y + row) * t.width + x);
    return true;
}

void RecordingDevice::releaseTexture(TextureId texture)
{
    record(Call::RELEASE_TEXTURE).id = texture;
    // An unknown id is still recorded; erasing it does nothing.
    textures.erase(texture);
    if (current.texture == texture)
        current.texture = 0;
}

void RecordingDevice::setTexture(TextureId texture)
{
    record(Call::SET_TEXTURE).id = texture;
    // An unknown or released id binds 0, while the record keeps the id that was asked for.
    current.texture = textures.count(texture) ? texture : 0;
}

int RecordingDevice::packTextures()
{
    record(Call::PACK_TEXTURES);
    return 0;
}

const std::vector<uint32_t>* RecordingDevice::texturePixels(TextureId texture) const
{
    auto it = textures.find(texture);
    return it == textures.end() ? nullptr : &it->second.pixels;
}

void RecordingDevice::recordDraw(PrimitiveType type, const Vertex* vertices, int count, uint32_t buffer, int first)
{
    Call& c = record(Call::DRAW);
    c.primitive = type;
    c.id = buffer;
    c.first = first;
    c.count = count;
    // A snapshot, so later state changes do not alter this draw's record. Scene and loss are not
    // checked.
    c.state = current;
    if (!validPrimitive(type) || !bCreated)
        c.result = DEVICE_INVALID_CALL;
    if (vertices && count > 0)
        c.vertices.assign(vertices, vertices + count);
}

void RecordingDevice::draw(PrimitiveType type, const Vertex* vertices, int count)
{
    // Buffer 0 and first 0 mark a draw from memory.
    recordDraw(type, vertices, count, 0, 0);
}

VertexBufferId RecordingDevice::createVertexBuffer(int count)
{
    Call& c = record(Call::CREATE_BUFFER);
    c.count = count;
    if (count < 1)
        return 0;
    c.id = nextId++;
    // A new buffer holds count default-constructed vertices.
    buffers[c.id].assign(static_cast<size_t>(count), Vertex{});
    return c.id;
}

bool RecordingDevice::uploadVertexBuffer(VertexBufferId buffer, const Vertex* vertices, int count)
{
    Call& c = record(Call::UPLOAD_BUFFER);
    c.id = buffer;
    c.count = count;
    auto it = buffers.find(buffer);
    // Uploads always start at vertex 0; a count of 0 succeeds and copies nothing.
    c.bOk = it != buffers.end() && vertices && count >= 0 && static_cast<size_t>(count) <= it->second.size();
    if (c.bOk)
        std::copy_n(vertices, count, it->second.begin());
    return c.bOk;
}

void RecordingDevice::releaseVertexBuffer(VertexBufferId buffer)
{
    record(Call::RELEASE_BUFFER).id = buffer;
    buffers.erase(buffer);
}

DeviceResult RecordingDevice::drawVertexBuffer(PrimitiveType type, VertexBufferId buffer, int first, int count)
{
    auto it = buffers.find(buffer);
    const size_t n = it != buffers.end() ? it->second.size() : 0;
    // The range check is done in size_t by subtraction: with 6 vertices, first 4 and count 3 fail
    // because 3 > 6 - 4.
    bool bInside = it != buffers.end() && first >= 0 && count >= 0 && static_cast<size_t>(first) <= n &&
                   static_cast<size_t>(count) <= n - static_cast<size_t>(first);
    if (!bInside) {
        // An out-of-range draw is still recorded, with no vertices, and marked invalid.
        recordDraw(type, nullptr, count, buffer, first);
        calls.back().result = DEVICE_INVALID_CALL;
        return DEVICE_INVALID_CALL;
    }
    recordDraw(type, it->second.data() + first, count, buffer, first);
    return calls.back().result;
}

bool RecordingDevice::readBackBuffer(std::vector<uint32_t>& pixels, int& width, int& height)
{
    Call& c = record(Call::READ_BACK);
    c.bOk = bCreated && loss == Loss::NONE;
    if (!c.bOk) {
        // On failure the outputs are emptied rather than left as they were.
        pixels.clear();
        width = height = 0;
        return false;
    }
    pixels = backBuffer;
    width = params.backBufferWidth;
    height = params.backBufferHeight;
    return true;
}

} // namespace platform
