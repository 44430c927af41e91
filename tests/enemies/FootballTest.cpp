// The football on a server and two clients: the first target starts it,
// kicks go round the ring, dead targets are skipped at the next kick, the
// ball pops when the ring runs out or its target is gone, shots do nothing,
// it counts in no statistic yet holds the wave open, a late joiner copies
// the ring, and commands a client must drop.
#include "EnemiesWorld.h"

#include "engine/present/ParticleGroup.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/droids/AnchorEnemy.h"
#include "game/enemies/hazards/Football.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/MoverPoint.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr float PI = 3.1415927f;

struct FootballTest : EnemiesWorld {
    // A ring of chickens from (x0, y) along x, `gap` apart.
    std::vector<int> ring(int n, float x0, float y, float gap = 200.0f)
    {
        std::vector<int> ids;
        // Every machine makes the same ids.
        everywhere([&](GameController& gc) {
            ids.clear();
            for (int i = 0; i < n; ++i)
                ids.push_back(placeEnemy<Chicken>(gc, x0 + gap * static_cast<float>(i), y)->objectUID);
        });
        return ids;
    }
    // A ball passed round `targets`, made as a wave script makes it.
    int ball(const std::vector<int>& targetIds, double first = 2.0, double rest = 0.1, double flight = 3.0)
    {
        int id = 0;
        everywhere([&](GameController& gc) {
            Football* f = makeBall(gc, first, rest, flight);
            for (const int t : targetIds)
                f->addTarget(dynamic_cast<Enemy*>(THEROLE->lookupObject(t)));
            id = f->objectUID;
        });
        return id;
    }
    // Script code: a ball with no target yet.
    static Football* makeBall(GameController& gc, double first, double rest, double flight)
    {
        auto* f = new Football;
        THEROLE->registerObject(f, 0);
        f->construct(Vector3(0.0f, -30.0f, 0.0f), first, rest, flight);
        f->netPostReplicateAll();
        f->netPostSpawnAll();
        gc.getLayer(GameControllerFace::LAYER_PLAY)->netAddChild(f);
        return f;
    }
    Football* at(NetRole& role, int id) { return dynamic_cast<Football*>(role.lookupObject(id)); }
    int targetOf(NetRole& role, int id)
    {
        Football* f = at(role, id);
        Enemy* t = f ? f->currentTarget() : nullptr;
        return t ? static_cast<int>(t->objectUID) : 0;
    }
    void killOnServer(int id)
    {
        serverCode([&](GameController&) {
            if (auto* e = dynamic_cast<Enemy*>(server.lookupObject(id)))
                e->kill(nullptr);
        });
    }
    int smokeGroups(NetRole& role)
    {
        OvxBase* layer = controllerOf(role).getLayer(GameControllerFace::LAYER_EFFECT);
        int n = 0;
        for (BasicLink* c = layer ? layer->firstChild : nullptr; c; c = c->next)
            n += dynamic_cast<ParticleGroup*>(static_cast<OvxBase*>(c)) ? 1 : 0;
        return n;
    }
};

// A client that joins while the ball is in the air.
struct FootballLateJoinTest : FootballTest {
    void SetUp() override
    {
        bSecondJoinsLater = true;
        FootballTest::SetUp();
    }
};

} // namespace

TEST(FootballRulesTest, AKickSpinsItByItsSidewaysPart)
{
    struct Case {
        Vector3 to;
        float want;
    };
    const Case cases[] = {
        {{100, 0, 0}, -8.0f}, {{-100, 0, 0}, 8.0f}, {{0, 100, 0}, 0.0f}, {{0, -100, 0}, 0.0f},
        {{100, 100, 0}, -8.0f * std::cos(PI / 4.0f)}, {{-50, -50, 0}, 8.0f * std::cos(PI / 4.0f)},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Football::kickSpin(Vector3(), c.to), c.want, 1e-5f) << c.to.x << " " << c.to.y;
}

