/*
 * Backs a Stream with its own byte vector, sized at construction with negative counts taken as
 * zero. read copies from the position forward and advances it, and seek clamps the position to
 * 0..size.
 */
#include "engine/core/MemoryStream.h"

#include <algorithm>
#include <cstring>

MemoryStream::MemoryStream(int32_t count) : data(static_cast<size_t>(std::max<int32_t>(count, 0)))
{
    size = static_cast<int32_t>(data.size());
    bOpen = true;
}

MemoryStream::MemoryStream(const void* bytes, int32_t count) : MemoryStream(count)
{
    if (size > 0)
        std::memcpy(data.data(), bytes, static_cast<size_t>(size));
}

int32_t MemoryStream::read(void* destination, int32_t length)
{
    if (length <= 0 || position >= size)
        return 0;
    // With size 10, position 8 and length 5, n is 2 and the position ends at 10.
    int32_t n = std::min(length, size - position);
    std::memcpy(destination, data.data() + position, static_cast<size_t>(n));
    position += n;
    return n;
}

void MemoryStream::seek(int32_t p)
{
    position = std::clamp(p, 0, size);
}
