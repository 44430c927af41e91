// HTTP requests against a small server (tests/support) on 127.0.0.1 only: the
// request as sent (verb, headers, multipart body), and the polled state of
// each outcome: a body, no content, an error status, a host that cannot be
// reached, a time-out, a reply over the cap, a reply cut short, and a request
// dropped while it runs.
#include "engine/core/HttpRequest.h"
#include "engine/core/SystemUtils.h"
#include "support/LocalWebServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

// Answers every connection with one canned reply after reading the request.
struct TestHttpServer : LocalWebServer {
    enum Reply { OK_BODY, NO_CONTENT, NOT_FOUND, HANG, HUGE_BODY, CUT_SHORT };

    // The base gets the canned bytes and a flag that is true only for HANG, whose reply text is
    // empty.
    explicit TestHttpServer(Reply reply) : LocalWebServer(rawReply(reply), reply == HANG) {}

    static std::string rawReply(Reply reply)
    {
        switch (reply) {
        // Content-Length 12 is the exact body: 6 bytes of "[Test]", 2 of CR LF and 4 of "ok=1".
        case OK_BODY: return "HTTP/1.1 200 OK\r\nContent-Length: 12\r\nConnection: close\r\n\r\n[Test]\r\nok=1";
        case NO_CONTENT: return "HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n";
        case NOT_FOUND: return "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found";
        case HANG: return {};
        case HUGE_BODY:
            // 100000 bytes, far over the 1000-byte cap that the failure test sets.
            return "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\nConnection: close\r\n\r\n" +
                   std::string(100000, 'x');
        // Announces 1000 bytes but sends only the 9 of "only this" and closes, so the read ends
        // early.
        case CUT_SHORT: return "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\nonly this";
        }
        return {};
    }
};

// A loopback port with nothing listening on it.
int closedPort()
{
    // Binding to port 0 on loopback lets the system choose a free port, which getsockname reads
    // back; closing the socket leaves that port with nothing listening.
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    close(s);
    return ntohs(a.sin_port);
}

int waitFor(HttpRequest& r)
{
    // Polls every 5 ms for up to 2000 rounds, about 10 s; a request still RUNNING after that is
    // returned as such and fails the caller's check.
    for (int i = 0; i < 2000 && r.getState() == HttpRequest::RUNNING; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return r.getState();
}

std::string bodyText(const HttpRequest& r)
{
    return std::string(r.getResponse().data(), r.getResponse().data() + r.getResponse().size());
}

struct HttpRequestTest : ::testing::Test {
    void SetUp() override
    {
        // Requests of these tests never go through a proxy.
        setenv("NO_PROXY", "*", 1);
        // Both spellings are set, each with overwrite 1 so it replaces any value the environment
        // already had.
        setenv("no_proxy", "*", 1);
    }
};

} // namespace

TEST_F(HttpRequestTest, ARequestWithoutFieldsIsAGetWithTheStandardHeaders)
{
    TestHttpServer server(TestHttpServer::OK_BODY);
    HttpRequest r(server.host(), L"/nettest.php");
    EXPECT_EQ(r.getState(), HttpRequest::IDLE);
    r.start();
    ASSERT_EQ(waitFor(r), HttpRequest::DONE) << wideToUtf8(r.getResultText());
    EXPECT_EQ(bodyText(r), "[Test]\r\nok=1");
    EXPECT_TRUE(r.getResultText().empty());
    const std::string sent = server.request();
    // rfind with start 0 looks only at position 0, so this checks that the request line is the
    // first thing sent.
    EXPECT_EQ(sent.rfind("GET /nettest.php HTTP/1.1\r\n", 0), 0u) << sent;
    for (const char* line : {"Accept: */*\r\n",
                             "Content-Type: multipart/form-data; boundary=---------------------------7d33992b80330\r\n",
                             "Pragma: no-cache\r\n", "User-Agent: PV7Emberfeast\r\n"})
        EXPECT_NE(sent.find(line), std::string::npos) << line;
    r.resetState();
    EXPECT_EQ(r.getState(), HttpRequest::IDLE);
    // A second reset on an idle request leaves it IDLE.
    r.resetState();
    EXPECT_EQ(r.getState(), HttpRequest::IDLE);
}