TEST_F(FootballTest, TheFirstTargetStartsItAndKicksGoRoundTheRing)
{
    const std::vector<int> c = ring(3, -200.0f, 300.0f);
    const int id = ball(c);
    for (NetRole* r : roles) {
        EXPECT_EQ(at(*r, id)->state, Football::STATE_PLACED) << "started by the first addTarget";
        EXPECT_EQ(at(*r, id)->countTargets(), 3);
        EXPECT_EQ(at(*r, id)->shapes.countChildren(), 1);
        EXPECT_EQ(at(*r, id)->pSkin, sheetNamed(L"football")->skins[0]);
    }
    // The rest of 0.1 s and the flight of 3.0 s: kicks at 2.0, 5.1 and
    // 8.2 s, to chickens 1, 2 and 0.
    std::vector<int> kicks;
    std::vector<int> kickFrames;
    int restingFrames = 0;
    int current = targetOf(server, id);
    EXPECT_EQ(current, c[0]);
    for (int f = 1; f <= 520; ++f) {
        frame();
        for (NetRole* r : clients)
            ASSERT_EQ(targetOf(*r, id), targetOf(server, id)) << "frame " << f;
        if (targetOf(server, id) != current) {
            current = targetOf(server, id);
            kicks.push_back(current);
            kickFrames.push_back(f);
            for (NetRole* r : clients)
                EXPECT_NE(at(*r, id)->spin, 0.0f) << "it spins in flight";
            EXPECT_EQ(at(server, id)->spin, 0.0f) << "the spin is looks only";
        }
        // Landed and resting: at the target's offset point, no spin.
        if (at(server, id)->state == Football::STATE_RESTING) {
            ++restingFrames;
            Football* s = at(server, id);
            // The offset point lies in the target's frame, which bobs and
            // breathes by a few units.
            const Vector3 d = s->position - s->currentTarget()->position;
            EXPECT_NEAR(d.x, 0.0f, 0.1f) << "frame " << f;
            EXPECT_NEAR(d.y, -30.0f, 3.0f) << "frame " << f;
            for (NetRole* r : clients)
                EXPECT_EQ(at(*r, id)->spin, 0.0f);
        }
    }
    EXPECT_EQ(kicks, (std::vector<int>{c[1], c[2], c[0]}));
    EXPECT_GE(restingFrames, 10) << "two rests of 0.1 s";
    ASSERT_EQ(kickFrames.size(), 3u);
    // Each countdown ends on a frame boundary: a frame or two after the time.
    const int nominal[] = {120, 306, 492};
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(kickFrames[static_cast<size_t>(i)], nominal[i]) << i;
        EXPECT_LE(kickFrames[static_cast<size_t>(i)], nominal[i] + 3 * (i + 1)) << i;
    }
}

// Several rings in one world, each losing some chickens before the first
// kick at 1.0 s: where the ball goes, what the ring holds after, or the pop.
TEST_F(FootballTest, DeadTargetsAreSkippedAtTheKickAndARingOfOnePops)
{
    struct Case {
        const char* what;
        int n;
        std::vector<int> dead;
        int kickTo;  // index; -1: popped
        int entries; // after the kick
        bool bPopsAtOnce;
    };
    const std::vector<Case> cases = {
        {"none dead", 3, {}, 1, 3, false},
        {"the next one dead", 3, {1}, 2, 2, false},
        {"two in a row dead", 4, {1, 2}, 3, 2, false},
        {"all but the holder dead", 3, {1, 2}, -1, 0, false},
        {"the other of two dead", 2, {1}, -1, 0, false},
        {"the holder dead", 3, {0}, -1, 0, true},
    };
    std::vector<std::vector<int>> rings;
    std::vector<int> balls;
    for (size_t i = 0; i < cases.size(); ++i) {
        rings.push_back(ring(cases[i].n, -1000.0f + 120.0f * static_cast<float>(i), 600.0f - 200.0f * i, 100.0f));
        balls.push_back(ball(rings.back(), 1.0, 0.1, 1.0));
    }
    frames(20);
    for (size_t i = 0; i < cases.size(); ++i)
        for (const int d : cases[i].dead)
            killOnServer(rings[i][static_cast<size_t>(d)]);
    frame();
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        for (NetRole* r : roles) {
            Football* f = at(*r, balls[i]);
            if (cases[i].bPopsAtOnce) {
                EXPECT_EQ(f, nullptr) << "popped in the server tick that found its target gone";
                continue;
            }
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->countTargets(), cases[i].n) << "entries stay until the next kick";
        }
    }
    frames(40); // past the kick at 1.0 s, and the tick after it
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        for (NetRole* r : roles) {
            Football* f = at(*r, balls[i]);
            if (cases[i].kickTo < 0) {
                EXPECT_EQ(f, nullptr);
                continue;
            }
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(targetOf(*r, balls[i]), rings[i][static_cast<size_t>(cases[i].kickTo)]);
            EXPECT_EQ(f->countTargets(), cases[i].entries);
        }
    }
}

