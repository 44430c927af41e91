/*
 * Turns a string into children. It lays the text out in a TextLine block, then handles each
 * segment in one of two ways. Without animation, or in a right-to-left language, it adds one
 * FadingText per segment. Otherwise it adds one TypewriterGlyph per character, plus one per
 * accent, each delayed by its character index times 1/length. tick removes the object once it has
 * no children, if bDeleteWhenEmpty is set.
 */
#include "game/objects/effects/TypewriterText.h"

#include "engine/core/ChildIterator.h"
#include "engine/present/FadingText.h"
#include "engine/present/FontQuad.h"
#include "engine/present/Quad.h"
#include "engine/present/TextLine.h"
#include "engine/present/TextLineSegment.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/effects/TypewriterGlyph.h"

#include <memory>

TypewriterText::TypewriterText(FontQuad* font_, const Vector3& position_, bool bAnimate_, int alignFlags_)
    : wrapWidth(static_cast<float>(LOGICAL_WIDTH)), font(font_), position(position_), bAnimate(bAnimate_),
      alignFlags(alignFlags_)
{
}

TypewriterText::~TypewriterText() = default;

void TypewriterText::tick(double time, double dt)
{
    OvxBase::tick(time, dt);
    if (bDeleteWhenEmpty && !firstChild)
        bDead = true;
}

void TypewriterText::setText(const std::wstring& text, double showTime)
{
    // Replaces any earlier text. Empty text or no font leaves no children, so with
    // bDeleteWhenEmpty the object ends at its next tick.
    deleteChildren();
    if (text.empty() || !font)
        return;
    const float fontHeight = static_cast<float>(font->fontHeightRaw);
    // Lines are spaced 1.25 times the raw font height.
    const auto block = std::make_unique<TextLine>(*font, text, wrapWidth, 1.25f * fontHeight);
    const float blockHeight = block->height, spacing = block->lineSpacing;
    // Colour codes and line breaks count in the step, so such texts finish
    // typing sooner than a second.
    const double step = 1.0 / static_cast<double>(text.size());
    int k = 0;
    const bool bGlyphs = bAnimate && !TextLine::currentLanguageIsRightToLeft();

    float y = position.y;
    // Centring raises the start by half the block height, truncated; placing below raises it by
    // the full height. Both apply if both flags are set, because lines run downwards from y.
    if (alignFlags & ALIGN_CENTRE_Y)
        y += static_cast<float>(static_cast<int>(blockHeight / 2));
    if (alignFlags & ALIGN_BELOW_Y)
        y += blockHeight;
    for (ChildIterator line(block.get()); !line.done; line.step()) {
        const auto* l = static_cast<TextLine*>(line.current);
        float x = position.x;
        // Centring moves the line left by half its width, truncated; the end flag moves it by the
        // full width.
        if (alignFlags & ALIGN_CENTRE_X)
            x -= static_cast<float>(static_cast<int>(l->width / 2));
        if (alignFlags & ALIGN_END_X)
            x -= l->width;
        for (ChildIterator seg(line.current); !seg.done; seg.step()) {
            const auto* s = static_cast<TextLineSegment*>(seg.current);
            // Colour code 1 means the default, which is white here.
            const uint32_t c = s->color == 1 ? 0xFFFFFFFFu : s->color;
            if (!bGlyphs) {
                auto* fading = new FadingText({x, y, position.z}, s->text, font, c);
                fading->life = showTime;
                fading->fadeIn = 1.0;
                fading->fadeOut = 1.0;
                fading->textFlags = 3;
                fading->bShadow = 0;
                addChild(fading);
                x += s->width;
                continue;
            }
            for (wchar_t ch : s->text) {
                const FontQuad::Glyph& g = font->findGlyph(ch);
                auto makeGlyph = [&](Quad* quad, float gx, float gy) {
                    auto* glyph = new TypewriterGlyph();
                    glyph->basePosition = {gx, gy, position.z};
                    // For example, in a 20-character text the fifth character (k 4) starts at 0.2
                    // s.
                    glyph->delay = k * step;
                    glyph->showTime = showTime;
                    glyph->pSkin = quad;
                    glyph->color = c;
                    glyph->bSkipVisibility = true;
                    glyph->position = glyph->basePosition;
                    glyph->scale = {1, 1, 1};
                    glyph->update();
                    // Invisible before its delay.
                    glyph->color = c & 0x00FFFFFFu;
                    addChild(glyph);
                };
                makeGlyph(g.pBaseQuad, x, y);
                // An accent shares its base glyph's delay and is offset by the glyph's accent
                // position.
                if (g.pAccentQuad)
                    makeGlyph(g.pAccentQuad, x + static_cast<float>(g.accentX), y + static_cast<float>(g.accentY));
                // The pen advances by the glyph's spacing plus its base quad's width, or by the
                // font's spaceWidth when there is no base quad.
                x += static_cast<float>(g.spacing) +
                     static_cast<float>(g.pBaseQuad ? static_cast<int>(g.pBaseQuad->skinWidth) : font->spaceWidth);
                ++k;
            }
        }
        // Each line is drawn lower than the one before by the block's line spacing.
        y -= spacing;
    }
}