TEST_F(HttpRequestTest, FieldsMakeAMultipartPost)
{
    TestHttpServer server(TestHttpServer::NO_CONTENT);
    HttpRequest r(server.host(), L"/upload");
    // An empty file name gives a part without a filename attribute and, as the expected body
    // shows, without a Content-Type line.
    r.addFormField("abc", 3, L"id", L"");
    const uint8_t shot[] = {0, 1, 2};
    r.addFormField(shot, 3, L"screenshot", L"crash.jpg");
    const std::string boundary = "---------------------------7d33992b80330";
    // Each part opens with CR LF, two dashes and the boundary; the body ends with the boundary
    // followed by two dashes and CR LF.
    const std::string expected = "\r\n--" + boundary + "\r\nContent-Disposition: form-data; name=\"id\"\r\n\r\nabc" +
                                 "\r\n--" + boundary +
                                 "\r\nContent-Disposition: form-data; name=\"screenshot\"; filename=\"crash.jpg\"\r\n"
                                 "Content-Type: application/octet-stream\r\n\r\n" +
                                 std::string("\0\1\2", 3) + "\r\n--" + boundary + "--\r\n";
    r.start();
    EXPECT_TRUE(std::string(r.getBody().begin(), r.getBody().end()) == expected);
    ASSERT_EQ(waitFor(r), HttpRequest::DONE) << wideToUtf8(r.getResultText());
    EXPECT_EQ(r.getResponse().size(), 0); // 204: done, nothing to read
    const std::string sent = server.request();
    EXPECT_EQ(sent.rfind("POST /upload HTTP/1.1\r\n", 0), 0u);
    // The body is everything after the blank line that ends the headers, which starts 4 bytes past
    // the found position.
    const size_t bodyAt = sent.find("\r\n\r\n");
    ASSERT_NE(bodyAt, std::string::npos);
    EXPECT_TRUE(sent.substr(bodyAt + 4) == expected);
}

TEST_F(HttpRequestTest, TheStandardFieldsNameThePlatformAndTheGame)
{
    // No server is contacted: the test only reads the body that addStandardFields builds.
    HttpRequest r(L"127.0.0.1", L"/");
    r.addStandardFields();
    const std::string body(r.getBody().begin(), r.getBody().end());
    const std::string head = "\r\nContent-Disposition: form-data; name=\"";
    const std::string platformField = "platform\"\r\n\r\n" + wideToUtf8(getPlatformName());
    // Each field is matched together with its disposition prefix, so a name counts only as a whole
    // form-field name; gamePatch is expected with an empty value.
    for (const char* field : {platformField.c_str(), "gameName\"\r\n\r\nPV7Emberfeast",
                              "gameVersion\"\r\n\r\n4.17at", "gamePatch\"\r\n\r\n"})
        EXPECT_NE(body.find(head + field), std::string::npos) << field;
    EXPECT_LT(body.find("platform"), body.find("gamePatch"));
}

TEST_F(HttpRequestTest, FailuresGiveTheFailedStateWithTheStepThatFailed)
{
    struct Case {
        const char* what;
        TestHttpServer::Reply reply;
        bool bUnreachable;
        const wchar_t* messageStart;
    };
    const Case cases[] = {
        {"status 404", TestHttpServer::NOT_FOUND, false, L"Failed with HTTP status code 404"},
        {"nobody listening", TestHttpServer::OK_BODY, true, L"Could not connect (error "},
        {"no answer in time", TestHttpServer::HANG, false, L"Could not send request (error "},
        {"a reply over the cap", TestHttpServer::HUGE_BODY, false, L"The reply is larger than 1000 bytes."},
        {"a reply cut short", TestHttpServer::CUT_SHORT, false, L"Could not read the reply (error "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestHttpServer server(c.reply);
        // In the unreachable case the server still runs, but the request goes to the closed port
        // instead.
        const std::wstring host = c.bUnreachable ? L"127.0.0.1:" + std::to_wstring(closedPort()) : server.host();
        HttpRequest r(host, L"/nettest.php");
        // Half-second limits keep the HANG case well inside waitFor's 10 s.
        r.totalTimeout = 0.5;
        r.connectTimeout = 0.5;
        r.maxReplyBytes = 1000;
        r.start();
        ASSERT_EQ(waitFor(r), HttpRequest::FAILED);
        EXPECT_EQ(r.getResultText().rfind(c.messageStart, 0), 0u) << wideToUtf8(r.getResultText());
        r.resetState();
        EXPECT_EQ(r.getState(), HttpRequest::IDLE);
    }
}

TEST_F(HttpRequestTest, ARunningRequestMayBeDropped)
{
    {
        // The HANG server never answers, so each request is still RUNNING when it is deleted, long
        // before its 5 s limit.
        TestHttpServer server(TestHttpServer::HANG);
        for (int i = 0; i < 3; ++i) {
            auto* r = new HttpRequest(server.host(), L"/slow");
            r->totalTimeout = 5.0;
            r->start();
            EXPECT_EQ(r->getState(), HttpRequest::RUNNING);
            delete r; // the worker stops on its own and frees what it shares
        }
    }
    // Once the server is gone, waits up to about 10 s for the worker count to reach zero.
    for (int i = 0; i < 2000 && HttpRequest::countRunningWorkers() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(HttpRequest::countRunningWorkers(), 0);
}
