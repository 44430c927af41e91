#pragma once
// The maker's splash: its logo for 3.5 s on black, beside a "channelLogo"
// when the data set has one (both 150 units off centre). A key press or
// click closes it at once.
#include "engine/present/Context.h"

class FadingSprite;

class ContextSplashLogo : public Context {
public:
    ContextSplashLogo();

    FadingSprite* makerLogo = nullptr;   // a child
    FadingSprite* channelLogo = nullptr; // a child, or null
};

// A splash of one picture (`sheet`'s first frame; none when it has no
// frames) on black: `duration` seconds, the picture faded in over 0.25 s and
// out over 0.5 s within `life`.
FadingSprite* makeSplashPicture(OvxBase* sheet, double life);
