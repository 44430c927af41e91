#pragma once
// A graphics service on the recording device for the suite's drawing and
// detail tests: a windowed 800-wide mode on a large scripted desktop, its
// settings in a configuration of its own, High detail to start with.
#include "engine/core/MemoryBlock.h"
#include "engine/core/MemoryIniFile.h"
#include "engine/core/Ovx.h"
#include "engine/present/OvxGraphics.h"
#include "platform/null/RecordingDevice.h"
#include "platform/null/ScriptedWindow.h"

#include <memory>

struct GraphicsRig {
    MemoryIniFile config{MemoryBlock()};
    platform::RecordingDevice device;
    platform::ScriptedWindow window;
    std::unique_ptr<OvxGraphics> graphics;

    // Makes the service and hands it and the configuration to `engine`.
    void install(Ovx& engine)
    {
        engine.pConfiguration = &config;
        window.bHasWorkArea = true;
        window.workRight = 4000;
        window.workBottom = 3000;
        config.setBool(L"OvxGraphics", L"bFullScreen", false);
        config.setInt(L"OvxGraphics", L"videoModeWidth", 800);
        config.setBool(L"OvxGraphics", L"bSimulate256x256TextureHW", false);
        graphics = std::make_unique<OvxGraphics>(device, &window);
        engine.pOvxGraphics = graphics.get();
        graphics->bHighDetail = true;
    }
    void remove(Ovx& engine)
    {
        engine.pOvxGraphics = nullptr;
        graphics.reset();
        engine.pConfiguration = nullptr;
    }
};
