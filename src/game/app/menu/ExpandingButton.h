#pragma once
// A framed caption that opens, once and for good, into a larger panel when a
// pointer goes down on it (at once under keyboard navigation) and then shows
// its children. While closed it stands at the top of the area the open panel
// will cover, with an arrow at its right end.
#include "engine/present/Renderable.h"

#include <string>

class ExpandingButton : public Renderable {
public:
    static constexpr float CLOSED_HEIGHT = 50.0f;
    static constexpr uint32_t CAPTION_COLOUR = 0xFFD79F02;
    static constexpr uint32_t ARROW_HOT_COLOUR = 0xFFFFBC00;

    // x is mirrored in right-to-left languages.
    ExpandingButton(const Vector3& position, const std::wstring& caption, float expandedHeight, bool bAlternate,
                    float width);

    // Closed: the hover and the opening; open: the children only.
    void tick(double time, double dt) override;
    void render() override;

    std::wstring caption;
    float expandedHeight;
    float openY; // the y given: the centre of the open panel
    double hoverLevel = 0.0;
    bool bHover = false;
    bool bExpanded = false;
};
