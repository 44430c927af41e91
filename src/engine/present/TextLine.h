#pragma once
// A text with colour markup (TextMarkup.h) and line breaks turned into
// measured, coloured pieces for whoever draws it:
// - the line form: its children are TextLineSegments of one colour each;
// - the block form: the text wrapped to a width at spaces and at "|" (a
//   forced break); its children are lines in the line form. A colour run
//   that reaches past a wrap goes on at the start of the next line. Texts of
//   a right-to-left language are stored in visual order, so their lines are
//   taken from the end of the text.
//
// A marker that does not start a well-formed colour token is drawn as an
// ordinary character (and logged): texts from other machines reach here.
#include "engine/core/OvxBase.h"

#include <cstdint>
#include <string>

class FontQuad;

class TextLine : public OvxBase {
public:
    // The line form, starting in `color`.
    TextLine(FontQuad& font, uint32_t color, const std::wstring& text);
    // The block form, wrapped at `maxWidth` raw pixels; a negative
    // `lineSpacing` means the font's height. The reading order is the
    // current language's.
    TextLine(FontQuad& font, const std::wstring& text, float maxWidth, float lineSpacing);
    // The block form with the reading order given.
    TextLine(FontQuad& font, const std::wstring& text, float maxWidth, float lineSpacing, bool bRightToLeft);
    ~TextLine() override;

    // Line form: the sum of the segments' widths; block form: the widest line.
    float width = 0.0f;
    // Line form: the colour in force after the last segment (ARGB, or 1).
    uint32_t endColor = 1;
    // Block form: (lines - 1) x lineSpacing + the font's height.
    float height = 0.0f;
    // Block form: the distance between line origins.
    float lineSpacing = 0.0f;

    // True when the current language reads from right to left.
    static bool currentLanguageIsRightToLeft();

private:
    void wrap(FontQuad& font, std::wstring text, float maxWidth, bool bRightToLeft);
};
