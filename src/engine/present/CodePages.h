#pragma once
// The 8-bit code pages of the glyph pages: a font page holds its glyphs in the
// order of one code page, so one set of pages serves every language of that
// code page. The tables map a byte (the glyph's index in the pages) to its
// Unicode code point; bytes a code page leaves undefined map to themselves.
//
// The composite rows say which accented letters are drawn as a base glyph and
// an accent glyph when the language composes them. Both the engine's bitmap
// fonts and the asset generator read this one source, so the pages the
// generator lays out are the pages the fonts expect.
//
// Plain data: no engine, no device.
#include <cstdint>
#include <span>
#include <string_view>

class CodePages {
public:
    static constexpr int TABLE_ENTRIES = 256;

    // One accented letter made of two glyphs. With bAutoOffset the accent is
    // raised by the font's line metrics; without it (ogonek, cedilla) it sits
    // at the top of the cell.
    struct Composite {
        char16_t composite;
        char16_t base;
        char16_t accent;
        bool bAutoOffset;
    };

    // The table of a code page named as the language texts name it ("1250",
    // "1251", "1252", "1253", "1255"): TABLE_ENTRIES code points. Null for any
    // other name (the compared name is exact).
    static const uint16_t* find(std::wstring_view name);
    // The composite rows of a code page ("1250" and "1252"); empty for the
    // others.
    static std::span<const Composite> composites(std::wstring_view name);
    // The names of the built-in tables, in ascending order.
    static std::span<const std::wstring_view> names();
};
