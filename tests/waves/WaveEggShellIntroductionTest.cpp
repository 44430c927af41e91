// Wave 3, "The Hatchery", on a server and two clients: the sealed chicks
// and their hatching, the rings' five-second glide onto their paths, the
// chickens' frames, clearing the field with chicks still sealed, and the
// whole wave played to its end.
#include "waves/CensusObjects.h"
#include "waves/WaveKiller.h"
#include "waves/WaveWorld.h"

#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chicks/Chick.h"
#include "game/enemies/shells/EggShellVariant.h"
#include "game/flow/Wave.h"
#include "game/objects/MoverController.h"
#include "game/objects/PathObject.h"
#include "game/flow/MyRootObject.h"
#include "game/player/PlayerInfo.h"
#include "game/objects/movers/MoverRandomBezier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

int stateOf(WaveWorld& w, NetRole& role)
{
    return w.controllerOf(role).OvxBase::state;
}

struct HatcheryTest : WaveWorld {
    void SetUp() override
    {
        WaveWorld::SetUp();
        // Into the bottom corners, clear of the outer ring (which passes
        // the suite's parking places): a crash lands a frame apart here.
        int index = 0;
        for (BasicLink* c = rootOf(server).getPlayerInfoList()->firstChild; c; c = c->next, ++index) {
            auto* p = static_cast<PlayerInfo*>(static_cast<OvxBase*>(c));
            const float x = index == 0 ? -380.0f : 380.0f, y = -230.0f;
            p->inputTarget[0] = x;
            p->inputTarget[1] = y;
            for (PipeClient* client : {&first, &second})
                if (auto* copy = dynamic_cast<PlayerInfo*>(client->lookupObject(p->objectUID));
                    copy && copy->ownerId == client->hostUID)
                    copy->localTarget = Vector3(x, y, 0.0f);
        }
        for (int i = 0; i < 60; ++i)
            frame();
    }
    WaveCensus built;
    void build()
    {
        built = census(3);
        holdFire();
    }
};

} // namespace

TEST_F(HatcheryTest, ASealedChickIsNowhereUntilItsShellBreaksThenRoamsFromTheShellsPlace)
{
    build();
    const auto shells = censusObjectsOfExactly<EggShellVariant>(server, built);
    ASSERT_EQ(shells.size(), 12u);
    const int chickId = shells[0]->content.target ? shells[0]->content.target->objectUID : 0;
    ASSERT_NE(chickId, 0);
    std::map<NetRole*, Vector3> sealedAt;
    for (NetRole* role : roles) {
        auto* chick = dynamic_cast<Chick*>(role->lookupObject(chickId));
        ASSERT_NE(chick, nullptr);
        EXPECT_EQ(chick->parent, nullptr) << "in no layer";
        EXPECT_TRUE(chick->bIntangible);
        sealedAt[role] = chick->position;
    }
    // Two seconds: the shell is still gliding in.
    for (int i = 0; i < 120; ++i)
        frame();
    for (NetRole* role : roles) {
        auto* chick = dynamic_cast<Chick*>(role->lookupObject(chickId));
        ASSERT_NE(chick, nullptr);
        EXPECT_EQ(chick->parent, nullptr);
        EXPECT_EQ(chick->position, sealedAt[role]) << "still while sealed";
    }

    const Vector3 shellAt = shells[0]->position;
    killOnServer(shells[0]);
    int hatchedAt = -1;
    for (int i = 0; i < 10 && hatchedAt < 0; ++i) {
        frame();
        bool everywhere = true;
        for (NetRole* role : roles) {
            auto* chick = dynamic_cast<Chick*>(role->lookupObject(chickId));
            everywhere = everywhere && chick &&
                         chick->parent == controllerOf(*role).getLayer(GameControllerFace::LAYER_PLAY);
        }
        if (everywhere)
            hatchedAt = i;
    }
    ASSERT_GE(hatchedAt, 0) << "the chick joins the play layer on every machine";
    auto* chick = dynamic_cast<Chick*>(server.lookupObject(chickId));
    ASSERT_NE(chick, nullptr);
    EXPECT_FALSE(chick->bIntangible);
    EXPECT_LT(std::hypot(chick->position.x - shellAt.x, chick->position.y - shellAt.y), 10.0f)
        << "it hatches where the shell broke";
    // Its roam: random points of x in [-320, 320), y in [-120, 192).
    for (const auto* roam : censusObjectsOfExactly<MoverRandomBezier>(server, built)) {
        EXPECT_FLOAT_EQ(roam->rectLeft, -0.8f);
        EXPECT_FLOAT_EQ(roam->rectRight, 0.8f);
        EXPECT_FLOAT_EQ(roam->rectTop, 0.8f);
        EXPECT_FLOAT_EQ(roam->rectBottom, -0.5f);
    }
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (int i = 0; i < 60 * 12; ++i) {
        frame();
        minX = std::min(minX, chick->position.x);
        maxX = std::max(maxX, chick->position.x);
        minY = std::min(minY, chick->position.y);
        maxY = std::max(maxY, chick->position.y);
    }
    EXPECT_GT(maxX - minX, 50.0f) << "it roams";
    // Curves between points of the rectangle bulge a little past it.
    EXPECT_GE(minX, -400.0f);
    EXPECT_LE(maxX, 400.0f);
    EXPECT_GE(minY, -200.0f);
}

