#pragma once
// The graphics service on a recording device, an input service over a
// scripted device and a fake clock, for the tests of screen contexts. frame()
// runs what one ticked engine frame asks before the tree ticks: the frame
// timer moves on by exactly the frame's length, then the input is polled.
#include "engine/core/TimeKeeper.h"
#include "engine/present/OvxInput.h"
#include "platform/null/ScriptedInput.h"
#include "present/GraphicsFixture.h"

#include <memory>

class ContextFixture : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        engine.pTimeKeeper = new TimeKeeper();
        startWindowed(800);
        auto d = std::make_unique<platform::ScriptedInput>();
        keyboard = d.get();
        input = std::make_unique<OvxInput>(std::move(d));
        engine.pOvxInput = input.get();
        engine.timer.restart(engine.getTime());
        device.calls.clear();
    }

    void TearDown() override
    {
        input.reset();
        engine.pOvxInput = nullptr;
        delete engine.pTimeKeeper;
        engine.pTimeKeeper = nullptr;
        GraphicsFixture::TearDown();
    }

    // One ticked frame of `seconds` on the frame timer.
    void frame(double seconds)
    {
        ++engine.frameNumber;
        clock.advance(seconds);
        engine.timer.previousTick = engine.timer.lastTick;
        engine.timer.lastTick += seconds;
        input->poll(seconds);
    }

    FakeClock clock;
    platform::ScriptedInput* keyboard = nullptr; // owned by the input service
    std::unique_ptr<OvxInput> input;
};
