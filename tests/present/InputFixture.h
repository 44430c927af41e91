#pragma once
// An input service over scripted devices and a scripted window of 800 by 480
// pixels, on a bare engine whose clock is fake. frame() runs what one ticked
// engine frame asks of the input service.
#include "engine/core/Ovx.h"
#include "engine/core/TimeKeeper.h"
#include "engine/present/InputPointer.h"
#include "engine/present/OvxInput.h"
#include "platform/null/ScriptedInput.h"
#include "platform/null/ScriptedWindow.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>

struct InputFixture : ::testing::Test {
    FakeClock clock;
    Ovx engine;
    platform::ScriptedWindow window;
    platform::ScriptedInput* device = nullptr; // owned by the input service
    std::unique_ptr<OvxInput> input;

    void SetUp() override
    {
        ovx = &engine;
        engine.pTimeKeeper = new TimeKeeper();
        engine.hWindowHandle = &window;
        window.width = 800;
        window.height = 480;
        make();
    }
    void TearDown() override
    {
        input.reset();
        engine.pOvxInput = nullptr;
        delete engine.pTimeKeeper;
        engine.pTimeKeeper = nullptr;
        ovx = nullptr;
    }

    // A new service over a new scripted device that `prepare` may fill first.
    void make(const std::function<void(platform::ScriptedInput&)>& prepare = {})
    {
        input.reset();
        auto d = std::make_unique<platform::ScriptedInput>();
        if (prepare)
            prepare(*d);
        device = d.get();
        input = std::make_unique<OvxInput>(std::move(d));
        engine.pOvxInput = input.get();
    }

    // One ticked frame: the frame number moves on, then the poll.
    void frame(double dt = 0.02)
    {
        ++engine.frameNumber;
        clock.advance(dt);
        input->poll(dt);
    }

    // Holds exactly these keys.
    void keys(std::initializer_list<int> held)
    {
        for (int c = 0; c < platform::NUM_KEYS; ++c)
            device->setKey(c, false);
        for (int c : held)
            device->setKey(c, true);
    }
};
