// The comparison of the ships as drawn (DrawnShips.h) on made-up frames of
// a server and a client: what each kind of difference reads like, and what
// the design lets differ; and what a client's sights say it sent.
#include "support/DrawnShips.h"

#include "engine/core/Packet.h"
#include "game/flow/MyRootObject.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "support/GameSession.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr uint32_t OWN = 0x101;     // the client's own player
constexpr uint32_t OTHER = 0x102;   // another player
constexpr double STEP = 1.0 / 60.0; // seconds
constexpr int FRAMES = 4;

// Where the ships are across the field in frame n: flying right at 60
// units a frame, back at the left after six.
float across(int n)
{
    return 60.0f * static_cast<float>(n % 6) - 150.0f;
}

// Frame n of a world with the client's own ship 1 and another player's
// ship 2, both alive and flying across, ship 2 with a dock (3), an
// attachment (4) and a satellite (5) docked and gliding, kicked back; as
// the server has them.
DrawnSights serverFrame(int n)
{
    DrawnSights s;
    s.field = {-400.0f, 240.0f, 400.0f, -240.0f};
    s.frameStep = STEP;
    const float x = across(n);
    s.ships.push_back({1, OWN, PlayerObject::ALIVE, {x, 0.0f, 0.0f}, {}, {}});
    s.ships.push_back({2, OTHER, PlayerObject::ALIVE, {x, 100.0f, 0.0f}, {}, {-4.0f, -8.0f, 4.0f, 0.25f}});
    s.riders.push_back({3, 2, RiderSight::DOCK, {-20.0f, 50.0f, 0.0f}, 0.0f, {}});
    s.riders.push_back({4, 2, RiderSight::ATTACHMENT, {0.0f, 0.0f, 0.0f}, 0.0f, {}});
    s.riders.push_back({5, 2, RiderSight::SATELLITE, {30.0f, 40.0f, 0.0f}, 3.0f, {-2.0f, -8.0f, 4.0f, 0.5f}});
    return s;
}

// The client's frame n: its own ship where it sent its input (a frame ahead
// of the server's), the rest as the server has it.
DrawnSights clientFrame(int n)
{
    DrawnSights c = serverFrame(n);
    c.hostUID = OWN;
    c.roundTrip = 0.0;
    const float ahead = across(n + 1);
    c.ships[0].at = {ahead, 0.0f, 0.0f};
    c.ships[0].input = {ahead, 0.0f, 0.0f};
    return c;
}

struct Case {
    const char* name;
    bool bPipe;
    // Changes the server's (false) or the client's (true) frame n.
    std::function<void(DrawnSights&, bool, int)> change;
    const char* expected; // part of a fault; empty: none
};

void onClient(DrawnSights& s, bool bClient, int n, int from, const std::function<void(DrawnSights&)>& fn)
{
    if (bClient && n >= from)
        fn(s);
}

// The ship at `index` headed `radians` further, its dock and its
// satellite's mount turned with it.
void turnShip(DrawnSights& s, size_t index, float radians)
{
    ShipSight& ship = s.ships[index];
    ship.heading += radians;
    const float c = std::cos(radians), sn = std::sin(radians);
    for (RiderSight& r : s.riders)
        if (r.shipId == ship.id && r.kind != RiderSight::ATTACHMENT)
            r.offset = {c * r.offset.x - sn * r.offset.y, sn * r.offset.x + c * r.offset.y, 0.0f};
}

} // namespace

