// The digest files of a two-process run and their comparison: what each
// kind of disagreement reads like, and what does not count.
#include "sweep/FrameDigest.h"

#include "support/NetTestWorld.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

WorldView sampleView()
{
    WorldView v;
    for (int id = 1; id <= 3; ++id) {
        ObjectView o;
        o.id = id;
        o.className = id == 1 ? L"MyRootObject" : L"_04f73d02";
        o.parentId = id == 1 ? 0 : 1;
        o.value = 50;
        o.bHasPosition = id != 1;
        o.x = 10.0f * static_cast<float>(id);
        v.objects.push_back(o);
    }
    v.nextObjectUID = 4;
    return v;
}

struct Case {
    const char* name;
    bool bLoose;                                // the server marks its frames
    int clientFrames;                           // of the server's 3
    std::function<void(WorldView&)> change;     // the client's view of frame 2
    const char* expected;                       // part of the report; empty: they agree
};

} // namespace

TEST(FrameDigestTest, TheComparisonNamesTheFirstFrameAndTheObjectsThatDiffer)
{
    const Case cases[] = {
        {"the same", false, 3, [](WorldView&) {}, ""},
        {"moved", false, 3, [](WorldView& v) { v.objects[2].x += 0.001f; },
         "frame 2 differs:\n  server: id 3 _04f73d02 parent 1 state 0 value 50 buddy 0 at (30, 0, 0)\n      client: "
         "id 3 _04f73d02 parent 1 state 0 value 50 buddy 0 at (30.0009995, 0, 0)"},
        {"moved while positions are loose", true, 3, [](WorldView& v) { v.objects[2].x += 0.001f; }, ""},
        {"another state, positions loose", true, 3, [](WorldView& v) { v.objects[1].state = 2; }, "id 2 _04f73d02"},
        {"missing", false, 3, [](WorldView& v) { v.objects.pop_back(); }, "only on the server: id 3"},
        {"extra", false, 3, [](WorldView& v) { v.objects.push_back(ObjectView{.id = 9, .className = L"Extra"}); },
         "only on the client: id 9 Extra"},
        {"generator", false, 3, [](WorldView& v) { v.random[5] ^= 1; }, "the replicated generators differ"},
        {"next id", false, 3, [](WorldView& v) { v.nextObjectUID = 7; }, "next id 4 on the server, 7 on the client"},
        {"stopped early", false, 1, [](WorldView&) {}, "the client stopped after frame 1"},
    };
    const std::string stem = ::testing::TempDir() + "digest-test-" + std::to_string(getpid());
    const std::string serverPath = stem + ".server", clientPath = stem + ".client";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            FrameDigest server(serverPath), client(clientPath);
            ASSERT_TRUE(server.isOpen() && client.isOpen());
            for (int frame = 1; frame <= 3; ++frame) {
                WorldView view = sampleView();
                server.write(frame, c.bLoose, view);
                if (frame == 2)
                    c.change(view);
                if (frame <= c.clientFrames)
                    client.write(frame, false, view);
            }
        }
        int agreed = -1;
        const std::string report = FrameDigest::firstDifference(serverPath, clientPath, agreed);
        if (std::string(c.expected).empty()) {
            EXPECT_EQ(report, "");
            EXPECT_EQ(agreed, 3);
        } else {
            EXPECT_NE(report.find(c.expected), std::string::npos) << report;
            EXPECT_EQ(agreed, 1);
        }
    }
    std::remove(serverPath.c_str());
    std::remove(clientPath.c_str());
}
