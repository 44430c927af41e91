/*
 * Checks the log file and the fatal-error path. This covers the UTF-8 signature, the header lines
 * and CR LF endings, and the elapsed-time prefix of each line. It also covers command-line
 * parameters, a folder that cannot be written, and fatal reports that copy the log to the crash
 * log and stop logging. Before each test the fixture points the global ovx at its own Ovx and
 * clears commandLineParameters; afterwards it deletes whatever Logger the test created, so each
 * test builds its Logger after SetUp. The free tests at the end check how function names are cut
 * from signatures and the exit code of the default fatal report.
 */
#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/SystemUtils.h"
#include "platform/System.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

struct LoggerFixture : ::testing::Test {
    TempFolder tmp;
    FakeClock clock;
    Ovx engine;

    void SetUp() override
    {
        ovx = &engine;
        commandLineParameters.clear();
    }
    void TearDown() override
    {
        delete engine.pLogger;
        engine.pLogger = nullptr;
        ovx = nullptr;
        commandLineParameters.clear();
    }
    std::vector<std::string> lines(const std::wstring& path)
    {
        std::string bytes = readFileBytes(wideToUtf8(path));
        std::vector<std::string> out;
        size_t start = 0, crlf;
        while ((crlf = bytes.find("\r\n", start)) != std::string::npos) {
            out.push_back(bytes.substr(start, crlf - start));
            start = crlf + 2;
        }
        // Text after the last CR LF would be left out of the lines, so this check catches a final
        // line without one.
        EXPECT_EQ(start, bytes.size()) << "every line ends with CR LF";
        return out;
    }
};

} // namespace

TEST_F(LoggerFixture, HeaderAndLineTimes)
{
    engine.pLogger = new Logger();
    clock.advance(1.2349);
    engine.pLogger->log(L"%s(): %s", L"A::b", L"after a gap");
    engine.pLogger->log(L"same millisecond");
    OVX_LOG(L"value %d", 5);

    std::string bytes = readFileBytes(wideToUtf8(engine.pLogger->getLogPath()));
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");

    auto l = lines(engine.pLogger->getLogPath());
    ASSERT_EQ(l.size(), 8u);
    // Drops the 3 signature bytes checked above before comparing the first line.
    l[0] = l[0].substr(3);
    EXPECT_EQ(l[0], "\tApplication: PV7Emberfeast v4.17at.");
    EXPECT_EQ(l[1].rfind("\tExecuting ", 0), 0u);
    EXPECT_EQ(l[2].rfind("\tCurrent directory: ", 0), 0u);
    EXPECT_EQ(l[3].rfind("\tLog file: ", 0), 0u) << "no argument, no parameter line";
    EXPECT_EQ(l[4].rfind("\tLog date: ", 0), 0u);
    EXPECT_EQ(l[4].substr(l[4].size() - 4), " UTC");
    // The clock advanced 1.2349 s, shown as +1234: whole milliseconds with the fraction dropped.
    // The next line, in the same millisecond, has no number before its tab.
    EXPECT_EQ(l[5], "+1234\tA::b(): after a gap");
    EXPECT_EQ(l[6], "\tsame millisecond");
    // OVX_LOG adds the name of the function it is called from, here the body class that gtest
    // generates for this test.
    EXPECT_EQ(l[7], "\tLoggerFixture_HeaderAndLineTimes_Test::TestBody(): value 5");
}

TEST_F(LoggerFixture, CommandLineParametersAreLoggedInOrder)
{
    commandLineParameters = {L"-x", L"two words"};
    engine.pLogger = new Logger();
    auto l = lines(engine.pLogger->getLogPath());
    ASSERT_GE(l.size(), 5u);
    EXPECT_EQ(l[3], "\tCommand-line parameter: [-x]");
    EXPECT_EQ(l[4], "\tCommand-line parameter: [two words]");
}

