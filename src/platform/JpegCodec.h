#pragma once
// JPEG decoding from memory and encoding to memory, through libjpeg. Pixels
// on our side are 32-bit ARGB values (bytes blue, green, red, alpha in
// memory), rows top to bottom.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class JpegResult {
    OK,
    // Not three colour components; `components` says how many there are and
    // nothing was decoded.
    UNSUPPORTED_COMPONENTS,
    // The data ended before the image did.
    TRUNCATED,
    // Anything libjpeg refused (its own message), or an image of more than
    // `maxPixels` pixels.
    FAILED,
};

struct JpegImage {
    int width = 0;
    int height = 0;
    int components = 0;
    // width x height opaque ARGB pixels when decoding succeeded; else empty.
    std::vector<uint32_t> pixels;
};

// Decodes a whole JPEG file held in memory. Never reads outside
// [data, data + size). `message` receives libjpeg's text on FAILED.
JpegResult decodeJpeg(const uint8_t* data, size_t size, int64_t maxPixels, JpegImage& out, std::string& message);

// Encodes width x height ARGB pixels (alpha ignored) as a three-component
// JPEG in the RGB colour space with libjpeg's standard defaults and the given
// quality (0 to 100). False, with libjpeg's text in `message`, on failure.
bool encodeJpeg(const uint32_t* pixels, int width, int height, int quality, std::vector<uint8_t>& out,
                std::string& message);

} // namespace platform
