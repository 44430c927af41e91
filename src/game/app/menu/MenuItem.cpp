/*
 * A framed menu button whose normal and lit frames come from a named style, as nine-patch frames
 * or bare fallback skins. tick works out hover from the enclosing screen's pointer, eases or sets
 * the highlight level, starts a squash pulse on a press and picks the caption colour. render then
 * draws an optional shadow, the frame, the lit frame faded by the highlight level, the renderExtra
 * hook, the help line while hovered and the caption in one of four places. getNavigationPoint
 * gives ContextMenu one point per item, and onClick marks the item for its screen to read.
 */
#include "game/app/menu/MenuItem.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/SystemUtils.h"
#include "engine/core/Ovx.h"
#include "engine/core/ResourceManager.h"
#include "engine/present/Context.h"
#include "engine/present/FontQuad.h"
#include "engine/present/NinePatchFrame.h"
#include "engine/present/OvxGraphics.h"
#include "engine/present/OvxInput.h"
#include "engine/present/Quad.h"
#include "engine/present/Skin.h"
#include "engine/present/Sound.h"
#include "game/app/menu/ContextMenu.h"
#include "lang/Language.h"

#include <algorithm>
#include <cmath>

namespace {

// Per second, on a 0..1 scale.
constexpr double HIGHLIGHT_RATE = 4.0;
constexpr float PULSE_DECAY = 4.0f;
constexpr float PULSE_SQUASH = 0.15f;
constexpr float PI = 3.14159265358979323846f;
constexpr int CAPTION_FLAGS_MIDDLE = FontQuad::FLAG_RAISE_HALF;

OvxInput* input()
{
    return ovx ? ovx->pOvxInput : nullptr;
}

// Mixes each byte separately and truncates: a channel from 0 to 255 at t = 0.5 gives 127.
uint32_t lerpColour(uint32_t a, uint32_t b, double t)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double ca = static_cast<double>((a >> shift) & 0xFF);
        const double cb = static_cast<double>((b >> shift) & 0xFF);
        out |= static_cast<uint32_t>(ca + (cb - ca) * t) << shift;
    }
    return out;
}

Quad* findSkin(const std::wstring& name)
{
    if (!ovx || !ovx->pResourceManager)
        return nullptr;
    return dynamic_cast<Quad*>(ovx->pResourceManager->find(false, name));
}

// A nine-patch of `source`, or a bare frame of the same size without one.
Skin* makeFrame(Quad* source, int left, int top, int bottom, int right, float width, float height)
{
    // Without a source, the frame is a bare Skin of the requested size, and a height of 0 or less
    // becomes FALLBACK_HEIGHT.
    if (!source) {
        auto* bare = new Skin();
        bare->skinWidth = width;
        bare->skinHeight = height > 0.0f ? height : MenuItem::FALLBACK_HEIGHT;
        return bare;
    }
    auto* frame = new NinePatchFrame(source);
    frame->setInsets(left, top, bottom, right);
    frame->setSize(width, height);
    return frame;
}

void resizeFrame(Skin* skin, float width, float height)
{
    // A nine-patch is resized through setSize, and any other skin just takes the new width and
    // height. A null skin is ignored.
    if (auto* frame = dynamic_cast<NinePatchFrame*>(skin)) {
        frame->setSize(width, height);
    } else if (skin) {
        skin->skinWidth = width;
        skin->skinHeight = height;
    }
}

} // namespace

MenuItem::MenuItem(const Vector3& position_, const std::wstring& caption_, const std::wstring& helpText_)
    : captionLocation(ContextMenu::anchorStart), caption(caption_), helpText(helpText_)
{
    position = position_;
    if (ovx && ovx->pLanguage && ovx->pLanguage->isRightToLeft())
        position.x = -position.x;
    const OvxGraphics* g = ovx ? ovx->pOvxGraphics : nullptr;
    // A back buffer under half the logical width takes the small font, e.g. 320 against 800. A
    // back buffer width of 0 counts as not small.
    const bool bSmallDisplay = g && g->backBufferWidth > 0 && g->backBufferWidth < g->logicalWidth / 2;
    font = findFontNamed(bSmallDisplay ? L"fontSmall" : L"fontMedium");
    // The style is set before setWidth because setFrameStyle falls back to DEFAULT_WIDTH while
    // there is no skin.
    setFrameStyle(L"gui-game-editbox", 25, 0, 0, 25);
    setWidth(DEFAULT_WIDTH);
}

MenuItem::~MenuItem()
{
    if (highlight.pSkin && highlight.bOwnsSkin) {
        highlight.pSkin->destroy();
        highlight.pSkin = nullptr;
    }
}

FontQuad* MenuItem::findFontNamed(const wchar_t* name) const
{
    if (!ovx || !ovx->pResourceManager)
        return nullptr;
    return dynamic_cast<FontQuad*>(ovx->pResourceManager->find(false, name));
}

