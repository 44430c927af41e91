/*
 * Tests the engine's life through ShellFixture's build(): which settings it reads from the static
 * and user configurations, and how it checks and corrects them. On deletion it writes its defaults
 * back to the user file. It then logs numbered shutdown steps and releases the services in the
 * reverse order of their creation. A missing static file or a missing static key is fatal and
 * leaves the global engine pointer null. In debug mode it writes a report of the objects still
 * allocated.
 */
#include "ShellFixture.h"

#include "engine/core/MemoryIniFile.h"
#include "engine/core/TimeKeeper.h"

// On a first run the engine is in release mode with the default settings, and after deletion the
// user file holds every default it wrote.
TEST_F(ShellFixture, FirstRunWritesEveryDefaultAndShutsDownInOrder)
{
    Ovx& e = build();
    EXPECT_EQ(ovx, &e);
    EXPECT_TRUE(e.bRelease);
    EXPECT_EQ(e.singleLanguage, -1);
    EXPECT_EQ(e.languageMask, L"11111111111");
    EXPECT_DOUBLE_EQ(e.timer.interval, 0.001);
    delete engine;
    engine = nullptr;

    MemoryIniFile cfg(getUserConfigPath());
    EXPECT_EQ(cfg.getString(L"Ovx", L"warning"), L"Do NOT modify this file unless you are explicitly instructed to do so!");
    EXPECT_EQ(cfg.getString(L"Ovx", L"debugLevel"), L"0");
    EXPECT_EQ(cfg.getString(L"Ovx", L"debugCode"), L"1");
    // Durations are written with eight decimals.
    EXPECT_EQ(cfg.getString(L"Ovx", L"maxFrameDuration"), L"0.50000000");
    EXPECT_EQ(cfg.getString(L"Ovx", L"defaultLanguage"), L"-2");
    EXPECT_EQ(cfg.getString(L"Ovx", L"bTickWhilePaused"), L"No");

    std::string text = log();
    EXPECT_TRUE(has(text, "\tOvx::Ovx(): Started.\r\n"));
    EXPECT_FALSE(has(text, "Rendered")) << "no frame was ticked";
    size_t pos = 0;
    // Each search starts where the previous step was found, so steps 1 to 14 must all appear in
    // order; a missing or out-of-order step fails and reports its number.
    for (int step = 1; step <= 14; ++step) {
        size_t at = text.find("Ovx::~Ovx(): " + std::to_string(step) + "...\r\n", pos);
        ASSERT_NE(at, std::string::npos) << step;
        pos = at;
    }
    EXPECT_TRUE(has(text.substr(pos), "Ovx::~Ovx(): Done. Clean exit.\r\n"));
    EXPECT_FALSE(has(text, "Objects still allocated")) << "release mode skips the leak report";
    // The language is created after the graphics and deleted before them.
    EXPECT_EQ(calls.front(), "createGraphics");
    EXPECT_EQ(calls[1], "createLanguage");
    EXPECT_EQ(calls[2], "deleteLanguage");
    EXPECT_EQ(calls[3], "deleteGraphics");
}

TEST_F(ShellFixture, ConfiguredValuesAreReadCheckedAndCorrected)
{
    struct Case {
        std::string user;
        std::string staticExtra;
        bool bRelease;
        int debugLevel;
        double maxFrame;
        int singleLanguage;
    };
    // Code 61093 turns release mode off and keeps the configured level, and any other code forces
    // release mode with level 0. A static [Debug] code takes 61093's place, so 42 then works and
    // 61093 does not. A frame cap of zero or less becomes 0.5, while 0.1 is kept.
    const Case cases[] = {
        {"[Ovx]\ndebugCode=61093\ndebugLevel=7\n", "", false, 7, 0.5, -1},
        {"[Ovx]\ndebugCode=5\ndebugLevel=7\n", "", true, 0, 0.5, -1},
        // The installation's own code replaces the usual one.
        {"[Ovx]\ndebugCode=61093\ndebugLevel=3\n", "[Debug]\ndebugCode=42\n", true, 0, 0.5, -1},
        {"[Ovx]\ndebugCode=42\ndebugLevel=3\n", "[Debug]\ndebugCode=42\n", false, 3, 0.5, -1},
        // A frame cap that cannot work falls back to the default.
        {"[Ovx]\nmaxFrameDuration=0\n", "", true, 0, 0.5, -1},
        {"[Ovx]\nmaxFrameDuration=-3\n", "", true, 0, 0.5, -1},
        {"[Ovx]\nmaxFrameDuration=0.1\n", "", true, 0, 0.1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user + c.staticExtra);
        writeUser(c.user);
        // The extra static text is added for this one build and restored straight after, so each
        // case starts from the base configuration.
        std::string saved = staticConfig;
        staticConfig += c.staticExtra;
        Ovx& e = build();
        staticConfig = saved;
        EXPECT_EQ(e.bRelease, c.bRelease);
        EXPECT_EQ(e.debugLevel, c.debugLevel);
        EXPECT_DOUBLE_EQ(e.maxFrameDuration, c.maxFrame);
        delete engine;
        engine = nullptr;
    }
}

