#pragma once
#include "engine/core/Stream.h"

#include <vector>

// A stream over bytes of its own (an inflated archive entry, say).
class MemoryStream : public Stream {
public:
    // `count` zero bytes, position 0.
    explicit MemoryStream(int32_t count);
    MemoryStream(const void* bytes, int32_t count);

    // Copies what is left after the position, at most `length` bytes; 0 at or
    // past the end.
    int32_t read(void* destination, int32_t length) override;
    // Positions outside 0..size are clamped to it.
    void seek(int32_t position) override;

    uint8_t* getData() { return data.data(); }
    int32_t getPosition() const { return position; }

private:
    std::vector<uint8_t> data;
    int32_t position = 0;
};
