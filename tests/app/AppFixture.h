#pragma once
// A private user data folder and an engine with nothing but a log, so the
// stored records read and write their files in the test's own folder and
// their log lines can be checked.
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/SaveBlock.h"
#include "engine/core/SystemUtils.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct AppFixture : ::testing::Test {
    TempFolder tmp;
    Ovx engine;
    std::wstring dataPath; // the user data folder, ends in "/"

    void SetUp() override
    {
        ovx = &engine;
        engine.pLogger = new Logger();
        dataPath = getUserDataPath();
    }
    void TearDown() override
    {
        delete engine.pLogger;
        engine.pLogger = nullptr;
        ovx = nullptr;
    }

    std::string logText() const { return readFileBytes(wideToUtf8(engine.pLogger->getLogPath())); }
    bool logHas(const std::string& text) const { return logText().find(text) != std::string::npos; }

    std::filesystem::path dataFile(const std::wstring& name) const { return wideToUtf8(dataPath + name); }
    bool dataFileExists(const std::wstring& name) const { return std::filesystem::exists(dataFile(name)); }

    // Seals a record as the stored file `name` under a version tag, in the
    // user data folder or in a sibling version folder ("../4.15at/").
    void writeRecord(const std::wstring& name, const std::vector<uint8_t>& record,
                     const std::wstring& tag = L"4.17at", const std::wstring& subFolder = L"") const
    {
        std::wstring folder = dataPath + subFolder;
        std::filesystem::create_directories(wideToUtf8(folder));
        if (!folder.empty() && folder.back() == L'/')
            folder.pop_back();
        ASSERT_TRUE(saveCompressedFile(folder, name, tag, record.data(), record.size()));
    }
};

inline std::vector<uint8_t> bytesOf(std::initializer_list<int> list)
{
    std::vector<uint8_t> v;
    for (int b : list)
        v.push_back(static_cast<uint8_t>(b));
    return v;
}
