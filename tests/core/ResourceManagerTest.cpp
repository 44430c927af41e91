/*
 * Tests ResourceManager, which maps names to resource pointers. The tests cover exact-name lookup,
 * reverse lookup from pointer to name, fatal reports for a duplicate name or a failed required
 * lookup, and the log lines written at construction and destruction. The fixture installs a global
 * engine with a Logger so the log file can be read back. The last test runs with no engine.
 */
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/SystemUtils.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Resources are only stored and compared, never dereferenced, so distinct
// addresses stand in for them.
struct Resources {
    alignas(8) char storage[3][8] = {};
    OvxBase* at(int i) { return reinterpret_cast<OvxBase*>(storage[i]); }
};

struct ResourceManagerFixture : ::testing::Test {
    TempFolder tmp;
    Ovx engine;
    Resources r;
    std::unique_ptr<ResourceManager> manager;

    void SetUp() override
    {
        // The engine and logger exist before the manager is built, so its constructor can log its
        // start.
        ovx = &engine;
        engine.pLogger = new Logger();
        manager = std::make_unique<ResourceManager>();
    }
    void TearDown() override
    {
        // The manager is destroyed before the logger, so its destructor's message reaches the log.
        manager.reset();
        delete engine.pLogger;
        engine.pLogger = nullptr;
        ovx = nullptr;
    }
    // Reads the log file as raw bytes; its lines end in \r\n, as the checks below expect.
    std::string log() { return readFileBytes(wideToUtf8(engine.pLogger->getLogPath())); }
};

} // namespace

TEST_F(ResourceManagerFixture, FindsByExactNameOnly)
{
    manager->addResource(r.at(0), L"bossCrabBody");
    manager->addResource(r.at(1), L"bossCrabBody:3");
    manager->addResource(r.at(2), L"Shot");

    struct Case {
        const wchar_t* name;
        OvxBase* expected;
    };
    const Case cases[] = {
        {L"bossCrabBody", r.at(0)},
        {L"bossCrabBody:3", r.at(1)},
        {L"bossCrabBody:4", nullptr}, // no parsing of the frame index
        {L"bossCrabBody:", nullptr},
        {L"Shot", r.at(2)},
        {L"shot", nullptr}, // case matters
        {L"SHOT", nullptr},
        {L"", nullptr},
    };
    // Passing false makes a miss return null rather than raise a fatal report.
    for (const Case& c : cases)
        EXPECT_EQ(manager->find(false, c.name), c.expected) << wideToUtf8(c.name);
    EXPECT_EQ(manager->getCount(), 3);
}

TEST_F(ResourceManagerFixture, OptionalLookupOfMissingNameLogsNothing)
{
    std::string before = log();
    EXPECT_EQ(manager->find(false, L"missing"), nullptr);
    EXPECT_EQ(log(), before);
}

TEST_F(ResourceManagerFixture, NamesOfResources)
{
    manager->addResource(r.at(0), L"first");
    // One resource may have several names. getName returns the first one registered, and an
    // unknown or null pointer gives an empty string. getCount counts names, so it is 2 here.
    manager->addResource(r.at(0), L"second");
    EXPECT_EQ(manager->find(true, L"first"), r.at(0));
    EXPECT_EQ(manager->find(true, L"second"), r.at(0));
    EXPECT_EQ(manager->getName(r.at(0)), L"first");
    EXPECT_EQ(manager->getName(r.at(1)), L"");
    EXPECT_EQ(manager->getName(nullptr), L"");
    EXPECT_EQ(manager->getCount(), 2);
}

TEST_F(ResourceManagerFixture, FatalReports)
{
    manager->addResource(r.at(0), L"bossCrabBody");

    // expectFatal returns the reported text. rfind at position 0 tests for a prefix, which leaves
    // the line number unchecked.
    std::wstring text = expectFatal([&] { manager->addResource(r.at(1), L"bossCrabBody"); });
    EXPECT_EQ(text.rfind(L"Error: Assertion failed.\n Statement: map.find(key)==map.end()\n"
                         L" Function: ResourceManager::addResource()\n File: ResourceManager.cpp\n Line: ",
                         0),
              0u)
        << wideToUtf8(text);
    // The failed registration changed nothing.
    EXPECT_EQ(manager->find(true, L"bossCrabBody"), r.at(0));
    EXPECT_EQ(manager->getName(r.at(1)), L"");

    text = expectFatal([&] { manager->find(true, L"bossCrabBody:3"); });
    EXPECT_EQ(text.rfind(L"Error: Could not find resource 'bossCrabBody:3'.\n"
                         L" Function: ResourceManager::find()\n File: ResourceManager.cpp\n Line: ",
                         0),
              0u)
        << wideToUtf8(text);

    // A name is text, never a format.
    text = expectFatal([&] { manager->find(true, L"100%s%n"); });
    EXPECT_EQ(text.rfind(L"Error: Could not find resource '100%s%n'.\n", 0), 0u) << wideToUtf8(text);
}

TEST_F(ResourceManagerFixture, LogsStartAndDestruction)
{
    manager->addResource(r.at(0), L"a");
    manager->addResource(r.at(1), L"b");
    // There are three names for two resources. The destructor reports 3, one for each registered
    // name.
    manager->addResource(r.at(1), L"c");
    manager.reset();
    std::string text = log();
    EXPECT_NE(text.find("\tResourceManager::ResourceManager(): Starting...\r\n"), std::string::npos);
    EXPECT_NE(text.find("\tResourceManager::~ResourceManager(): Destroying 3 resources.\r\n"), std::string::npos);
}

TEST(ResourceManagerWithoutEngineTest, WorksWithoutLog)
{
    // This relies on the fixtures clearing ovx in TearDown. With no engine, the manager still
    // works and has no log to write to.
    ASSERT_EQ(ovx, nullptr);
    Resources r;
    ResourceManager manager;
    manager.addResource(r.at(0), L"x");
    EXPECT_EQ(manager.find(true, L"x"), r.at(0));
}
