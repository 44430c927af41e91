#pragma once
// Pictures the tests leave in the build folder for a person to look at.
#include <cstdint>
#include <string>
#include <vector>

// Opaque ARGB pixels (row by row, `width` a row) as a PNG file: 8-bit RGB,
// one zlib stream, the format every picture viewer opens. Empty when the
// pixels cannot be compressed.
std::string pngOf(const std::vector<uint32_t>& pixels, int width, int height);
