/*
 * Provides a gtest fixture that builds an Ovx engine in a temporary folder over FakeServices,
 * which logs each service call by name into the fixture's calls list and answers device, restore
 * and input queries from fields the test sets. SetUp points the data folder at the temporary
 * folder, and TearDown deletes the engine and undoes both globals. Tests that need a user
 * configuration write it before calling build. log and has read the engine's log file back for
 * checks.
 */
#pragma once
// An engine built in a private folder, over scripted services and clock.
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/SystemUtils.h"
#include "engine/shell/EngineConfig.h"
#include "engine/shell/EngineServices.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

struct FakeServices : EngineServices {
    // Points at the fixture's calls vector, which outlives the services the engine deletes.
    std::vector<std::string>* calls;
    explicit FakeServices(std::vector<std::string>* c) : calls(c) {}

    // Returned unchanged by testCooperativeLevel; tests use 0 for a usable device.
    int32_t cooperativeLevel = 0;
    bool bRestoreOk = true;
    std::set<int> held, wasHeld;
    std::vector<std::wstring> screenshots;

    void note(const std::string& s) { calls->push_back(s); }
    void createGraphics(Ovx&) override { note("createGraphics"); }
    void createLanguage(Ovx&) override { note("createLanguage"); }
    void deleteLanguage(Ovx&) override { note("deleteLanguage"); }
    void deleteGraphics(Ovx&) override { note("deleteGraphics"); }
    void notifyModeChange(Ovx&, int o, int n) override { note("mode " + std::to_string(o) + ">" + std::to_string(n)); }
    int32_t testCooperativeLevel(Ovx&) override { return cooperativeLevel; }
    bool restorePresentation(Ovx&) override
    {
        note("restore");
        return bRestoreOk;
    }
    void pollInput(Ovx&) override { note("poll"); }
    void present(Ovx&) override { note("present"); }
    bool isControlHeld(Ovx&, int code) override { return held.count(code) != 0; }
    bool wasControlHeld(Ovx&, int code) override { return wasHeld.count(code) != 0; }
    void saveScreenshot(Ovx&, const std::wstring& path, OvxBase*) override { screenshots.push_back(path); }
};

struct ShellFixture : ::testing::Test {
    TempFolder tmp;
    FakeClock clock;
    FatalErrorHook fatal;
    std::vector<std::string> calls;
    FakeServices* services = nullptr; // owned by the engine
    Ovx* engine = nullptr;

    std::string staticConfig = "[Language]\r\nsingleLanguage=-1\r\nlanguageMask=11111111111\r\n"
                               "[Edition]\r\nbHoliday=No\r\n[Graphics]\r\nditherDepth=0\r\n";

    void SetUp() override { setDataFolderOverride(tmp.wpath()); }
    void TearDown() override
    {
        delete engine;
        // Clears the global engine pointer so that later code cannot reach the deleted engine.
        ovx = nullptr;
        setDataFolderOverride(L"");
    }

    void writeStatic() { writeFileBytes(tmp.path() / "PV7Emberfeast.cfg.static", staticConfig); }
    void writeUser(const std::string& text)
    {
        writeFileBytes(wideToUtf8(getUserConfigPath()), text);
    }
    Ovx& build()
    {
        // The static configuration is written again for every engine, so each new build finds it.
        writeStatic();
        services = new FakeServices(&calls);
        engine = new Ovx(nullptr, services);
        return *engine;
    }
    std::string log()
    {
        return readFileBytes(wideToUtf8(getUserDataPath() + L"PV7Emberfeast.log"));
    }
    static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};
