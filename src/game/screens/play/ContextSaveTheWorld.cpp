/*
 * Builds the solo start screen and drives it each tick: a choice between continuing a saved
 * mission and starting a new one, three difficulty choices written to the current profile, a
 * career panel with three buttons, and Back and Next. Each tick first enables the difficulties
 * from the mission choice and the superstar unlock, then runs the menu, then handles clicks. Next
 * finishes this screen and pushes a local ContextNetManager.
 */
#include "game/screens/play/ContextSaveTheWorld.h"

#include "engine/present/FadingText.h"
#include "engine/present/FontQuad.h"
#include "game/app/ContextManager.h"
#include "game/app/GlobalFunctions.h"
#include "game/app/GlobalGame.h"
#include "game/app/ProfileData.h"
#include "game/app/menu/ExpandingButton.h"
#include "game/app/menu/MenuItemBack.h"
#include "game/app/menu/MenuItemButton.h"
#include "game/app/menu/MenuItemChoice.h"
#include "game/screens/career/CareerScreens.h"
#include "game/screens/net/ContextNetManager.h"

namespace {

constexpr int STARTGAME = 471;
constexpr int SOLOCONTINUEGAME = 689;
constexpr int SOLOCONTINUEGAMEHINT1 = 690;
constexpr int SOLOCONTINUEGAMEHINT2 = 691;
constexpr int SOLOCONTINUEGAMEHINTDISABLED = 692;
constexpr int SOLONEWGAME = 693;
constexpr int SOLONEWGAMEHINT1 = 694;
constexpr int SOLONEWGAMEHINT2 = 695;
constexpr int ENUMDIFFICULTY0 = 578;
constexpr int DIFFICULTY0HINT = 581;
constexpr int FEATURELOCKED = 464;
constexpr int MYCAREER = 722;
constexpr int MEDALS = 723;
constexpr int STATISTICS = 725;
constexpr int UNLOCKABLES = 727;
constexpr int BACK = 451;
constexpr int NEXT = 452;
constexpr uint32_t HINT_COLOUR = 0xFFD79F02;
constexpr int TITLE_FLAGS = 0x15;
constexpr float DIFFICULTY_SCALE = 0.75f;
constexpr float SIDE_WIDTH = 160.0f;
constexpr float PANEL_WIDTH = 320.0f;
constexpr int SAVE_WAVE = 0;
constexpr int SAVE_PLANET = 1;

} // namespace

