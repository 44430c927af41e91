#pragma once
// The two lines in the middle of the main menu: "Hello, %s!" with the
// current profile's name, and below it the hint that a click (or a tap)
// changes players. A press on the greeting opens the players screen; while
// the current profile has no name the widget opens the name entry screen by
// itself, and it opens it again each time that screen leaves the name empty.
//
// The players and name screens belong to the menu screens, a library above
// this one: it sets the two factory hooks. While a hook is unset nothing is
// pushed (and a line is logged once per greeting).
#include "engine/present/Renderable.h"
#include "game/app/menu/MenuNavigable.h"

class Context;
class FadingText;
class GameConfiguration;
class ProfileManager;

class PlayerGreeting : public Renderable, public MenuNavigable {
public:
    static constexpr uint32_t HOVER_COLOUR = 0xFFFFFFFF;
    static constexpr uint32_t NORMAL_COLOUR = 0xFFFFBC00;
    static constexpr uint32_t HINT_COLOUR = 0xFFD79F02;
    static constexpr float GREETING_Y = 35.0f;
    static constexpr float HINT_Y = 5.0f;

    // Neither is owned; both must outlive the widget.
    PlayerGreeting(ProfileManager& profiles, GameConfiguration& config);

    void tick(double time, double dt) override;
    // Its two lines.
    void render() override;
    void onInputModeChange() override;
    void getNavigationPoint(Vector3& out, int i) override;

    void updateHint();

    static Context* (*makePlayersScreen)();
    static Context* (*makeProfileNameScreen)();

    FadingText* greetingLine = nullptr; // children
    FadingText* hintLine = nullptr;
    bool bHover = false;

private:
    void push(Context* (*factory)(), const wchar_t* what, bool& bLogged);

    ProfileManager& profiles;
    GameConfiguration& config;
    bool bPlayersHookLogged = false;
    bool bNameHookLogged = false;
};
