#pragma once
// A screen layer that rolls lines of text upward through a tilted view (its
// camera stands below the text plane and looks up at it), fading them in at
// the bottom and out at the top and dropping them 64 units above the view.
// The credits screen and the closing story fill it with buildCreditsText,
// the title sequence with the opening story. It never closes by itself.
#include "engine/present/Context.h"

#include <cstdint>
#include <string>

class FontQuad;

class CreditsScroller : public Context {
public:
    CreditsScroller();

    // One line in "fontMedium": both empty a blank line, `right` empty
    // `left` centred, else two columns meeting at x = 0 (swapped in a
    // right-to-left language). At High detail a grey copy lies behind it.
    void addLine(const std::wstring& left, const std::wstring& right);
    // A heading in "fontLarge": three layers at depths 10, 5 and 0.
    void addGlowLine(const std::wstring& text);
    void addTextItem(uint32_t colour, const std::wstring& left, const std::wstring& right, float depth);

    void tickContents(double time, double dt) override;

    // The alpha fraction of an item at `y` in a view from `bottom` to `top`.
    static float fadeFraction(float y, float bottom, float top);

    OvxBase* content = nullptr; // the only child; holds the line items
    Vector3 velocity{0.0f, 20.0f, 0.0f}; // units per second
    float writeY;                         // where the next line goes
};

// Appends the whole credits roll.
void buildCreditsText(CreditsScroller& scroller);
