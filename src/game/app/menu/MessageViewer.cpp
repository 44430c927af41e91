/*
 * Keeps a capped deque of lines that word-wrap to the screen width less 10. It logs each message,
 * fades out the whole log after a quiet spell, and draws the lines from oldest to newest. Fading
 * and drawing both read alpha, which tick sets.
 */
#include "game/app/menu/MessageViewer.h"

#include "engine/core/ChildIterator.h"
#include "engine/core/Logger.h"
#include "engine/core/SystemUtils.h"
#include "engine/core/Ovx.h"
#include "engine/present/FontQuad.h"
#include "engine/present/OvxGraphics.h"
#include "engine/present/OvxInput.h"
#include "engine/present/TextLine.h"
#include "engine/present/TextLineSegment.h"
#include "game/app/GlobalFunctions.h"

#include <algorithm>
#include <cmath>

namespace {

double engineTime()
{
    return ovx ? ovx->getTime() : 0.0;
}

} // namespace

MessageViewer::MessageViewer()
    : width((ovx && ovx->pOvxGraphics ? ovx->pOvxGraphics->logicalWidth : OvxInput::LOGICAL_WIDTH) - 10),
      lineStep(0.0f), font(findFont(L"fontMedium"))
{
    // The step is negative, so each following line is drawn one font height lower. Without a font
    // it is 0, but render draws nothing then.
    lineStep = font ? -static_cast<float>(font->fontHeightRaw) : 0.0f;
}

void MessageViewer::addMessage(const std::wstring& text)
{
    // The message is passed as an argument to a fixed "%s" format, so any percent signs in it are
    // printed as they are.
    OVX_LOG(L"> %s", text.c_str());
    if (font) {
        // TextLine wraps the text to the width. Each wrapped line's segments are joined back into
        // one string, so one message can add several lines.
        const TextLine block(*font, text, static_cast<float>(width), std::fabs(lineStep));
        for (ChildIterator line(const_cast<TextLine*>(&block)); !line.done; line.step()) {
            std::wstring s;
            for (ChildIterator run(line.current); !run.done; run.step())
                s += static_cast<TextLineSegment*>(run.current)->text;
            lines.push_back(s);
        }
    } else {
        lines.push_back(text);
    }
    // The oldest lines go first; with maxLines at 9, the tenth wrapped line drops the first.
    while (static_cast<int>(lines.size()) > maxLines)
        lines.pop_front();
    lastMessageTime = engineTime();
}

void MessageViewer::tick(double time_, double dt_)
{
    OvxBase::tick(time_, dt_);
    alpha = 1.0f;
    if (fadeDuration > 0.0) {
        // For example, with fadeDuration 5 and the last message at 10 s: f = t - 14, so alpha is
        // 0.5 at 14.5 s and 0 from 15 s on.
        const double f = engineTime() - (lastMessageTime + fadeDuration - 1.0);
        if (f >= 0.0)
            alpha = static_cast<float>(1.0 - std::min(1.0, f));
    }
}

void MessageViewer::render()
{
    if (bHidden || alpha <= 0.0f || !font)
        return;
    // Only the colour's alpha byte is scaled; for example, 0xFF at alpha 0.5 gives 127.
    const uint32_t a = static_cast<uint32_t>(static_cast<float>(colour >> 24) * alpha);
    const uint32_t shown = (colour & 0x00FFFFFF) | (a << 24);
    float y = position.y;
    // Moving y up by (n - 1) line heights puts the last (newest) line on position.y.
    if (bAnchorBottom)
        y -= static_cast<float>(lines.size() - 1) * lineStep;
    y = std::trunc(y);
    for (size_t i = 0; i < lines.size(); ++i) {
        uint32_t c = shown;
        // Halving each RGB byte dims every line but the newest; for example, 0xFFFFFFFF becomes
        // 0xFF7F7F7F, with alpha kept.
        if (bDimOlder && i + 1 < lines.size())
            c = (c & 0xFF000000) | ((c >> 1) & 0x007F7F7F);
        font->drawTextAt(position.x, y, position.z, c, textFlags, lines[i]);
        y += lineStep;
    }
}
