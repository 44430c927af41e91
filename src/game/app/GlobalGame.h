#pragma once
// The game's application object: the one object of the game side that lives
// from the engine's first frame to its end. The program entry creates it
// right after the engine (through WMhooks::Setup::makeGlobal), stores it in
// `global` and calls initPreLoader; the loader calls initPostLoader when
// every resource is registered; the entry deletes it before the engine.
//
// It holds the stored settings with the high scores and the ten profiles
// (loaded on construction, saved on destruction), the root of the screen
// tree, and the node that owns every registered resource. Settings reach the
// engine only through applySettings; saveUserData writes everything the
// player may have changed.
//
// getGlobalGame() reaches it from anywhere while it exists.
#include "engine/core/Global.h"
#include "game/app/GameConfiguration.h"
#include "game/app/LaunchOptions.h"
#include "game/app/ProfileManager.h"

#include <cstdint>

class Context;
class ContextManager;
class FontQuad;
class OvxBase;
class ScreenFader;

class GlobalGame : public Global {
public:
    // Loads the settings and high scores, then the profiles; counts the run
    // time so far and saves the settings.
    GlobalGame();
    // Deletes the screens and the resources, then saves; the members save
    // the profiles, then the settings, as they go.
    ~GlobalGame() override;

    GlobalGame(const GlobalGame&) = delete;
    GlobalGame& operator=(const GlobalGame&) = delete;

    // Numbers the runtime classes, opens the resource archive, makes the
    // screen tree and pushes the loader.
    void initPreLoader() override;
    OvxBase* getRoot() override;
    bool isQuitRequested() const override;

    // Called once by the loader's last step: makes the menu background and
    // the snow, pushes the main menu, then the title sequence with the
    // maker's splash, then the branding splashes ("splashLogo10" down to
    // "splashLogo1", those that exist), so the first shows first.
    void initPostLoader();
    // The menu screens live in a library above this one: the program entry
    // makes a subclass that overrides these three. Here there are none: no
    // backdrop, no main menu (the loader stays the top), no title screens.
    virtual void makeMenuChrome();
    virtual void showMainMenu();
    virtual void pushTitleScreens();
    // Over the main menu in place of the title and splash screens when the
    // command line asks for a replay (the network screens live above).
    virtual void showReplay();

    // Hands the settings to the engine: frame period, audio output rate,
    // global volumes, display (-1 keeps the window's width or height) and
    // the text shadows of the detail level.
    void applySettings(int32_t width, int32_t height);
    // How often applySettings ran, and the size it was last given.
    int32_t numSettingsApplied = 0;
    int32_t lastAppliedWidth = -1, lastAppliedHeight = -1;
    // Writes the profiles, the settings with the high scores, and the
    // engine's configuration.
    void saveUserData();
    // When the settings cannot be saved, a notice over the top screen that
    // says so in the player's language and names the user data folder. The
    // main menu shows it when it is first shown, after the title screens,
    // whose closing keys would otherwise take it away unread.
    void showSettingsNotice();

    GameConfiguration config;
    ProfileManager profiles;
    LaunchOptions launch; // from the command line, once
    // The five bitmap fonts: set by the loader, owned by resourceRoot.
    FontQuad* fontTiny = nullptr;
    FontQuad* fontSmall = nullptr;
    FontQuad* fontSmallOutline = nullptr;
    FontQuad* fontMedium = nullptr;
    FontQuad* fontLarge = nullptr;
    ContextManager* contextManager = nullptr; // owned
    // The menu screens' backdrop (their underlay) and snow (their overlay);
    // owned, made by makeMenuChrome (null without the menu screens).
    Context* menuBackground = nullptr;
    Context* snowContext = nullptr;
    // Owns every resource the loader registers.
    OvxBase* resourceRoot = nullptr;
    // The high-score row to highlight, -1 for none.
    int32_t highlightedHighScore = -1;
    // The network manager screen while it exists (it sets and clears this);
    // deleted first when the application ends.
    Context* netManager = nullptr;
};

// The application object while it exists, else null.
GlobalGame* getGlobalGame();
// Its screen tree's fader; null without the application or its tree.
ScreenFader* getScreenFader();
