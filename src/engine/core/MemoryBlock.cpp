/*
 * Keeps the bytes in a vector; append ignores counts of zero or less, resize turns them into an
 * empty block, and toText picks its decoding from a leading signature.
 */
#include "engine/core/MemoryBlock.h"

#include "engine/core/SystemUtils.h"

void MemoryBlock::append(const void* source, int32_t count)
{
    if (count <= 0)
        return;
    const auto* b = static_cast<const uint8_t*>(source);
    bytes.insert(bytes.end(), b, b + count);
}

void MemoryBlock::resize(int32_t count)
{
    bytes.resize(static_cast<size_t>(count > 0 ? count : 0));
}

void MemoryBlock::clear()
{
    bytes.clear();
    // shrink_to_fit also asks the vector to give back its capacity, which clear() alone keeps.
    bytes.shrink_to_fit();
}

std::wstring MemoryBlock::toText() const
{
    const size_t n = bytes.size();
    const uint8_t* b = bytes.data();
    if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
        return utf8ToWide(reinterpret_cast<const char*>(b + 3), n - 3);
    if (n >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
        std::wstring text;
        text.reserve((n - 2) / 2);
        // i + 1 < n drops an odd last byte: FF FE 41 00 42 decodes to "A".
        for (size_t i = 2; i + 1 < n; i += 2) {
            auto unit = static_cast<wchar_t>(b[i] | (b[i + 1] << 8));
            if (unit == 0)
                break;
            text += unit;
        }
        return text;
    }
    return utf8ToWide(reinterpret_cast<const char*>(b), n);
}