TEST_F(FootballTest, LosingTheTargetItFliesToPopsItWithSmokeOnClients)
{
    // Anchors leave no smoke of their own.
    std::vector<int> c;
    everywhere([&](GameController& gc) {
        c.clear();
        for (int i = 0; i < 3; ++i)
            c.push_back(placeEnemy<AnchorEnemy>(gc, -200.0f + 200.0f * i, 300.0f)->objectUID);
    });
    const int id = ball(c, 0.5, 0.1, 3.0);
    frames(60); // in the air to chicken 1
    ASSERT_EQ(targetOf(server, id), c[1]);
    int before[3];
    for (int i = 0; i < 3; ++i)
        before[i] = smokeGroups(*roles[i]);
    serverCode([&](GameController&) {
        auto* target = dynamic_cast<Enemy*>(server.lookupObject(c[1]));
        target->vanish();
        target->bDead = true;
    });
    frame();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(roles[i]->lookupObject(id), nullptr);
        EXPECT_EQ(smokeGroups(*roles[i]) - before[i], roles[i] == &server ? 0 : 1) << i;
    }
    EXPECT_NE(server.lookupObject(c[0]), nullptr);
    EXPECT_NE(server.lookupObject(c[2]), nullptr);
}

TEST_F(FootballTest, ShotsDoNothingItCountsNowhereAndHoldsTheWaveUntilItPops)
{
    // Unseen anchors as targets: the ball is the only essential enemy.
    std::vector<int> anchors;
    everywhere([&](GameController& gc) {
        anchors.clear();
        for (int i = 0; i < 2; ++i)
            anchors.push_back(placeEnemy<AnchorEnemy>(gc, -100.0f + 200.0f * i, 300.0f)->objectUID);
    });
    const int id = ball(anchors, 0.5, 0.1, 1.0);
    frame();
    for (NetRole* r : roles) {
        EXPECT_EQ(controllerOf(*r).numEssential, 1) << "the ball holds the wave open";
        EXPECT_EQ(controllerOf(*r).waveStats.enemiesSpawned, 0) << "it never counts as spawned";
    }
    for (int shot = 0; shot < 3; ++shot)
        everywhere([&](GameController&) {
            Football* f = at(*THEROLE, id);
            auto* shape = dynamic_cast<CollisionShape*>(static_cast<OvxBase*>(f->shapes.firstChild));
            EXPECT_EQ(f->takeDamage(ship(*THEROLE, 0), 5000, 2, f->position, shape), 0);
        });
    frames(60);
    for (NetRole* r : roles) {
        ASSERT_NE(at(*r, id), nullptr);
        EXPECT_EQ(at(*r, id)->health, 0);
        EXPECT_EQ(player(*r, 0)->score, 0);
        EXPECT_EQ(controllerOf(*r).waveStats.enemyHealthDestroyed, 0);
    }
    serverCode([&](GameController&) { dynamic_cast<Enemy*>(server.lookupObject(anchors[0]))->kill(nullptr); });
    frames(60);
    for (NetRole* r : roles) {
        EXPECT_EQ(at(*r, id), nullptr);
        EXPECT_EQ(controllerOf(*r).numEssential, 0) << "popped: the wave may end";
        EXPECT_EQ(controllerOf(*r).waveStats.enemiesKilled, 0) << "nor as killed";
    }
}

