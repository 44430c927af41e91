#pragma once
// A long, possibly coloured text laid out as a block of fading texts: the
// prototype's text is wrapped to a width (TextLine.h) and each coloured run
// of each line becomes a fading text of its own, placed and aligned as the
// prototype asks, with the prototype's timing.
#include "engine/core/OvxBase.h"

#include <cstdint>

class FadingText;

class MultiLineText : public OvxBase {
public:
    // The prototype is only read. A negative `lineSpacing` means the
    // prototype font's height.
    MultiLineText(const FadingText& prototype, int maxWidth, int lineSpacing);
    ~MultiLineText() override;

    // The children first; with bAutoRemove the block removes itself once
    // they have all gone.
    void tick(double time, double dt) override;

    float width = 0.0f;
    float height = 0.0f;
    uint8_t bAutoRemove = 0;
};
