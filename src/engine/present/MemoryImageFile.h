#pragma once
// A 32-bit image in memory: decoded from a TGA, BMP or JPEG file, or made
// blank to draw into. It can be halved, cleared, blitted into and dithered
// for 16-bit displays, and written as TGA, BMP or JPEG. An image read from a
// file drops its pixels when purged and decodes the file again on demand.
//
// Pixels are ARGB values, row 0 at the top; in memory each is the bytes blue,
// green, red, alpha (the layout of an A8R8G8B8 surface).
//
// Files accepted:
// - TGA: uncompressed true colour (type 2), 32 bits per pixel, rows stored
//   bottom-up; the image ID and a colour map, when present, are skipped.
// - BMP: "BM", uncompressed (compression 0), 24 bits per pixel, rows padded
//   to 4 bytes, bottom-up (positive height) or top-down (negative height).
// - JPEG: three colour components.
// Every reader checks the file's length against what its header claims and
// never reads outside the file's bytes.
#include "engine/core/FileData.h"

#include <cstdint>
#include <string>
#include <vector>

struct IntRect;
struct IntPoint;

class MemoryImageFile : public FileData {
public:
    // The largest image any reader accepts, in pixels: well above a
    // full-screen screenshot of an 8K display.
    static constexpr int64_t MAX_PIXELS = int64_t{8192} * 8192;

    // From a file, named as the file manager knows it. Decoded at once unless
    // `flags` has DEFERRABLE while the engine defers loading; then the file
    // is only verified and decoded by the first unpurge. A file that cannot
    // be decoded is fatal (it is part of the game's data).
    MemoryImageFile(int flags, const std::wstring& fileName);
    // A blank image of the size, every pixel 0, bHasAlpha set.
    MemoryImageFile(int width, int height);
    ~MemoryImageFile() override;

    // Decodes the file when the pixels are not there: the format is chosen by
    // the first of ".tga", ".bmp", ".jpg" found anywhere in the file name
    // (case matters). The file's bytes are dropped again afterwards.
    // A file that does not decode is fatal, and the report names the file.
    void unpurge();
    // Whether the file (named as the file manager knows it) decodes; when it
    // does not, `problem` names the file and says why. For images the game
    // can do without.
    [[nodiscard]] static bool isReadable(const std::wstring& fileName, std::wstring& problem);
    // Drops the pixels of an image read from a file; an image made in memory
    // keeps them.
    void purgePixels();
    bool hasPixels() const { return !imageData.empty(); }

    // The device is going away (the step from MODE_PAUSED to MODE_FROZEN).
    void onOVXmodeChange(int oldMode, int newMode) override;
    void purgeIfUnused() override;

    // The decoder the name asks for (see unpurge).
    [[nodiscard]] bool readNamed(const std::wstring& name, const uint8_t* data, size_t size, std::wstring& problem);
    // Decoders of a file's bytes. On success the image takes the decoded
    // pixels and size; on failure it is unchanged and `problem` says why.
    [[nodiscard]] bool readTGA(const uint8_t* data, size_t size, std::wstring& problem,
                               int64_t maxPixels = MAX_PIXELS);
    [[nodiscard]] bool readBMP(const uint8_t* data, size_t size, std::wstring& problem,
                               int64_t maxPixels = MAX_PIXELS);
    [[nodiscard]] bool readJPG(const uint8_t* data, size_t size, std::wstring& problem,
                               int64_t maxPixels = MAX_PIXELS);

    // Encoders. False when the format cannot hold the image (no pixels, or a
    // side too long for the format's fields).
    [[nodiscard]] bool encodeTGA(std::vector<uint8_t>& out) const;
    [[nodiscard]] bool encodeBMP(std::vector<uint8_t>& out) const;
    // `quality` 0 to 100; screenshots use 60.
    [[nodiscard]] bool encodeJPG(int quality, std::vector<uint8_t>& out) const;
    // Writers: the file is replaced whole through a temporary file, or left
    // as it was. False when nothing was written.
    [[nodiscard]] bool saveTGA(const std::wstring& path) const;
    [[nodiscard]] bool saveBMP(const std::wstring& path) const;
    [[nodiscard]] bool saveJPG(int quality, const std::wstring& path) const;

    // Half the size (an odd last column or row is dropped); each new pixel
    // adds the four pixels it covers, each byte shifted right by 2.
    void halveSize();
    // Every pixel of `rect` (null: the whole image; clipped to the image)
    // becomes 0x00000000, or 0x00FFFFFF with `bWhite`.
    void clear(const IntRect* rect, bool bWhite);
    // Copies `sourceRect` of `source` (null: all of it) to `destPoint` (null:
    // (0, 0)) as it is, alpha included. Both rectangles must lie inside their
    // images.
    void blit(const MemoryImageFile& source, const IntRect* sourceRect, const IntPoint* destPoint);
    // Error-diffusion dithering to 4 or 5 bits per colour channel, in place;
    // alpha is kept.
    void ditherDiffusion12bpp();
    void ditherDiffusion15bpp();

    uint32_t pixel(int x, int y) const { return imageData[index(x, y)]; }
    uint32_t& pixel(int x, int y) { return imageData[index(x, y)]; }
    size_t index(int x, int y) const
    {
        return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
    }

    // Set for images whose alpha means something: TGA files and blank images.
    bool bHasAlpha = false;
    int width = 0;
    int height = 0;
    // width x height pixels; empty while purged.
    std::vector<uint32_t> imageData;

private:
    void takePixels(std::vector<uint32_t>&& pixels, int w, int h);
    void releasePixels();
    void ditherDiffusion(int keptBits);
};