TEST_F(FootballLateJoinTest, AClientJoiningMidFlightCopiesTheRingAndKeepsKicking)
{
    const std::vector<int> c = ring(3, -200.0f, 300.0f);
    const int id = ball(c, 0.5, 0.1, 1.0);
    killOnServer(c[2]); // an entry with no object: not copied
    frames(40);
    join(second, 0x102, L"Bob");
    Football* copy = at(second, id);
    ASSERT_NE(copy, nullptr);
    Football* s = at(server, id);
    EXPECT_EQ(copy->state, s->state);
    EXPECT_EQ(copy->countTargets(), 2);
    EXPECT_EQ(targetOf(second, id), targetOf(server, id));
    EXPECT_EQ(copy->firstDelay, 0.5);
    EXPECT_NEAR(copy->restTime, s->restTime, 1e-3) << "as a 16-bit float";
    EXPECT_EQ(copy->flightTime, 1.0);
    EXPECT_EQ(copy->offset.y, -30.0f);
    EXPECT_EQ(copy->health, 0);
    int restingFrames = 0;
    for (int f = 0; f < 240; ++f) {
        frame();
        ASSERT_EQ(targetOf(second, id), targetOf(server, id)) << "frame " << f;
        // At rest the copy sits below its own copy of the target, whose
        // bob has a phase of its own.
        if (s->state == Football::STATE_RESTING) {
            ++restingFrames;
            EXPECT_NEAR(copy->position.x, s->position.x, 0.1f);
            EXPECT_NEAR(copy->position.y, s->position.y, 4.0f);
        }
    }
    EXPECT_GT(restingFrames, 0);
}

// A joining client copies objects in id order: a ring made after its ball
// arrives after the ball's copy (the targets' flight programs with it).
TEST_F(FootballLateJoinTest, AJoinerCopiesABallWhoseTargetsCameAfterIt)
{
    int id = 0;
    std::vector<int> c;
    everywhere([&](GameController& gc) {
        Football* f = makeBall(gc, 0.5, 0.1, 1.0);
        id = f->objectUID;
        c.clear();
        for (int i = 0; i < 3; ++i) {
            auto* t = placeEnemy<Chicken>(gc, -200.0f + 200.0f * static_cast<float>(i), 300.0f);
            c.push_back(t->objectUID);
            f->addTarget(t);
        }
    });
    ASSERT_GT(c[0], id);
    frames(20);
    join(second, 0x102, L"Bob");
    EXPECT_EQ(second.link->state, PipeLink::CONNECTED) << "the joiner stays in the game";
    ASSERT_NE(at(second, id), nullptr);
    EXPECT_EQ(at(second, id)->countTargets(), 3);
    for (int f = 0; f < 120; ++f) {
        frame();
        ASSERT_EQ(targetOf(second, id), targetOf(server, id)) << "frame " << f;
    }
    EXPECT_EQ(second.link->state, PipeLink::CONNECTED);
}

TEST_F(FootballTest, AClientDropsATargetThatIsNoEnemyAndAKickToAShape)
{
    const std::vector<int> c = ring(2, -100.0f, 300.0f);
    const int id = ball(c);
    frame();
    FatalErrorHook hook; // a fatal report would throw
    const auto controller = static_cast<int>(controllerOf(server).objectUID);
    const auto shape = static_cast<int>(static_cast<OvxBase*>(at(server, id)->shapes.firstChild)->objectUID);
    ASSERT_GT(shape, 0);
    EXPECT_TRUE(feedCommand(first, L"FootballAddTargetCall", id, [&](Packet& p) {
        int ref = controller; // no enemy
        p.doUInt(ref);
    }));
    EXPECT_TRUE(feedCommand(second, L"FootballKickCall", id, [&](Packet& p) {
        int ref = shape; // a shape, no enemy
        p.doUInt(ref);
    }));
}

