/*
 * Holds an image as one uint32_t per pixel, with alpha in the top byte and rows stored top row
 * first. The image is decoded from a TGA, BMP or JPEG file named through FileData, or made blank,
 * and can be written back in those three formats. Named images decode in unpurge, which readNamed
 * sends to a reader chosen by the file name. Every reader and every size change goes through
 * takePixels, which together with releasePixels keeps imageFileBytes in step with the pixel bytes
 * held. A named image drops its pixels on purge, or on a change from paused to frozen mode, and
 * reads them again from the file on the next unpurge.
 */
#include "engine/present/MemoryImageFile.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/ResidentBytes.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/IntPoint.h"
#include "engine/present/IntRect.h"
#include "platform/JpegCodec.h"
#include "platform/System.h"

#include <algorithm>
#include <cstring>

namespace {

uint16_t u16At(const uint8_t* p)
{
    // Little-endian reads, the byte order of both the TGA and BMP headers.
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t u32At(const uint8_t* p)
{
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// Low byte first, the order readBMP expects back.
void putU16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void putU32(std::vector<uint8_t>& out, uint32_t v)
{
    putU16(out, v);
    putU16(out, v >> 16);
}

std::wstring tooLarge(int64_t w, int64_t h)
{
    return format(L"Image is too large (%lldx%lld).", static_cast<long long>(w), static_cast<long long>(h));
}

bool writeBytes(const std::wstring& path, const std::vector<uint8_t>& bytes)
{
    return platform::writeFileAtomically(wideToUtf8(path), bytes.data(), bytes.size());
}

// TGA header fields (18 bytes).
constexpr size_t TGA_HEADER = 18;
constexpr uint8_t TGA_TRUE_COLOUR = 2;
constexpr uint8_t TGA_TOP_DOWN = 0x20;
// BMP: file header (14) and information header (40).
constexpr size_t BMP_HEADER = 54;

} // namespace

MemoryImageFile::MemoryImageFile(int flags, const std::wstring& name) : FileData(flags, name)
{
    // Loads at once unless the file is DEFERRABLE, the engine exists and deferred loading is on; a
    // deferred image stays empty until unpurge is called.
    if (!(flags & DEFERRABLE) || !ovx || !ovx->bDeferredLoading)
        unpurge();
}

MemoryImageFile::MemoryImageFile(int w, int h) : FileData(0, L"")
{
    bHasAlpha = true;
    // Negative sizes become 0, giving an empty image instead of a vast size_t count. The name is
    // empty, so this image is never purged or reloaded.
    w = std::max(w, 0);
    h = std::max(h, 0);
    takePixels(std::vector<uint32_t>(static_cast<size_t>(w) * static_cast<size_t>(h), 0u), w, h);
}

MemoryImageFile::~MemoryImageFile()
{
    releasePixels();
}

void MemoryImageFile::takePixels(std::vector<uint32_t>&& pixels, int w, int h)
{
    // Releasing first takes the old pixels off imageFileBytes before the new ones are added;
    // otherwise the count would keep the old bytes.
    releasePixels();
    imageData = std::move(pixels);
    width = w;
    height = h;
    // Four bytes per pixel: a 100 by 50 image adds 20000.
    imageFileBytes += static_cast<int32_t>(imageData.size() * 4);
}

void MemoryImageFile::releasePixels()
{
    imageFileBytes -= static_cast<int32_t>(imageData.size() * 4);
    imageData.clear();
    imageData.shrink_to_fit();
}

bool MemoryImageFile::readNamed(const std::wstring& name, const uint8_t* bytes, size_t size, std::wstring& problem)
{
    // The extension is matched anywhere in the name, in this order, so "a.tga.jpg" is read as TGA.
    if (name.find(L".tga") != std::wstring::npos)
        return readTGA(bytes, size, problem);
    if (name.find(L".bmp") != std::wstring::npos)
        return readBMP(bytes, size, problem);
    if (name.find(L".jpg") != std::wstring::npos)
        return readJPG(bytes, size, problem);
    problem = L"Unknown image format.";
    return false;
}

void MemoryImageFile::unpurge()
{
    const std::wstring& name = getFileName();
    // An image that already holds pixels, or a blank one with no file name, has nothing to load.
    if (!imageData.empty() || name.empty())
        return;
    FileData::unpurge();
    std::wstring problem;
    const bool bOk = readNamed(name, getData(), static_cast<size_t>(getSize()), problem);
    // The file's bytes are released whether or not decoding worked, so only the pixels stay held.
    FileData::purge();
    if (!bOk) {
        OVX_LOG(L"Cannot read the image %s.", name.c_str());
        // A named image that cannot be decoded is a fatal error; isReadable lets a caller test a
        // file without that.
        OVX_FAIL(format(L"Image %s: %s", name.c_str(), problem.c_str()));
    }
}

bool MemoryImageFile::isReadable(const std::wstring& fileName, std::wstring& problem)
{
    const FileData file(0, fileName);
    // A blank, unnamed probe decodes into a throwaway image. Its pixels count in imageFileBytes
    // only until it is destroyed at the return.
    MemoryImageFile probe(0, 0);
    if (probe.readNamed(fileName, file.getData(), static_cast<size_t>(file.getSize()), problem))
        return true;
    problem = format(L"Image %s: %s", fileName.c_str(), problem.c_str());
    return false;
}

void MemoryImageFile::purgePixels()
{
    // Only images read from a file drop their pixels; an unnamed image could not get them back.
    if (!getFileName().empty())
        releasePixels();
}

void MemoryImageFile::onOVXmodeChange(int oldMode, int newMode)
{
    // Only the change from paused to frozen frees memory; other mode changes keep the pixels.
    if (oldMode == MODE_PAUSED && newMode == MODE_FROZEN)
        purgePixels();
}

void MemoryImageFile::purgeIfUnused()
{
    purgePixels();
}

// ---- Readers ----

bool MemoryImageFile::readTGA(const uint8_t* data, size_t size, std::wstring& problem, int64_t maxPixels)
{
    // Each refusal leaves the image as it was and puts the reason in problem.
    if (!data || size < TGA_HEADER) {
        problem = L"TGA is too short.";
        return false;
    }
    const uint8_t idLength = data[0];
    const uint8_t colourMapType = data[1];
    if (data[2] != TGA_TRUE_COLOUR) {
        problem = L"TGA is compressed.";
        return false;
    }
    if (data[16] != 32) {
        problem = L"TGA depth is not 32 bits";
        return false;
    }
    // Rows must be stored bottom-up; the copy below flips them.
    if (data[17] & TGA_TOP_DOWN) {
        problem = L"TGA is flipped vertically.";
        return false;
    }
    if (colourMapType > 1) {
        problem = L"TGA has an unknown colour map type.";
        return false;
    }
    // Sizes are 16-bit, so each is at most 65535; maxPixels bounds their product.
    const int w = u16At(data + 12), h = u16At(data + 14);
    if (w < 1 || h < 1) {
        problem = L"TGA has no pixels.";
        return false;
    }
    if (int64_t{w} * h > maxPixels) {
        problem = tooLarge(w, h);
        return false;
    }
    // A true-colour image may carry a colour map it does not use: skip it,
    // like the image ID before it.
    const size_t colourMapBytes =
        colourMapType == 1 ? size_t{u16At(data + 5)} * ((size_t{data[7]} + 7) / 8) : 0;
    // E.g. a colour map of 256 entries of 24 bits adds 768 bytes after the 18-byte header and the
    // image ID.
    const size_t start = TGA_HEADER + idLength + colourMapBytes;
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    // Dividing instead of multiplying rowBytes by h cannot overflow, and start is tested first so
    // size - start cannot wrap.
    if (start > size || (size - start) / rowBytes < static_cast<size_t>(h)) {
        problem = L"TGA is too short for its pixels.";
        return false;
    }
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int i = 0; i < h; ++i) {
        const uint8_t* row = data + start + rowBytes * static_cast<size_t>(i);
        // File row i, counted from the bottom, lands in image row h - 1 - i. Each pixel's four
        // bytes are copied as stored.
        std::memcpy(&pixels[static_cast<size_t>(h - 1 - i) * static_cast<size_t>(w)], row, rowBytes);
    }
    takePixels(std::move(pixels), w, h);
    bHasAlpha = true;
    return true;
}

bool MemoryImageFile::readBMP(const uint8_t* data, size_t size, std::wstring& problem, int64_t maxPixels)
{
    if (!data || size < BMP_HEADER) {
        problem = L"BMP is too short.";
        return false;
    }
    if (data[0] != 'B' || data[1] != 'M') {
        problem = L"BMP does not start with \"BM\".";
        return false;
    }
    // Bits per pixel sit at offset 28, and the compression field at offset 30 must be 0 (none).
    if (u16At(data + 28) != 24) {
        problem = L"Only 24-bit BMPs are supported.";
        return false;
    }
    if (u32At(data + 30) != 0) {
        problem = L"BMP is compressed.";
        return false;
    }
    const int64_t w = static_cast<int32_t>(u32At(data + 18));
    // The height is signed; a negative one marks rows stored top-down.
    const int64_t storedHeight = static_cast<int32_t>(u32At(data + 22));
    const bool bTopDown = storedHeight < 0;
    // Done in 64 bits, so even INT32_MIN negates without overflow.
    const int64_t h = bTopDown ? -storedHeight : storedHeight;
    if (w < 1 || h < 1) {
        problem = L"BMP has no pixels.";
        return false;
    }
    // Both sides are below 2^31, so the 64-bit product cannot overflow.
    if (w * h > maxPixels) {
        problem = tooLarge(w, h);
        return false;
    }
    const size_t start = u32At(data + 10);
    // Rows are padded to a multiple of 4 bytes: width 5 needs 15 bytes and takes 16.
    const size_t rowBytes = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
    // The last row's padding may be missing; its pixels may not.
    const size_t needed = rowBytes * static_cast<size_t>(h - 1) + static_cast<size_t>(w) * 3;
    // E.g. width 5 and height 2 need 16 + 15 = 31 bytes after start.
    if (start > size || size - start < needed) {
        problem = L"BMP is too short for its pixels.";
        return false;
    }
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int64_t i = 0; i < h; ++i) {
        const uint8_t* row = data + start + rowBytes * static_cast<size_t>(i);
        // Bottom-up files fill the image from its last row, top-down files from its first.
        uint32_t* out = &pixels[static_cast<size_t>(bTopDown ? i : h - 1 - i) * static_cast<size_t>(w)];
        for (int64_t x = 0; x < w; ++x) {
            const uint8_t* bgr = row + 3 * x;
            // Stored blue, green, red become an opaque pixel with red in bits 16-23 and blue in
            // the low byte.
            out[x] = 0xFF000000u | uint32_t{bgr[2]} << 16 | uint32_t{bgr[1]} << 8 | bgr[0];
        }
    }
    takePixels(std::move(pixels), static_cast<int>(w), static_cast<int>(h));
    bHasAlpha = false;
    return true;
}

