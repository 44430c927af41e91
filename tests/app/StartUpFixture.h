#pragma once
// The application's start-up over the generated data set: the user data
// folder, the engine's configuration, audio, files and resources, and one
// engine frame over the application's screen tree at a time.
#include "app/ScreenFixture.h"
#include "engine/core/DataFolder.h"
#include "engine/core/FileManager.h"
#include "engine/core/MemoryIniFile.h"
#include "engine/core/ResourceManager.h"
#include "engine/present/OvxAudio.h"
#include "game/app/GlobalGame.h"
#include "platform/AudioMixer.h"
#include "platform/AudioOutput.h"
#include "support/BuildPaths.h"

#include <filesystem>

namespace startup {

constexpr int KEY_ESCAPE = 1;
constexpr int KEY_RETURN = 0x1C;
constexpr int KEY_DOWN = 0xD0;

struct StartUpFixture : ScreenFixture {
    std::unique_ptr<MemoryIniFile> userConfig;
    std::unique_ptr<OvxAudio> audio;
    std::unique_ptr<FileManager> files;
    std::unique_ptr<ResourceManager> resources;
    std::wstring dataPath; // the user data folder, ends in "/"

    void SetUp() override
    {
        ScreenFixture::SetUp();
        dataPath = getUserDataPath();
        // The generated data set: the loader reads it (deferring the decoding).
        setDataFolderOverride(utf8ToWide(buildRuntimeDir() + "/"));
        userConfig = std::make_unique<MemoryIniFile>(dataPath + L"PV7Emberfeast.cfg");
        engine.pConfiguration = userConfig.get();
        audio = std::make_unique<OvxAudio>();
        engine.pOvxAudio = audio.get();
        files = std::make_unique<FileManager>();
        engine.pFileManager = files.get();
        resources = std::make_unique<ResourceManager>();
        engine.pResourceManager = resources.get();
    }
    void TearDown() override
    {
        engine.pResourceManager = nullptr;
        resources.reset();
        engine.pFileManager = nullptr;
        files.reset();
        audio.reset();
        engine.pOvxAudio = nullptr;
        engine.pConfiguration = &config;
        userConfig.reset();
        setDataFolderOverride(L"");
        ScreenFixture::TearDown();
    }

    // One engine frame over the application's screen tree.
    void run(GlobalGame& app, double seconds = 0.02)
    {
        frame(seconds);
        app.contextManager->tick(0.0, 0.0);
        events.tick(app.contextManager);
        app.contextManager->render();
    }
    void runKey(GlobalGame& app, int code)
    {
        keyboard->setKey(code, true);
        run(app);
        keyboard->setKey(code, false);
    }
    // Answers "Yes" to the box on top with the keys: Down from the top of
    // the screen onto the first button, then Return, whose release clicks.
    void answerYesByKeys(GlobalGame& app)
    {
        input->onMouseMove(400, 0);
        run(app);
        for (int code : {KEY_DOWN, KEY_RETURN}) {
            runKey(app, code);
            run(app);
        }
        run(app);
    }

    std::filesystem::path dataFile(const std::wstring& name) const { return wideToUtf8(dataPath + name); }
    float volume(platform::AudioVolume which) { return audio->getMixer().getGlobalVolume(which); }
    // How many log lines begin with `start`.
    int countLogged(const std::wstring& start) const
    {
        int n = 0;
        for (const std::wstring& l : logLines())
            n += l.starts_with(start) ? 1 : 0;
        return n;
    }
};

} // namespace startup
