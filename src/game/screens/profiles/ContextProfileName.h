#pragma once
// The name entry of a new profile, as a dialog over the screen beneath it:
// the typed name with a blinking caret, and OK, which creates the profile and
// makes it current. In touch mode the letters come from on-screen keys
// (a to z, space and Backspace) and the screen is rebuilt when the input mode
// changes, keeping the name. Keyboard navigation is off: the keys type.
//
// Typed characters arrive as UTF-16 units; a character beyond U+FFFF comes
// as two units in two frames and is joined into one character of the name,
// and a lone half is dropped. The name holds at most 16 characters.
#include "game/app/menu/ContextMenu.h"

#include <string>

class FadingText;
class GameConfiguration;
class MenuItemButton;
class ProfileManager;

class ContextProfileName : public ContextMenu {
public:
    static constexpr size_t MAX_CHARACTERS = 16;
    static constexpr wchar_t BACKSPACE = 8;
    static constexpr wchar_t ENTER = 13;

    // Neither is owned; both must outlive the screen. Without escapeCloses
    // the name must be given.
    ContextProfileName(ProfileManager& profiles, GameConfiguration& config, bool escapeCloses);

    // Destroys the children and builds them for the engine's input mode.
    void layout();
    void onInputModeChange() override;
    void tickContents(double time, double dt) override;
    void renderContents() override;

    // One typed unit (0: none) into the name: Backspace, Enter (true when it
    // asks to confirm), a unit of a pair, or a character. Returns whether it
    // was taken (and a sound played).
    bool type(wchar_t unit, bool& bEnter);

    MenuItemButton* okButton = nullptr;
    FadingText* nameDisplay = nullptr;
    std::wstring typedName;
    wchar_t pendingChar = 0;        // set by an on-screen key during the frame
    wchar_t pendingHighSurrogate = 0; // the first half of a pair typed last frame

private:
    ProfileManager& profiles;
    GameConfiguration& config;
};

// The text without spaces, tabs and line breaks at either end.
std::wstring trimName(const std::wstring& text);