bool MemoryImageFile::readJPG(const uint8_t* data, size_t size, std::wstring& problem, int64_t maxPixels)
{
    platform::JpegImage image;
    std::string message;
    // The decoder gets the whole file and the pixel limit; only OK hands pixels over.
    switch (platform::decodeJpeg(data, size, maxPixels, image, message)) {
    case platform::JpegResult::OK: break;
    case platform::JpegResult::UNSUPPORTED_COMPONENTS:
        problem = image.components == 1 ? std::wstring(L"Not implemented.")
                                        : format(L"JPEG has %d colour components.", image.components);
        return false;
    case platform::JpegResult::TRUNCATED:
        // The whole file was handed over at once: asking for more means it
        // ended early.
        problem = L"Should not ever be called.";
        return false;
    case platform::JpegResult::FAILED:
        // The decoder's UTF-8 message becomes the problem text.
        problem = utf8ToWide(message);
        return false;
    }
    takePixels(std::move(image.pixels), image.width, image.height);
    bHasAlpha = false;
    return true;
}

// ---- Writers ----

bool MemoryImageFile::encodeTGA(std::vector<uint8_t>& out) const
{
    out.clear();
    // TGA stores each size in 16 bits, so larger images are refused; out stays empty on any
    // refusal.
    if (width < 1 || height < 1 || width > 0xFFFF || height > 0xFFFF || imageData.empty())
        return false;
    // Uncompressed true colour, 32 bits, no colour map, origin at the bottom left: the layout
    // readTGA accepts, so the file reads back.
    const uint8_t header[TGA_HEADER] = {
        0, 0, TGA_TRUE_COLOUR, 0, 0, 0, 0, 0, 0, 0, 0, 0, // ID, colour map, type, map spec, x and y origin
        static_cast<uint8_t>(width), static_cast<uint8_t>(width >> 8), static_cast<uint8_t>(height),
        static_cast<uint8_t>(height >> 8), 32,
        0x08, // 8 alpha bits, bottom-left origin
    };
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    out.reserve(TGA_HEADER + rowBytes * static_cast<size_t>(height));
    out.insert(out.end(), header, header + TGA_HEADER);
    // A bottom-left origin means the image's last row goes out first.
    for (int y = height - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const uint8_t*>(&imageData[index(0, y)]);
        out.insert(out.end(), row, row + rowBytes);
    }
    return true;
}

