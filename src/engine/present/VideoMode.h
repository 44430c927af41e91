#pragma once
// One size the display offers, as listed on the options screens: a child of
// the graphics service's mode list. The aspect class is the ratio's usual
// name ("16:9"), or the size itself when it has none.
#include "engine/core/OvxBase.h"

#include <string>

class VideoMode : public OvxBase {
public:
    VideoMode(int width, int height);

    // "1024x768 (4:3)", or "2560x1080" for a size without a class.
    std::wstring getText() const;

    int width;
    int height;
    // The aspect class; numerator == width when no class was found.
    int numerator = 0;
    int denominator = 0;
};
