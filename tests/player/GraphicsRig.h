#pragma once
// A graphics service on the recording device for the suite's drawing and
// detail tests: a windowed 800-wide mode on a large scripted desktop, its
// settings in a configuration of its own, High detail to start with.
#include "engine/core/MemoryBlock.h"
#include "engine/core/MemoryIniFile.h"
#include "support/RecordingGraphics.h"

// The configuration comes first and goes last: the service reads it until
// it ends.
struct GraphicsRigSettings {
    MemoryIniFile config{MemoryBlock()};
};

struct GraphicsRig : GraphicsRigSettings, RecordingGraphics {
    // Makes the service and hands it and the configuration to `engine`.
    void install(Ovx& engine)
    {
        engine.pConfiguration = &config;
        configure(config);
        config.setBool(L"OvxGraphics", L"bSimulate256x256TextureHW", false);
        start(engine);
        graphics->bHighDetail = true;
    }
    void remove(Ovx& engine)
    {
        RecordingGraphics::remove(engine);
        engine.pConfiguration = nullptr;
    }
};
