// The command line's record and replay options: each takes the file after
// it, or the default recording when none follows; anything else is ignored.
#include "game/app/LaunchOptions.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* what;
    std::vector<std::wstring> arguments;
    std::wstring record, replay;
};

TEST(LaunchOptionsTest, EachOptionTakesItsFileOrTheDefault)
{
    const std::wstring D = L"/data/crash.net";
    const Case cases[] = {
        {"nothing asked", {}, L"", L""},
        {"unknown arguments", {L"-window", L"foo.net"}, L"", L""},
        {"replay of a file", {L"--replay", L"a.net"}, L"", L"a.net"},
        {"replay with no file", {L"--replay"}, L"", D},
        {"record then replay", {L"--record", L"--replay", L"b.net"}, D, L"b.net"},
        {"an empty argument is no file", {L"--record", L""}, D, L""},
        {"both with files, the last replay wins", {L"--record", L"r.net", L"--replay", L"x", L"--replay", L"y"},
         L"r.net", L"y"},
        {"the option names are exact", {L"--replays", L"a.net", L"--RECORD"}, L"", L""},
    };
    for (const Case& c : cases) {
        const LaunchOptions o = LaunchOptions::parse(c.arguments, D);
        EXPECT_EQ(o.recordFile, c.record) << c.what;
        EXPECT_EQ(o.replayFile, c.replay) << c.what;
    }
}

} // namespace
