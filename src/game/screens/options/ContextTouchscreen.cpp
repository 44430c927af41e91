/*
 * Builds the touch-screen options screen: selectors for control method (0 to 1), firing mode (0 to
 * 3) and drag sensitivity (0 to 4), and a container of description lines. updateDescriptions
 * refills the container from the settings once at construction and again whenever tickContents
 * takes a click from either of the first two selectors.
 */
#include "game/screens/options/ContextTouchscreen.h"

#include "engine/present/FadingText.h"
#include "engine/present/MultiLineText.h"
#include "game/app/GameConfiguration.h"
#include "game/app/GlobalFunctions.h"
#include "game/objects/LogicalScreen.h"
#include "game/screens/widgets/MenuItemSelector.h"

namespace {

constexpr int DEVICE_TOUCHSCREEN = 556;
constexpr int CONTROLMETHOD = 1681;
constexpr int ENUMCONTROLMETHOD0 = 1682;
constexpr int ENUMCONTROLMETHOD0DESC = 1684;
constexpr int FIRINGMETHOD = 1686;
constexpr int ENUMFIRINGMETHOD0 = 1687;
constexpr int ENUMFIRINGMETHOD0DESC = 1691;
constexpr int IOS_SENSITIVITY = 1674;
constexpr int IOS_ENUMSENSITIVITY0 = 1675;
constexpr uint32_t DESCRIPTION_COLOUR = 0xFFFFFFFF;


} // namespace

ContextTouchscreen::ContextTouchscreen() : OptionsScreen(DEVICE_TOUCHSCREEN)
{
    // Added before the selectors, so the lines are drawn under them.
    descriptions = new OvxBase();
    // The container must exist before updateDescriptions runs, since that call empties and refills
    // it.
    addChild(descriptions);

    GameConfiguration& config = settings();
    auto add = [&](float y, int32_t* value, int32_t maxValue, int firstLabel, int captionId) {
        auto* item = new MenuItemSelector(Vector3(0.0f, y, 0.0f), value, 0, maxValue, firstLabel,
                                          languageText(captionId), L"");
        addItem(item);
        return item;
    };
    // Selectors are 125 units apart; each description sits 30 units under its selector (95 under
    // 125, -30 under 0).
    controlMethodItem = add(125.0f, &config.controlMethod, 1, ENUMCONTROLMETHOD0, CONTROLMETHOD);
    firingModeItem = add(0.0f, &config.firingMode, 3, ENUMFIRINGMETHOD0, FIRINGMETHOD);
    dragSensitivityItem = add(-125.0f, &config.dragSensitivity, 4, IOS_ENUMSENSITIVITY0, IOS_SENSITIVITY);
    addBackItem();
    updateDescriptions();
}

void ContextTouchscreen::tickContents(double time_, double dt_)
{
    ContextMenu::tickContents(time_, dt_);
    // A selector clicks on every press, moved or not; both flags are read
    // only as far as needed.
    if (controlMethodItem->takeClick() || firingModeItem->takeClick())
        updateDescriptions();
}

void ContextTouchscreen::updateDescriptions()
{
    // Old lines go first, so each update leaves exactly two.
    descriptions->deleteChildren();
    const GameConfiguration& config = settings();
    auto addLines = [&](float y, int textId) {
        // The prototype lives only inside this lambda; each MultiLineText is built from it and
        // given LOGICAL_WIDTH.
        FadingText prototype(Vector3(0.0f, y, 0.0f), languageText(textId), findFont(L"fontSmall"), DESCRIPTION_COLOUR);
        // Its flags stay the default: centred.
        prototype.bShadow = 0;
        descriptions->addChild(new MultiLineText(prototype, LOGICAL_WIDTH, -1));
    };
    // The description id follows the value: control method 1 gives 1684 + 1 = 1685, firing mode 3
    // gives 1691 + 3 = 1694.
    addLines(95.0f, ENUMCONTROLMETHOD0DESC + config.controlMethod);
    addLines(-30.0f, ENUMFIRINGMETHOD0DESC + config.firingMode);
}
