#pragma once
// The network wizard's speed test: for 3.0 s it averages the frame rate of
// every frame while a burst of particles loads the renderer, and lets the
// player go on only at 20 frames per second or more. Next then opens the
// network configuration.
#include "game/screens/options/OptionsScreen.h"

class MenuItemBack;
class MessageViewer;
class ProgressBar;

class ContextNetworkTest : public OptionsScreen {
public:
    enum { MEASURING = 1, DONE = 2 };
    static constexpr double DURATION = 3.0;  // seconds
    static constexpr double MIN_FPS = 20.0;

    ContextNetworkTest();

    void tickContents(double time, double dt) override;
    // The frame rate of the last frame: 1 / the engine's step (0 without one).
    virtual double currentFrameRate() const;

    MessageViewer* viewer = nullptr;
    MenuItemBack* cancelItem = nullptr;
    MenuItemButton* nextItem = nullptr;
    ProgressBar* progressBar = nullptr;
    float rateSum = 0.0f;
    int frames = 0;
    double average = 0.0;

private:
    // The screen's own timed state, entered at once.
    void enterNow(int s);
};