// Run as a user who may read but not write the user data folder (a test run
// as the superuser drops to an ordinary user in the child process, where
// permissions hold).
TEST_F(LoggerFixture, ALogFolderThatCannotBeWrittenRunsWithoutALogAndRaisesNothing)
{
    const std::filesystem::path folder = wideToUtf8(getUserDataPath());
    tmp.makeReadOnly(folder);
    // The child must see this test's folder, not a new one of its own.
    GTEST_FLAG_SET(death_test_style, "fast");
    // The child exits with 2 if it cannot drop to an ordinary user and 3 if a FatalError escapes;
    // success needs exit 0 and nothing on stderr.
    EXPECT_EXIT(
        {
            if (!becomeOrdinaryUser())
                _exit(2);
            FatalErrorHook hook;
            try {
                engine.pLogger = new Logger();
                engine.pLogger->log(L"%s(): %s", L"A::b", L"a line");
                OVX_LOG(L"value %d", 5);
                engine.pLogger->flushAndCopyToCrashLog();
                delete engine.pLogger;
                engine.pLogger = nullptr;
            } catch (const FatalError&) {
                _exit(3);
            }
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "^$");
    tmp.makeWritable(folder);
    EXPECT_TRUE(std::filesystem::is_empty(folder)) << "no log, no crash log";
}

TEST_F(LoggerFixture, FatalReportLogsCopiesAndExits)
{
    engine.pLogger = new Logger();
    std::wstring text = expectFatal([] { OVX_CHECK(1 + 1 == 3, L"Key 'k' could not be found in section 's'."); });
    EXPECT_EQ(text.rfind(L"Error: Key 'k' could not be found in section 's'.\n Function: ", 0), 0u);
    EXPECT_NE(text.find(L"\n File: LoggerTest.cpp\n Line: "), std::wstring::npos);
    EXPECT_TRUE(engine.bShuttingDown);

    std::string log = readFileBytes(wideToUtf8(engine.pLogger->getLogPath()));
    std::string crash = readFileBytes(wideToUtf8(engine.pLogger->getCrashLogPath()));
    // The crash log is a byte-for-byte copy of the log, forced-exit line included.
    EXPECT_EQ(log, crash);
    EXPECT_NE(log.find("ErrorManager::error(): Forced exit.\r\n"), std::string::npos);
    // Logging stops after the crash copy.
    engine.pLogger->log(L"lost");
    EXPECT_EQ(readFileBytes(wideToUtf8(engine.pLogger->getLogPath())), log);
}

TEST_F(LoggerFixture, AssertionReportNamesTheStatement)
{
    int wadVersion = 1;
    const int WAD_VERSION = 2;
    // The statement is reported as written in the source, with no spaces added.
    std::wstring text = expectFatal([&] { OVX_ASSERT(wadVersion==WAD_VERSION); });
    EXPECT_EQ(text.rfind(L"Error: Assertion failed.\n Statement: wadVersion==WAD_VERSION\n Function: ", 0), 0u);
}

namespace {
void failingDisplayStep()
{
    ErrorManager::error(L"%s", L"the screenshot failed");
}
} // namespace

TEST_F(LoggerFixture, ErrorDuringReportDoesNotRecurse)
{
    engine.pLogger = new Logger();
    // The hook raises a second error while the first is being reported; the report keeps the first
    // text, and the second reaches only the crash log.
    ErrorManager::setDisplayHook(failingDisplayStep);
    std::wstring text = expectFatal([] { ErrorManager::error(L"%s", L"first"); });
    ErrorManager::setDisplayHook(nullptr);
    EXPECT_EQ(text, L"first");
    std::string log = readFileBytes(wideToUtf8(engine.pLogger->getCrashLogPath()));
    EXPECT_NE(log.find("the screenshot failed"), std::string::npos);
    EXPECT_NE(log.find("Forced exit."), std::string::npos);
}

TEST(FunctionNameTest, QualifiedNameFromSignature)
{
    EXPECT_EQ(ovxFunctionName("void FileManager::openDisk(const std::wstring&, int&)"), L"FileManager::openDisk");
    EXPECT_EQ(ovxFunctionName("FileManager::FileManager()"), L"FileManager::FileManager");
    EXPECT_EQ(ovxFunctionName("Stream* FileManager::open(int)"), L"FileManager::open");
    // The comma inside the template return type does not disturb the cut: the name is the
    // qualified part just before the parameter list.
    EXPECT_EQ(ovxFunctionName("std::map<int, int> A::b() const"), L"A::b");
}

TEST(FatalExitTest, DefaultReportEndsTheProcessWithMinusOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Exit code -1 reaches the parent as 255.
    EXPECT_EXIT(ErrorManager::error(L"%s", L"fatal"), ::testing::ExitedWithCode(255), "fatal");
}
