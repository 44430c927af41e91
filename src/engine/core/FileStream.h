#pragma once
#include "engine/core/Stream.h"

#include <cstdio>
#include <string>

// A stream on a disk file. Flag 1 opens for reading (its size is the file's
// length), flag 2 creates or truncates for writing.
class FileStream : public Stream {
public:
    enum { READ = 1, WRITE = 2 };

    FileStream(int flags, const std::wstring& path);
    ~FileStream() override;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    int32_t read(void* destination, int32_t length) override;
    void seek(int32_t position) override;

    // Narrows a stream open for reading to `length` bytes at `offset` (an
    // archive entry): the size becomes `length`, positions count from
    // `offset`, and reads stop at the range's end. False, and nothing changed,
    // when the range is not inside the file.
    bool restrictTo(int32_t offset, int32_t length);

    // Writes the bytes; false when not open or the write fell short.
    bool write(const void* bytes, size_t count);
    // Writes the text as UTF-8 followed by CR LF.
    bool writeLine(const std::wstring& text);
    bool flush();
    // Closes the file; false when buffered data could not be written.
    bool close();

    int openErrno = 0; // errno of a failed open

private:
    FILE* handle = nullptr;
    int32_t rangeStart = 0;
    bool bRestricted = false;
};
