#pragma once
// The player's country as a spinner over the country list (sorted by code,
// "not specified" first), shown as "code (name)". A letter typed while the
// item is hovered jumps to the next country whose code begins with it. Every
// click, by an arrow or a letter, writes the country's code and point into
// the configuration.
#include "game/screens/widgets/MenuItemSpinner.h"

class GameConfiguration;

class MenuItemCountry : public MenuItemSpinner {
public:
    static constexpr float WIDTH = 512.0f;

    // Bound to config.countryIndex; `config` is not owned and must outlive
    // the item. A stored index past the list's end becomes 0 here.
    MenuItemCountry(const Vector3& position, const std::wstring& caption, const std::wstring& helpText,
                    GameConfiguration& config);

    void tick(double time, double dt) override;
    void renderExtra(const Vector3& at) override;

    // "AF (Afghanistan)" for the current position.
    std::wstring currentLabel() const;
    // The next position after the current one, wrapping, whose code begins
    // with `typed` in lower case; the current position when none does.
    int32_t positionForLetter(wchar_t typed) const;

    GameConfiguration& config;

private:
    // The code (as UTF-8) and the point of the current country into the
    // configuration.
    void storeChoice();
};
