// The network wizard: the connection test's reply decoder and address reader,
// the wizard against a web server on 127.0.0.1 (a sound reply, plain text,
// an empty or unprintable body, an error status, no server, none configured),
// the switch to a window, a cancel while the request runs, and the speed
// test's threshold.
#include "AppStartFixture.h"
#include "support/LocalWebServer.h"

#include "engine/core/Ovx.h"
#include "engine/core/SystemUtils.h"
#include "engine/net/NetConnection.h"
#include "game/app/ContextManager.h"
#include "game/app/ProgressBar.h"
#include "game/app/menu/MenuItemButton.h"
#include "game/app/menu/MenuItemCheckbox.h"
#include "game/app/menu/MessageViewer.h"
#include "game/screens/network/ContextNetworkTest.h"
#include "game/screens/network/ContextNetworkWizard1.h"
#include "game/screens/network/NetTestReply.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A reply as the web server makes it, with fields to spoil.
Bytes reply(const std::string& payload, int lengthDelta = 0, bool bBadDigest = false, uint32_t magic = 0x01020304u)
{
    // Builds a 24-byte header followed by the payload. The header holds the 4-byte magic, the
    // 4-byte payload length n (copied in native byte order) and the 16-byte MD5 digest of the
    // payload. lengthDelta spoils n, and bBadDigest flips the lowest bit of the digest's first
    // byte.
    Bytes b(24);
    const uint32_t n = static_cast<uint32_t>(static_cast<int>(payload.size()) + lengthDelta);
    std::memcpy(b.data(), &magic, 4);
    std::memcpy(b.data() + 4, &n, 4);
    md5Digest(b.data() + 8, payload.data(), payload.size());
    if (bBadDigest)
        b[8] ^= 1;
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

// Copies the bytes one for one into a string, so a binary reply can be handed to the web server as
// its body.
std::string str(const Bytes& b)
{
    return std::string(b.begin(), b.end());
}

// A body decodes only if it has at least the 24 header bytes, the expected magic, an n equal to
// exactly the bytes that follow, and a matching digest. The decoded payload is the body minus 24
// bytes, which may be empty.
TEST(NetTestReplyTest, OnlyAWholeSoundReplyDecodes)
{
    const std::string ini = "masterServer=1.2.3.4:5\r\nmessage=Hello\r\n";
    struct Case {
        const char* name;
        Bytes body;
        bool bDecodes;
    };
    const Case cases[] = {
        {"sound", reply(ini), true},
        {"23 bytes", [] {
             // reply("") is exactly the 24-byte header; dropping one byte makes it shorter than a
             // header.
             Bytes b = reply("");
             b.pop_back();
             return b;
         }(),
         false},
        {"bad magic", reply(ini, 0, false, 0x01020305u), false},
        {"n one too many", reply(ini, 1), false},
        {"n one too few", reply(ini, -1), false},
        {"bad digest", reply(ini, 0, true), false},
        {"24 bytes with n = 0", reply(""), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto payload = NetTestReply::decode(c.body.data(), c.body.size());
        EXPECT_EQ(payload.has_value(), c.bDecodes);
        if (payload) {
            EXPECT_EQ(payload->size(), static_cast<int32_t>(c.body.size() - 24));
        }
    }
}

// The same ini text is sent as UTF-8, as UTF-8 after the EF BB BF mark, and as UTF-16LE after FF
// FE. Each form must give the address and the message "Café". The UTF-8 bodies also carry an
// [Other] section whose message must not replace the first one.
TEST(NetTestReplyTest, ThePayloadIsIniTextInAnyOfItsEncodings)
{
    const std::string utf8 = "masterServer=10.0.0.7:23017\nmessage=Caf\xC3\xA9\n[Other]\nmessage=no\n";
    Bytes utf16{0xFF, 0xFE};
    // Each ASCII character becomes two little-endian bytes whose high byte is zero; é is written
    // as E9 00.
    for (char c : std::string("masterServer=10.0.0.7:23017\nmessage=Caf"))
        utf16.insert(utf16.end(), {static_cast<uint8_t>(c), 0});
    utf16.insert(utf16.end(), {0xE9, 0x00, '\n', 0});
    const Bytes bodies[] = {Bytes(utf8.begin(), utf8.end()),
                            [&] {
                                Bytes b{0xEF, 0xBB, 0xBF};
                                b.insert(b.end(), utf8.begin(), utf8.end());
                                return b;
                            }(),
                            utf16};
    for (const Bytes& payload : bodies) {
        const Bytes body = reply(str(payload));
        const auto decoded = NetTestReply::decode(body.data(), body.size());
        ASSERT_TRUE(decoded.has_value());
        const NetTestReply::Payload p = NetTestReply::readPayload(*decoded);
        EXPECT_TRUE(p.bMasterServer);
        EXPECT_EQ(p.masterServer, NetAddress(0x0A000007u, 23017));
        EXPECT_TRUE(p.bMessage);
        EXPECT_EQ(p.message, L"Caf\u00e9");
    }
}

// The master-server address a reply names goes where the match replies'
// addresses may go: a single host, never everyone or a group.
TEST(NetTestReplyTest, AMasterServerAddressThatIsNoSingleHostIsNotTaken)
{
    struct Case {
        const char* text;
        bool bTaken;
    };
    const Case cases[] = {
        {"10.0.0.7:23017", true},      {"223.255.255.255:1", true}, {"240.0.0.1:1", true},
        {"255.255.255.255:23017", false}, {"224.0.0.1:23017", false}, {"239.255.255.250:1900", false},
        {"0.0.0.0:23017", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = std::string("masterServer=") + c.text + "\n";
        const Bytes body = reply(text);
        const auto decoded = NetTestReply::decode(body.data(), body.size());
        ASSERT_TRUE(decoded.has_value());
        const NetTestReply::Payload p = NetTestReply::readPayload(*decoded);
        EXPECT_EQ(p.bMasterServer, c.bTaken);
    }
}

// A valid address has four decimal parts from 0 to 255 joined by dots, then a colon and a port
// from 1 to 65535. Signs, trailing characters, host names, zero-padded parts such as "0001" and an
// empty string are all refused.
TEST(NetTestReplyTest, AnAddressIsFourNumbersAndAPortAndNothingElse)
{
    struct Case {
        const wchar_t* text;
        bool bValid;
        NetAddress expected;
    };
    const Case cases[] = {
        {L"1.2.3.4:5", true, NetAddress(0x01020304u, 5)},
        {L"255.255.255.255:65535", true, NetAddress(0xFFFFFFFFu, 65535)},
        {L"1.2.3:4", false, {}},
        {L"1.2.3.4", false, {}},
        {L"1.2.3.4:", false, {}},
        {L"1.2.3.4:0", false, {}},
        {L"1.2.3.4:65536", false, {}},
        {L"256.2.3.4:5", false, {}},
        {L"1.2.3.4:5x", false, {}},
        {L"-1.2.3.4:5", false, {}},
        {L"master.example:5", false, {}},
        {L"0001.2.3.4:5", false, {}},
        {L"", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wideToUtf8(c.text));
        // Starts the output at 9:9, so a valid case passes only if parseAddress writes the whole
        // expected address.
        NetAddress a(9, 9);
        EXPECT_EQ(NetTestReply::parseAddress(c.text, a), c.bValid);
        if (c.bValid) {
            EXPECT_EQ(a, c.expected);
        }
    }
}

// Only the first four bytes, or fewer if the text is shorter, are checked. "abcd\x01" passes
// because the control byte is the fifth. "ab\ncd" fails because of the newline, and an empty
// buffer fails.
TEST(NetTestReplyTest, PrintableMeansTheFirstFourBytes)
{
    EXPECT_TRUE(NetTestReply::isPrintable(reinterpret_cast<const uint8_t*>("Hi"), 2));
    EXPECT_TRUE(NetTestReply::isPrintable(reinterpret_cast<const uint8_t*>("abcd\x01"), 5));
    EXPECT_FALSE(NetTestReply::isPrintable(reinterpret_cast<const uint8_t*>("ab\ncd"), 5));
    EXPECT_FALSE(NetTestReply::isPrintable(nullptr, 0));
}

// ---- the wizard in the application ------------------------------------------

struct NetworkWizardTest : AppStartFixture {
    ContextMainMenu* menu = nullptr;

    void SetUp() override
    {
        AppStartFixture::SetUp();
        menu = reachMainMenu();
        ASSERT_NE(menu, nullptr);
        // firewallPort and hostOverride are static, so SetUp and TearDown set and restore them
        // around each test.
        ContextNetworkWizard1::firewallPort = 0;
        app->config.bFullScreen = false;
    }
    void TearDown() override
    {
        ContextNetworkWizard1::hostOverride.clear();
        ContextNetworkWizard1::firewallPort = 23016;
        global = nullptr;
        app.reset();
        AppStartFixture::TearDown();
    }
    ContextNetworkWizard1* pushWizard()
    {
        auto* w = new ContextNetworkWizard1();
        app->contextManager->pushContext(w);
        run(*app);
        return w;
    }
    // Frames until the request has ended (real time: it runs on a thread).
    bool waitForResult(ContextNetworkWizard1* w)
    {
        for (int i = 0; i < 1000; ++i) {
            run(*app);
            if (!w->nextItem->bDisabled)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    static std::vector<std::wstring> shown(const ContextNetworkWizard1* w)
    {
        return std::vector<std::wstring>(w->viewer->lines.begin(), w->viewer->lines.end());
    }
    NetAddress storedMaster() const
    {
        const uint8_t* b = app->config.masterServer;
        return NetAddress((uint32_t{b[4]} << 24) | (uint32_t{b[5]} << 16) | (uint32_t{b[6]} << 8) | b[7],
                          static_cast<uint16_t>((b[2] << 8) | b[3]));
    }
    // Presets an address that differs from 0:0, so both the reset and any new value can be seen.
    void presetMaster()
    {
        const uint8_t stored[8] = {2, 0, 0x12, 0x34, 9, 9, 9, 9};
        std::memcpy(app->config.masterServer, stored, 8);
    }
    // True if any log line contains the given text, not only if it equals it.
    bool logged(const std::wstring& line) const
    {
        for (const std::wstring& l : logLines())
            if (l.find(line) != std::wstring::npos)
                return true;
        return false;
    }
};

// Runs the full path: the intro text, Next, the request to the local server, the decoded reply
// setting the master server and showing its message, and Next on to the speed test.
TEST_F(NetworkWizardTest, ASoundReplySetsTheMasterServerAndShowsItsMessage)
{
    // Held until the state at the click is seen: a fast reply would be
    // taken within the click's frames.
    LocalWebServer web(200, str(reply("masterServer=127.0.0.1:23999\r\nmessage=Welcome %s%n\r\n")), true);
    ContextNetworkWizard1::hostOverride = web.host();
    presetMaster();
    ContextNetworkWizard1* w = pushWizard();
    EXPECT_EQ(shown(w), (std::vector<std::wstring>{L"This wizard will help you set up your network.", L"",
                                                   L"Your internet connection will now be tested.",
                                                   L"If your firewall asks,", L"please allow access to the internet."}));
    EXPECT_TRUE(w->desktopItem->bHidden) << "not full screen";
    clickAt(305, -200); // Next
    EXPECT_TRUE(w->nextItem->bDisabled);
    // Starting the test clears the stored master server before any reply arrives.
    EXPECT_EQ(storedMaster(), NetAddress(0, 0)) << "reset when the test starts";
    // Only now does the held server answer.
    web.release();
    ASSERT_TRUE(waitForResult(w));
    const auto lines = shown(w);
    ASSERT_GE(lines.size(), 4u);
    // The message is shown as it stands, so "%s%n" appears literally rather than being used as a
    // format.
    EXPECT_EQ((std::vector<std::wstring>(lines.end() - 4, lines.end())),
              (std::vector<std::wstring>{L"Starting...", L"Connection test was successful.", L"Welcome %s%n",
                                         L"Done."}));
    EXPECT_EQ(storedMaster(), NetAddress(NetAddress::LOCALHOST, 23999));
    EXPECT_NE(web.request().find("POST /pv7/nettest.php"), std::string::npos);

    clickAt(305, -200); // Next: the speed test
    run(*app);
    EXPECT_NE(dynamic_cast<ContextNetworkTest*>(top()), nullptr);
}

// Every case keeps the master server at 0:0. Plain text is shown line by line, but no more than
// nine lines even with maxLines raised. Empty and unprintable bodies, and a bad digest, only log
// their reason. A 404 gives the status line followed by two lines of advice.
TEST_F(NetworkWizardTest, OtherRepliesAreShownAsTextOrOnlyLogged)
{
    struct Case {
        const char* name;
        int status;
        std::string body;
        std::vector<std::wstring> expected; // between "Starting..." and the end
        const wchar_t* logLine;
    };
    std::string twelve;
    for (int i = 1; i <= 12; ++i)
        twelve += "line " + std::to_string(i) + "\n";
    std::vector<std::wstring> nine{L"Connection test was successful."};
    for (int i = 1; i <= 9; ++i)
        nine.push_back(L"line " + std::to_wstring(i));
    nine.push_back(L"Done.");
    const Case cases[] = {
        {"plain text", 200, "Server is up\r\nsee you %n\r\n",
         {L"Connection test was successful.", L"Server is up", L"see you %n", L"Done."}, nullptr},
        {"twelve lines", 200, twelve, nine, nullptr},
        {"empty", 200, "", {L"Connection test was successful.", L"Done."}, L"Received unprintable reply!"},
        {"unprintable", 200, "\x01\x02\x03\x04zzz", {L"Connection test was successful.", L"Done."},
         L"Received unprintable reply!"},
        {"bad digest", 200, str(reply("masterServer=1.2.3.4:5", 0, true)),
         {L"Connection test was successful.", L"Done."}, L"Could not decode reply!"},
        {"404", 404, "gone", {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalWebServer web(c.status, c.body);
        ContextNetworkWizard1::hostOverride = web.host();
        presetMaster();
        ContextNetworkWizard1* w = pushWizard();
        w->viewer->maxLines = 100; // the whole log, not the nine lines on screen
        clickAt(305, -200);
        ASSERT_TRUE(waitForResult(w));
        const auto lines = shown(w);
        // Lines before "Starting..." belong to the intro, so only the lines after it are compared.
        auto start = std::find(lines.begin(), lines.end(), L"Starting...");
        ASSERT_NE(start, lines.end());
        const std::vector<std::wstring> after(start + 1, lines.end());
        if (c.status == 200) {
            EXPECT_EQ(after, c.expected);
        } else {
            ASSERT_EQ(after.size(), 3u);
            EXPECT_NE(after[0].find(L"404"), std::wstring::npos);
            EXPECT_EQ(after[1], L"Please check your internet connection and try again.");
            EXPECT_EQ(after[2], L"You can continue, but some network features will be unavailable.");
        }
        if (c.logLine) {
            EXPECT_TRUE(logged(c.logLine));
        }
        EXPECT_EQ(storedMaster(), NetAddress(0, 0));
        w->bFinished = 1;
        run(*app);
    }
}

// A host with no listener ends with the advice line. With neither an override nor the engine's web
// server host, the failure comes within the click, and Next is already enabled.
TEST_F(NetworkWizardTest, WithoutAServerOrAConfiguredOneTheAdviceShowsAndNextGoesOn)
{
    {
        // Port 1 of this machine: nobody listens there.
        ContextNetworkWizard1::hostOverride = L"127.0.0.1:1";
        ContextNetworkWizard1* w = pushWizard();
        clickAt(305, -200);
        ASSERT_TRUE(waitForResult(w));
        EXPECT_EQ(shown(w).back(), L"You can continue, but some network features will be unavailable.");
        w->bFinished = 1;
        run(*app);
    }
    ContextNetworkWizard1::hostOverride.clear();
    // The engine's host is cleared as well, so the wizard has no address to try at all.
    engine.webServerHost.clear();
    ContextNetworkWizard1* w = pushWizard();
    clickAt(305, -200);
    EXPECT_FALSE(w->nextItem->bDisabled) << "no web server: the test fails at once";
    const auto lines = shown(w);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3], L"No web server is configured.");
}

// In full screen, the first Next switches to a window and applies the settings once, without
// starting a request. The second Next starts the request. Cancel then returns to the menu,
// restores full screen and applies the settings a second time.
TEST_F(NetworkWizardTest, FromFullScreenTheFirstNextOnlyOpensAWindow)
{
    LocalWebServer web(200, "ok");
    ContextNetworkWizard1::hostOverride = web.host();
    app->config.bFullScreen = true;
    app->config.bLocationSet = false;
    ContextNetworkWizard1* w = pushWizard();
    EXPECT_FALSE(w->desktopItem->bHidden);
    EXPECT_TRUE(w->bRunOnDesktop) << "ticked until the network is configured";
    const int applied = app->numSettingsApplied;
    clickAt(305, -200);
    EXPECT_FALSE(app->config.bFullScreen);
    EXPECT_EQ(app->numSettingsApplied, applied + 1);
    EXPECT_EQ(w->request, nullptr) << "the test starts with the next click";
    EXPECT_TRUE(w->desktopItem->bHidden);
    clickAt(305, -200);
    EXPECT_NE(w->request, nullptr);

    // Cancel while the request may still run: the display comes back.
    clickAt(-305, -200);
    run(*app);
    run(*app);
    EXPECT_EQ(top(), menu);
    EXPECT_TRUE(app->config.bFullScreen);
    EXPECT_EQ(app->numSettingsApplied, applied + 2);
}

TEST_F(NetworkWizardTest, CancelWhileTheRequestHangsLeavesCleanly)
{
    // The held server does not answer during this test.
    LocalWebServer web(200, "late", true);
    ContextNetworkWizard1::hostOverride = web.host();
    ContextNetworkWizard1* w = pushWizard();
    clickAt(305, -200);
    ASSERT_NE(w->request, nullptr);
    run(*app);
    // Cancel is pressed while the request is still waiting, and the next frame is already back at
    // the menu.
    clickAt(-305, -200);
    run(*app);
    EXPECT_EQ(top(), menu);
}

TEST_F(NetworkWizardTest, ATakenFirewallPortChangesNothing)
{
    // A connection opened on 0:0 takes some port, read back from its address, and the wizard's
    // firewall port is set to that same port. The wizard must still finish and store the master
    // server, and the existing socket must stay open.
    NetConnection taken(NetAddress(0, 0));
    ASSERT_TRUE(taken.isOpen());
    ContextNetworkWizard1::firewallPort = taken.address.port;
    LocalWebServer web(200, str(reply("masterServer=127.0.0.1:23998\r\n")));
    ContextNetworkWizard1::hostOverride = web.host();
    ContextNetworkWizard1* w = pushWizard();
    clickAt(305, -200);
    ASSERT_TRUE(waitForResult(w));
    EXPECT_EQ(storedMaster(), NetAddress(NetAddress::LOCALHOST, 23998));
    EXPECT_TRUE(taken.isOpen());
}

// The speed test with the frame rate fed in.
class FedSpeedTest : public ContextNetworkTest {
public:
    explicit FedSpeedTest(double fps) : fps(fps) {}
    // Reports a fixed frame rate so the test does not depend on how fast the machine runs.
    double currentFrameRate() const override { return fps; }
    double fps;
};

// An average of 20.0 frames per second passes, and 19.9 fails with two lines of explanation. The
// average is printed to one decimal place. Next is enabled only on a pass, and the progress bar is
// hidden once the state is DONE.
TEST_F(NetworkWizardTest, TheSpeedTestPassesAt20FramesPerSecond)
{
    struct Case {
        double fps;
        std::vector<std::wstring> tail;
        bool bNext;
    };
    const Case cases[] = {
        {20.0, {L"Average frames per second: 20.0", L"Success."}, true},
        {19.9,
         {L"Average frames per second: 19.9", L"Your computer isn't fast enough to support network games.",
          L"You need at least 20 frames per second.", L"Failed."},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        auto* t = new FedSpeedTest(c.fps);
        app->contextManager->pushContext(t);
        // Next is disabled straight after the push, before any frame has run.
        EXPECT_TRUE(t->nextItem->bDisabled);
        // Up to 80 frames of 0.05 s each give the measurement up to 4 seconds to reach DONE.
        for (int i = 0; i < 80 && t->state == ContextNetworkTest::MEASURING; ++i)
            run(*app, 0.05);
        ASSERT_EQ(t->state, ContextNetworkTest::DONE);
        const std::vector<std::wstring> lines(t->viewer->lines.begin(), t->viewer->lines.end());
        ASSERT_GE(lines.size(), c.tail.size());
        EXPECT_EQ(std::vector<std::wstring>(lines.end() - static_cast<long>(c.tail.size()), lines.end()), c.tail);
        EXPECT_EQ(!t->nextItem->bDisabled, c.bNext);
        EXPECT_TRUE(t->progressBar->bHidden);
        t->bFinished = 1;
        run(*app);
    }
}

} // namespace