bool MemoryImageFile::encodeBMP(std::vector<uint8_t>& out) const
{
    out.clear();
    if (width < 1 || height < 1 || imageData.empty())
        return false;
    // The row is sized from the image: any width fits.
    const size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    const size_t fileSize = BMP_HEADER + rowBytes * static_cast<size_t>(height);
    // The BMP size field is 32 bits, so a larger file cannot be described.
    if (fileSize > UINT32_MAX)
        return false;
    out.reserve(fileSize);
    out.push_back('B');
    out.push_back('M');
    putU32(out, static_cast<uint32_t>(fileSize));
    putU32(out, 0); // two reserved 16-bit fields
    // Pixels start right after the 54 header bytes.
    putU32(out, BMP_HEADER);
    putU32(out, 40);
    putU32(out, static_cast<uint32_t>(width));
    putU32(out, static_cast<uint32_t>(height)); // positive: bottom-up
    putU16(out, 1);
    putU16(out, 24);
    for (int i = 0; i < 6; ++i)
        putU32(out, 0); // compression, image size, resolutions, colours used and important
    // Zero-filled once; each row rewrites only its first 3 * width bytes, so the padding stays 0.
    std::vector<uint8_t> row(rowBytes, 0);
    for (int y = height - 1; y >= 0; --y) {
        const uint32_t* source = &imageData[index(0, y)];
        for (size_t x = 0; x < static_cast<size_t>(width); ++x) {
            // The low three bytes go out as blue, green, red; alpha is dropped, and readBMP gives
            // such pixels back opaque.
            row[3 * x] = static_cast<uint8_t>(source[x]);
            row[3 * x + 1] = static_cast<uint8_t>(source[x] >> 8);
            row[3 * x + 2] = static_cast<uint8_t>(source[x] >> 16);
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return true;
}

bool MemoryImageFile::encodeJPG(int quality, std::vector<uint8_t>& out) const
{
    out.clear();
    if (width < 1 || height < 1 || imageData.empty())
        return false;
    std::string message;
    // The quality is clamped to 0-100 before it reaches the encoder.
    if (platform::encodeJpeg(imageData.data(), width, height, std::clamp(quality, 0, 100), out, message))
        return true;
    OVX_LOG(L"%s", utf8ToWide(message).c_str());
    return false;
}

bool MemoryImageFile::saveTGA(const std::wstring& path) const
{
    std::vector<uint8_t> bytes;
    // Short-circuit: nothing is written when encoding fails.
    return encodeTGA(bytes) && writeBytes(path, bytes);
}

bool MemoryImageFile::saveBMP(const std::wstring& path) const
{
    std::vector<uint8_t> bytes;
    return encodeBMP(bytes) && writeBytes(path, bytes);
}

bool MemoryImageFile::saveJPG(int quality, const std::wstring& path) const
{
    std::vector<uint8_t> bytes;
    return encodeJPG(quality, bytes) && writeBytes(path, bytes);
}

// ---- Editing ----

void MemoryImageFile::halveSize()
{
    OVX_LOG(L"Halving texture size (original size: %dx%d)", width, height);
    // Odd sizes drop the last column or row, so 5 by 3 becomes 2 by 1; a side of 1 gives an empty
    // image.
    const int w = width / 2, h = height / 2;
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Each byte shifted right by 2 leaves 6 bits, so the four sums
            // never carry into the next byte.
            const uint32_t quarter = 0x3F3F3F3Fu;
            // Each of the four pixels adds a quarter of each byte, alpha included. Four bytes of
            // 255 give 4 * 63 = 252, so the average can come out up to 3 lower per channel.
            pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                ((pixel(2 * x, 2 * y) >> 2) & quarter) + ((pixel(2 * x + 1, 2 * y) >> 2) & quarter) +
                ((pixel(2 * x, 2 * y + 1) >> 2) & quarter) + ((pixel(2 * x + 1, 2 * y + 1) >> 2) & quarter);
        }
    }
    takePixels(std::move(pixels), w, h);
}

