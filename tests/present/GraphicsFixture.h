#pragma once
// An engine with a log, a configuration in memory and the graphics service on
// a recording device and a scripted window, for the tests of the drawing
// classes. The device's and the window's settings may be changed before
// start(); the configuration's keys too.
#include "engine/core/FileManager.h"
#include "engine/core/Logger.h"
#include "engine/core/MemoryBlock.h"
#include "engine/core/MemoryIniFile.h"
#include "engine/core/Ovx.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/OvxGraphics.h"
#include "engine/present/Renderable.h"
#include "platform/null/RecordingDevice.h"
#include "platform/null/ScriptedWindow.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class GraphicsFixture : public ::testing::Test {
protected:
    using Call = platform::RecordingDevice::Call;

    void SetUp() override
    {
        ovx = &engine;
        // Fixtures replace the scene hooks; the next test gets the real ones.
        savedSceneLinks = Renderable::sceneLinks;
        engine.pLogger = new Logger();
        engine.pConfiguration = &config;
        // Wide enough for every window size the tests ask for.
        window.bHasWorkArea = true;
        window.workRight = 4000;
        window.workBottom = 3000;
    }

    void TearDown() override
    {
        graphics.reset();
        engine.pOvxGraphics = nullptr;
        engine.pConfiguration = nullptr;
        delete engine.pLogger;
        engine.pLogger = nullptr;
        ovx = nullptr;
        Renderable::sceneLinks = savedSceneLinks;
    }

    // (Re)makes the graphics service and hands it to the engine.
    OvxGraphics& start()
    {
        graphics.reset();
        engine.pOvxGraphics = nullptr;
        graphics = std::make_unique<OvxGraphics>(device, &window);
        engine.pOvxGraphics = graphics.get();
        return *graphics;
    }

    // A service in a window whose back buffer is `width` wide (5:3, no borders).
    OvxGraphics& startWindowed(int width)
    {
        config.setBool(L"OvxGraphics", L"bFullScreen", false);
        config.setInt(L"OvxGraphics", L"videoModeWidth", width);
        return start();
    }

    // The log's lines so far, without their time prefixes.
    std::vector<std::wstring> logLines() const
    {
        std::vector<std::wstring> out;
        const std::string bytes = readFileBytes(wideToUtf8(engine.pLogger->getLogPath()));
        for (const std::wstring& line : splitLines(utf8ToWide(bytes))) {
            const size_t tab = line.find(L'\t');
            out.push_back(tab == std::wstring::npos ? line : line.substr(tab + 1));
        }
        return out;
    }
    bool logged(const std::wstring& line) const
    {
        for (const std::wstring& l : logLines())
            if (l == line)
                return true;
        return false;
    }

    TempFolder tmp;
    Ovx engine;
    MemoryIniFile config{MemoryBlock()};
    platform::RecordingDevice device;
    platform::ScriptedWindow window;
    std::unique_ptr<OvxGraphics> graphics;
    Renderable::SceneLinks savedSceneLinks;
};

// The same with a file manager that reads loose files from the temporary
// folder, no archive.
class LooseFilesGraphicsFixture : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        engine.pFileManager = &files;
        files.setDiskBaseFolder(tmp.wpath());
        files.bUseWad = false;
    }
    void TearDown() override
    {
        engine.pFileManager = nullptr;
        GraphicsFixture::TearDown();
    }

    FileManager files;
};
