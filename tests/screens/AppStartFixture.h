#pragma once
// The real application over the start-up fixture. The profile made in
// SetUp keeps the name entry from opening over the main menu.
#include "app/StartUpFixture.h"

#include "game/app/Loader.h"
#include "game/app/ContextManager.h"
#include "game/screens/ContextMainMenu.h"
#include "game/screens/GameApplication.h"

#include <memory>

struct AppStartFixture : startup::StartUpFixture {
    std::unique_ptr<GameApplication> app;

    void SetUp() override
    {
        StartUpFixture::SetUp();
        app = std::make_unique<GameApplication>();
        global = app.get();
        app->profiles.createProfile(L"Tester");
    }
    void TearDown() override
    {
        global = nullptr;
        app.reset();
        StartUpFixture::TearDown();
    }

    Context* top() const { return app->contextManager->getTop(); }
    template <class T> T* topAs() const { return dynamic_cast<T*>(top()); }

    // Runs the loader to its end.
    void load()
    {
        app->initPreLoader();
        auto* loader = dynamic_cast<Loader*>(top());
        ASSERT_NE(loader, nullptr);
        for (int i = 0; i < 2000 && loader->step < Loader::TOTAL_STEPS; ++i)
            run(*app);
        ASSERT_EQ(loader->step, Loader::TOTAL_STEPS);
    }
    // Loads, then closes the splash and the title sequence with Escape; the
    // main menu, or null when it did not come.
    ContextMainMenu* reachMainMenu()
    {
        load();
        for (int i = 0; i < 10 && !topAs<ContextMainMenu>(); ++i) {
            runKey(*app, startup::KEY_ESCAPE);
            run(*app);
        }
        return topAs<ContextMainMenu>();
    }
    // A click at a point of the top screen's world, as a player makes it:
    // the pointer moves there, then presses and lets go.
    void clickAt(float x, float y)
    {
        input->onMouseMove(static_cast<int>(x + 400), static_cast<int>(240 - y));
        run(*app);
        run(*app);
        pressMouse(x, y);
        run(*app);
        releaseMouse();
        run(*app);
        run(*app);
    }
};