void MenuItem::setFrames(Skin* frame, Skin* highlightFrame)
{
    // Owned old skins are destroyed before the new ones are taken over, and the new ones are
    // always owned.
    if (pSkin && bOwnsSkin)
        pSkin->destroy();
    pSkin = nullptr;
    bOwnsSkin = true;
    setQuad(frame);
    if (highlight.pSkin && highlight.bOwnsSkin)
        highlight.pSkin->destroy();
    highlight.pSkin = nullptr;
    highlight.bOwnsSkin = true;
    highlight.setQuad(highlightFrame);
}

void MenuItem::setFrameStyle(const std::wstring& style, int left, int top, int bottom, int right)
{
    // The new style keeps the current width. The lit frame takes the normal source's height, and a
    // missing normal source is logged and gets FALLBACK_HEIGHT.
    const float width = pSkin ? pSkin->skinWidth : DEFAULT_WIDTH;
    Quad* normal = findSkin(style + L":0");
    Quad* lit = findSkin(style + L":1");
    if (!normal)
        OVX_LOG(L"There is no frame '%s:0'.", style.c_str());
    const float height = normal ? 0.0f : FALLBACK_HEIGHT;
    setFrames(makeFrame(normal, left, top, bottom, right, width, height),
              makeFrame(lit, left, top, bottom, right, width, normal ? normal->skinHeight : height));
}

void MenuItem::setWidth(float w)
{
    // Only the width changes; both frames keep their heights. Both nodes are then updated so the
    // new size takes effect.
    resizeFrame(pSkin, w, frameHeight());
    if (highlight.pSkin)
        resizeFrame(highlight.pSkin, w, highlight.pSkin->skinHeight);
    update();
    highlight.update();
}

float MenuItem::frameWidth() const
{
    return pSkin ? pSkin->skinWidth : 0.0f;
}

float MenuItem::frameHeight() const
{
    return pSkin ? pSkin->skinHeight : 0.0f;
}

Context* MenuItem::screen()
{
    return static_cast<Context*>(findAncestorOfKind(&Context::classRecord));
}

float MenuItem::calcCaptionFitScale(const std::wstring& text) const
{
    // The room leaves out one frame height, e.g. a 300 by 50 frame gives 250. At 10 or less, the
    // caption is not scaled.
    const int room = static_cast<int>(frameWidth() - frameHeight());
    if (room <= 10)
        return 1.0f;
    return fitScale(text, static_cast<float>(room));
}

float MenuItem::fitScale(const std::wstring& text, float room) const
{
    if (!font || !(room > 0.0f))
        return 1.0f;
    const float width = font->measureText(text, true, nullptr, 0).width;
    // Only ever shrinks: a 320-unit caption in 250 units gets 0.78125, and a shorter one gets 1.
    return width > room ? room / width : 1.0f;
}

void MenuItem::tick(double time_, double dt_)
{
    OvxBase::tick(time_, dt_);
    const OvxInput* in = input();

    // bForceHover sets hover without the pointer test. Otherwise the pointer offset is divided by
    // baseScale and tested against the unscaled frame, half-open on each axis. A baseScale of 0
    // leaves the item unhovered.
    bHover = bForceHover;
    if (Context* s = screen(); s && !bHover && baseScale != 0.0f) {
        const float x = (s->pointer.x - position.x) / baseScale;
        const float y = (s->pointer.y - position.y) / baseScale;
        const float hw = frameWidth() / 2, hh = frameHeight() / 2;
        bHover = x >= -hw && x < hw && y >= -hh && y < hh;
    }

    // With a mouse, or with no input service, the highlight eases at 4 per second. Otherwise it is
    // full only while pointer 0 is pressed over the item and drops to 0 at once.
    if (!in || in->inputMode == OvxInput::INPUT_MOUSE)
        highlightLevel += (bHover ? HIGHLIGHT_RATE : -HIGHLIGHT_RATE) * dt_;
    else
        highlightLevel = bHover && in->isPointerPressed(0) ? 1.0 : 0.0;
    highlightLevel = std::clamp(highlightLevel, 0.0, 1.0);

    clickPulse = std::max(0.0f, clickPulse - PULSE_DECAY * static_cast<float>(dt_));
    // Each frame in which a pointer goes down over an enabled item restarts the pulse at 1.
    if (bHover && !bDisabled && in && in->anyPointerDown())
        clickPulse = 1.0f;

    // A short squash and stretch after a press.
    const float f = 1.0f + PULSE_SQUASH * clickPulse * std::sin(-2.0f * PI * clickPulse);
    if (f * baseScale != scale.x)
        setScale(Vector3(baseScale * f, baseScale / f, 1.0f));

    captionColour = bDisabled ? disabledColour : lerpColour(normalColour, highlightColour, highlightLevel);
}