TEST_F(ShellFixture, SingleLanguageOutOfRangeBecomesZero)
{
    // Values 11 and 99 both become 0, while -1 and 3 are kept.
    for (auto [value, expected] : {std::pair{11, 0}, {99, 0}, {-1, -1}, {3, 3}}) {
        // The Edition and Graphics keys are included because a missing static key is fatal, as a
        // later test shows.
        staticConfig = "[Language]\nsingleLanguage=" + std::to_string(value) +
                       "\nlanguageMask=11111111111\n[Edition]\nbHoliday=Yes\n[Graphics]\nditherDepth=16\n";
        Ovx& e = build();
        EXPECT_EQ(e.singleLanguage, expected) << value;
        EXPECT_TRUE(e.bHoliday);
        EXPECT_EQ(e.ditherDepth, 16);
        delete engine;
        engine = nullptr;
    }
}

TEST_F(ShellFixture, TheCommentUploadHostIsAStaticKeyThatMayBeMissing)
{
    const std::string base = "[Language]\nsingleLanguage=0\nlanguageMask=11111111111\n[Edition]\nbHoliday=No\n"
                             "[Graphics]\nditherDepth=0\n";
    // An absent Network section and an empty value both give an empty host; a set value is taken
    // as it is.
    for (auto [network, expected] :
         {std::pair<std::string, std::wstring>{"", L""},
          {"[Network]\ncommentUploadHost=\n", L""},
          {"[Network]\ncommentUploadHost=https://comments.example.org\n", L"https://comments.example.org"}}) {
        staticConfig = base + network;
        Ovx& e = build();
        EXPECT_EQ(e.commentUploadHost, expected) << network;
        delete engine;
        engine = nullptr;
    }
}

TEST_F(ShellFixture, MissingStaticConfigurationIsFatal)
{
    services = new FakeServices(&calls);
    // The engine is constructed directly with a null window instead of through build(), and the
    // failure must leave the global pointer unset.
    std::wstring text = expectFatal([&] { new Ovx(nullptr, services); });
    EXPECT_TRUE(text.find(L"PV7Emberfeast.cfg.static verification failed") != std::wstring::npos);
    EXPECT_EQ(ovx, nullptr);
}

TEST_F(ShellFixture, MissingStaticKeyIsFatalWithKeyAndSection)
{
    staticConfig = "[Language]\nsingleLanguage=0\n";
    std::wstring text = expectFatal([&] { build(); });
    EXPECT_TRUE(text.find(L"Key 'bHoliday' could not be found in section 'Edition'.") != std::wstring::npos);
    // build() never finished, so the fixture's pointer is cleared.
    engine = nullptr;
    EXPECT_EQ(ovx, nullptr);
}

TEST_F(ShellFixture, LeakReportListsLiveObjectsInDebugMode)
{
    // This debug code keeps the engine out of release mode, which is needed for the leak report to
    // be written.
    writeUser("[Ovx]\ndebugCode=61093\n");
    build();
    delete engine;
    engine = nullptr;
    std::string text = log();
    size_t at = text.find("Objects still allocated (memory leaks?):");
    ASSERT_NE(at, std::string::npos);
    // The time keeper is deleted by then; nothing else lives.
    EXPECT_TRUE(has(text.substr(at), "Done. Clean exit."));
}
