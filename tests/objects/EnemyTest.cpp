// Enemies on the server/client pair: the damage rule, hits that run on
// every machine, kills and points, the attack timer and the vanish rule.
#include "EnemyProbe.h"
#include "ObjectsWorld.h"
#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/RPC.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/RuntimeClass.h"
#include "engine/present/DriftingText.h"
#include "engine/present/FontQuad.h"
#include "game/objects/CollisionShape.h"
#include "support/Lockstep.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// A hit from a test source that runs on every machine, as a bullet's does.
class ProbeHitCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    // The constructor flags are unnamed here. The every-machine hit test relies on this call also
    // executing on the clients.
    ProbeHitCall() : RPC(true, true, false) {}
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        // The source is sent as an object reference and the amount as an int. Every machine writes
        // and reads them in this same order.
        packet.doPointer2(source);
        packet.doInt(amount);
    }
    void execute() override
    {
        // The hit point is fixed at (1, 2, 0) with flags 0 and no shape. The damage-indicator test
        // expects its number at exactly this point.
        static_cast<Enemy*>(target)->takeDamage(static_cast<GameObject*>(source), amount, 0, {1, 2, 0}, nullptr);
    }

    OvxBase* source = nullptr;
    int amount = 0;
};
OVX_DEFINE_CLASS(ProbeHitCall, RPC)

struct EnemyFixture : ObjectsLockstep {
    void SetUp() override
    {
        ObjectsLockstep::SetUp();
        server.connect(first);
        server.connect(second);
        frame();
    }

    ProbeEnemy* makeEnemy(int health)
    {
        ProbeEnemy* e = nullptr;
        onServer([&] {
            e = new ProbeEnemy;
            server.registerObject(e, 0);
            e->init();
            e->setHealth(health, -1);
            e->netPostReplicateAll();
            server.root->netAddChild(e);
        });
        return e;
    }
    // Returns nullptr when the role has no object with that UID, or when the object is another
    // type. Tests assert against that.
    template <class T>
    T* on(NetRole& role, const OvxBase* object)
    {
        return dynamic_cast<T*>(role.lookupObject(object->objectUID));
    }
    // A replicated player and a replicated source (a plane) on the server;
    // the source belongs to the player when bOwned.
    void makePlayerAndSource(TestPlayerInfo*& player, TestPlane*& source, bool bOwned)
    {
        onServer([&] {
            player = new TestPlayerInfo;
            server.registerObject(player, 0);
            server.root->netAddChild(player);
            source = new TestPlane;
            server.registerObject(source, 0);
            source->netPostReplicateAll();
            server.root->netAddChild(source);
            // Only an owned source lets a kill pay a player, as the hit test's cases show.
            if (bOwned)
                source->setPlayerOwner(player);
        });
    }
    // Plain local players in the counted list (not replicated).
    void setPlayers(NetRole& role, int n)
    {
        OvxBase& list = rootOf(role).players;
        // The loop ends only because destroy() takes lastChild out of the list. Clearing first
        // makes each call replace the players rather than add to them.
        while (list.lastChild)
            list.lastChild->destroy();
        for (int i = 0; i < n; ++i)
            list.addChild(new TestPlayerInfo);
    }
};

} // namespace

