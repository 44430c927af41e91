#pragma once
// A text block that types itself out: one TypewriterGlyph per character, the
// whole text started within one second. In a right-to-left language, or
// without animation, one fading text per coloured run instead. It is not
// drawn itself; its children are.
#include "engine/core/OvxBase.h"
#include "engine/present/Math3D.h"

#include <cstdint>
#include <string>

class FontQuad;

class TypewriterText : public OvxBase {
public:
    static constexpr int ALIGN_CENTRE_X = 0x4;  // lines centred on the anchor's x
    static constexpr int ALIGN_END_X = 0x8;     // lines end at the anchor's x
    static constexpr int ALIGN_CENTRE_Y = 0x10; // the block centred on y
    static constexpr int ALIGN_BELOW_Y = 0x20;  // the first line a block height above y

    TypewriterText(FontQuad* font, const Vector3& position, bool bAnimate, int alignFlags);
    ~TypewriterText() override;

    // Replaces the block's glyphs or texts; each stays `showTime` seconds
    // after it appears. An empty text only clears the block.
    void setText(const std::wstring& text, double showTime);

    void tick(double time, double dt) override;

    float wrapWidth = 0.0f; // the screen width unless changed
    bool bDeleteWhenEmpty = true;
    FontQuad* font = nullptr; // not owned
    Vector3 position;
    bool bAnimate = true;
    int alignFlags = 0;
};
