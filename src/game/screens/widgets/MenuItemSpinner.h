#pragma once
// An integer setting shown between a decrease and an increase arrow. A press
// within 50 units of an arrow point (24 units inside the frame's ends) steps
// the bound value, clamped to [minValue, maxValue]; every press clicks the
// item, whether it moved the value or not. In a right-to-left language the
// arrows swap roles. An arrow is drawn only where the value can still move
// its way. Subclasses show the value differently through renderExtra.
#include "game/app/menu/MenuItem.h"

#include <cstdint>

class MenuItemSpinner : public MenuItem {
public:
    // `value` is not owned and must outlive the item.
    MenuItemSpinner(const Vector3& position, int32_t* value, int32_t minValue, int32_t maxValue, int32_t step,
                    const std::wstring& caption, const std::wstring& helpText);

    void tick(double time, double dt) override;
    void render() override;
    void getNavigationPoint(Vector3& out, int i) override;
    // The value with "%d", centred both ways.
    void renderExtra(const Vector3& at) override;

    // The local x of the decrease point (its negative is the increase one).
    float arrowOffset() const;
    // Whether the left and right glyphs show now.
    bool leftArrowShown() const;
    bool rightArrowShown() const;

    static constexpr wchar_t LEFT_ARROW = 7;
    static constexpr wchar_t RIGHT_ARROW = 8;

    int32_t* value;
    int32_t minValue;
    int32_t maxValue;
    int32_t step;

protected:
    // `text` at `at` in the item's font and caption colour, centred both
    // ways, shadowed when the item's shadow flag is set.
    void drawCentred(const Vector3& at, const std::wstring& text, float fit);

private:
    Renderable contentNode; // places the content and arrows; not a child
};
