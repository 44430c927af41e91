// Waves 51 and 112 on a server and two clients: the wheel's spokes (who
// rides where, the body frames, the slots they settle on after 4 s), the
// one-bomb-at-a-time ball, and the whole wave played to its end by kills of
// the essential enemies only, every frame compared: the barriers hold
// nothing open.
#include "waves/WaveTargets.h"
#include "waves/WaveWorld.h"

#include "game/enemies/astronauts/Astronaut.h"
#include "game/enemies/barriers/Barrier.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/droids/AnchorEnemy.h"
#include "game/enemies/hazards/Bomb.h"
#include "game/flow/GameController.h"
#include "game/flow/MyRootObject.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/objects/Enemy.h"
#include "game/objects/EnemyGroup.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/EnemyGroupCappedRelease.h"
#include "game/objects/Mover.h"
#include "game/objects/MoverController.h"
#include "game/objects/movers/MoverSpin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <vector>

namespace {

constexpr float PI = 3.14159265f;

// The wheel: the plain group in the play layer (not a release group).
EnemyGroup* wheelOf(WaveWorld& w, NetRole& role)
{
    for (EnemyGroup* g : w.inLayer<EnemyGroup>(role, GameControllerFace::LAYER_PLAY))
        if (typeid(*g) == typeid(EnemyGroup))
            return g;
    return nullptr;
}

template <class T>
std::vector<T*> membersOf(OvxBase* group)
{
    std::vector<T*> out;
    for (BasicLink* c = group->firstChild; c; c = c->next)
        if (auto* t = dynamic_cast<T*>(static_cast<OvxBase*>(c)))
            out.push_back(t);
    return out;
}

// Live bombs let out of their batches, anywhere below the play layer.
int bombsInPlay(OvxBase* node)
{
    int n = 0;
    for (BasicLink* c = node->firstChild; c; c = c->next) {
        auto* o = static_cast<OvxBase*>(c);
        if (auto* b = dynamic_cast<Bomb*>(o))
            n += !b->bDead && b->health > 0;
        else if (dynamic_cast<EnemyGroup*>(o))
            n += bombsInPlay(o);
    }
    return n;
}

// Server code: the first live essential enemy, groups searched.
Enemy* firstEssential(OvxBase* node)
{
    for (BasicLink* c = node->firstChild; c; c = c->next) {
        auto* o = static_cast<OvxBase*>(c);
        if (o->bDead)
            continue;
        if (dynamic_cast<EnemyGroup*>(o)) {
            if (Enemy* e = firstEssential(o))
                return e;
        } else if (auto* e = dynamic_cast<Enemy*>(o); e && e->bEssential && e->health > 0) {
            return e;
        }
    }
    return nullptr;
}

// Where the flight program holds it (the drawn body bobs about that).
Vector3 at(Enemy* e)
{
    return e->getMoverController()->position;
}

float angleOf(const Vector3& v)
{
    return std::atan2(v.y, v.x);
}

float wrapped(float a)
{
    while (a > PI)
        a -= 2.0f * PI;
    while (a < -PI)
        a += 2.0f * PI;
    return a;
}

struct WaveRouletteTest : WaveWorld {
    // Every enemy of the server's wheel and holder stands on each client
    // where it stands on the server.
    void sameOnEveryRole(OvxBase* node)
    {
        for (BasicLink* c = node->firstChild; c; c = c->next) {
            auto* e = dynamic_cast<Enemy*>(static_cast<OvxBase*>(c));
            if (!e || e->bDead)
                continue;
            for (NetRole* role : {&first, &second}) {
                auto* twin = on<Enemy>(*role, e);
                ASSERT_NE(twin, nullptr) << e->objectUID;
                const Vector3 a = at(e), b = at(twin);
                EXPECT_EQ(a.x, b.x) << "enemy " << e->objectUID;
                EXPECT_EQ(a.y, b.y) << "enemy " << e->objectUID;
            }
            if (dynamic_cast<EnemyGroup*>(e))
                sameOnEveryRole(e);
        }
    }
    // Every enemy stops firing, members of groups too: a shot leaves from
    // where its (spinning) enemy stands.
    void holdAllFire()
    {
        everywhere([](GameController& gc) { holdAttacksUnder(gc.getLayer(GameControllerFace::LAYER_PLAY)); });
    }
    // The outer barriers sweep 350 units round an anchor that swings 100
    // either side of the centre: the ships wait in the bottom corners.
    void build(int wave)
    {
        parkShips(395.0f, -235.0f);
        census(wave);
        holdAllFire();
    }
    void play(double seconds)
    {
        for (double t = 0.0; t + 1e-9 < seconds && !HasFailure(); t += testFrameStep)
            frame();
    }
};

} // namespace

