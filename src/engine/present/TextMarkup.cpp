/*
 * Reads colour tokens: readColor checks one token character by character, and findToken tries each
 * marker in turn until one starts a well-formed token.
 */
#include "engine/present/TextMarkup.h"

namespace {

int hexValue(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

} // namespace

bool TextMarkup::readColor(std::wstring_view text, size_t pos, uint32_t& color)
{
    // pos is checked first so the length test cannot wrap; at least nine characters are then left,
    // so pos + 8 is in range.
    if (pos >= text.size() || text[pos] != MARKER || text.size() - pos < TOKEN_LENGTH)
        return false;
    if (text[pos + 1] != L'{' || text[pos + 8] != L'}')
        return false;
    uint32_t v = 0;
    for (size_t i = pos + 2; i < pos + 8; ++i) {
        const int d = hexValue(text[i]);
        if (d < 0)
            return false;
        // For example, digits FF8000 give 0xFF8000 and then 0xFFFF8000; 000001 gives 1, the base
        // colour, which is left without alpha.
        v = v << 4 | static_cast<uint32_t>(d);
    }
    color = v == BASE_COLOR ? BASE_COLOR : 0xFF000000u | v;
    return true;
}

size_t TextMarkup::findToken(std::wstring_view text, size_t from)
{
    uint32_t unused = 0;
    // A malformed marker is passed over by searching again from the next character.
    for (size_t p = text.find(MARKER, from); p != std::wstring_view::npos; p = text.find(MARKER, p + 1))
        if (readColor(text, p, unused))
            return p;
    return std::wstring_view::npos;
}
