#pragma once
// What the GUI themes give a framed widget: four frame insets and three
// nine-patch frames that applyStyleSkins rebuilds from a style's sheet.
#include "engine/core/OvxBase.h"

class NinePatchFrame;

class ThemedWidget {
public:
    ThemedWidget() = default;
    ~ThemedWidget();
    ThemedWidget(const ThemedWidget&) = delete;
    ThemedWidget& operator=(const ThemedWidget&) = delete;

    // `sheet`: a sprite sheet of at least three skins (fewer, or no sheet,
    // is a resource error naming it). First frame from skin 1, second from
    // skin 0, third from skin 2, each with the insets.
    void applyStyleSkins(OvxBase* sheet);

    int insetLeft = 0;
    int insetTop = 0;
    int insetBottom = 0;
    int insetRight = 0;
    NinePatchFrame* frames[3] = {nullptr, nullptr, nullptr}; // owned
};
