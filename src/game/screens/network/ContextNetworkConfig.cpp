/*
 * The configuration screen binds its items straight to fields of the shared GameConfiguration, so
 * each change lands there at once. A click on the connection item recomputes the player maximum
 * from the connection type. Next closes this screen and opens the country and location screen.
 */
#include "game/screens/network/ContextNetworkConfig.h"

#include "game/app/GameConfiguration.h"
#include "game/app/GlobalFunctions.h"
#include "game/app/menu/MenuItemBack.h"
#include "game/app/menu/MenuItemButton.h"
#include "game/screens/network/ContextCountrySelect.h"
#include "game/screens/network/MenuItemCountry.h"
#include "game/screens/widgets/MenuItemSelector.h"

#include <algorithm>

namespace {

constexpr int NEXT = 452;
constexpr int CANCEL = 453;
constexpr int ENUMNETCONNECTIONTYPE0 = 571;
constexpr int NETCONFIGTITLE = 600;
constexpr int SELECTYOURCOUNTRY = 603;
constexpr int SELECTYOURCOUNTRYHINT = 604;
constexpr int NETCONFIGCONNECTION = 605;
constexpr int NETCONFIGCONNECTIONHINT = 606;
constexpr int NETCONFIGMAXPLAYERS = 607;
constexpr int NETCONFIGMAXPLAYERSHINT = 608;
// Indexed by connection type, 0 to 3.
constexpr int32_t PLAYERS_BY_CONNECTION[] = {2, 3, 4, 4}; // Dial-up, ISDN, Cable/ADSL, T1/LAN

} // namespace

ContextNetworkConfig::ContextNetworkConfig() : OptionsScreen(NETCONFIGTITLE)
{
    GameConfiguration& config = settings();
    connectionItem = new MenuItemSelector(Vector3(0.0f, 100.0f, 0.0f), &config.connectionType, 0, 3,
                                          ENUMNETCONNECTIONTYPE0, languageText(NETCONFIGCONNECTION),
                                          languageText(NETCONFIGCONNECTIONHINT));
    addItem(connectionItem);
    playersItem = new MenuItemSpinner(Vector3(0.0f, 50.0f, 0.0f), &config.maxPlayers, 2, 4, 1,
                                      languageText(NETCONFIGMAXPLAYERS), languageText(NETCONFIGMAXPLAYERSHINT));
    addItem(playersItem);
    // Runs only after playersItem exists, since it writes the item's maximum. It also replaces any
    // stored maxPlayers with the connection's value.
    playersFromConnection();
    countryItem = new MenuItemCountry(Vector3(128.0f, -50.0f, 0.0f), languageText(SELECTYOURCOUNTRY),
                                      languageText(SELECTYOURCOUNTRYHINT), config);
    addItem(countryItem);

    const float X = static_cast<float>(rightColumnX);
    const float Y = static_cast<float>(topRowY);
    cancelItem = new MenuItemBack(Vector3(80.0f - X, -Y, 0.0f), languageText(CANCEL), L"");
    cancelItem->setWidth(BUTTON_WIDTH);
    addItem(cancelItem);
    nextItem = new MenuItemButton(Vector3(X - 80.0f, -Y, 0.0f), languageText(NEXT), L"");
    nextItem->setWidth(BUTTON_WIDTH);
    addItem(nextItem);
}

int32_t ContextNetworkConfig::playersForConnection(int32_t connectionType)
{
    // Example: type 1 gives 3; type 7 is clamped to 3 and gives 4; -2 is clamped to 0 and gives 2.
    return PLAYERS_BY_CONNECTION[std::clamp(connectionType, 0, 3)];
}

void ContextNetworkConfig::playersFromConnection()
{
    GameConfiguration& config = settings();
    config.maxPlayers = playersForConnection(config.connectionType);
    // The spinner was built with 2 as its lower end, so a type 0 connection leaves only 2 to
    // choose.
    playersItem->maxValue = config.maxPlayers;
}

void ContextNetworkConfig::tickContents(double time_, double dt_)
{
    OptionsScreen::tickContents(time_, dt_);
    if (connectionItem->takeClick())
        playersFromConnection();
    if (nextItem->takeClick()) {
        // This screen is marked finished before the next one is pushed.
        bFinished = 1;
        push(new ContextCountrySelect());
    }
}
