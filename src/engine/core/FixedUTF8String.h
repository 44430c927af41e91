#pragma once
// A fixed field of N bytes holding UTF-8 text ended by a zero byte, as stored
// in save blocks, HTTP fields and recording headers.
#include "engine/core/SystemUtils.h"

#include <cstring>
#include <string>

template <size_t N>
struct FixedUTF8String {
    static_assert(N >= 1);
    char bytes[N] = {};

    // Drops wide characters from the end until the UTF-8 form and its zero
    // byte fit. Bytes after the terminator are left as they were.
    FixedUTF8String& operator=(const std::wstring& text)
    {
        std::wstring w = text;
        std::string u = wideToUtf8(w);
        while (u.size() > N - 1) {
            w.pop_back();
            u = wideToUtf8(w);
        }
        std::memcpy(bytes, u.data(), u.size());
        bytes[u.size()] = 0;
        return *this;
    }

    // The text up to the first zero byte, never past the field.
    std::wstring toWide() const { return utf8ToWide(bytes, strnlen(bytes, N)); }
};
