#pragma once
// A bare engine with a configuration, a file manager reading a private
// folder, a resource manager, a clock the test sets, a log, and the audio
// service on a scripted output whose mixer the test pulls.
#include "OggFixture.h"
#include "engine/core/FileManager.h"
#include "engine/core/Logger.h"
#include "engine/core/MemoryBlock.h"
#include "engine/core/MemoryIniFile.h"
#include "engine/core/Ovx.h"
#include "engine/core/OvxBase.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/SystemUtils.h"
#include "engine/core/TimeKeeper.h"
#include "engine/present/OvxAudio.h"
#include "platform/AudioMixer.h"
#include "platform/null/ScriptedAudioOutput.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

struct AudioFixture : ::testing::Test {
    static constexpr int RATE = 22050;

    TempFolder tmp;
    FatalErrorHook fatal;
    Ovx engine;
    int64_t clockNs = 0;
    platform::ScriptedAudioOutput* output = nullptr; // owned by the audio service

    void SetUp() override
    {
        ovx = &engine;
        engine.bDeferredLoading = false;
        engine.pLogger = new Logger();
        engine.pConfiguration = new MemoryIniFile(MemoryBlock());
        engine.pFileManager = new FileManager();
        engine.pFileManager->bUseWad = false;
        engine.pFileManager->setDiskBaseFolder(tmp.wpath());
        engine.pResourceManager = new ResourceManager();
        TimeKeeper::Clocks clocks;
        clocks.counter = [this] { return clockNs; };
        clocks.frequency = 1000000000;
        clocks.milliseconds = [this] { return static_cast<uint32_t>(clockNs / 1000000); };
        engine.pTimeKeeper = new TimeKeeper(clocks);
    }

    void TearDown() override
    {
        delete engine.pOvxAudio;
        engine.pOvxAudio = nullptr;
        delete engine.pTimeKeeper;
        engine.pTimeKeeper = nullptr;
        delete engine.pResourceManager;
        engine.pResourceManager = nullptr;
        delete engine.pFileManager;
        engine.pFileManager = nullptr;
        delete engine.pConfiguration;
        engine.pConfiguration = nullptr;
        delete engine.pLogger;
        engine.pLogger = nullptr;
        ovx = nullptr;
    }

    // Engine time in seconds.
    void setTime(double seconds) { clockNs = std::llround(seconds * 1e9); }

    // The audio service on a scripted output whose default device opens.
    OvxAudio& startAudio()
    {
        auto out = std::make_unique<platform::ScriptedAudioOutput>();
        out->devices.push_back({"Test output", "scripted", 0});
        output = out.get();
        engine.pOvxAudio = new OvxAudio(std::move(out));
        return *engine.pOvxAudio;
    }

    platform::AudioMixer& mixer() { return engine.pOvxAudio->getMixer(); }

    void pull(double seconds)
    {
        auto frames = static_cast<int>(std::lround(seconds * mixer().getOutputFrequency()));
        std::vector<float> out(2 * static_cast<size_t>(frames));
        mixer().mix(out.data(), frames);
    }

    // An Ogg Vorbis file of a sine in the private folder; returns its name.
    std::wstring writeOgg(const std::string& name, double seconds, int rate = RATE, int channels = 1)
    {
        writeFileBytes(tmp.path() / name,
                       encodeOggVorbis(sineWave(seconds, channels, rate, 440.0, 0.5), channels, rate));
        return utf8ToWide(name);
    }

    // Tells the audio service, then every live object, as the engine does.
    void changeMode(int oldMode, int newMode)
    {
        if (engine.pOvxAudio)
            engine.pOvxAudio->onOVXmodeChange(oldMode, newMode);
        for (BasicLink* link = engine.liveObjects.firstChild; link; link = link->next)
            static_cast<OvxBase::LiveLink*>(link)->object->onOVXmodeChange(oldMode, newMode);
    }

    // Running, paused, device lost, paused, running again.
    void loseAndRestoreDevice()
    {
        changeMode(3, 2);
        changeMode(2, 1);
        changeMode(1, 2);
        changeMode(2, 3);
    }

    std::string log() { return readFileBytes(wideToUtf8(engine.pLogger->getLogPath())); }
    static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};
