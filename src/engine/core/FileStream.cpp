/*
 * Implements FileStream on C stdio. The constructor opens the file and measures it, read and seek
 * work inside an optional range that restrictTo sets once, and the writes report success as
 * booleans. Without an open file, read returns -1 and the writes, flush and seek do nothing.
 */
#include "engine/core/FileStream.h"

#include "engine/core/SystemUtils.h"

#include <cerrno>
#include <climits>

FileStream::FileStream(int flags, const std::wstring& path)
{
    std::string p = wideToUtf8(path);
    if (flags & READ) {
        handle = std::fopen(p.c_str(), "rb");
        if (handle) {
            std::fseek(handle, 0, SEEK_END);
            long len = std::ftell(handle);
            std::rewind(handle);
            // Sizes are 32-bit throughout the engine: a longer file, or a
            // folder (which fopen accepts but ftell rejects), is not opened.
            if (len < 0 || len > INT32_MAX) {
                std::fclose(handle);
                handle = nullptr;
                // errno is set by hand because fopen itself succeeded; this way openErrno still
                // carries a reason for the rejection.
                errno = len < 0 ? EISDIR : EFBIG;
            } else {
                size = static_cast<int32_t>(len);
            }
        }
    } else if (flags & WRITE) {
        handle = std::fopen(p.c_str(), "wb");
    }
    if (!handle)
        openErrno = errno;
    bOpen = handle != nullptr;
}

FileStream::~FileStream()
{
    close();
}

int32_t FileStream::read(void* destination, int32_t length)
{
    if (!handle)
        return -1;
    if (length <= 0)
        return 0;
    if (bRestricted) {
        // This is the position inside the range. With restrictTo(100, 50), a stream at file byte
        // 130 gives at = 30, so a read of 80 bytes is cut to 20.
        long at = std::ftell(handle) - rangeStart;
        if (at < 0 || at >= size)
            return 0;
        if (length > size - at)
            length = static_cast<int32_t>(size - at);
    }
    return static_cast<int32_t>(std::fread(destination, 1, static_cast<size_t>(length), handle));
}

void FileStream::seek(int32_t position)
{
    if (handle)
        std::fseek(handle, static_cast<long>(rangeStart) + position, SEEK_SET);
}

bool FileStream::restrictTo(int32_t offset, int32_t length)
{
    // The sum is taken in 64 bits so that a large offset plus length cannot wrap past the check. A
    // range can be set only once.
    if (!handle || bRestricted || offset < 0 || length < 0 || static_cast<int64_t>(offset) + length > size)
        return false;
    rangeStart = offset;
    size = length;
    bRestricted = true;
    seek(0);
    return true;
}

bool FileStream::write(const void* bytes, size_t count)
{
    if (!handle)
        return false;
    return std::fwrite(bytes, 1, count, handle) == count;
}

bool FileStream::writeLine(const std::wstring& text)
{
    std::string line = wideToUtf8(text);
    line += "\r\n";
    return write(line.data(), line.size());
}

bool FileStream::flush()
{
    return handle && std::fflush(handle) == 0;
}

bool FileStream::close()
{
    if (!handle)
        return true;
    bool ok = std::fclose(handle) == 0;
    handle = nullptr;
    bOpen = false;
    return ok;
}
