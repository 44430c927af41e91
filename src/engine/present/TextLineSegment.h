#pragma once
// A run of one colour of a text line: its text without markup, its measured
// width and its colour (ARGB, or 1 for the drawer's own colour).
#include "engine/core/OvxBase.h"

#include <cstdint>
#include <string>

class FontQuad;

class TextLineSegment : public OvxBase {
public:
    // The width is the text's with the font, last spacing included.
    TextLineSegment(FontQuad& font, uint32_t color, const std::wstring& text);
    ~TextLineSegment() override;

    std::wstring text;
    float width = 0.0f;
    uint32_t color = 1;
};
