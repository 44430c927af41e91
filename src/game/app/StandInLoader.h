#pragma once
// The first screen until the loader exists: it registers nothing, applies
// the settings in its second frame and hands over to the screens after
// loading (GlobalGame::initPostLoader) in its third, then closes.
//
// Like the loader it clears to black, hides the pointer and the frame rate,
// ignores Escape and is deleted when it closes.
#include "engine/present/Context.h"

class GlobalGame;

class StandInLoader : public Context {
public:
    explicit StandInLoader(GlobalGame& app);

    void tickContents(double time, double dt) override;

    int step = 0; // the last step done, 0 to 3

private:
    GlobalGame& app;
};
