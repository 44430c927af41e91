#pragma once
// Colour markup inside texts: the character U+001E, an opening brace, six
// hexadecimal digits RRGGBB and a closing brace colour the run that follows
// (opaque RRGGBB); the digits 000001 return to the drawer's own colour, which
// the colour value 1 stands for. The token takes no space.
//
// Texts from other machines (chat lines, player names) carry markup too, so a
// marker that does not start a well-formed token is not markup: it stays in
// the text as an ordinary character.
#include <cstddef>
#include <cstdint>
#include <string_view>

class TextMarkup {
public:
    static constexpr wchar_t MARKER = 0x1E;
    static constexpr size_t TOKEN_LENGTH = 9; // the marker and eight characters
    static constexpr uint32_t BASE_COLOR = 1; // the drawer's own colour

    // True when a well-formed colour token starts at text[pos] (a marker);
    // `color` is then BASE_COLOR or 0xFF000000 | RRGGBB.
    [[nodiscard]] static bool readColor(std::wstring_view text, size_t pos, uint32_t& color);
    // The position of the next well-formed token at or after `from`, or npos.
    static size_t findToken(std::wstring_view text, size_t from);
};
