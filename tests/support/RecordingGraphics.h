#pragma once
// A graphics service on the recording device for drawing tests and
// benches: a windowed mode on a large scripted desktop (wide enough for
// every window size asked for), its settings in the caller's configuration.
#include "engine/core/MemoryIniFile.h"
#include "engine/core/Ovx.h"
#include "engine/present/OvxGraphics.h"
#include "platform/null/RecordingDevice.h"
#include "platform/null/ScriptedWindow.h"

#include <memory>

struct RecordingGraphics {
    platform::RecordingDevice device;
    platform::ScriptedWindow window;
    std::unique_ptr<OvxGraphics> graphics;

    // A window whose back buffer is `width` wide, in `config`.
    void configure(MemoryIniFile& config, int width = 800)
    {
        window.bHasWorkArea = true;
        window.workRight = 4000;
        window.workBottom = 3000;
        config.setBool(L"OvxGraphics", L"bFullScreen", false);
        config.setInt(L"OvxGraphics", L"videoModeWidth", width);
    }
    // Makes the service and hands it to `engine`.
    OvxGraphics& start(Ovx& engine)
    {
        graphics = std::make_unique<OvxGraphics>(device, &window);
        engine.pOvxGraphics = graphics.get();
        return *graphics;
    }
    OvxGraphics& install(Ovx& engine, MemoryIniFile& config, int width = 800)
    {
        configure(config, width);
        return start(engine);
    }
    void remove(Ovx& engine)
    {
        engine.pOvxGraphics = nullptr;
        graphics.reset();
    }
};