TEST(DrawnComparisonTest, WhatDiffersOnPurposePassesAndEveryOtherDifferenceIsNamed)
{
    const Case cases[] = {
        {"as the design draws them", true, [](DrawnSights&, bool, int) {}, ""},
        {"another ship gliding off by more than the rounding", true,
         [](DrawnSights& s, bool c, int n) { onClient(s, c, n, 2, [](DrawnSights& v) { v.ships[1].at.x += 3.0f; }); },
         "ship 2 (state 3) is drawn at"},
        {"another ship off while it waits to start, drawn nowhere", true,
         [](DrawnSights& s, bool c, int n) {
             s.ships[1].state = PlayerObject::START;
             onClient(s, c, n, 2, [](DrawnSights& v) { v.ships[1].at.x += 3.0f; });
         },
         ""},
        {"a dying ship's wreck off", true,
         [](DrawnSights& s, bool c, int n) {
             s.ships[1].state = PlayerObject::KILLED;
             onClient(s, c, n, 2, [](DrawnSights& v) { v.ships[1].at.y -= 3.0f; });
         },
         "ship 2 (state 4) is drawn at"},
        {"the owner's ship where its input was not", true,
         [](DrawnSights& s, bool c, int n) { onClient(s, c, n, 2, [](DrawnSights& v) { v.ships[0].at.x += 5.0f; }); },
         "the owner's ship 1 was drawn at"},
        {"the owner's ship at the edge of a field the server has narrowed", true,
         [](DrawnSights& s, bool c, int n) {
             // Steered to the right edge; the server's field of the next
             // frame ends 10 units sooner and holds the input inside.
             const float edge = c ? 400.0f : (n >= 2 ? 390.0f : 400.0f);
             s.field.right = edge;
             if (c) {
                 s.ships[0].at.x = s.ships[0].input.x = 400.0f;
             } else {
                 s.ships[0].at.x = edge;
             }
         },
         ""},
        {"the owner's ship beyond the server's field", true,
         [](DrawnSights& s, bool c, int) {
             if (c)
                 s.ships[0].at.x = s.ships[0].input.x = 400.0f;
             else
                 s.ships[0].at.x = 300.0f;
         },
         "the owner's ship 1 was drawn at (400, 0)"},
        {"a dock 5 units off its mount", true,
         [](DrawnSights& s, bool c, int n) { onClient(s, c, n, 3, [](DrawnSights& v) { v.riders[0].offset.x += 5.0f; }); },
         "the dock 3 of ship 2 sits"},
        {"an attachment off its ship", true,
         [](DrawnSights& s, bool c, int n) { onClient(s, c, n, 1, [](DrawnSights& v) { v.riders[1].offset.y += 0.5f; }); },
         "the attachment 4 of ship 2 sits"},
        {"a gliding satellite's start a frame's drift apart", true,
         [](DrawnSights& s, bool c, int n) { onClient(s, c, n, 1, [](DrawnSights& v) { v.riders[2].offset.x += 2.9f; }); },
         ""},
        {"a satellite off by more than its start allows", true,
         [](DrawnSights& s, bool c, int n) { onClient(s, c, n, 1, [](DrawnSights& v) { v.riders[2].offset.x += 3.1f; }); },
         "the docked satellite 5 of ship 2 sits"},
        {"a ship's kick three times larger", true,
         [](DrawnSights& s, bool c, int n) {
             onClient(s, c, n, 2, [](DrawnSights& v) {
                 v.ships[1].recoil.value *= 3.0f;
                 v.ships[1].recoil.from *= 3.0f;
             });
         },
         "the recoil of ship 2 left step"},
        {"a satellite's kick eased a frame further", true,
         [](DrawnSights& s, bool c, int n) { onClient(s, c, n, 2, [](DrawnSights& v) { v.riders[2].recoil.t += 0.0667f; }); },
         "the recoil of docked satellite 5 left step"},
        {"the kicks of a warp-in apart", true,
         [](DrawnSights& s, bool c, int n) {
             if (n == 2)
                 s.ships[1].state = PlayerObject::WARP_IN;
             onClient(s, c, n, 2, [](DrawnSights& v) { v.ships[1].recoil.from = -9.0f; });
         },
         ""},
        {"a joiner's kicks at rest", true,
         [](DrawnSights& s, bool c, int) {
             if (c)
                 s.ships[1].recoil = {};
         },
         ""},
        {"a ship heading off outside any scroll turn", true,
         [](DrawnSights& s, bool c, int n) { onClient(s, c, n, 2, [](DrawnSights& v) { v.ships[1].heading += 0.05f; }); },
         "ship 2 heads"},
        {"a ship and its riders a frame's scroll turn ahead", true,
         [](DrawnSights& s, bool c, int n) {
             s.headingLead = 0.02f;
             onClient(s, c, n, 2, [](DrawnSights& v) { turnShip(v, 1, 0.02f); });
         },
         ""},
        {"a ship and its riders turned apart outside any scroll turn", true,
         [](DrawnSights& s, bool c, int n) { onClient(s, c, n, 2, [](DrawnSights& v) { turnShip(v, 1, 0.02f); }); },
         "the dock 3 of ship 2 sits"},
        {"a ship heading further apart than the server's scroll turn of a frame", true,
         [](DrawnSights& s, bool c, int n) {
             s.headingLead = 0.02f;
             onClient(s, c, n, 2, [](DrawnSights& v) { turnShip(v, 1, 0.03f); });
         },
         "ship 2 heads"},
        {"over UDP, as the design draws them", false, [](DrawnSights&, bool, int) {}, ""},
        {"over UDP, the server's ship where no input put it", false,
         [](DrawnSights& s, bool c, int n) {
             if (!c && n >= 3)
                 s.ships[0].at.y = 20.0f;
         },
         "the server has the owner's ship 1 at (30, 20)"},
        {"over UDP, the server a few inputs behind", false,
         [](DrawnSights& s, bool c, int n) {
             if (!c)
                 s.ships[0].at.x = across(std::max(n - 2, 1));
         },
         ""},
        {"over UDP, the client's first input reaching a server far ahead", false,
         [](DrawnSights& s, bool c, int n) {
             // The client sent (0, 0) in its first frame and steers across
             // from its second; the server placed the ship elsewhere by
             // itself and takes the first input in its third frame.
             if (c && n == 1)
                 s.ships[0].at = s.ships[0].input = {0.0f, 0.0f, 0.0f};
             if (!c)
                 s.ships[0].at = n < 3    ? Vector3{-300.0f, -200.0f, 0.0f}
                                 : n == 3 ? Vector3{0.0f, 0.0f, 0.0f}
                                          : Vector3{across(3), 0.0f, 0.0f};
         },
         ""},
        {"over UDP, the server back at an input it had followed past", false,
         [](DrawnSights& s, bool c, int n) {
             if (!c)
                 s.ships[0].at.x = across(n == 4 ? 2 : n);
         },
         "the server has the owner's ship 1 at (-30, 0)"},
        {"over UDP, the owner's ship off its inputs", false,
         [](DrawnSights& s, bool c, int n) { onClient(s, c, n, 3, [](DrawnSights& v) { v.ships[0].at.y += 5.0f; }); },
         "the owner's ship 1 is drawn at"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawnComparison comparison(c.bPipe);
        std::vector<std::string> faults;
        for (int n = 1; n <= FRAMES; ++n) {
            DrawnSights server = serverFrame(n), client = clientFrame(n);
            c.change(server, false, n);
            c.change(client, true, n);
            comparison.frame(server, client, faults);
        }
        if (std::string(c.expected).empty()) {
            EXPECT_TRUE(faults.empty()) << faults.front();
        } else {
            ASSERT_FALSE(faults.empty());
            EXPECT_TRUE(anyHolds(faults, c.expected)) << faults.front();
        }
    }
}

TEST(DrawnComparisonTest, AKickOutOfStepMustComeBackWithinItsTime)
{
    DrawnComparison comparison(true);
    std::vector<std::string> faults;
    const int frames = static_cast<int>(DrawnComparison::REJOIN / STEP) + 2;
    for (int n = 1; n <= frames && faults.empty(); ++n) {
        DrawnSights server = serverFrame(n), client = clientFrame(n);
        // Apart from the client's first frame, as a joiner's are.
        client.ships[1].recoil.from = -9.0f;
        comparison.frame(server, client, faults);
    }
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("the recoil of ship 2 has been out of step"), std::string::npos) << faults[0];
}

