#pragma once
// The root of the screen tree, which the engine ticks and draws every frame.
// Its children are the screen stack: the last child is the top screen, and
// only the top screen is ticked, drawn and hit by the pointer.
//
// Screens never delete one another: a screen (or whoever holds it) sets its
// bFinished, and the manager pops it at the start of its next tick. It tells
// screens when they become the top (onActivate, with bFirstActivation the
// first time) and when they stop being it (onDeactivate: false when covered,
// true when popped). Escape closes the top screen, or first asks "Are you
// sure?" when the screen has bConfirmEscape; bAnyKeyCloses screens close on
// either player's fire key or any pointer press. When the last screen is
// gone bQuit is raised, and the program ends after that frame.
//
// Over the top screen it draws the pointer layer (the top screen's own when it
// has one) while the window has the focus, then the fade layer, then the
// frame rate when the settings ask for it. Every change of top clears the
// fade: a screen fades to black before it hands over, and the next one
// appears from it.
#include "engine/core/ObjectRef.h"
#include "engine/present/Context.h"

#include <cstdint>
#include <string>

class GameConfiguration;
class MousePointer;
class ScreenFader;

class ContextManager : public Context {
    OVX_DECLARE_CLASS();

public:
    static constexpr int KEY_ESCAPE = 1;
    // Seconds between two samples of the frame rate shown.
    static constexpr double FPS_SAMPLE_INTERVAL = 0.125;

    // Empty stack; the pointer and fade layers are made here and owned, with
    // the mouse pointer and the screen fader in them. The inherited
    // pointerLayer is this manager's own pointer layer.
    ContextManager();
    // Deletes both layers; the screens still on the stack go with the tree.
    ~ContextManager() override;

    // Clears the screen's bFinished and makes it the last child; it becomes
    // the top in the next tick. Returns the screen.
    Context* pushContext(Context* screen);
    // The last child; null when the stack is empty.
    Context* getTop() const;

    // What Escape does to the top screen, for screens that offer it by other
    // means too: closes it, or first asks "Are you sure?" when it has
    // bConfirmEscape.
    void escape(Context& screen);
    // Pushes a box with the text and the language's "OK" over the top screen.
    void showNotice(const std::wstring& text);

    void tickContents(double time, double dt) override;
    void renderContents() override;
    // Only the top screen takes the pointer and the focus.
    OvxBase* findHit(int& skip) override;

    // The settings that name the fire keys and the frame-rate display; not
    // owned. Without them no key closes a bAnyKeyCloses screen (a pointer
    // press still does) and the frame rate is never shown.
    const GameConfiguration* config = nullptr;

    uint8_t bQuit = 0; // a screen may set it to end the program
    Context* fadeLayer = nullptr; // owned; the full-screen fade goes in it
    MousePointer* mousePointer = nullptr; // the only child of pointerLayer
    // The only child of fadeLayer. Screens set its target to 1 to fade out
    // before a change; the manager sets it back to 0 when the top changes.
    ScreenFader* screenFader = nullptr;
    ObjectRef previousTop{nullptr}; // the top at the end of the last tick
    float shownFps = 0.0f;
    double nextFpsSample = 0.0; // physical seconds
    // Where the "Are you sure?" box answers: -1 none, 0 "Yes", 1 "No".
    int32_t escapeAnswer = -1;

private:
    void clearFocus();
    void askToConfirm();
    bool anyKeyOrClick() const;
    void showFrameRate();

    bool bFrameRateFontMissingLogged = false; // logged once per manager
};
