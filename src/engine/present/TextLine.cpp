/*
 * Turns marked-up text into measured children. The line constructor cuts the text at each
 * well-formed colour token into TextLineSegments, each in the colour in force, and sums their
 * widths. The block constructor has wrap() cut the text into lines. Each line is made as a
 * line-form TextLine that starts in the colour the line before ended in. The block then takes the
 * widest line's width and works out its height from the line count.
 */
#include "engine/present/TextLine.h"

#include "engine/core/ChildIterator.h"
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/FontQuad.h"
#include "engine/present/TextLineSegment.h"
#include "engine/present/TextMarkup.h"

#include <algorithm>

namespace {

constexpr size_t NONE = std::wstring::npos;

} // namespace

TextLine::TextLine(FontQuad& font, uint32_t color, const std::wstring& text)
{
    // An empty text still gets one empty segment, so there is always a child; width stays 0 and
    // endColor is the starting colour.
    if (text.empty()) {
        addChild(new TextLineSegment(font, color, text));
        endColor = color;
        return;
    }
    bool bMalformed = false;
    size_t start = 0; // of the current piece
    size_t scan = 0;  // where the next marker is looked for
    for (;;) {
        const size_t marker = text.find(TextMarkup::MARKER, scan);
        uint32_t next = 0;
        if (marker != NONE && !TextMarkup::readColor(text, marker, next)) {
            // Not markup: the marker stays in the piece as a character.
            bMalformed = true;
            // Only the search moves on; start stays, so the marker ends up inside the next piece's
            // text.
            scan = marker + 1;
            continue;
        }
        const size_t end = marker == NONE ? text.size() : marker;
        // Empty pieces, as between two tokens in a row or before a token at the very start, make
        // no segment.
        if (end > start)
            addChild(new TextLineSegment(font, color, text.substr(start, end - start)));
        if (marker == NONE)
            break;
        color = next;
        // Skips the whole token: for "ab", a token with digits FF0000 and "cd", "ab" goes in the
        // starting colour and "cd" from position 11 in 0xFFFF0000.
        start = scan = marker + TextMarkup::TOKEN_LENGTH;
    }
    if (bMalformed)
        OVX_LOG(L"Couldn't extract markup from line '%s'", text.c_str());
    for (ChildIterator it(this); !it.done; it.step())
        width += static_cast<TextLineSegment*>(it.current)->width;
    // The colour after the last token, even one at the very end with no text after it; wrap()
    // hands it on to the next line.
    endColor = color;
}

TextLine::TextLine(FontQuad& font, const std::wstring& text, float maxWidth, float lineSpacing_)
    : TextLine(font, text, maxWidth, lineSpacing_, currentLanguageIsRightToLeft())
{
}

TextLine::TextLine(FontQuad& font, const std::wstring& text, float maxWidth, float lineSpacing_, bool bRightToLeft)
{
    lineSpacing = lineSpacing_ < 0.0f ? static_cast<float>(font.fontHeightRaw) : lineSpacing_;
    // An empty text becomes one empty line, so the height is just the font's.
    if (text.empty())
        addChild(new TextLine(font, TextMarkup::BASE_COLOR, L""));
    else
        wrap(font, text, maxWidth, bRightToLeft);
    int lines = 0;
    for (ChildIterator it(this); !it.done; it.step()) {
        width = std::max(width, static_cast<TextLine*>(it.current)->width);
        ++lines;
    }
    // For example, 3 lines with spacing 20 and font height 16 give 2 x 20 + 16 = 56.
    height = static_cast<float>(lines - 1) * lineSpacing + static_cast<float>(font.fontHeightRaw);
}

TextLine::~TextLine() = default;

bool TextLine::currentLanguageIsRightToLeft()
{
    // False while there is no engine object.
    return ovx && ovx->textConventions.bRightToLeft;
}

void TextLine::wrap(FontQuad& font, std::wstring text, float maxWidth, bool bRightToLeft)
{
    // A space at the far end gives the last word a break to end at; it is
    // never drawn.
    if (bRightToLeft)
        text.insert(text.begin(), L' ');
    else
        text.push_back(L' ');

    // No break ever falls inside a colour token, since none of its characters is a space or a bar,
    // so a colour run carries across lines intact.
    uint32_t color = TextMarkup::BASE_COLOR;
    while (!text.empty()) {
        std::wstring line, rest;
        // Example, left to right, for "aa bb cc" where all of it is too wide but "aa bb" fits: the
        // breaks at 2 and 5 fit, the one at 8 (the added space) does not, so the line is "aa bb"
        // and the rest "cc " comes round again as the next line.
        size_t candidate = NONE; // the last break that fitted
        for (;;) {
            // The next break: a "|" before the nearest space forces it.
            size_t p = NONE;
            bool bForced = false;
            if (!bRightToLeft) {
                // Searching starts just after the last fitting break, so each pass measures a
                // longer prefix.
                const size_t from = candidate == NONE ? 0 : candidate + 1;
                const size_t bar = text.find(L'|', from), space = text.find(L' ', from);
                bForced = bar != NONE && (space == NONE || bar < space);
                p = bForced ? bar : space;
            } else if (candidate != 0) {
                // Right to left the search runs backwards from the end and stops once the added
                // space at position 0 has fitted.
                const size_t from = candidate == NONE ? text.size() - 1 : candidate - 1;
                const size_t bar = text.rfind(L'|', from), space = text.rfind(L' ', from);
                bForced = bar != NONE && (space == NONE || bar > space);
                p = bForced ? bar : space;
            }
            // No break left means the last fitting one was the added space, so the whole remaining
            // text has been measured and fits.
            if (p == NONE) {
                // What is left fits: all of it but the added space.
                line = bRightToLeft ? text.substr(1) : text.substr(0, text.size() - 1);
                break;
            }
            const std::wstring part = bRightToLeft ? text.substr(p + 1) : text.substr(0, p);
            size_t end = NONE;
            if (font.measureTextWithMarkup(part).width > maxWidth) {
                // Back to the last break that fitted; a word wider than the
                // whole width stands alone.
                const bool bEarlier = candidate != NONE && (bRightToLeft ? candidate < text.size() - 1 : candidate > 0);
                end = bEarlier ? candidate : p;
            } else if (bForced) {
                // A bar that fits ends the line at once; the bar itself, like a space, is dropped.
                end = p;
            }
            if (end != NONE) {
                line = bRightToLeft ? text.substr(end + 1) : text.substr(0, end);
                // When a too-wide part goes back to an earlier break, a bar beyond that break
                // stays in the rest and forces the next line.
                rest = bRightToLeft ? text.substr(0, end) : text.substr(end + 1);
                break;
            }
            candidate = p;
        }
        auto* child = new TextLine(font, color, line);
        addChild(child);
        color = child->endColor;
        text = std::move(rest);
    }
}
