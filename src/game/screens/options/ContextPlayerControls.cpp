/*
 * Builds player 1's controls screen from the ROWS table: one key-binding item per row, pointed at
 * that action's slot in config.keys, plus mouse-button selectors beside the fire rows. The binding
 * items capture and store keys themselves; the screen itself has no tick.
 */
#include "game/screens/options/ContextPlayerControls.h"

#include "game/app/GameConfiguration.h"
#include "game/app/GlobalFunctions.h"
#include "game/screens/options/MenuItemKeyBinding.h"
#include "game/screens/widgets/MenuItemSelector.h"

namespace {

constexpr int CONTROLS0 = 532;
constexpr int CONTROLSMOUSEBUTTONSHINT = 548;
constexpr int ENUMCONTROLSMOUSEBUTTON0 = 549;
constexpr float ITEM_WIDTH = 192.0f;
constexpr float MOUSE_X = 192.0f;

// Pairs a caption text id with the action whose key slot the row edits.
struct Row {
    int captionId;
    int action; // GameConfiguration::KeyAction
};
// Top to bottom, 50 units apart from y = 150.
constexpr Row ROWS[ContextPlayerControls::NUMROWS] = {
    {520, GameConfiguration::KEY_UP},        // "Move up"
    {521, GameConfiguration::KEY_DOWN},      // "Move down"
    {522, GameConfiguration::KEY_LEFT},      // "Move left"
    {523, GameConfiguration::KEY_RIGHT},     // "Move right"
    {524, GameConfiguration::KEY_FIRE},      // "Primary fire"
    {525, GameConfiguration::KEY_SATELLITE}, // "Satellite fire"
    {526, GameConfiguration::KEY_MISSILE},   // "Missile"
};
// Mouse selector i stands beside row 4 + i.
constexpr int FIRST_FIRE_ROW = 4; // the mouse selectors stand beside rows 4 to 6
constexpr int PLAYER_1 = 0;

// Row 0 is at y = 150 and each next row 50 lower; row 6 gives 150 - 300 = -150.
float rowY(int row)
{
    return 150.0f - 50.0f * static_cast<float>(row);
}

} // namespace

ContextPlayerControls::ContextPlayerControls() : OptionsScreen(CONTROLS0)
{
    GameConfiguration& config = settings();
    for (int row = 0; row < NUMROWS; ++row) {
        auto* item = new MenuItemKeyBinding(Vector3(0.0f, rowY(row), 0.0f),
                                            &config.keys[GameConfiguration::keySlot(ROWS[row].action, PLAYER_1)],
                                            languageText(ROWS[row].captionId), L"");
        item->setWidth(ITEM_WIDTH);
        addItem(item);
        bindingItems[row] = item;
    }
    for (int i = 0; i < GameConfiguration::NUMMOUSEBUTTONS; ++i) {
        // Each selector writes config.mouseButtons[i] from 0 to 2 and has no caption, as the
        // binding row beside it names the action.
        auto* item = new MenuItemSelector(Vector3(MOUSE_X, rowY(FIRST_FIRE_ROW + i), 0.0f), &config.mouseButtons[i], 0,
                                          2, ENUMCONTROLSMOUSEBUTTON0, L"", languageText(CONTROLSMOUSEBUTTONSHINT));
        item->setWidth(ITEM_WIDTH);
        addItem(item);
        mouseItems[i] = item;
    }
    addBackItem();
}