TEST_F(WaveRouletteTest, Wave51SpokesOfFourChickensAlternateFramesAndSettleOnTheirSlots)
{
    build(51);
    EnemyGroup* wheel = wheelOf(*this, server);
    ASSERT_NE(wheel, nullptr);
    const auto chickens = membersOf<Chicken>(wheel);
    const auto barriers = membersOf<Barrier>(wheel);
    ASSERT_EQ(chickens.size(), 40u);
    ASSERT_EQ(barriers.size(), 50u);
    for (Barrier* b : barriers)
        EXPECT_FALSE(b->bEssential);
    for (size_t k = 0; k < chickens.size(); ++k) {
        EXPECT_EQ(chickens[k]->skinFrame, (k / 4) % 2 ? 32 : 0) << "chicken " << k;
        // All start 1.5 half widths out along their spoke.
        const Vector3 from = at(chickens[k]) - at(wheel);
        EXPECT_NEAR(std::sqrt(from.x * from.x + from.y * from.y), 600.0f, 2.0f) << "chicken " << k;
    }

    // The blend is whole after 4 s; from then on each keeps its slot on the
    // turning wheel: its distance from the centre, and its bearing from its
    // spoke's first chicken.
    play(4.2);
    const float radius[] = {200.0f, 250.0f, 250.0f, 300.0f};
    const float bearing[] = {0.0f, PI / 20.0f, -PI / 20.0f, 0.0f};
    const float spoke0 = angleOf(at(chickens[0]) - at(wheel));
    for (size_t k = 0; k < chickens.size(); ++k) {
        SCOPED_TRACE(k);
        const Vector3 from = at(chickens[k]) - at(wheel);
        EXPECT_NEAR(std::sqrt(from.x * from.x + from.y * from.y), radius[k % 4], 1.0f);
        const float expected = static_cast<float>(k / 4) * 2.0f * PI / 10.0f + bearing[k % 4];
        EXPECT_NEAR(wrapped(angleOf(from) - spoke0 - expected), 0.0f, 0.01f);
    }
    // The wheel turns anticlockwise about the anchor at half a radian a
    // second, the bomb holder clockwise at three.
    const auto holders = inLayer<EnemyGroupCappedRelease>(server, GameControllerFace::LAYER_PLAY);
    ASSERT_EQ(holders.size(), 1u);
    const auto anchors = inLayer<AnchorEnemy>(server, GameControllerFace::LAYER_PLAY);
    ASSERT_EQ(anchors.size(), 1u);
    auto* wheelSpin = dynamic_cast<MoverSpin*>(wheel->getMoverController()->getActiveMover());
    auto* holderSpin = dynamic_cast<MoverSpin*>(holders[0]->getMoverController()->getActiveMover());
    ASSERT_NE(wheelSpin, nullptr);
    ASSERT_NE(holderSpin, nullptr);
    EXPECT_FLOAT_EQ(wheelSpin->spinSpeed, 0.5f);
    EXPECT_FLOAT_EQ(holderSpin->spinSpeed, -3.0f);
    EXPECT_EQ(wheelSpin->target.target, anchors[0]);
    EXPECT_NEAR(at(wheel).x, at(anchors[0]).x, 0.01f);
    EXPECT_NEAR(at(wheel).y, at(anchors[0]).y, 0.01f);
    play(2.0); // past the first correction of the spins
    sameOnEveryRole(controllerOf(server).getLayer(GameControllerFace::LAYER_PLAY));
}

TEST_F(WaveRouletteTest, Wave112RidesAnAstronautOrAChickenOnEachSpoke)
{
    build(112);
    EnemyGroup* wheel = wheelOf(*this, server);
    ASSERT_NE(wheel, nullptr);
    std::vector<Enemy*> riders;
    for (Enemy* e : membersOf<Enemy>(wheel))
        if (!dynamic_cast<Barrier*>(e))
            riders.push_back(e);
    ASSERT_EQ(riders.size(), 10u);
    for (size_t i = 0; i < riders.size(); ++i) {
        SCOPED_TRACE(i);
        if (i % 2 == 0) {
            EXPECT_NE(dynamic_cast<Astronaut*>(riders[i]), nullptr);
        } else {
            auto* chicken = dynamic_cast<Chicken*>(riders[i]);
            ASSERT_NE(chicken, nullptr);
            EXPECT_EQ(chicken->skinFrame, 4);
        }
    }
    play(4.2);
    for (Enemy* e : riders) {
        const Vector3 from = at(e) - at(wheel);
        EXPECT_NEAR(std::sqrt(from.x * from.x + from.y * from.y), 250.0f, 1.0f);
    }
    sameOnEveryRole(controllerOf(server).getLayer(GameControllerFace::LAYER_PLAY));
}

// Played whole: only the essential enemies are shot, a bomb whenever one
// is out, the spoke enemies one every few frames. Never two bombs at once,
// and each enters no sooner than 1 s after the one before died; the wave
// ends with every barrier still standing.
TEST_F(WaveRouletteTest, TheWholeWaveAgreesEveryFrameWithOneBombAtATimeAndEndsWithBarriersStanding)
{
    parkShips(395.0f, -235.0f);
    int frames = 0, bombs = 0, most = 0;
    double lastBombDied = -1.0, shortestGap = 1e9, now = 0.0, played = 0.0;
    auto shoot = [&] {
        now += testFrameStep;
        OvxBase* play = controllerOf(server).getLayer(GameControllerFace::LAYER_PLAY);
        if (!play)
            return;
        const int out = bombsInPlay(play);
        most = std::max(most, out);
        if (out > 0 && lastBombDied >= 0.0) {
            shortestGap = std::min(shortestGap, now - lastBombDied);
            lastBombDied = -1.0;
        }
        if (++frames % 3 != 0)
            return;
        if (Enemy* e = firstEssential(play)) {
            if (dynamic_cast<Bomb*>(e)) {
                ++bombs;
                lastBombDied = now;
            }
            e->kill(nullptr);
        }
    };
    played = runCampaign(51, GameController::STATE_WAVE_OVER, 60.0, [&](GameController&) {
        shieldShips();
        shoot();
    });
    for (NetRole* role : roles)
        ASSERT_EQ(controllerOf(*role).OvxBase::state, GameController::STATE_WAVE_OVER) << "after " << played << " s";
    EXPECT_EQ(bombs, 3);
    EXPECT_EQ(most, 1) << "never two bombs at once";
    EXPECT_GE(shortestGap, 1.0 - 1e-6);
    EXPECT_EQ(controllerOf(server).waveStats.enemiesKilled, 43);
}