namespace {

// Where a machine's ship takes a kick in its frame: the server's weapon
// kicks after the ship's advance of the ease, a client takes the kick's call
// before its turn; between frames: before either.
enum KickAt { AFTER_ADVANCE, BEFORE_ADVANCE };

struct TimedKick {
    int frame;
    float offset, rate;
};

// Frame n of a ship's ease on one machine: its kicks of that frame where it
// takes them, around `advances` advances of a frame step.
void easeFrame(PlayerObject& ship, int n, const std::vector<TimedKick>& kicks, KickAt at, int advances)
{
    auto kick = [&] {
        for (const TimedKick& k : kicks)
            if (k.frame == n)
                ship.local_recoil(k.offset, k.rate);
    };
    if (at == BEFORE_ADVANCE)
        kick();
    for (int i = 0; i < advances; ++i)
        ship.recoilOffset.tick(0.0, STEP);
    if (at == AFTER_ADVANCE)
        kick();
}

RecoilSight sightOf(const InterpolatedValue& ease)
{
    return {ease.value, ease.from, ease.rate, ease.t};
}

} // namespace

TEST(DrawnComparisonTest, AKickMadeInTheServerShipsTurnMayEaseOneAdvanceBehindUntilItEnds)
{
    struct Case {
        const char* what;
        std::vector<TimedKick> kicks;
        KickAt server, client;
        int clientAdvancesInKickFrame; // 1 as the design runs
        const char* expected;          // part of a fault; empty: none
    };
    const std::vector<TimedKick> one = {{2, -16.0f, 4.0f}};
    const Case cases[] = {
        {"a kick in the server ship's turn", one, AFTER_ADVANCE, BEFORE_ADVANCE, 1, ""},
        {"two kicks in one turn, the smaller second", {{2, -16.0f, 2.0f}, {2, -8.0f, 4.0f}}, AFTER_ADVANCE,
         BEFORE_ADVANCE, 1, ""},
        {"a smaller kick while the server's ease stands behind", {{2, -16.0f, 1.0f}, {9, -8.0f, 4.0f}},
         AFTER_ADVANCE, BEFORE_ADVANCE, 1, ""},
        {"a kick between frames, in step", one, BEFORE_ADVANCE, BEFORE_ADVANCE, 1, ""},
        {"the client two advances ahead", one, AFTER_ADVANCE, BEFORE_ADVANCE, 2, "the recoil of ship 2 left step"},
        {"the client not advancing the kick in its frame", one, AFTER_ADVANCE, AFTER_ADVANCE, 1,
         "the recoil of ship 2 left step"},
        {"the client an advance ahead of a kick the server made before its advance", one, BEFORE_ADVANCE,
         BEFORE_ADVANCE, 2, "the recoil of ship 2 left step"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerObject serverShip, clientShip;
        DrawnComparison comparison(true);
        std::vector<std::string> faults;
        int behind = 0;
        for (int n = 1; n <= 90; ++n) {
            easeFrame(serverShip, n, c.kicks, c.server, 1);
            easeFrame(clientShip, n, c.kicks, c.client, n == c.kicks.front().frame ? c.clientAdvancesInKickFrame : 1);
            DrawnSights server = serverFrame(n), client = clientFrame(n);
            server.ships[1].recoil = sightOf(serverShip.recoilOffset);
            client.ships[1].recoil = sightOf(clientShip.recoilOffset);
            behind += client.ships[1].recoil.t != server.ships[1].recoil.t;
            comparison.frame(server, client, faults);
        }
        EXPECT_EQ(serverShip.recoilOffset.value, 0.0f) << "eased out";
        if (std::string(c.expected).empty()) {
            EXPECT_TRUE(faults.empty()) << faults.front();
            EXPECT_EQ(behind > 0, c.server != c.client) << "the lag only after a kick in the server's turn";
        } else {
            ASSERT_FALSE(faults.empty());
            EXPECT_NE(faults.front().find(c.expected), std::string::npos) << faults.front();
        }
    }
}

// A client whose target is moved after its frame's input went out - by the
// player's next control, or by a test steering it between frames.
using OwnInputSightTest = GameSessionFixture;

TEST_F(OwnInputSightTest, TheOwnersInputIsTheTargetItsFrameSentWhichTheServerThenFollows)
{
    join(first, OWN, L"Ann");
    // The only player, on each machine.
    auto playerOn = [&](NetRole& role) {
        return static_cast<PlayerInfo*>(static_cast<OvxBase*>(rootOf(role).getPlayerInfoList()->firstChild));
    };
    PlayerInfo* mine = playerOn(first);
    PlayerInfo* held = playerOn(server);
    ASSERT_TRUE(mine && held && mine->getShip());
    const int32_t ship = mine->getShip()->objectUID;
    Vector3 recorded;
    for (int n = 0; n < 8; ++n) {
        frame();
        // Steered on after the frame's input went out.
        const float f = static_cast<float>(n);
        mine->localTarget = Vector3(-120.0f + 40.0f * f, 90.0f - 20.0f * f, 0.0f);
        // Over the pipe the server takes the input of the client's last
        // frame in this one.
        if (n > 0) {
            EXPECT_EQ(held->inputTarget[0], Packet::quantizeFloat(recorded.x)) << "frame " << n;
            EXPECT_EQ(held->inputTarget[1], Packet::quantizeFloat(recorded.y)) << "frame " << n;
        }
        const DrawnSights sights = drawnSightsOf(first, testFrameStep);
        auto own = std::find_if(sights.ships.begin(), sights.ships.end(),
                                [&](const ShipSight& s) { return s.id == ship; });
        ASSERT_NE(own, sights.ships.end());
        recorded = own->input;
    }
}
