/*
 * Checks what happens when a SIGSEGV is raised in a death-test child after the handler is
 * installed. The report must open with the header and the signal name and hold a backtrace, and
 * the game log must be copied byte for byte.
 */
#include "platform/CrashHandler.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>

TEST(CrashHandlerTest, FatalSignalWritesReportAndCopiesTheLog)
{
    // "fast": the child is a fork that shares the folder made here.
    GTEST_FLAG_SET(death_test_style, "fast");
    TempFolder tmp;
    std::string report = (tmp.path() / "crash.trace").string();
    std::string log = (tmp.path() / "game.log").string();
    std::string crashLog = (tmp.path() / "crash.log").string();
    // The CR LF ending shows that the copy leaves the bytes unchanged.
    writeFileBytes(log, "line one\r\n");
    EXPECT_DEATH(
        {
            platform::installCrashHandler(report, log, crashLog);
            std::raise(SIGSEGV);
        },
        "");
    std::string text = readFileBytes(report);
    EXPECT_EQ(text.rfind("Crash report\nSignal: SIGSEGV", 0), 0u) << text;
    EXPECT_NE(text.find("Backtrace:"), std::string::npos);
    EXPECT_EQ(readFileBytes(crashLog), "line one\r\n");
}
