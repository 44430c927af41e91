/*
 * Builds a PNG file in memory from ARGB pixels. Each row becomes a zero filter byte followed by
 * the red, green and blue bytes of its pixels, with alpha dropped. The rows are packed into one
 * zlib stream, which goes after the signature as IHDR, IDAT and IEND chunks, each chunk written as
 * length, type, data and CRC.
 */
#include "support/PngFile.h"

#include <zlib.h>

namespace {

// PNG stores every integer most significant byte first; for example, 0x00000320 is written as 00
// 00 03 20.
void be32(std::string& out, uint32_t v)
{
    for (int shift : {24, 16, 8, 0})
        out += static_cast<char>((v >> shift) & 0xFF);
}

void chunk(std::string& out, const char* type, const std::string& data)
{
    be32(out, static_cast<uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    out += body;
    // The CRC covers the type and the data but not the length.
    be32(out, static_cast<uint32_t>(
                  crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

} // namespace

std::string pngOf(const std::vector<uint32_t>& pixels, int width, int height)
{
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw += '\0'; // no filter
        for (int x = 0; x < width; ++x) {
            // `pixels` must hold at least width × height entries; a pixel 0xFF112233 gives the
            // bytes 11 22 33.
            const uint32_t p = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
            for (int shift : {16, 8, 0})
                raw += static_cast<char>((p >> shift) & 0xFF);
        }
    }
    // compressBound is zlib's worst-case size; compress then lowers packedSize to the real length.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                 static_cast<uLong>(raw.size())) != Z_OK)
        return {};
    packed.resize(packedSize);
    std::string header;
    be32(header, static_cast<uint32_t>(width));
    be32(header, static_cast<uint32_t>(height));
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, no filter, no interlace
    std::string out = "\x89PNG\r\n\x1a\n";
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", {});
    return out;
}