void MemoryImageFile::clear(const IntRect* rect, bool bWhite)
{
    if (imageData.empty())
        return;
    // IntRect's order is left, top, bottom, right, so this covers the whole image.
    IntRect r = rect ? *rect : IntRect{0, 0, height, width};
    // Clipping keeps any rectangle inside the image; one wholly outside ends with right <= left or
    // bottom <= top and clears nothing.
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, width);
    r.bottom = std::min(r.bottom, height);
    // White sets red, green and blue to 255 with alpha 0.
    const uint32_t value = bWhite ? 0x00FFFFFFu : 0u;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            pixel(x, y) = value;
}

void MemoryImageFile::blit(const MemoryImageFile& source, const IntRect* sourceRect, const IntPoint* destPoint)
{
    const IntRect s = sourceRect ? *sourceRect : IntRect{0, 0, source.height, source.width};
    const IntPoint d = destPoint ? *destPoint : IntPoint{};
    OVX_ASSERT_TEXT(s.left >= 0 && s.top >= 0 && s.left <= s.right && s.top <= s.bottom &&
                        s.right <= source.width && s.bottom <= source.height && source.hasPixels(),
                    L"sourceRect inside the source image");
    OVX_ASSERT_TEXT(d.x >= 0 && d.y >= 0 && d.x + s.width() <= width && d.y + s.height() <= height,
                    L"destPoint->x+sourceRect->width()<=width && destPoint->y+sourceRect->height()<=height");
    if (s.width() == 0)
        return;
    // Raw pixels are copied one row at a time, with no blending: the destination takes the source
    // alpha too.
    for (int y = 0; y < s.height(); ++y)
        std::memcpy(&pixel(d.x, d.y + y), &source.imageData[source.index(s.left, s.top + y)],
                    static_cast<size_t>(s.width()) * 4);
}