TEST_F(FootballTest, AClientDropsAKickToNothingAndAConstructCutShort)
{
    const std::vector<int> c = ring(2, -100.0f, 300.0f);
    const int id = ball(c);
    frame();
    FatalErrorHook hook;
    EXPECT_TRUE(feedCommand(first, L"FootballKickCall", id, [&](Packet& p) {
        int ref = 0;
        p.doUInt(ref);
    }));
    EXPECT_TRUE(feedCommand(second, L"FootballConstructCall", id, [&](Packet& p) {
        float v = 1.0f; // three of its five values
        p.doFloat(v);
        p.doFloat(v);
        p.doFloat(v);
    }));
}

// A kick on a ring run dry: the server reports the broken rule, a client
// (where the change came from the wire) logs it and kicks nothing.
TEST_F(FootballTest, AKickOnARingRunDryIsFatalOnTheServerOnly)
{
    std::vector<int> anchors;
    everywhere([&](GameController& gc) {
        anchors.clear();
        for (int i = 0; i < 2; ++i)
            anchors.push_back(placeEnemy<AnchorEnemy>(gc, -100.0f + 200.0f * i, 300.0f)->objectUID);
    });
    const int id = ball(anchors);
    struct Case {
        NetRole* role;
        bool bFatal;
    };
    for (const Case& c : {Case{&first, false}, Case{&second, false}, Case{&server, true}}) {
        SCOPED_TRACE(c.bFatal ? "server" : "client");
        NetRole::Scope scope(c.role);
        Football* f = at(*c.role, id);
        f->targets.deleteAllChildren();
        f->state = Football::STATE_KICK;
        bool bThrown = false;
        try {
            f->local_onStateChange();
        } catch (const FatalError& e) {
            bThrown = true;
            EXPECT_NE(e.text.find(L"p!=NULL"), std::wstring::npos) << e.what();
            EXPECT_NE(e.text.find(L"Football::local_onStateChange"), std::wstring::npos) << e.what();
        }
        EXPECT_EQ(bThrown, c.bFatal);
        EXPECT_EQ(f->state, Football::STATE_KICK) << "nothing kicked";
    }
    frame();
    for (NetRole* r : roles)
        EXPECT_EQ(at(*r, id), nullptr) << "popped at the server's next tick";
}

// A copy of the ball whose ring names something that is no enemy with a
// flight program (here the controller) is refused: the client drops the
// link rather than kick at it.
TEST_F(FootballTest, AClientDropsACopyWhoseRingHoldsNoEnemy)
{
    const std::vector<int> c = ring(2, -100.0f, 300.0f);
    const int id = ball(c);
    frame();
    FatalErrorHook hook;
    Packet pk(Packet::NETWORK, 512);
    {
        NetRole::Scope scope(&server);
        Football* f = at(server, id);
        f->targets.append(&controllerOf(server));
        writeCode(pk, NetRole::COPYOBJ);
        int uid = id;
        pk.doUInt(uid);
        f->netReplicate(pk);
        auto* added = static_cast<OvxBase*>(f->targets.lastChild);
        f->targets.removeChild(added);
        delete added;
    }
    first.link->toClient.push_back(contentOf(pk));
    first.tick(0, 0);
    EXPECT_EQ(first.link->state, PipeLink::DROPPED);
    EXPECT_EQ(at(first, id)->countTargets(), 0) << "nothing kept of the refused ring";
    EXPECT_EQ(at(server, id)->countTargets(), 2);
}
