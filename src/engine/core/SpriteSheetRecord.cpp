/*
 * Converts sprite sheet descriptions between three forms: a whole-image default, an ini file's
 * "Skin" sections and the little-endian ".preload" bytes. toBytes and fromBytes mirror each other
 * over the header's layout. fromBytes runs check, so it hands out only a record that passes;
 * fromIni and wholeImage do not check.
 */
#include "engine/core/SpriteSheetRecord.h"

#include "engine/core/MemoryIniFile.h"
#include "engine/core/SystemUtils.h"

namespace {

// Assembles four bytes low byte first; fromBytes matches the size before any call, so four bytes
// are always readable at p.
int32_t i32At(const uint8_t* p)
{
    return static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24);
}

// Appends the two's-complement bytes low byte first, so -1 becomes FF FF FF FF.
void putI32(std::vector<uint8_t>& out, int32_t value)
{
    const auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

} // namespace

SpriteSheetRecord SpriteSheetRecord::wholeImage(int32_t width, int32_t height, bool bHasAlpha)
{
    SpriteSheetRecord r;
    r.imageWidth = width;
    r.imageHeight = height;
    r.bHasAlpha = bHasAlpha;
    r.frames.push_back({0, 0, width, height, 0, 0});
    return r;
}

SpriteSheetRecord SpriteSheetRecord::fromIni(MemoryIniFile& ini, int32_t width, int32_t height, bool bHasAlpha)
{
    SpriteSheetRecord r;
    r.imageWidth = width;
    r.imageHeight = height;
    r.bHasAlpha = bHasAlpha;
    // Counted before any lookup: a lookup creates its section.
    const size_t count = ini.getSections().size();
    // Sections are read by position, not by their names: three sections of any names make the
    // reads "Skin 0" to "Skin 2".
    for (size_t i = 0; i < count; ++i) {
        const std::wstring section = format(L"Skin %d", static_cast<int>(i));
        SpriteSheetFrame f;
        f.left = ini.getInt(section, L"left");
        f.top = ini.getInt(section, L"top");
        f.width = ini.getInt(section, L"width");
        f.height = ini.getInt(section, L"height");
        // The adjustments stay 0 when absent; the four rectangle keys have no such check.
        if (ini.exists(section, L"origin_adjust_x"))
            f.originAdjustX = ini.getInt(section, L"origin_adjust_x");
        if (ini.exists(section, L"origin_adjust_y"))
            f.originAdjustY = ini.getInt(section, L"origin_adjust_y");
        r.frames.push_back(f);
    }
    return r;
}

std::vector<uint8_t> SpriteSheetRecord::toBytes() const
{
    std::vector<uint8_t> out;
    out.reserve(HEADER_BYTES + FRAME_BYTES * frames.size());
    // The leading 1 and the three padding bytes are written but fromBytes ignores them. Two frames
    // make 20 + 2 * 24 = 68 bytes.
    putI32(out, 1);
    putI32(out, imageWidth);
    putI32(out, imageHeight);
    out.push_back(bHasAlpha ? 1 : 0);
    out.insert(out.end(), 3, 0);
    putI32(out, static_cast<int32_t>(frames.size()));
    for (const SpriteSheetFrame& f : frames)
        for (int32_t v : {f.left, f.top, f.width, f.height, f.originAdjustX, f.originAdjustY})
            putI32(out, v);
    return out;
}

bool SpriteSheetRecord::fromBytes(const uint8_t* data, size_t size, SpriteSheetRecord& out, std::wstring& problem)
{
    if (!data || size < HEADER_BYTES) {
        problem = format(L"%d bytes are too few for its header.", static_cast<int>(size));
        return false;
    }
    // N sits at offset 16 and must match the size exactly: 68 bytes with N = 2 gives (68 - 20) /
    // 24 = 2 and no remainder, while 69 bytes or N = 3 fails. Dividing the size, instead of
    // multiplying N, keeps a huge N from overflowing.
    const int32_t count = i32At(data + 16);
    if (count < 0 || (size - HEADER_BYTES) / FRAME_BYTES != static_cast<size_t>(count) ||
        (size - HEADER_BYTES) % FRAME_BYTES != 0) {
        problem = format(L"%d frames do not match its %d bytes.", count, static_cast<int>(size));
        return false;
    }
    // Decoded into a local record so that `out` is untouched on any failure.
    SpriteSheetRecord r;
    r.imageWidth = i32At(data + 4);
    r.imageHeight = i32At(data + 8);
    r.bHasAlpha = data[12] != 0;
    r.frames.resize(static_cast<size_t>(count));
    for (size_t i = 0; i < r.frames.size(); ++i) {
        const uint8_t* p = data + HEADER_BYTES + FRAME_BYTES * i;
        r.frames[i] = {i32At(p), i32At(p + 4), i32At(p + 8), i32At(p + 12), i32At(p + 16), i32At(p + 20)};
    }
    if (!r.check(problem))
        return false;
    out = std::move(r);
    return true;
}

bool SpriteSheetRecord::check(std::wstring& problem) const
{
    if (imageWidth < 1 || imageHeight < 1) {
        problem = format(L"the image size %dx%d is empty.", imageWidth, imageHeight);
        return false;
    }
    for (size_t i = 0; i < frames.size(); ++i) {
        const SpriteSheetFrame& f = frames[i];
        // 64-bit sums: the fields may hold anything.
        const bool bInside = f.left >= 0 && f.top >= 0 && f.width >= 1 && f.height >= 1 &&
                             int64_t{f.left} + f.width <= imageWidth && int64_t{f.top} + f.height <= imageHeight;
        if (!bInside) {
            problem = format(L"frame %d (%d, %d, %d x %d) is not inside the %dx%d image.", static_cast<int>(i),
                             f.left, f.top, f.width, f.height, imageWidth, imageHeight);
            return false;
        }
    }
    return true;
}
