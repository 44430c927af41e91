/*
 * Turns a prototype fading text into a block of fading texts: the text is wrapped into a TextLine
 * block, then each line and each run within it is walked, and every run becomes its own FadingText
 * child. Runs are placed left to right and lines are stacked downward by the block's line spacing.
 * tick lets the children run first, then, when auto-removing, marks the block dead once no child
 * is left.
 */
#include "engine/present/MultiLineText.h"

#include "engine/core/ChildIterator.h"
#include "engine/present/FadingText.h"
#include "engine/present/FontQuad.h"
#include "engine/present/TextLine.h"
#include "engine/present/TextLineSegment.h"
#include "engine/present/TextMarkup.h"

#include <cmath>

MultiLineText::MultiLineText(const FadingText& prototype, int maxWidth, int lineSpacing)
{
    bAutoRemove = prototype.bRemoveWhenDone;
    FontQuad& font = *prototype.font;
    const TextLine block(font, prototype.text, static_cast<float>(maxWidth), static_cast<float>(lineSpacing));
    width = block.width;
    height = block.height;

    // The raise flags lift the start by half or all of the block's height, whole pixels only; e.g.
    // height 41 with FLAG_RAISE_HALF gives y + 20.
    float y = prototype.position.y;
    if (prototype.textFlags & FontQuad::FLAG_RAISE_HALF)
        y += std::trunc(height * 0.5f);
    if (prototype.textFlags & FontQuad::FLAG_RAISE_HEIGHT)
        y += std::trunc(height);
    for (ChildIterator lines(const_cast<TextLine*>(&block)); !lines.done; lines.step()) {
        const auto* line = static_cast<const TextLine*>(lines.current);
        float x = prototype.position.x;
        // Each line is aligned on its own width: centring on 101 pixels moves x left by 50, right
        // alignment by 101.
        if (prototype.textFlags & FontQuad::FLAG_CENTER)
            x -= std::trunc(line->width * 0.5f);
        if (prototype.textFlags & FontQuad::FLAG_RIGHT)
            x -= std::trunc(line->width);
        for (ChildIterator runs(const_cast<TextLine*>(line)); !runs.done; runs.step()) {
            const auto* run = static_cast<const TextLineSegment*>(runs.current);
            // Runs marked BASE_COLOR carry no colour of their own and take the prototype's.
            const uint32_t color = run->color == TextMarkup::BASE_COLOR ? prototype.color : run->color;
            auto* text = new FadingText({x, y, prototype.position.z}, run->text, prototype.font, color);
            text->textFlags = 3;
            text->bRemoveWhenDone = prototype.bRemoveWhenDone;
            text->bShadow = prototype.bShadow;
            text->delay = prototype.delay;
            text->life = prototype.life;
            text->fadeIn = prototype.fadeIn;
            text->fadeOut = prototype.fadeOut;
            addChild(text);
            // The next run starts where this one ends.
            x += run->width;
        }
        y -= block.lineSpacing;
    }
}

MultiLineText::~MultiLineText() = default;

void MultiLineText::tick(double time, double dt)
{
    OvxBase::tick(time, dt);
    if (!bAutoRemove)
        return;
    // A done iterator at construction means no child remains; this is checked only after the
    // children have ticked.
    ChildIterator it(this);
    if (it.done)
        bDead = true;
}
