#pragma once
// Fixture pieces the boss and safebox wave suites share.
#include "waves/WaveWorld.h"

#include "engine/core/Packet.h"
#include "engine/present/OvxInput.h"
#include "game/app/GameConfiguration.h"
#include "game/flow/GameController.h"
#include "game/flow/GameOptions.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

// What the options function hands out while a HintWorld lives.
inline GameConfiguration* hintWorldConfiguration = nullptr;

// A world with an input service in pointer mode and options whose satellite
// controls have names (key 77 "Ctrl", the mouse button satelliteButton):
// what the in-game hints and tips read. Set satelliteButton before SetUp.
struct HintWorld : WaveWorld {
    std::unique_ptr<OvxInput> input;
    GameConfiguration config{GameConfiguration::DETACHED};
    GameConfiguration* (*savedOptions)() = nullptr;
    int satelliteButton = 1;

    void SetUp() override
    {
        input = std::make_unique<OvxInput>(nullptr);
        input->inputMode = OvxInput::INPUT_MOUSE;
        config.keys[GameConfiguration::keySlot(GameConfiguration::KEY_SATELLITE, 0)] = 77;
        input->controlNames.set(77, L"Ctrl");
        config.mouseButtons[GameConfiguration::MOUSE_SATELLITE] = satelliteButton;
        config.bInGameHelp = true;
        hintWorldConfiguration = &config;
        savedOptions = GameOptions::configuration;
        GameOptions::configuration = [] { return hintWorldConfiguration; };
        engine.pOvxInput = input.get();
        WaveWorld::SetUp();
    }
    void TearDown() override
    {
        WaveWorld::TearDown();
        engine.pOvxInput = nullptr;
        GameOptions::configuration = savedOptions;
        hintWorldConfiguration = nullptr;
        input.reset();
    }
};

// A wave's state and time in it as sent, and whether a copy takes them.
struct StateCopyCase {
    int state;
    double time;
    bool bGood;
};

// Each case's state and time sent from `wave` (which keeps its own) into a
// fresh copy: taken, the state and about the time read back, or refused.
template <class W>
void expectStateCopies(W& wave, std::initializer_list<StateCopyCase> cases)
{
    for (const StateCopyCase& c : cases) {
        SCOPED_TRACE(c.state);
        Packet out(Packet::NETWORK);
        const int savedState = wave.OvxBase::state;
        const double savedTime = wave.timeInState;
        wave.OvxBase::state = c.state;
        wave.timeInState = c.time;
        wave.netReplicate(out);
        wave.OvxBase::state = savedState;
        wave.timeInState = savedTime;
        W copy;
        out.rewindToRead();
        copy.netReplicate(out);
        EXPECT_EQ(!out.bError, c.bGood);
        if (c.bGood) {
            EXPECT_EQ(copy.OvxBase::state, c.state);
            EXPECT_NEAR(copy.timeInState, c.time, 0.01);
        }
    }
}

// The running wave of class W on each machine and its state machine.
template <class W, class Base = WaveWorld>
struct WaveClassWorld : Base {
    W* wave(NetRole& role) { return dynamic_cast<W*>(this->waveOf(role)); }
    int waveState(NetRole& role) { return wave(role) ? wave(role)->OvxBase::state : -1; }
    int gameState(NetRole& role) { return this->controllerOf(role).OvxBase::state; }
    // The server and the clients that play.
    std::vector<NetRole*> playing()
    {
        std::vector<NetRole*> out{&this->server, &this->first};
        if (this->players > 1)
            out.push_back(&this->second);
        return out;
    }
    // Frames until the server's wave enters `state`; the seconds taken.
    double until(int state, double limit)
    {
        double t = 0.0;
        while (waveState(this->server) != state && t < limit && !this->HasFailure()) {
            this->frame();
            t += testFrameStep;
        }
        return t;
    }
};