TEST_F(EnemyFixture, TheDamageRuleScalesCapsAndCounts)
{
    // These flag bits are shared between the enemy's three masks and the hit's flags. A hit
    // matching damageImmuneFlags does nothing, even with WEAK set as well.
    constexpr uint32_t IMMUNE = 1, RESIST = 2, WEAK = 4;
    struct Case {
        const char* what;
        int amount;
        float factor;
        uint32_t flags;
        int difficulty;
        int players;
        int cap;
        int health;
        int damage;
        int healthAfter;
        int destroyed; // enemyHealthDestroyed gained
        int hits;      // 1 hit, 0 no-damage hit, -1 nothing sent
        bool bKilled;
    };
    // The hits column is 1 for a damaging hit, 0 for a no-damage hit and -1 when nothing was sent,
    // as for the dead enemy. A result below 1 becomes a no-damage hit. enemyHealthDestroyed counts
    // at most the remaining health: 30 against 10 leaves -20 but counts 10. INT_MAX × 4 clamps to
    // INT_MAX, so 5 - INT_MAX = INT_MIN + 6.
    const Case cases[] = {
        {"the worked example", 100, 1.0f, 0, 1, 3, -1, 1000, 31, 969, 31, 1, false},
        {"one player, difficulty 0", 100, 1.0f, 0, 0, 1, -1, 1000, 100, 900, 100, 1, false},
        {"four players, difficulty 2", 100, 1.0f, 0, 2, 4, -1, 1000, 17, 983, 17, 1, false},
        {"a weak spot", 100, 2.0f, 0, 0, 1, -1, 1000, 200, 800, 200, 1, false},
        {"immune", 100, 1.0f, IMMUNE | WEAK, 0, 1, -1, 1000, 0, 1000, 0, 0, false},
        {"resistant and weak: x1.0625", 100, 1.0f, RESIST | WEAK, 0, 1, -1, 1000, 106, 894, 106, 1, false},
        {"below 1", 1, 1.0f, 0, 2, 1, -1, 1000, 0, 1000, 0, 0, false},
        {"30 against 10", 30, 1.0f, 0, 0, 1, -1, 10, 30, -20, 10, 1, true},
        {"cap 0 is no cap", 100, 1.0f, 0, 0, 1, 0, 1000, 100, 900, 100, 1, false},
        {"cap 1", 100, 1.0f, 0, 0, 1, 1, 1000, 1, 999, 1, 1, false},
        {"a dead enemy", 100, 1.0f, 0, 0, 1, -1, 0, 0, 0, 0, -1, false},
        {"amount x factor past int32 is clamped", INT_MAX, 4.0f, 0, 0, 1, -1, 5, INT_MAX, INT_MIN + 6, 5, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProbeEnemy* e = makeEnemy(c.health);
        // The scope makes the server the active role for the direct calls below.
        NetRole::Scope scope(&server);
        setPlayers(server, c.players);
        controller().difficulty = c.difficulty;
        e->damageImmuneFlags = IMMUNE;
        e->damageResistFlags = RESIST;
        e->damageWeakFlags = WEAK;
        e->maxDamagePerHit = c.cap;
        // A local shape carries the hit's damageFactor, and 2.0 doubles the damage for a weak
        // spot.
        CollisionShape shape;
        shape.damageFactor = c.factor;
        // Wave stats accumulate across cases, so each case compares against values taken just
        // before its own hit.
        const int destroyedBefore = controller().waveStats.enemyHealthDestroyed;
        const int killedBefore = controller().waveStats.enemiesKilled;
        EXPECT_EQ(e->takeDamage(nullptr, c.amount, c.flags, {0, 0, 0}, &shape), c.damage);
        EXPECT_EQ(e->health, c.healthAfter);
        EXPECT_EQ(controller().waveStats.enemyHealthDestroyed - destroyedBefore, c.destroyed);
        EXPECT_EQ(e->numHits, c.hits == 1 ? 1 : 0);
        EXPECT_EQ(e->numNoDamage, c.hits == 0 ? 1 : 0);
        EXPECT_EQ(e->bLastHitKilled, c.bKilled);
        EXPECT_EQ(e->bDead, c.bKilled);
        EXPECT_EQ(controller().waveStats.enemiesKilled - killedBefore, c.bKilled ? 1 : 0);
        // Killing the enemy and resetting players and difficulty keeps one case's state out of the
        // next.
        e->bDead = true;
        setPlayers(server, 0);
        controller().difficulty = 0;
    }
}

TEST_F(EnemyFixture, HitsOnEveryMachineReachTheSameHealthAndPayTheKillersPlayer)
{
    struct Case {
        const char* what;
        bool bSource;      // a source at all
        bool bOwnedSource; // the source has a player
        int points;        // the player's score after the kill
    };
    const Case cases[] = {
        {"a player's source", true, true, 30},
        {"an ownerless source", true, false, 0},
        {"no source", false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestPlayerInfo* player = nullptr;
        TestPlane* source = nullptr;
        makePlayerAndSource(player, source, c.bOwnedSource);
        ProbeEnemy* e = makeEnemy(50);
        onServer([&] { e->basePoints = 30; });
        frame();
        ProbeEnemy* copies[] = {on<ProbeEnemy>(first, e), on<ProbeEnemy>(second, e)};
        for (ProbeEnemy* copy : copies) {
            ASSERT_NE(copy, nullptr);
            copy->basePoints = 30; // set by a constructor on every machine in a real class
        }
        // No counted players on any machine: each hit of 20 does 20 / 0.7.
        ProbeEnemy::departed.clear();
        // Each hit of 20 truncates 20 / 0.7 to 28, so 50 falls to 22 and then to -6. Clients are
        // compared only after the first hit, since the second removes the copies.
        const int healthAfter[] = {22, -6};
        for (int h : healthAfter) {
            onServer([&] {
                ProbeHitCall m;
                m.source = c.bSource ? source : nullptr;
                m.amount = 20;
                // call() runs on the server, so the server's health changes at once and client
                // copies change only after a frame.
                m.call(e);
            });
            EXPECT_EQ(e->health, h);
            if (h > 0) {
                frame();
                for (ProbeEnemy* copy : copies)
                    EXPECT_EQ(copy->health, h);
            }
        }
        frame();
        // The server instance and both client copies run their destructors. Each entry shows
        // health -6, two hits and a killing last hit, which proves every machine ran both hits.
        ASSERT_EQ(ProbeEnemy::departed.size(), 3u) << "the kill removes it everywhere";
        for (const ProbeEnemy::Departure& d : ProbeEnemy::departed) {
            EXPECT_EQ(d.health, -6);
            EXPECT_EQ(d.numHits, 2);
            EXPECT_TRUE(d.bLastHitKilled);
        }
        // Only a source with an owning player pays: 30 points and one kill on the server,
        // replicated to both clients.
        EXPECT_EQ(player->score, c.points);
        EXPECT_EQ(player->kills, c.points ? 1 : 0);
        for (NetRole* role : {static_cast<NetRole*>(&first), static_cast<NetRole*>(&second)}) {
            auto* p = on<TestPlayerInfo>(*role, player);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->score, c.points);
            EXPECT_EQ(p->kills, c.points ? 1 : 0);
        }
        // The source and player are marked dead so the next case makes fresh ones.
        onServer([&] {
            source->bDead = true;
            player->bDead = true;
        });
        frame();
    }
}

TEST_F(EnemyFixture, AHitPointIsWhatEveryMachineReadsOnTheServerToo)
{
    // A flinch points away from the hit point; near the enemy's centre a
    // hit point rounded on the clients alone turns it right round.
    ProbeEnemy* e = makeEnemy(50);
    frame();
    const Vector3 at(-411.8f, -69.93f, 5.0f);
    // This is the value clients read after the 16-bit float quantisation. z is expected to read 0,
    // although the hit was at z 5.
    const Vector3 read(Packet::quantizeFloat(at.x), Packet::quantizeFloat(at.y), 0.0f);
    // Guards the premise: if quantisation left x unchanged, the server and client values would
    // agree trivially.
    ASSERT_NE(read.x, at.x) << "a point the 16-bit floats move";
    for (bool bDamage : {true, false}) {
        SCOPED_TRACE(bDamage ? "a hit" : "a hit without damage");
        onServer([&] {
            if (bDamage)
                e->hit(nullptr, at, false);
            else
                e->hitNoDamage(nullptr, at);
        });
        frame();
        for (NetRole* role : {static_cast<NetRole*>(&server), static_cast<NetRole*>(&first),
                              static_cast<NetRole*>(&second)}) {
            auto* copy = on<ProbeEnemy>(*role, e);
            ASSERT_NE(copy, nullptr);
            // The server's own copy must hold the quantised point, not the exact one it was given.
            EXPECT_EQ(copy->lastHitPosition.x, read.x);
            EXPECT_EQ(copy->lastHitPosition.y, read.y);
            EXPECT_EQ(copy->lastHitPosition.z, 0.0f);
        }
    }
}

TEST_F(EnemyFixture, AttacksComeInBurstsStrictlyPastTheirDueTimes)
{
    ProbeEnemy* e = makeEnemy(10);
    frame();
    // Seeds the shared generator and mirrors it locally. (mirror >> 16) / 65536 lies in [0, 1), so
    // pause() returns one draw in [2, 4).
    privateRandomSeed = 12345;
    uint32_t mirror = 12345;
    auto pause = [&] {
        mirror = mirror * 214013u + 2531011u;
        const float u = static_cast<float>((mirror >> 16) / 65536.0);
        return static_cast<double>(2.0f + u * (4.0f - 2.0f));
    };
    NetRole::Scope scope(&server);
    // The controller is off and the position is fixed, so every attack reports the position set
    // below.
    e->bFollowController = false;
    e->attackIntervalMin = 2.0;
    e->attackIntervalMax = 4.0;
    e->burstCount = 3;
    e->burstInterval = 0.2;
    e->attackParam = 7;
    e->setPosition(10.3333f, -20.7777f, 5.0f);
    const double step = 1.0 / 60.0;
    const double start = 1.0;
    // Twelve seconds of 60 Hz ticks starting at time 1.0, called directly on the server instance.
    for (int i = 0; i < 60 * 12; ++i)
        e->tick(start + i * step, step);
    // The first due time: 1.25 pauses after the first tick; each attack on
    // the first tick strictly past its due time.
    std::vector<double> expected;
    double due = start + 1.25 * pause();
    // Since a pause lies in [2, 4), 1.25 pauses put the first attack between 2.5 and 5 s after
    // start.
    EXPECT_GE(due - start, 2.5);
    EXPECT_LT(due - start, 5.0);
    auto firstTickPast = [&](double t) {
        int i = 0;
        // The comparison is strictly greater, so an attack due exactly on a tick fires on the
        // following tick.
        while (!(start + i * step > t))
            ++i;
        return start + i * step;
    };
    while (expected.size() < 6) {
        for (int shot = 0; shot < 3; ++shot) {
            const double at = firstTickPast(due);
            expected.push_back(at);
            // Within a burst of three, the next shot is due 0.2 after the tick that fired. After
            // the third shot, a fresh pause starts from that tick.
            due = shot < 2 ? at + 0.2 : at + pause();
        }
    }
    ASSERT_GE(e->attacks.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(e->attacks[i].time, expected[i]);
        EXPECT_EQ(e->attacks[i].param, 7);
        EXPECT_EQ(e->attacks[i].position.x, Packet::quantizeFloat(10.3333f)) << "the sender uses what others read";
        EXPECT_EQ(e->attacks[i].position.y, Packet::quantizeFloat(-20.7777f));
        EXPECT_EQ(e->attacks[i].position.z, 0.0f);
    }
    // Pauses keep being drawn for bursts that fall inside the run, so the mirror consumes as many
    // draws as the enemy did.
    while (due < start + 12.0) { // the pauses drawn after the checked attacks
        for (int shot = 0; shot < 3 && due < start + 12.0; ++shot) {
            const double at = firstTickPast(due);
            due = shot < 2 ? at + 0.2 : at + pause();
        }
    }
    EXPECT_EQ(privateRandomSeed, mirror) << "one draw per pause, none elsewhere";
}

TEST_F(EnemyFixture, ANonEssentialEnemyVanishesOnlyAfterTwoSecondsWithoutEssentials)
{
    struct Case {
        const char* what;
        int essentialsCounted;
        double timeWithout;
        bool bVanishes;
    };
    const Case cases[] = {
        {"an essential enemy alive", 1, 10.0, false},
        {"exactly 2.0 s", 0, 2.0, false},
        {"past 2.0 s", 0, 2.01, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProbeEnemy* e = makeEnemy(10);
        // setNonEssential must reach the client: its copy shows bEssential false and bNonEssential
        // true.
        onServer([&] { e->setNonEssential(); });
        frame();
        ProbeEnemy* copy = on<ProbeEnemy>(first, e);
        ASSERT_NE(copy, nullptr);
        EXPECT_FALSE(copy->bEssential);
        EXPECT_TRUE(copy->bNonEssential);
        onServer([&] {
            // The counters are set on the server and the enemy is ticked once. A lapse of exactly
            // 2.0 s keeps it, and only a longer one makes it vanish.
            controller().numEssential = c.essentialsCounted;
            controller().timeWithoutEssential = c.timeWithout;
            e->tick(0, 0);
        });
        EXPECT_EQ(e->numVanished, c.bVanishes ? 1 : 0);
        EXPECT_EQ(e->bDead, c.bVanishes);
        const int id = e->objectUID;
        // The counters are reset before the frame so that only the direct tick above decides
        // whether the enemy vanishes.
        onServer([&] {
            controller().numEssential = 0;
            controller().timeWithoutEssential = 0.0;
        });
        frame();
        // A vanished enemy is gone from the client after one frame, and a kept one is still there.
        EXPECT_EQ(first.lookupObject(id) == nullptr, c.bVanishes);
        if (!c.bVanishes) {
            onServer([&] { e->bDead = true; });
            frame();
        }
    }
}

TEST_F(EnemyFixture, ClientsShowTheDamageOfAHitWhenTheUnlockableIsOn)
{
    ResourceManager resources;
    FontQuad font;
    // The popup needs the font named fontSmallOutline. The manager lives on this stack frame, so
    // it is detached again at the end.
    resources.addResource(&font, L"fontSmallOutline");
    engine.pResourceManager = &resources;
    for (bool bOn : {false, true}) {
        SCOPED_TRACE(bOn ? "on" : "off");
        // The unlockable is set on both the server and the first client, yet the number must
        // appear only on the client.
        for (NetRole* role : {static_cast<NetRole*>(&server), static_cast<NetRole*>(&first)})
            rootOf(*role).controller.unlockables[GameControllerFace::UNLOCKABLE_DAMAGE_INDICATOR] = bOn;
        ProbeEnemy* e = makeEnemy(100);
        frame();
        onServer([&] {
            ProbeHitCall m;
            m.amount = 20;
            m.call(e);
        });
        frame();
        EXPECT_EQ(rootOf(server).controller.popupLayer.countChildren(), 0) << "never on the server";
        OvxBase& layer = rootOf(first).controller.popupLayer;
        ASSERT_EQ(layer.countChildren(), bOn ? 1 : 0);
        if (bOn) {
            auto* number = dynamic_cast<DriftingText*>(static_cast<OvxBase*>(layer.firstChild));
            ASSERT_NE(number, nullptr);
            // 20 / 0.7 truncates to 28 with no counted players. The number sits at the hit point
            // (1, 2, 0) fixed by ProbeHitCall.
            EXPECT_EQ(number->text, L"-28");
            EXPECT_EQ(number->color, 0xFFFF0000u);
            EXPECT_EQ(number->velocity, Vector3(0, 64, 0));
            EXPECT_EQ(number->life, 0.75);
            EXPECT_EQ(number->position, Vector3(1, 2, 0));
            // The layer is cleared so the next pass counts its popups from zero.
            layer.deleteChildren();
        }
        onServer([&] { e->bDead = true; });
        frame();
    }
    engine.pResourceManager = nullptr;
}

TEST_F(EnemyFixture, AnEnemyKilledOutrightTakesNoFurtherHitOnAnyMachine)
{
    TestPlayerInfo* player = nullptr;
    TestPlane* source = nullptr;
    makePlayerAndSource(player, source, true);
    ProbeEnemy* e = makeEnemy(50);
    onServer([&] { e->basePoints = 30; });
    frame();
    // The kill and a hit in one frame, as when a group dies under fire.
    onServer([&] {
        e->kill(nullptr);
        ProbeHitCall m;
        m.source = source;
        m.amount = 100;
        m.call(e);
    });
    frame();
    for (NetRole* role : {static_cast<NetRole*>(&server), static_cast<NetRole*>(&first),
                          static_cast<NetRole*>(&second)}) {
        auto* p = on<TestPlayerInfo>(*role, player);
        ASSERT_NE(p, nullptr);
        // kill(nullptr) credits nobody, and the later hit from the owned source must not kill
        // again. Score and kills stay 0, and enemiesKilled is 1 on every machine.
        EXPECT_EQ(p->score, 0) << "no second kill pays the shooter";
        EXPECT_EQ(p->kills, 0);
        EXPECT_EQ(rootOf(*role).controller.waveStats.enemiesKilled, 1);
    }
    onServer([&] {
        source->bDead = true;
        player->bDead = true;
    });
    frame();
}
