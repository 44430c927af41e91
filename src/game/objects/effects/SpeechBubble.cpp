/*
 * Builds a bubble from a nine-patch frame over one sprite of the bubble sheet, lays out its text
 * in a TextLine and counts down timeLeft. render draws a shadow at High detail, then the frame,
 * then the text line by line, centred on the bubble. setText is the only place the layout and
 * frame size change. The constructor calls setText with empty text, so a bubble not given text
 * before its first tick expires then if bDeleteWhenDone is set.
 */
#include "game/objects/effects/SpeechBubble.h"

#include "engine/core/ChildIterator.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/EffectSupport.h"
#include "engine/present/FontQuad.h"
#include "engine/present/NinePatchFrame.h"
#include "engine/present/OvxGraphics.h"
#include "engine/present/Quad.h"
#include "engine/present/TextLine.h"
#include "engine/present/TextLineSegment.h"
#include "engine/present/Texture.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/effects/EffectFonts.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float MIN_SIZE = 40.0f; // units
constexpr float PADDING = 20.0f;  // units, both sides together
} // namespace

SpeechBubble::SpeechBubble(int mirror_, bool bSecondSpeaker) : mirror(mirror_)
{
    bOwnsSkin = true;
    font = findEffectFont(L"fontSmall");
    if (bSecondSpeaker)
        textColour = 0xFFFF8000;
    // For example, a mirrored bubble for the second speaker uses frame 1 + 2 = 3.
    frame = (mirror != 0 ? 1 : 0) + (bSecondSpeaker ? 2 : 0);
    Texture* sheet = findEffectSpriteSheet(L"gui-game-speechBubble");
    // The frame must exist in the sheet and must be a single Quad; anything else fails through
    // OVX_FAIL.
    Quad* source = static_cast<size_t>(frame) < sheet->skins.size()
                       ? dynamic_cast<Quad*>(sheet->skins[static_cast<size_t>(frame)])
                       : nullptr;
    if (!source)
        OVX_FAIL(format(L"Sprite 'gui-game-speechBubble:%d' is missing or not a single frame.", frame));
    auto* frameSkin = new NinePatchFrame(source);
    // The insets mark the border regions of the nine-patch, which keep their size while the middle
    // stretches.
    frameSkin->setInsets(25, 15, 25, 15);
    pSkin = frameSkin;
    setText(L"", 0.0f, 0.0);
}

SpeechBubble::~SpeechBubble() = default;

void SpeechBubble::setText(const std::wstring& text, float wrapWidth_, double duration)
{
    if (text.empty()) {
        timeLeft = 0.0;
        return;
    }
    // Without a positive duration the time is 0.1 s per character, but at least 2.5 s; a
    // 40-character text shows for 4 s.
    timeLeft = duration > 0.0 ? duration : std::max(2.5, 0.1 * static_cast<double>(text.size()));
    const float w = wrapWidth_ > 0.0f ? wrapWidth_ : static_cast<float>(LOGICAL_WIDTH / 3);
    wrapWidth = w;
    layout.reset();
    if (font)
        layout = std::make_unique<TextLine>(*font, text, w - PADDING, -1.0f);
    const float textWidth = layout ? layout->width : 0.0f, textHeight = layout ? layout->height : 0.0f;
    auto* frame = static_cast<NinePatchFrame*>(pSkin);
    // Sizes are truncated to whole units; for example, text 83.6 wide gives a frame 103 wide.
    frame->setSize(std::max(MIN_SIZE, std::trunc(textWidth + PADDING)),
                   std::max(MIN_SIZE, std::trunc(textHeight + PADDING)));
    frame->setOrigin(1);
    update();
}

void SpeechBubble::tick(double time, double dt)
{
    Renderable::tick(time, dt);
    timeLeft -= dt;
    if (timeLeft <= 0.0 && bDeleteWhenDone)
        bDead = true;
}

void SpeechBubble::render()
{
    if (timeLeft <= 0.0)
        return;
    // At High detail a temporary Renderable draws the same skin again, 4 units lower, in
    // translucent black under the bubble.
    OvxGraphics* g = ovx ? ovx->pOvxGraphics : nullptr;
    if (g && g->bHighDetail) {
        Renderable shadow;
        shadow.pSkin = pSkin;
        shadow.scale = scale;
        shadow.position = {position.x, position.y - 4, position.z};
        shadow.color = 0x40000000;
        shadow.update();
        shadow.render();
    }
    Renderable::render();
    if (!layout || !font)
        return;
    Renderable pen;
    // Uses |scale.x| so that a mirrored bubble does not flip its text.
    pen.scale = {std::fabs(scale.x), scale.y, scale.z};
    const Vector3 c = local2world({0, 0, 0});
    // The pen positions are truncated to whole units, starting from the bubble's centre.
    const float cx = std::trunc(c.x), cy = std::trunc(c.y);
    // The first line starts half the layout height plus 5 above the centre, and each later line is
    // lowered by lineSpacing.
    float yTop = std::trunc((layout->height * 0.5f + 5.0f) * scale.y);
    for (ChildIterator line(layout.get()); !line.done; line.step()) {
        // Each line starts half its own width to the left of the centre, so it is centred.
        float xc = std::trunc(static_cast<TextLine*>(line.current)->width * -0.5f * std::fabs(scale.x));
        for (ChildIterator seg(line.current); !seg.done; seg.step()) {
            const auto* s = static_cast<TextLineSegment*>(seg.current);
            pen.position = {cx + xc, cy + yTop, 0};
            // Segment colour 1 means the default, which is replaced by textColour.
            pen.color = s->color == 1 ? textColour : s->color;
            pen.update();
            font->drawText(pen, 3, s->text);
            xc += s->width * std::fabs(scale.x);
        }
        yTop -= layout->lineSpacing * scale.y;
    }
}
