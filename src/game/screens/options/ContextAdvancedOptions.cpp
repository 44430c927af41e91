#include "game/screens/options/ContextAdvancedOptions.h"

#include "engine/core/ChildIterator.h"
#include "engine/core/Ovx.h"
#include "engine/present/OvxGraphics.h"
#include "engine/present/VideoMode.h"
#include "game/app/GameConfiguration.h"
#include "game/app/GlobalFunctions.h"
#include "game/app/menu/MenuItemCheckbox.h"
#include "game/screens/widgets/MenuItemSelector.h"
#include "game/screens/widgets/MenuItemSpinner.h"

namespace {

constexpr int ADVANCEDOPTIONS = 491;
constexpr int VIDEOMODE = 492; // each caption's help text follows it
constexpr int FULLSCREEN = 494;
constexpr int LETTERBOX = 496;
constexpr int VSYNC = 498;
constexpr int MAXIMUMFPS = 500;
constexpr int BILINEARFILTER = 502;
constexpr int SHOWFPS = 504;
constexpr int32_t FPS_STEP = 5;
// The x of the two check-box columns; the item mirrors it in a right-to-left
// language, so the columns swap.
constexpr float COLUMN_X = 103.0f;

OvxGraphics* graphics()
{
    return ovx ? ovx->pOvxGraphics : nullptr;
}

} // namespace

ContextAdvancedOptions::ContextAdvancedOptions() : OptionsScreen(ADVANCEDOPTIONS)
{
    if (OvxGraphics* g = graphics()) {
        int32_t i = 0;
        for (ChildIterator it(&g->modeList); !it.done; it.step(), ++i) {
            const auto* mode = static_cast<VideoMode*>(it.current);
            videoModeTexts.push_back(mode->getText());
            // The list holds one mode per size; the last match would win.
            if (mode->width == g->videoModeWidth && mode->height == g->videoModeHeight)
                matchedModeIndex = i;
        }
    }
    videoModeIndex = matchedModeIndex >= 0 ? matchedModeIndex : 0;
    startIndex = videoModeIndex;

    GameConfiguration& config = settings();
    // Captions on the leading side, which MenuItem starts with.
    const float row = static_cast<float>(rowStep);
    const int32_t lastMode = static_cast<int32_t>(videoModeTexts.size()) - 1;
    videoModeItem = new MenuItemSelector(Vector3(0.0f, 2.5f * row, 0.0f), &videoModeIndex, 0, lastMode < 0 ? 0 : lastMode,
                                         &videoModeTexts, languageText(VIDEOMODE), languageText(VIDEOMODE + 1));
    // With no mode to offer it shows no label and cannot move.
    videoModeItem->bDisabled = videoModeTexts.empty();
    addItem(videoModeItem);
    maxFpsItem = new MenuItemSpinner(Vector3(0.0f, 1.5f * row, 0.0f), &config.maxFps, GameConfiguration::MIN_FPS,
                                     GameConfiguration::MAX_FPS, FPS_STEP, languageText(MAXIMUMFPS),
                                     languageText(MAXIMUMFPS + 1));
    addItem(maxFpsItem);
    auto addCheckbox = [&](float x, float y, bool* value, int textId) {
        auto* item = new MenuItemCheckbox(Vector3(x, y, 0.0f), value, languageText(textId), languageText(textId + 1));
        addItem(item);
        return item;
    };
    fullScreenItem = addCheckbox(-COLUMN_X, 0.5f * row, &config.bFullScreen, FULLSCREEN);
    letterboxItem = addCheckbox(COLUMN_X, 0.5f * row, &config.bLetterbox, LETTERBOX);
    vSyncItem = addCheckbox(-COLUMN_X, -0.5f * row, &config.bVSync, VSYNC);
    bilinearItem = addCheckbox(-COLUMN_X, -1.5f * row, &config.bBilinearFilter, BILINEARFILTER);
    showFpsItem = addCheckbox(-COLUMN_X, -2.5f * row, &config.bShowFps, SHOWFPS);
    addBackItem();
    letterboxItem->bDisabled = !config.bFullScreen;
}

void ContextAdvancedOptions::tickContents(double time_, double dt_)
{
    ContextMenu::tickContents(time_, dt_);
    if (videoModeIndex != startIndex)
        bModeChosen = true;
    // Letterbox only matters full screen; its value is kept while disabled.
    letterboxItem->bDisabled = !settings().bFullScreen;
}

void ContextAdvancedOptions::onDeactivate(bool bClosing)
{
    ContextMenu::onDeactivate(bClosing);
    if (!bClosing)
        return;
    int32_t width = -1, height = -1;
    // Without a mode of the current size, a selector left alone shows a mode
    // the player never chose: the display keeps its size.
    if (OvxGraphics* g = graphics(); g && (matchedModeIndex >= 0 || bModeChosen)) {
        int32_t i = 0;
        for (ChildIterator it(&g->modeList); !it.done; it.step(), ++i) {
            if (i == videoModeIndex) {
                const auto* mode = static_cast<VideoMode*>(it.current);
                width = mode->width;
                height = mode->height;
                break;
            }
        }
    }
    applySettings(width, height);
}
