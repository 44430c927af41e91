#pragma once
// A framed caption: a nine-patch of "gui-game-button" (its first skin, or
// the third with bAlternate) with the caption in "fontMedium", gold, 30
// units below the frame's upper edge.
#include "engine/present/Renderable.h"

#include <string>

class FramedLabel : public Renderable {
public:
    static constexpr uint32_t CAPTION_COLOUR = 0xFFD79F02;

    FramedLabel(const Vector3& position, bool bAlternate, const std::wstring& caption, float width, float height);

    void render() override;

    std::wstring caption;
};
