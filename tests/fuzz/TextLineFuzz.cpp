// Chat lines and player names from other machines reach the text lines:
// any text, with or without colour markup, in both forms and both reading
// orders. The font has glyphs of several widths for "a" to "z".
//
// Input: one mode byte, one width byte, then the text as UTF-16 little-endian
// units (a last odd byte is dropped).
//   mode bit 0: right to left
//   mode bit 1: the line form only
#include "engine/core/ChildIterator.h"
#include "engine/present/FontQuad.h"
#include "engine/present/Quad.h"
#include "engine/present/TextLine.h"
#include "engine/present/TextLineSegment.h"
#include "engine/present/TextMarkup.h"
#include "engine/present/Texture.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

struct Font {
    Texture page{64, 8, 0};
    FontQuad font;
    Font()
    {
        for (int c = 'a'; c <= 'z'; ++c) {
            auto* q = new Quad();
            q->texture = &page;
            const int w = 1 + c % 5;
            q->setTextureRect({.left = 0, .top = 0, .bottom = 8, .right = w});
            page.skins.push_back(q);
            FontQuad::Glyph& g = font.getGlyph(static_cast<uint16_t>(c));
            g.pBaseQuad = q;
            g.spacing = c % 3 - 1;
        }
        font.fontHeightRaw = 8;
    }
};

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// The line form keeps every character that is not part of a token.
void checkLine(TextLine& line, const std::wstring& text)
{
    size_t kept = 0;
    float width = 0;
    for (ChildIterator it(&line); !it.done; it.step()) {
        auto* s = static_cast<TextLineSegment*>(it.current);
        check(!s->text.empty() || text.empty());
        kept += s->text.size();
        width += s->width;
    }
    check(width == line.width);
    size_t tokens = 0;
    for (size_t p = TextMarkup::findToken(text, 0); p != std::wstring::npos;
         p = TextMarkup::findToken(text, p + TextMarkup::TOKEN_LENGTH))
        ++tokens;
    check(kept + tokens * TextMarkup::TOKEN_LENGTH == text.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Font f;
    if (size < 2)
        return 0;
    const bool bRightToLeft = data[0] & 1;
    const bool bLineOnly = data[0] & 2;
    const float maxWidth = static_cast<float>(data[1]);
    std::wstring text;
    for (size_t i = 2; i + 1 < size; i += 2)
        text.push_back(static_cast<wchar_t>(data[i] | data[i + 1] << 8));

    TextLine line(f.font, 0xFFFFFFFF, text);
    checkLine(line, text);
    (void)f.font.measureTextWithMarkup(text);
    if (bLineOnly)
        return 0;

    TextLine block(f.font, text, maxWidth, -1.0f, bRightToLeft);
    size_t lines = 0;
    for (ChildIterator it(&block); !it.done; it.step())
        ++lines;
    check(lines >= 1 && lines <= text.size() + 1);
    check(block.height == static_cast<float>(lines - 1) * 8.0f + 8.0f);
    return 0;
}