TEST_F(HatcheryTest, ChickensAndShellsGlideOntoTheirTurningPathsInExactlyFiveSeconds)
{
    build();
    std::vector<Enemy*> members;
    for (Enemy* e : inLayer<Enemy>(server, GameControllerFace::LAYER_PLAY))
        members.push_back(e);
    ASSERT_EQ(members.size(), 24u);
    // Ring 1 on the inner path, ring 2 on the outer; member i of a ring at
    // offset i / 12.
    const auto paths = censusObjectsOfExactly<PathObject>(server, built);
    ASSERT_EQ(paths.size(), 2u);
    // Seconds since the script: the census ran its frame, holdFire one more.
    double since = 2 * testFrameStep;
    std::vector<int> ids;
    for (const Enemy* e : members)
        ids.push_back(e->objectUID);
    // A member the parked ships crash into is gone: 0 for it.
    auto gap = [&](size_t k) {
        auto* e = dynamic_cast<Enemy*>(server.lookupObject(ids[k]));
        if (!e || e->bDead)
            return 0.0f;
        Vector3 onPath;
        paths[k / 12]->evaluateAt(onPath, static_cast<float>(k % 12) / 12.0f, nullptr);
        // The flight program's point (a chicken sways about it).
        const Vector3 at = e->getMoverController()->position;
        return std::hypot(at.x - onPath.x, at.y - onPath.y);
    };
    while (since < 4.5) {
        frame();
        since += testFrameStep;
    }
    float off = 0.0f;
    for (size_t k = 0; k < 24; ++k)
        off = std::max(off, gap(k));
    EXPECT_GT(off, 10.0f) << "still gliding at 4.5 s";
    while (since < 5.05) {
        frame();
        since += testFrameStep;
    }
    for (int i = 0; i < 120; ++i) {
        for (size_t k = 0; k < 24; ++k)
            // The paths turn 75 to 95 units a second: the members follow
            // their places within two frames' turn.
            ASSERT_LT(gap(k), 4.0f) << "member " << k << " at " << since;
        frame();
        since += testFrameStep;
    }
}

TEST_F(HatcheryTest, TheOuterRingsChickensWrapTheirFramesFromTheEndOfTheSheet)
{
    build();
    const auto chickens = censusObjectsOfExactly<Chicken>(server, built);
    ASSERT_EQ(chickens.size(), 12u);
    const int frames[12] = {0, 2, 4, 6, 8, 10, -3, -5, -7, -9, -11, -13};
    for (size_t k = 0; k < 12; ++k) {
        EXPECT_EQ(chickens[k]->bodySkin, 0);
        EXPECT_EQ(chickens[k]->skinFrame, frames[k]) << k;
    }
}

TEST_F(HatcheryTest, ClearingTheFieldWithChicksStillSealedLeavesNoChickOnAnyMachine)
{
    build();
    std::vector<int> chickIds;
    for (const Chick* c : censusObjectsOfExactly<Chick>(server, built))
        chickIds.push_back(c->objectUID);
    ASSERT_EQ(chickIds.size(), 12u);
    onServer([&] { waveOf(server)->clearPlayfield(); });
    frame();
    frame();
    for (NetRole* role : roles)
        for (int id : chickIds) {
            const OvxBase* o = role->lookupObject(id);
            EXPECT_TRUE(!o || o->bDead) << "chick " << id << " outlived its shell";
        }
}

TEST_F(HatcheryTest, TheWholeWaveAgreesEveryFrameAndEndsInOneFrameWithNoCleanSweep)
{
    WaveKiller killer{4};
    std::map<NetRole*, int> endedAt;
    onServer([&] {
        controllerOf(server).setWave(3);
        controllerOf(server).setState(GameController::STATE_WAVE_CREATION, 0.0);
    });
    bool bHeld = false;
    for (int i = 0; i < 60 * 60 && !endedAt.count(&server); ++i) {
        if (stateOf(*this, server) == GameController::STATE_WAVE_RUNNING) {
            if (!bHeld) {
                holdFire();
                bHeld = true;
            }
            // Freed chicks first, before they roam near the ships.
            onServer([&] {
                for (Chick* c : inLayer<Chick>(server, GameControllerFace::LAYER_PLAY))
                    if (!c->bDead && c->health > 0) {
                        c->kill(nullptr);
                        ++killer.kills;
                        return;
                    }
                killer(controllerOf(server));
            });
        }
        frame();
        for (NetRole* role : roles)
            if (!endedAt.count(role) && stateOf(*this, *role) == GameController::STATE_WAVE_OVER)
                endedAt[role] = frameNumber;
        if (HasFailure())
            return;
    }
    ASSERT_TRUE(endedAt.count(&server)) << "the wave did not end";
    // 12 chickens, 12 shells and the 12 chicks they freed, less what the
    // ships' own guns took.
    EXPECT_LE(killer.kills, 36);
    EXPECT_GE(killer.kills, 24);
    for (NetRole* role : roles) {
        EXPECT_EQ(endedAt[role], endedAt[&server]);
        EXPECT_EQ(controllerOf(*role).getLayer(GameControllerFace::LAYER_PLAY)->firstChild, nullptr);
        EXPECT_EQ(controllerOf(*role).getLayer(GameControllerFace::LAYER_WAVE)->firstChild, nullptr);
        const Wave* w = waveOf(*role);
        EXPECT_TRUE(!w || !w->bCleanSweepOffered);
    }
}
