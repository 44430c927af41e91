// An overlay pauses the game on every machine while the players keep
// ticking; it asks to close on Escape or when finished, never in its first
// tenth of a second, and the server closes only the overlay shown.
#include "game/flow/GameController.h"
#include "game/flow/MyRootObject.h"
#include "game/flow/TimedOverlay.h"
#include "game/player/PlayerInfo.h"
#include "support/GameSession.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace {

// A local node under each machine's player list that counts its ticks.
struct TickCounter : OvxBase {
    // Each call adds one, so the pause test's count of 21 more ticks means every machine's player
    // list ticks this node once a frame, even while an overlay is shown.
    void tick(double, double) override { ++ticks; }
    int ticks = 0;
};

// Escape's state this frame and the frame before. The hook installed in SetUp captures nothing, so
// it reads these globals.
bool escapeNow = false;
bool escapeBefore = false;

struct TimedOverlayTest : GameSessionFixture {
    // counters[i] hangs under the player list of roles[i]; index 0 is the server.
    TickCounter counters[3];
    NetRole* roles[3] = {&server, &first, &second};

    void SetUp() override
    {
        GameSessionFixture::SetUp();
        // The globals outlive each test, so they start released every time.
        escapeNow = escapeBefore = false;
        // controlHeld is set on NetRole itself, so all three machines read the same Escape key.
        // bPrevious picks the earlier frame's state; every other code reads as not held.
        NetRole::controlHeld = [](int code, bool bPrevious) {
            return code == TimedOverlay::KEY_ESCAPE && (bPrevious ? escapeBefore : escapeNow);
        };
        join(first, 0x101, L"Ann");
        join(second, 0x102, L"Bob");
        // The counters share the player list with the PlayerInfo nodes. Tests that walk that list
        // use dynamic_cast to skip them.
        for (int i = 0; i < 3; ++i)
            rootOf(*roles[i]).getPlayerInfoList()->addChild(&counters[i]);
    }
    void TearDown() override
    {
        // The counters are fixture members, not heap objects, so each is unlinked before the
        // session's own TearDown runs; the parent check skips any that is already detached.
        for (TickCounter& c : counters)
            if (c.parent)
                c.parent->removeChild(&c);
        GameSessionFixture::TearDown();
    }
    TimedOverlay* showOverlay()
    {
        // The server makes and registers the overlay. The one frame that follows carries it to the
        // clients, which hold their own copies, so the pointer returned is the server's instance.
        TimedOverlay* overlay = nullptr;
        onServer([&] {
            overlay = new TimedOverlay;
            server.registerObject(overlay, 0);
            rootOf(server).setContextOverlay(overlay);
        });
        frame();
        return overlay;
    }
    // Escape goes down for one frame.
    void tapEscape()
    {
        // First frame: down now, up before, a fresh press. Second frame: down before, up now.
        // Afterwards both are false, ready for the next tap.
        escapeNow = true;
        frame();
        escapeBefore = true;
        escapeNow = false;
        frame();
        escapeBefore = false;
    }
    bool shownEverywhere()
    {
        // Shown needs both the overlay pointer and the open flag on all three roles; shownNowhere
        // needs neither on any, so a mixed state fails both.
        for (NetRole* role : roles)
            if (!rootOf(*role).getContextOverlay() || !rootOf(*role).isOverlayOpen())
                return false;
        return true;
    }
    bool shownNowhere()
    {
        for (NetRole* role : roles)
            if (rootOf(*role).getContextOverlay() || rootOf(*role).isOverlayOpen())
                return false;
        return true;
    }
};

} // namespace

TEST_F(TimedOverlayTest, AnOverlayPausesTheControllerEverywhereWhileThePlayersTick)
{
    // Three frames give the controller a running clock to pause.
    frames(3);
    double before[3];
    for (int i = 0; i < 3; ++i)
        before[i] = controllerOf(*roles[i]).time;
    EXPECT_GT(before[0], 0.0);
    const int ticksBefore = counters[0].ticks;
    showOverlay();
    ASSERT_TRUE(shownEverywhere());
    // Read just after the frame that showed the overlay, the clock is already stopped; twenty
    // frames later it must still match.
    double paused[3];
    for (int i = 0; i < 3; ++i)
        paused[i] = controllerOf(*roles[i]).time;
    frames(20);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(controllerOf(*roles[i]).time, paused[i]) << "the game stands still";
        // 21 is the frame inside showOverlay plus frames(20). Every counter joined the list at the
        // same time, so the server's starting count serves for all three.
        EXPECT_EQ(counters[i].ticks, ticksBefore + 21) << "the players tick on";
    }
    EXPECT_GT(rootOf(first).getContextOverlay()->time, 0.3) << "the overlay ticks on the clients";
}

