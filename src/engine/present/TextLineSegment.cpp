/*
 * Keeps the run's text and colour and measures its width once, when the segment is made.
 */
#include "engine/present/TextLineSegment.h"

#include "engine/present/FontQuad.h"

TextLineSegment::TextLineSegment(FontQuad& font, uint32_t color_, const std::wstring& text_)
    : text(text_), width(font.measureText(text_, true, nullptr, 0).width), color(color_)
{
}

TextLineSegment::~TextLineSegment() = default;
