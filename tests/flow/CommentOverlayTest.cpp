// The comment form as the root's overlay on a server and two clients, its
// upload caught by a web server on 127.0.0.1: the fields and their order, the
// base name by the wave number, a screenshot the engine decodes, a running
// recording stopped and sent whole, a missing recording sent empty; typing
// (backspace on nothing, refused characters); and nothing sent without an
// https:// upload host.
#include "engine/core/HttpRequest.h"
#include "engine/core/Logger.h"
#include "engine/core/MemoryIniFile.h"
#include "engine/core/Product.h"
#include "engine/core/SystemUtils.h"
#include "engine/net/NetHost.h"
#include "engine/net/NetRole.h"
#include "engine/present/MemoryImageFile.h"
#include "engine/present/OvxGraphics.h"
#include "game/app/menu/MenuItemButton.h"
#include "game/flow/CommentOverlay.h"
#include "game/flow/CommentUploads.h"
#include "game/flow/GameController.h"
#include "game/flow/GameHud.h"
#include "game/flow/MyRootObject.h"
#include "support/GameSession.h"
#include "support/LocalWebServer.h"
#include "support/RecordingGraphics.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Shared state for the free functions below. They are installed as plain function pointers, so
// they cannot reach the fixture. localHost is where requests really go, askedHost and askedPath
// keep what the form asked for, and logged gathers console lines. SetUp sets localHost and clears
// askedHost and logged before each test.
std::wstring localHost;
std::wstring askedHost;
std::wstring askedPath;
std::vector<std::wstring> logged;

// Installed as NetHost::consoleLine in SetUp, so every console line of a test lands in logged for
// loggedSomething to search.
void captureLine(const std::wstring& line)
{
    logged.push_back(line);
}

// The request the form would send to its host, sent to the local server.
std::unique_ptr<HttpRequest> toLocalServer(const std::wstring& host, const std::wstring& path)
{
    // Kept for the checks. An askedHost still empty after a send means the form never asked for a
    // request at all, which the https test relies on.
    askedHost = host;
    askedPath = path;
    // The path stays as asked, but the host is swapped for the local server's, so the upload lands
    // where waitForUpload can read it.
    return std::make_unique<HttpRequest>(localHost, path);
}

// One section of a multipart body. name and fileName come from the quoted values in its headers;
// bytes is the content between the blank line and the next delimiter.
struct Part {
    std::string name, fileName, bytes;
};

// The parts of a multipart body, in order.
std::vector<Part> partsOf(const std::string& body)
{
    std::vector<Part> out;
    // Each delimiter carries its leading CRLF. The caller must therefore pass the body starting at
    // the CRLF that ends the HTTP headers (the blank line's position plus 2), or the first
    // delimiter would not match.
    const std::string delimiter = std::string("\r\n--") + HttpRequest::BOUNDARY;
    size_t at = body.find(delimiter);
    while (at != std::string::npos) {
        const size_t head = at + delimiter.size();
        // A delimiter followed by "--" is the closing one, so parsing stops there.
        if (body.compare(head, 2, "--") == 0)
            break;
        const size_t blank = body.find("\r\n\r\n", head);
        const size_t next = body.find(delimiter, blank);
        // A part with no blank line or no following delimiter is cut short, and the parts found so
        // far are returned.
        if (blank == std::string::npos || next == std::string::npos)
            break;
        const std::string headers = body.substr(head, blank - head);
        Part p;
        // Returns the text between the quotes after key=, or an empty string when the key is
        // absent. This is how a plain field gets an empty fileName.
        auto quoted = [&](const std::string& key) {
            const size_t k = headers.find(key + "=\"");
            if (k == std::string::npos)
                return std::string();
            // Skips the key, the '=' and the opening quote. For key "id" found at k = 30, the
            // value starts at 30 + 2 + 2 = 34.
            const size_t from = k + key.size() + 2;
            return headers.substr(from, headers.find('"', from) - from);
        };
        p.name = quoted("name");
        p.fileName = quoted("filename");
        // The content starts after the four bytes of the blank line and stops at the CRLF that
        // opens the next delimiter. That CRLF is not counted, so an empty field gives empty bytes.
        p.bytes = body.substr(blank + 4, next - blank - 4);
        out.push_back(p);
        at = next;
    }
    return out;
}

