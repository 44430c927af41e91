#pragma once
// A clickable element of a menu screen: a framed caption that lights up under
// the pointer, shows its help text at the bottom of the screen, pulses when
// pressed and reports a click through bClicked, which its screen reads and
// clears. The kinds (button, choice, back, edit box, check box) derive from
// it. In a right-to-left language its x is mirrored.
//
// The frame is a nine-patch of the style's first skin, the highlight frame
// one of its second skin, drawn over it with alpha = highlightLevel. A style
// that is not registered leaves a bare frame of the same size, drawn as
// nothing.
#include "engine/present/Renderable.h"
#include "game/app/menu/MenuNavigable.h"

#include <cstdint>
#include <string>

class Context;
class FontQuad;
class NinePatchFrame;
class Skin;

class MenuItem : public Renderable, public MenuNavigable {
public:
    static constexpr float DEFAULT_WIDTH = 256.0f;
    // Height of a frame whose style is not registered.
    static constexpr float FALLBACK_HEIGHT = 40.0f;
    static constexpr int CAPTION_LEFT = 4;
    static constexpr int CAPTION_CENTRE = 5;
    static constexpr int CAPTION_RIGHT = 6;
    static constexpr int CAPTION_ABOVE = 8;
    static constexpr uint32_t SHADOW_COLOUR = 0x40000000;

    MenuItem(const Vector3& position, const std::wstring& caption, const std::wstring& helpText);
    ~MenuItem() override;

    void tick(double time, double dt) override;
    void render() override;

    void getNavigationPoint(Vector3& out, int i) override;
    virtual void renderExtra(const Vector3& at);
    // Sets bClicked and plays "mouseClick".
    virtual void onClick();

    // Width of both frames; heights kept.
    void setWidth(float w);
    // Both frames from the style's first and second skin, borders in pixels.
    void setFrameStyle(const std::wstring& style, int left, int top, int bottom, int right);
    // Shrinks a caption that does not fit a centred frame.
    float calcCaptionFitScale(const std::wstring& text) const;
    // 1, or what shrinks `text` in the item's font to `room` units when it is
    // wider (a room of 0 or less: 1).
    float fitScale(const std::wstring& text, float room) const;

    float frameWidth() const;
    float frameHeight() const;
    // The screen the item is drawn in; null when it has none.
    Context* screen();
    FontQuad* findFontNamed(const wchar_t* name) const;

    Renderable highlight; // drawn over the frame; not a child
    float baseScale = 1.0f;
    int captionLocation = 4;
    bool bShadow = true;
    bool bHover = false;
    bool bForceHover = false;
    std::wstring caption;
    std::wstring helpText;
    std::wstring disabledHelpText;
    bool bClicked = false;
    // Whether the item was clicked since the last call; clears the click.
    bool takeClick()
    {
        const bool b = bClicked;
        bClicked = false;
        return b;
    }
    double highlightLevel = 0.0;
    uint32_t normalColour = 0xFFFFBC00;
    uint32_t highlightColour = 0xFFFFFFFF;
    uint32_t captionColour = 0xFFFFBC00;
    uint32_t disabledColour = 0x80800000;
    // Drawn under a disabled caption beside the frame, moved by the offset
    // (units of the screen, at any scale of the item).
    static constexpr uint32_t DISABLED_ETCH_COLOUR = 0x70FFFFFF;
    static constexpr Vector3 DISABLED_ETCH_OFFSET{1.0f, -1.0f, 0.0f};
    static constexpr float CAPTION_GAP = 5.0f; // between the frame and a caption beside it
    FontQuad* font = nullptr; // not owned; null before the loader made it
    float clickPulse = 0.0f;
    // bDisabled (OvxBase's) greys the item out and makes it unclickable.

protected:
    // A centred one-character glyph of "fontMedium" (the check mark is code
    // 1) at the item, in the caption colour with the item's scale.
    void drawGlyph(wchar_t code);

private:
    void setFrames(Skin* frame, Skin* highlightFrame);
    Renderable textNode; // places captions and glyphs; not a child
};
