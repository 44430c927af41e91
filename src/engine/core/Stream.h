#pragma once
// Byte streams handed out by the file manager.
#include <cstdint>

class Stream {
public:
    virtual ~Stream() = default;
    // Copies up to `length` bytes; returns the number copied, or -1 when the
    // stream is not open.
    virtual int32_t read(void* destination, int32_t length) = 0;
    // Moves to a byte position counted from the start.
    virtual void seek(int32_t position) = 0;
    // The whole contents in memory, or null.
    virtual const uint8_t* getMemory() const { return nullptr; }

    int32_t size = 0;
    bool bOpen = false;
};