struct CommentOverlayTest : GameSessionFixture {
    // All three roles, so the checks that the form closes run on the server and on both clients.
    NetRole* roles[3] = {&server, &first, &second};
    TempFolder tmp;
    MemoryIniFile config{MemoryBlock()};
    RecordingGraphics rig;
    std::unique_ptr<LocalWebServer> web;
    void (*savedConsole)(const std::wstring&) = nullptr;
    CommentOverlay::RequestMaker savedMaker = nullptr;

    void SetUp() override
    {
        // The base setup comes first. Then the two clients join, and only then are the engine's
        // configuration and graphics swapped in.
        GameSessionFixture::SetUp();
        join(first, 0x101, L"Ann");
        join(second, 0x102, L"Bob");
        engine.pConfiguration = &config;
        rig.install(engine, config);
        // Fills the back buffer with values that change from pixel to pixel, with the top byte
        // always set, so the screenshot has real content for the JPEG check.
        for (size_t i = 0; i < rig.device.backBuffer.size(); ++i)
            rig.device.backBuffer[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
        web = std::make_unique<LocalWebServer>(200, "ok");
        localHost = web->host();
        askedHost.clear();
        // The real request maker is saved and put back in TearDown. Meanwhile, every request the
        // form makes goes through toLocalServer.
        savedMaker = CommentOverlay::requestMaker;
        CommentOverlay::requestMaker = &toLocalServer;
        // An address that isUploadHost accepts (the https test checks this), so the form goes on
        // to send. Only this host name is recorded; it is never contacted.
        engine.commentUploadHost = L"https://comments.example.org";
        // Both spellings are set to "*", so a proxy setting in the environment cannot route the
        // local request elsewhere.
        setenv("NO_PROXY", "*", 1);
        setenv("no_proxy", "*", 1);
        savedConsole = NetHost::consoleLine;
        logged.clear();
        NetHost::consoleLine = &captureLine;
        // A recording left from an earlier run would otherwise be sent as the netTraffic part,
        // which the first test expects to be empty.
        std::filesystem::remove(wideToUtf8(getNetRecordingPath()));
        // Wave 7 on every role gives the "W007" prefix of the expected file names.
        for (NetRole* role : roles)
            controllerOf(*role).wave = 7;
    }
    void TearDown() override
    {
        // Gives uploads still pending up to 400 × 5 ms = 2 s, polled, to finish before the hooks
        // are restored. The web server is reset last, after everything else is torn down.
        for (int i = 0; i < 400 && CommentUploads::countPending() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            CommentUploads::poll();
        }
        NetHost::consoleLine = savedConsole;
        engine.commentUploadHost.clear();
        CommentOverlay::requestMaker = savedMaker;
        rig.remove(engine);
        engine.pConfiguration = nullptr;
        GameSessionFixture::TearDown();
        web.reset();
    }

    // Opened as the server opens an overlay: made, registered, the root's.
    CommentOverlay* open()
    {
        // The form is made on the server only. The clients get their copies in the frames that
        // follow.
        onServer([&] {
            auto* form = new CommentOverlay;
            server.registerObject(form, 0);
            rootOf(server).setContextOverlay(form);
        });
        // Past the first tenth of a second, when a wish to close is dropped.
        frames(8);
        // Returns the first client's copy, the machine the tests type into. It is null when no
        // overlay arrived there or the overlay is of another type.
        return dynamic_cast<CommentOverlay*>(rootOf(first).getContextOverlay());
    }
    // The request as the local server read it; empty when none came.
    std::string waitForUpload()
    {
        // Polls for up to 400 × 5 ms = 2 s, since the local server may read the request some time
        // after the frames that start it.
        for (int i = 0; i < 400; ++i) {
            const std::string r = web->request();
            if (!r.empty())
                return r;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return {};
    }
    static bool loggedSomething(const std::wstring& part)
    {
        // A substring match over every captured line, so callers can look for part of a message.
        for (const std::wstring& l : logged)
            if (l.find(part) != std::wstring::npos)
                return true;
        return false;
    }
    // The third HUD line, where the tests look for the thanks.
    std::wstring thanksLine(NetRole& role) { return controllerOf(role).getHud()->lineTexts[2]; }
};

} // namespace

TEST_F(CommentOverlayTest, TheUploadHoldsTheFixedFieldsThenTheCommentInOrder)
{
    CommentOverlay* form = open();
    ASSERT_NE(form, nullptr);
    // Every character of "Hi there!" is printable ASCII and not a grave accent, so each must be
    // taken.
    for (wchar_t c : std::wstring(L"Hi there!"))
        EXPECT_TRUE(form->typeCharacter(static_cast<uint16_t>(c)));
    // The click is set on the button directly; three frames let the form act on it.
    form->sendButton->bClicked = true;
    frames(3);
    const std::string sent = waitForUpload();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(askedHost, L"https://comments.example.org");
    EXPECT_EQ(askedPath, L"/pv7/betacommentupload.php");
    // rfind with start 0 can only match at position 0, so this checks that the request line opens
    // the request.
    EXPECT_EQ(sent.rfind("POST /pv7/betacommentupload.php HTTP/1.1\r\n", 0), 0u);
    // Starts two bytes into the blank line that ends the HTTP headers, keeping the CRLF that
    // partsOf needs before the first delimiter.
    const std::vector<Part> parts = partsOf(sent.substr(sent.find("\r\n\r\n") + 2));
    std::vector<std::string> names;
    for (const Part& p : parts)
        names.push_back(p.name);
    EXPECT_EQ(names, (std::vector<std::string>{"platform", "gameName", "gameVersion", "gamePatch", "id", "screenshot",
                                               "netTraffic", "comment"}));
    // Asserted before parts[4] to parts[7] are indexed. The names check above is not an assertion,
    // so it does not stop the test.
    ASSERT_EQ(parts.size(), 8u);
    EXPECT_EQ(parts[4].bytes, "00000000");
    // baseName(7) followed by ".betacomment.jpg". The wave is padded to three digits, hence W007.
    EXPECT_EQ(parts[5].fileName, "W007.PV7Emberfeast.4.17at.betacomment.jpg");
    EXPECT_EQ(parts[6].fileName, "W007.PV7Emberfeast.4.17at.net");
    EXPECT_TRUE(parts[6].bytes.empty()); // no recording ran
    EXPECT_EQ(parts[7].bytes, "Hi there!");
    EXPECT_TRUE(parts[7].fileName.empty());
    // The screenshot is a JPEG of the frame that the engine reads back.
    const std::filesystem::path copy = tmp.path() / "uploaded.jpg";
    writeFileBytes(copy, parts[5].bytes);
    MemoryImageFile image(0, utf8ToWide(copy.string()));
    EXPECT_TRUE(image.hasPixels());
    EXPECT_EQ(image.width, 800);
    // Only the sender's machine thanks; the form goes.
    EXPECT_EQ(thanksLine(first), L"Thank you!");
    EXPECT_NE(thanksLine(second), L"Thank you!");
    for (NetRole* role : roles)
        EXPECT_EQ(rootOf(*role).getContextOverlay(), nullptr);
    // Here frames, not direct polls, drive the wait. The pending upload has to finish through the
    // normal frame and log its success.
    for (int i = 0; i < 400 && CommentUploads::countPending() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        frame();
    }
    EXPECT_EQ(CommentUploads::countPending(), 0);
    EXPECT_TRUE(loggedSomething(L"Comment uploaded."));
}

TEST_F(CommentOverlayTest, AnEmptyCommentStillUploadsAndARunningRecordingIsSentWhole)
{
    // The recording runs on the first client from before the form opens. Five more frames give it
    // traffic to write.
    ASSERT_TRUE(first.startRecording(getNetRecordingPath()));
    CommentOverlay* form = open();
    ASSERT_NE(form, nullptr);
    frames(5);
    form->sendButton->bClicked = true;
    frame();
    // One frame after the click the recorder is already stopped, so the file on disk is complete
    // by the time it is read here.
    EXPECT_EQ(first.getRecorder(), nullptr);
    const std::string recording = readFileBytes(wideToUtf8(getNetRecordingPath()));
    EXPECT_FALSE(recording.empty());
    const std::string sent = waitForUpload();
    ASSERT_FALSE(sent.empty());
    const std::vector<Part> parts = partsOf(sent.substr(sent.find("\r\n\r\n") + 2));
    ASSERT_EQ(parts.size(), 8u);
    // The netTraffic part must be the whole file, byte for byte.
    EXPECT_EQ(parts[6].bytes, recording);
    EXPECT_EQ(parts[7].name, "comment");
    // An empty comment is still sent as its own field, with empty content.
    EXPECT_TRUE(parts[7].bytes.empty());
}

TEST_F(CommentOverlayTest, WithoutAnHttpsHostNothingLeavesTheMachine)
{
    // Refused hosts: empty, the http scheme, https with no host, a path or query, user info, and a
    // space.
    for (const wchar_t* host : {L"", L"http://comments.example.org", L"https://", L"https://a.org/x?y",
                                L"https://user@a.org", L"https://a.org path"}) {
        SCOPED_TRACE(wideToUtf8(host));
        EXPECT_FALSE(CommentOverlay::isUploadHost(host));
    }
    // Accepted hosts: a plain name, an IPv4 address with a port, and a bracketed IPv6 address with
    // a port.
    for (const wchar_t* host : {L"https://comments.example.org", L"https://127.0.0.1:8443", L"https://[::1]:443"})
        EXPECT_TRUE(CommentOverlay::isUploadHost(host)) << wideToUtf8(host);
    engine.commentUploadHost = L"http://comments.example.org";
    CommentOverlay* form = open();
    ASSERT_NE(form, nullptr);
    form->typeCharacter(u'x');
    form->sendButton->bClicked = true;
    frames(3);
    // An empty askedHost shows that toLocalServer was never called, so the refusal comes before
    // any request is made.
    EXPECT_TRUE(askedHost.empty());
    EXPECT_EQ(CommentUploads::countPending(), 0);
    EXPECT_TRUE(loggedSomething(L"not an https:// address"));
    EXPECT_NE(thanksLine(first), L"Thank you!");
    // Waits 50 ms for a request that must not come, then checks that the server read nothing.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(web->request().empty());
    // The screenshot must not be saved to the data folder under the wave's base name either.
    EXPECT_FALSE(std::filesystem::exists(wideToUtf8(getUserDataPath() + CommentOverlay::baseName(7) +
                                                    L".betacomment.jpg")));
}

TEST_F(CommentOverlayTest, TypingTakesPrintableAsciiButTheGraveAccent)
{
    CommentOverlay* form = open();
    ASSERT_NE(form, nullptr);
    // Backspace on nothing changes nothing (and is silent).
    EXPECT_FALSE(form->typeCharacter(CommentOverlay::KEY_BACKSPACE));
    struct Case {
        uint16_t c;
        bool bTaken;
    };
    // Space through '}' are taken. The grave accent, '~', DEL, code points above 0x7F, tab and 0
    // are refused.
    for (const Case& c : {Case{u' ', true}, Case{u'!', true}, Case{u'\'', true}, Case{u'}', true}, Case{u'a', true},
                          Case{u'`', false}, Case{u'~', false}, Case{0x7F, false}, Case{0xE9, false},
                          Case{0x4E2D, false}, Case{u'\t', false}, Case{0, false}}) {
        const std::wstring before = form->comment;
        EXPECT_EQ(form->typeCharacter(c.c), c.bTaken) << c.c;
        // A taken character grows the comment by exactly one; a refused one leaves it unchanged.
        EXPECT_EQ(form->comment.size(), before.size() + (c.bTaken ? 1 : 0)) << c.c;
    }
    EXPECT_EQ(form->comment, L" !'}a");
    // With text present, backspace reports a change and drops the last character.
    EXPECT_TRUE(form->typeCharacter(CommentOverlay::KEY_BACKSPACE));
    EXPECT_EQ(form->comment, L" !'}");
    ASSERT_FALSE(form->lines.empty());
    EXPECT_EQ(form->lines.back().back(), L'_');
    // The wave is zero-padded to three digits: 0 gives W000 and 119 gives W119.
    EXPECT_EQ(CommentOverlay::baseName(0), L"W000.PV7Emberfeast.4.17at");
    EXPECT_EQ(CommentOverlay::baseName(119), L"W119.PV7Emberfeast.4.17at");
    // Cancel closes the form on every machine, sending nothing.
    form->cancelButton->bClicked = true;
    frames(3);
    for (NetRole* role : roles)
        EXPECT_EQ(rootOf(*role).getContextOverlay(), nullptr);
    // Cancel made no request, so askedHost stays empty.
    EXPECT_TRUE(askedHost.empty());
}
