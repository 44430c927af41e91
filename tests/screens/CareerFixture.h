#pragma once
// The career screens over the menu fixture: the application (for its
// profiles), the sheets the screens draw ("medals": 15 frames of 32 by 32,
// "gui-game-panel": 2 of 128 by 128, "keyIcon"), and pointer scripts in the
// screens' world.
#include "app/MenuFixture.h"
#include "game/app/GlobalGame.h"
#include "game/app/ProfileData.h"
#include "game/screens/career/ContextCareerUnlockables.h"
#include "game/screens/career/ContextMedalDetails.h"

#include <memory>

struct CareerFixture : MenuFixture {
    static constexpr int HEBREW = 6; // reads right to left

    std::unique_ptr<GlobalGame> app;
    ProfileData* profile = nullptr;

    void SetUp() override
    {
        MenuFixture::SetUp();
        addSheet(L"medals", 15, 32, 32);
        addSheet(L"gui-game-panel", 2, 128, 128);
        addSheet(L"keyIcon", 1, 32, 32);
        app = std::make_unique<GlobalGame>();
        global = app.get();
        profile = &app->profiles.getCurrentProfile();
        *profile = ProfileData();
        ContextMedalDetails::flingVelocity = 0.0f;
        ContextCareerUnlockables::flingVelocity = 0.0f;
    }
    void TearDown() override
    {
        manager.reset();
        global = nullptr;
        app.reset();
        language->setCurrentLanguage(0);
        MenuFixture::TearDown();
    }

    void readRightToLeft()
    {
        language->setCurrentLanguage(HEBREW);
        ContextMenu::setReadingDirection(1);
    }
    template <class Screen> Screen* open()
    {
        auto* s = new Screen(*app);
        manager->pushContext(s);
        step();
        return s;
    }
    // Frames of `frameTime` until `seconds` have passed.
    void wait(double seconds, double frameTime = 0.02)
    {
        for (double t = 0.0; t < seconds - 1e-9; t += frameTime)
            step(frameTime);
    }
    // Lets an ease of a quarter second finish in few frames.
    void settle() { wait(0.4, 0.1); }
    // A click at a point of the screen's world.
    void clickAt(float x, float y)
    {
        movePointerTo(x, y);
        step();
        pressMouse(x, y);
        step();
        releaseMouse();
        step();
    }
    // Presses at (x, y), then moves the pointer by dx per frame for `frames`
    // frames; releases in the frame after the last move when asked.
    void dragBy(float x, float y, float dx, int frames, bool bRelease)
    {
        movePointerTo(x, y);
        step();
        pressMouse(x, y);
        step();
        for (int i = 1; i <= frames; ++i) {
            const int px = static_cast<int>(x + dx * static_cast<float>(i) + 400), py = static_cast<int>(240 - y);
            input->onMouseMove(px, py);
            if (InputPointer* p = input->getPointer(0))
                input->movePointer(p, px, py);
            step();
        }
        if (bRelease) {
            releaseMouse();
            step();
        }
    }
};