ContextSaveTheWorld::ContextSaveTheWorld(GlobalGame& app_) : app(app_)
{
    bDeleteOnClose = 1;
    underlay = app.menuBackground;
    ProfileData& profile = app.profiles.getCurrentProfile();
    const float R = static_cast<float>(rowStep);
    const float X = static_cast<float>(rightColumnX);
    const float Y = static_cast<float>(topRowY);
    // x0 is -300 and y0 is two row steps up; hints start 30 units right of x0, mirrored by
    // readingSign.
    const float x0 = 100.0f - 400.0f;
    const float y0 = 2.0f * R;
    const float hintX = (x0 + 30.0f) * readingSign;
    // Index 0 is the wave save and 1 the planet save; either one makes Continue usable.
    const bool bWaveSave = profile.bHasSavedGame[SAVE_WAVE];
    const bool bAnySave = bWaveSave || profile.bHasSavedGame[SAVE_PLANET];

    auto* title = new FadingText(Vector3(0.0f, Y, 0.0f), languageText(STARTGAME), findFont(L"fontLarge"), 0xFFFFFFFF);
    title->textFlags = TITLE_FLAGS;
    title->bRemoveWhenDone = 0;
    addChild(title);

    auto addHint = [&](float y, int textId) {
        auto* hint = new FadingText(Vector3(hintX, y, 0.0f), languageText(textId), findFont(L"fontSmall"), HINT_COLOUR);
        hint->textFlags = alignStart;
        hint->bShadow = 0;
        hint->bRemoveWhenDone = 0;
        addChild(hint);
    };

    continueItem = new MenuItemChoice(Vector3(x0, y0, 0.0f), languageText(SOLOCONTINUEGAME), L"", &missionChoice,
                                      CONTINUE_MISSION);
    addItem(continueItem);
    // With a save, the first hint is shown when a wave save exists and the second when only a
    // planet save does; without one, Continue is disabled with its own hint and the choice falls
    // to a new mission.
    if (bAnySave) {
        addHint(y0 - 15.0f, bWaveSave ? SOLOCONTINUEGAMEHINT1 : SOLOCONTINUEGAMEHINT2);
    } else {
        continueItem->bDisabled = true;
        continueItem->disabledHelpText = languageText(SOLOCONTINUEGAMEHINTDISABLED);
        missionChoice = NEW_MISSION;
    }
    newMissionItem =
        new MenuItemChoice(Vector3(x0, y0 - 75.0f, 0.0f), languageText(SOLONEWGAME), L"", &missionChoice, NEW_MISSION);
    addItem(newMissionItem);
    addHint(y0 - 90.0f, bAnySave ? SOLONEWGAMEHINT1 : SOLONEWGAMEHINT2);

    MenuItemChoice** difficulties[3] = {&rookieItem, &veteranItem, &superstarItem};
    // Difficulty k from 0 to 2 takes caption ENUMDIFFICULTY0 + k and hint DIFFICULTY0HINT + k,
    // writes k to profile.difficulty, and sits 150 + 40k under y0, 80 right of x0.
    for (int k = 0; k < 3; ++k) {
        auto* item = new MenuItemChoice(Vector3(x0 + 80.0f, y0 - 150.0f - 40.0f * static_cast<float>(k), 0.0f),
                                        languageText(ENUMDIFFICULTY0 + k), languageText(DIFFICULTY0HINT + k),
                                        &profile.difficulty, k);
        item->baseScale = DIFFICULTY_SCALE;
        item->setScaleUniform(DIFFICULTY_SCALE);
        addItem(item);
        *difficulties[k] = item;
    }
    // Only Superstar gets a locked hint; tickContents decides each frame which choices are
    // disabled.
    superstarItem->disabledHelpText = languageText(FEATURELOCKED);

    // 1.5 row steps cut to an integer: a step of 45 gives 67.
    const auto halfRow = static_cast<float>(static_cast<int>(R * 1.5f));
    careerPanel = new ExpandingButton(Vector3(X - 160.0f, 2.0f * (8.0f - R) + halfRow, 0.0f), languageText(MYCAREER),
                                      3.0f * (R + 32.0f), false, PANEL_WIDTH);
    addChild(careerPanel);
    MenuItemButton** careerItems[3] = {&medalsItem, &statisticsItem, &unlockablesItem};
    const int careerTexts[3] = {MEDALS, STATISTICS, UNLOCKABLES};
    for (int k = 0; k < 3; ++k) {
        // Items mirror their own x, as the panel does.
        auto* item = new MenuItemButton(Vector3(X - 160.0f, halfRow - R * static_cast<float>(k + 1), 0.0f),
                                        languageText(careerTexts[k]), L"");
        // The buttons are children of the panel and are registered with the screen only for
        // navigation.
        careerPanel->addChild(item);
        addNavigationItem(item);
        *careerItems[k] = item;
    }

    backItem = new MenuItemBack(Vector3(80.0f - X, -Y, 0.0f), languageText(BACK), L"");
    backItem->setWidth(SIDE_WIDTH);
    addItem(backItem);
    nextItem = new MenuItemButton(Vector3(X - 80.0f, -Y, 0.0f), languageText(NEXT), L"");
    nextItem->setWidth(SIDE_WIDTH);
    addItem(nextItem);
}

bool ContextSaveTheWorld::isSuperstarAllowed(const ProfileData& profile)
{
    // Superstar needs the first unlock flag and a non-zero enabled[0].
    return profile.bUnlocked[0] && profile.enabled[0] != 0;
}

void ContextSaveTheWorld::tickContents(double time_, double dt_)
{
    ProfileData& profile = app.profiles.getCurrentProfile();
    const bool bUnlocked = isSuperstarAllowed(profile);
    // Difficulty matters only for a new mission, so continuing disables all three choices.
    const bool bNew = missionChoice == NEW_MISSION;
    rookieItem->bDisabled = !bNew;
    veteranItem->bDisabled = !bNew;
    superstarItem->bDisabled = !(bNew && bUnlocked);
    // Without the unlock, a stored difficulty of 2 drops to 1 before the menu ticks.
    if (!bUnlocked && profile.difficulty > 1)
        profile.difficulty = 1;

    // Item states are set above so this frame's menu tick already uses them.
    ContextMenu::tickContents(time_, dt_);

    if (medalsItem->takeClick())
        openCareerMedals(app);
    if (statisticsItem->takeClick())
        openCareerStatistics(app);
    if (unlockablesItem->takeClick())
        openCareerUnlockables(app);
    if (nextItem->takeClick()) {
        bFinished = 1;
        // A new mission drops both saves from the profile before the game starts.
        if (missionChoice == NEW_MISSION) {
            profile.bHasSavedGame[SAVE_WAVE] = false;
            profile.bHasSavedGame[SAVE_PLANET] = false;
        }
        // The manager is recorded as app.netManager and pushed only when a context manager exists.
        auto* manager = new ContextNetManager(app, ContextNetManager::GAME_LOCAL, false, false);
        app.netManager = manager;
        if (app.contextManager)
            app.contextManager->pushContext(manager);
    }
}