void MemoryImageFile::ditherDiffusion12bpp()
{
    ditherDiffusion(4);
}

void MemoryImageFile::ditherDiffusion15bpp()
{
    ditherDiffusion(5);
}

void MemoryImageFile::ditherDiffusion(int keptBits)
{
    if (imageData.empty())
        return;
    // keptBits 4 gives mask 0x0F and 5 gives 0x07, covering the low bits each channel drops.
    const uint8_t residualMask = static_cast<uint8_t>((1u << (8 - keptBits)) - 1);
    // Per pixel three 8-bit accumulators (blue, green, red) of error in
    // sixteenths; entry x + 1 belongs to pixel x, entries 0 and width + 1
    // catch what falls off either end.
    struct Accumulators {
        uint8_t c[3];
    };
    const size_t entries = static_cast<size_t>(width) + 2;
    std::vector<Accumulators> rowA(entries, Accumulators{}), rowB(entries, Accumulators{});
    std::vector<Accumulators>* current = &rowA;
    std::vector<Accumulators>* next = &rowB;
    for (int y = 0; y < height; ++y) {
        std::vector<Accumulators>& cur = *current;
        std::vector<Accumulators>& nxt = *next;
        for (int x = 0; x < width; ++x) {
            uint32_t& p = pixel(x, y);
            const size_t e = static_cast<size_t>(x) + 1;
            // Alpha is kept as it is; only the three colour bytes are quantised.
            uint32_t out = p & 0xFF000000u;
            for (int k = 0; k < 3; ++k) {
                const int shift = 8 * k;
                // The carried error is held in sixteenths; >> 4 turns it into whole units, which
                // are added to the channel and capped at 255.
                const int v = std::min(static_cast<int>((p >> shift) & 0xFF) + (cur[e].c[k] >> 4), 255);
                // E.g. keptBits 4, a channel of 55 and no carried error: out keeps 48, and the
                // residual 7 spreads as 49 sixteenths to the right and 21, 35 and 7 to the row
                // below.
                const auto residual = static_cast<uint8_t>(v & residualMask);
                out |= static_cast<uint32_t>(v & ~residualMask & 0xFF) << shift;
                // Floyd-Steinberg weights 7, 3, 5 and 1 in sixteenths, to the right, below-left,
                // below and below-right; entries 0 and width + 1 take what passes the edges.
                cur[e + 1].c[k] = static_cast<uint8_t>(cur[e + 1].c[k] + 7 * residual);
                nxt[e - 1].c[k] = static_cast<uint8_t>(nxt[e - 1].c[k] + 3 * residual);
                nxt[e].c[k] = static_cast<uint8_t>(nxt[e].c[k] + 5 * residual);
                nxt[e + 1].c[k] = static_cast<uint8_t>(nxt[e + 1].c[k] + residual);
            }
            p = out;
        }
        for (int k = 0; k < 3; ++k)
            nxt[1].c[k] = static_cast<uint8_t>(nxt[1].c[k] + cur[entries - 1].c[k] + nxt[0].c[k]);
        // The finished row is cleared, and after the swap it collects error for the row after
        // next.
        std::fill(cur.begin(), cur.end(), Accumulators{});
        std::swap(current, next);
    }
}