void MenuItem::render()
{
    if (bHidden)
        return;
    const OvxGraphics* g = ovx ? ovx->pOvxGraphics : nullptr;
    // The shadow is the frame drawn 4 units lower in SHADOW_COLOUR. Position and colour are
    // restored and the node is updated again before the real draw.
    if (bShadow && g && g->bHighDetail) {
        const Vector3 at = position;
        const uint32_t ownColour = color;
        position.y -= 4.0f;
        color = SHADOW_COLOUR;
        update();
        Renderable::render();
        position = at;
        color = ownColour;
        update();
    }
    Renderable::render();
    if (!bDisabled && highlightLevel > 0.0 && highlight.pSkin) {
        highlight.position = position;
        highlight.rotation = rotation;
        highlight.scale = scale;
        // The lit frame keeps all colour bits set and takes its alpha from highlightLevel, e.g.
        // level 0.5 gives alpha 127.
        highlight.color = (static_cast<uint32_t>(highlightLevel * 255.0) << 24) | 0x00FFFFFF;
        highlight.update();
        highlight.render();
    }
    renderExtra(position);

    if (bHover) {
        if (FontQuad* small = findFontNamed(L"fontSmall")) {
            // The help line is centred on x 0, 2 units above the screen's bottom, e.g. y = -238 on
            // a 480-unit screen. Disabled items show disabledHelpText.
            const float bottom = 2.0f - static_cast<float>(g ? g->logicalHeight : OvxInput::LOGICAL_HEIGHT) / 2;
            small->drawShadowedTextAt(0.0f, bottom, 0.0f, 0xFFFFFFFF, Vector3(0.0f, -1.0f, 0.0f), 0x80000000,
                                      bDisabled ? disabledHelpText : helpText);
        }
    }

    Vector3 offset;
    int flags = 0;
    float fit = 1.0f;
    // Only CAPTION_CENTRE is scaled to fit the frame. LEFT and RIGHT sit CAPTION_GAP outside the
    // frame's edge, and ABOVE sits 5 units over its top. An unknown location fails and draws no
    // caption.
    switch (captionLocation) {
    case CAPTION_LEFT:
        offset = Vector3(-0.5f * frameWidth() - CAPTION_GAP, 0.0f, 0.0f);
        flags = FontQuad::FLAG_RIGHT | CAPTION_FLAGS_MIDDLE;
        break;
    case CAPTION_CENTRE:
        flags = FontQuad::FLAG_CENTER | CAPTION_FLAGS_MIDDLE;
        fit = calcCaptionFitScale(caption);
        break;
    case CAPTION_RIGHT:
        offset = Vector3(0.5f * frameWidth() + CAPTION_GAP, 0.0f, 0.0f);
        flags = CAPTION_FLAGS_MIDDLE;
        break;
    case CAPTION_ABOVE:
        offset = Vector3(0.0f, 0.5f * frameHeight() + 5.0f, 0.0f);
        flags = FontQuad::FLAG_CENTER | FontQuad::FLAG_RAISE_HEIGHT;
        break;
    default:
        OVX_FAIL(L"Invalid caption location.");
        return;
    }
    if (!font || caption.empty())
        return;
    textNode.position = position + offset;
    textNode.rotation = rotation;
    textNode.scale = Vector3(scale.x * fit, scale.y * fit, 1.0f);
    textNode.color = captionColour;
    textNode.update();
    if (bDisabled && (captionLocation == CAPTION_LEFT || captionLocation == CAPTION_RIGHT)) {
        // Beside its frame the caption stands on the sky, where the disabled
        // colour alone (dark red at half alpha) hardly shows: a faint light
        // etch just below and to the right carries the letters' shapes, and
        // the caption keeps its colour and its one draw over it.
        const Vector3 at = textNode.position;
        textNode.position = at + DISABLED_ETCH_OFFSET;
        textNode.color = DISABLED_ETCH_COLOUR;
        textNode.update();
        font->drawText(textNode, flags, caption);
        textNode.position = at;
        textNode.color = captionColour;
        textNode.update();
    }
    if (bShadow && !bDisabled)
        font->drawShadowedText(textNode, flags, Vector3(0.0f, -4.0f, 0.0f), SHADOW_COLOUR, caption);
    else
        font->drawText(textNode, flags, caption);
}

void MenuItem::drawGlyph(wchar_t code)
{
    FontQuad* medium = findFontNamed(L"fontMedium");
    if (!medium)
        return;
    textNode.position = position;
    textNode.rotation = rotation;
    textNode.scale = scale;
    textNode.color = captionColour;
    textNode.update();
    medium->drawText(textNode, FontQuad::FLAG_CENTER | FontQuad::FLAG_RAISE_HALF, std::wstring(1, code));
}

void MenuItem::renderExtra(const Vector3&) {}

void MenuItem::onClick()
{
    // bClicked stays set until the owning screen reads and clears it. The click sound plays only
    // if a Sound named mouseClick is found.
    bClicked = true;
    if (ovx && ovx->pResourceManager)
        if (auto* click = dynamic_cast<Sound*>(ovx->pResourceManager->find(false, L"mouseClick")))
            click->play();
}

void MenuItem::getNavigationPoint(Vector3& out, int i)
{
    if (i != 0) {
        out = endMarker();
        return;
    }
    // The point is a quarter of the frame height below the centre, converted to the pointer
    // coordinates that ContextMenu scores in. Without a screen, the world point is returned.
    const Vector3 at(position.x, position.y - 0.25f * frameHeight(), position.z);
    Context* s = screen();
    out = s ? ContextMenu::worldToPointer(*s, at) : at;
}
