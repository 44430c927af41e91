#pragma once
// The description of a sprite sheet: the size of its image and the
// rectangles of its frames. It is built from the image and its ".ini" file
// (sections "Skin 0", "Skin 1", ... with the keys "left", "top", "width",
// "height" and the optional "origin_adjust_x", "origin_adjust_y"), and stored
// in archives as the ".ini.preload" file beside the image, so that a game
// reading its archive learns sizes and frames without decoding the image.
//
// The ".preload" bytes, little-endian:
//
//   offset  size  field
//        0     4  int32 1 (not read)
//        4     4  int32 image width, pixels
//        8     4  int32 image height, pixels
//       12     1  has-alpha byte of the image (1 for TGA, 0 for BMP and JPEG)
//       13     3  zero padding (not read)
//       16     4  int32 N, the number of frames
//   20+24i    24  frame i: int32 left, top, width, height,
//                 origin_adjust_x, origin_adjust_y
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class MemoryIniFile;

struct SpriteSheetFrame {
    int32_t left = 0;
    int32_t top = 0; // 0 = the image's first row
    int32_t width = 0;
    int32_t height = 0;
    int32_t originAdjustX = 0; // pixels
    int32_t originAdjustY = 0;
    bool operator==(const SpriteSheetFrame&) const = default;
};

class SpriteSheetRecord {
public:
    static constexpr size_t HEADER_BYTES = 20;
    static constexpr size_t FRAME_BYTES = 24;

    // One frame covering the whole image: a picture without an ".ini" file.
    static SpriteSheetRecord wholeImage(int32_t width, int32_t height, bool bHasAlpha);
    // The frames of an ".ini" file: one per section, section i read as
    // "Skin i". A missing required key is the ini reader's fatal error.
    static SpriteSheetRecord fromIni(MemoryIniFile& ini, int32_t width, int32_t height, bool bHasAlpha);

    std::vector<uint8_t> toBytes() const;
    // Reads ".preload" bytes. False, with the reason, unless the length is
    // exactly that of the frames counted and check() passes.
    [[nodiscard]] static bool fromBytes(const uint8_t* data, size_t size, SpriteSheetRecord& out,
                                        std::wstring& problem);
    // The image has a size and every frame is a non-empty rectangle inside it.
    [[nodiscard]] bool check(std::wstring& problem) const;

    int32_t imageWidth = 0;
    int32_t imageHeight = 0;
    bool bHasAlpha = false;
    std::vector<SpriteSheetFrame> frames;
};