TEST_F(TimedOverlayTest, EscapeInTheFirstTenthOfASecondIsDroppedAndLaterClosesTheOverlayOnce)
{
    TimedOverlay* overlay = showOverlay();
    tapEscape(); // at about 0.03 s
    auto* shown = static_cast<TimedOverlay*>(rootOf(first).getContextOverlay());
    ASSERT_NE(shown, nullptr);
    // Checked on the client's copy: the early press never set the flag.
    EXPECT_FALSE(shown->bEscapePressed);
    frames(10);
    ASSERT_TRUE(shownEverywhere()) << "the early wish was dropped, not kept";
    // The server still holds the very overlay it made, not a new one.
    EXPECT_EQ(rootOf(server).getContextOverlay(), overlay);

    // Both clients ask on the same frame: one close, and the second request
    // finds no overlay of its id.
    tapEscape();
    // An extra frame lets the close travel to the server and back out to the clients.
    frame();
    EXPECT_TRUE(shownNowhere());
    // The paused clock must start again once the overlay is gone.
    const double paused = controllerOf(server).time;
    frames(3);
    EXPECT_GT(controllerOf(server).time, paused) << "the game runs again";
}

TEST_F(TimedOverlayTest, AFinishedOverlayAsksToCloseAndTheServerClearsHeldInput)
{
    showOverlay();
    frames(10);
    // bFinished is set only on the clients' copies, so the close must come as a client request.
    for (NetRole* role : {static_cast<NetRole*>(&first), static_cast<NetRole*>(&second)})
        rootOf(*role).getContextOverlay()->bFinished = 1;
    // Input the server holds as if it had arrived in the frame the overlay
    // closes: only the reset clears it.
    auto serverPlayers = [&](const std::function<void(PlayerInfo&)>& fn) {
        // Walks the server's players, skipping the TickCounter by its failed cast.
        for (OvxBase* p = static_cast<OvxBase*>(rootOf(server).getPlayerInfoList()->firstChild); p;
             p = static_cast<OvxBase*>(p->next))
            if (auto* player = dynamic_cast<PlayerInfo*>(p))
                fn(*player);
    };
    // The input is re-held each frame for up to five frames until the overlay is gone on every
    // machine.
    for (int i = 0; i < 5 && !shownNowhere(); ++i) {
        serverPlayers([](PlayerInfo& player) {
            player.bFirePressed = true;
            player.controlCode = TimedOverlay::KEY_ESCAPE;
            player.inputFrame = INT32_MAX;
        });
        frame();
    }
    EXPECT_TRUE(shownNowhere());
    serverPlayers([](PlayerInfo& player) {
        // Checked after the close: the server's reset has cleared the fire press and the control
        // code.
        EXPECT_FALSE(player.bFirePressed) << "the press that closed the overlay does not reach the game";
        EXPECT_EQ(player.controlCode, 0);
        EXPECT_FALSE(player.bInputReset) << "taken by the player's next server tick";
        // The injected frame is replaced with -1 once the checks are done.
        player.inputFrame = -1;
    });
    for (OvxBase* p = static_cast<OvxBase*>(rootOf(first).getPlayerInfoList()->firstChild); p;
         p = static_cast<OvxBase*>(p->next))
        if (auto* player = dynamic_cast<PlayerInfo*>(p)) {
            // The clients' player copies never get the reset flag.
            EXPECT_FALSE(player->bInputReset) << "only the server's input is cleared";
        }
}

TEST_F(TimedOverlayTest, ACloseRequestWithAStaleIdDoesNothing)
{
    TimedOverlay* overlay = showOverlay();
    frames(10);
    // An id 100 above the shown one matches nothing, so the overlay stays open everywhere.
    onServer([&] { rootOf(server).server_closeContextOverlay(overlay->objectUID + 100); });
    frames(2);
    EXPECT_TRUE(shownEverywhere());
    // A request that arrives from a client for another overlay id.
    {
        // The scope makes first the acting role, so the close goes out as that client's request.
        NetRole::Scope scope(&first);
        rootOf(first).closeContextOverlay(overlay->objectUID - 1);
    }
    frames(2);
    EXPECT_TRUE(shownEverywhere());
    {
        NetRole::Scope scope(&first);
        // Only the matching id closes the overlay, and two frames carry the close to every
        // machine.
        rootOf(first).closeContextOverlay(overlay->objectUID);
    }
    frames(2);
    EXPECT_TRUE(shownNowhere());
}
