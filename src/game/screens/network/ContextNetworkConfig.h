#pragma once
// The network set-up's configuration: the kind of internet connection, the
// most players it carries (Dial-up 2, ISDN 3, faster ones 4; opening the
// screen sets the count to that), and the player's country. Every choice is
// written into the configuration at once, so Cancel keeps them; Next opens
// the location screen.
#include "game/screens/options/OptionsScreen.h"

class MenuItemCountry;
class MenuItemSelector;
class MenuItemSpinner;

class ContextNetworkConfig : public OptionsScreen {
public:
    static constexpr float BUTTON_WIDTH = 160.0f;

    ContextNetworkConfig();

    void tickContents(double time, double dt) override;
    // maxPlayers and the players item's maximum from connectionType.
    void playersFromConnection();
    // The most players a connection type carries (a type outside 0..3 as
    // the nearest one).
    static int32_t playersForConnection(int32_t connectionType);

    MenuItemSelector* connectionItem = nullptr;
    MenuItemSpinner* playersItem = nullptr;
    MenuItemCountry* countryItem = nullptr;
    MenuItemBack* cancelItem = nullptr;
    MenuItemButton* nextItem = nullptr;
};
