// The beam weapons on a server and two clients: the wedge's choice of
// target, the outlets each level builds, fire switching every outlet, the
// target agreeing everywhere and the loop sounds on a client.
#include "BeamWorld.h"
#include "engine/core/MemoryBlock.h"
#include "engine/core/MemoryIniFile.h"
#include "engine/present/OvxGraphics.h"
#include "platform/null/RecordingDevice.h"
#include "platform/null/ScriptedWindow.h"
#include "game/objects/effects/BeamVisual.h"
#include "support/TestSupport.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/weapons/BoronRailgun.h"
#include "game/player/weapons/IonBlaster.h"
#include "game/player/weapons/LaserCannon.h"
#include "game/player/weapons/LightningFryer.h"
#include "game/player/weapons/NeutronGun.h"
#include "game/player/weapons/OutletCrazyBeam.h"
#include "game/player/weapons/OutletLightning.h"
#include "game/player/weapons/OutletPlasma.h"
#include "game/player/weapons/PlasmaRifle.h"
#include "game/player/weapons/PositronStream.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <numbers>
#include <utility>

namespace {

// Float pi, so that expected angles such as PI / 32 and PI / 3 are worked out in float, the type
// the outlets' fields have when the tests compare them exactly with EXPECT_EQ.
constexpr float PI = std::numbers::pi_v<float>;

} // namespace

// A registered object under the root, linked after the ship: on the server
// its tick runs `work` once, as a gift collected after the ship's tick runs
// the ship's code in the server's turn.
class AfterShipHook : public OvxBase {
    OVX_DECLARE_CLASS();

public:
    // The base tick runs first, then `work` runs on the server only, so its effect reaches the
    // clients only through what the server sends them. std::exchange empties `work` before calling
    // it, so each callback runs on exactly one tick, even when the hook keeps ticking for many
    // frames.
    void tick(double time, double dt) override
    {
        OvxBase::tick(time, dt);
        if (NetRole::getCurrent()->isServer && work)
            std::exchange(work, nullptr)();
    }
    // Shared by every hook. A test assigns it just before the frame in which it should run, and
    // the tick above empties it. An empty function means there is nothing to do.
    static std::function<void()> work;
};
std::function<void()> AfterShipHook::work;
// Pairs with OVX_DECLARE_CLASS above. It names OvxBase as the base, so the hook can be registered
// under the server's root and sent to the clients.
OVX_DEFINE_NETWORKED_CLASS(AfterShipHook, OvxBase)

// A spot ahead of the outlet: forward, side (units, in the ship's frame),
// the shape's radius.
struct Spot {
    // Passed to ahead(origin, forward, side) to place an enemy, and to enemyAt as its radius.
    float forward, side, radius;
};

// Each case arms the weapon at level 0, which gives one outlet. It places the enemies, fires once
// on the server, and checks which shape was taken and that only that enemy lost health. After one
// frame it checks that every role reports the same target id and exactly one more shot.
TEST_F(BeamWeaponFixture, TheWedgePicksTheNearestCircleEdgeOnTheServer)
{
    // Every value except SIDE_EDGE alters the first enemy. SIDE_EDGE instead pulls the field's
    // right edge to just left of the origin, for this one pass.
    enum Tweak { NONE, INACTIVE, OFF_SCREEN, INTANGIBLE, DEAD, SIDE_EDGE };
    struct Case {
        const char* what;
        int type;
        std::vector<Spot> spots;
        Tweak tweak; // applied to the first enemy just before the pass
        int expected; // index of the enemy taken, -1 none
    };
    const int FRYER = LightningFryer::TYPE, PLASMA = PlasmaRifle::TYPE;
    // The nearest surface wins, not the nearest centre: 200 - 20 = 180 loses to 150 - 10 = 140,
    // and 160 - 50 = 110 beats 120 - 5 = 115. Wedge case: the centre lies atan(30 / 200) ≈ 0.149
    // rad off the axis. That is beyond the fryer's half spread, PI / 32 ≈ 0.098, but within the
    // rifle's, PI / 16 ≈ 0.196.
    const Case cases[] = {
        {"the nearer circle edge wins", FRYER, {{200, 0, 20}, {150, 0, 10}}, NONE, 1},
        {"the first of equals stays", FRYER, {{150, 0, 10}, {150, 0, 10}}, NONE, 0},
        {"a wide circle farther off can be nearer at its edge", FRYER, {{120, 0, 5}, {160, 0, 50}}, NONE, 1},
        {"radius 10 at 200 ahead, 30 aside: outside the fryer's wedge", FRYER, {{200, 30, 10}, {210, 0, 10}}, NONE, 1},
        {"radius 10 at 200 ahead, 30 aside: inside the rifle's wedge", PLASMA, {{200, 30, 10}, {210, 0, 10}}, NONE, 0},
        {"an inactive shape is skipped", FRYER, {{100, 0, 10}, {150, 0, 10}}, INACTIVE, 1},
        {"an off-screen shape is skipped", FRYER, {{100, 0, 10}, {150, 0, 10}}, OFF_SCREEN, 1},
        {"an intangible owner is skipped", FRYER, {{100, 0, 10}, {150, 0, 10}}, INTANGIBLE, 1},
        {"a dead owner is skipped", FRYER, {{100, 0, 10}, {150, 0, 10}}, DEAD, 1},
        {"a hit point beyond the view's top edge: no target", FRYER, {{240, 0, 10}}, NONE, -1},
        {"a hit point beyond the field's side: no target", FRYER, {{100, 0, 10}}, SIDE_EDGE, -1},
        {"nothing in the wedge", PLASMA, {{100, 100, 10}, {-50, 0, 10}}, NONE, -1},
        // Unclamped, the hit point would lie 290 behind the origin, below
        // the play field, and the beam would drop it.
        {"a circle over the origin is hit at the origin", FRYER, {{10, 0, 300}}, NONE, 0},
    };
    // Reused across cases. The tweaks and the checks index it from 0 for the current case, so each
    // case relies on clearEnemies at its end before the next case pushes its enemies.
    std::vector<TargetEnemy*> enemies;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        arm(c.type, 0);
        // The big circle covers the ship too: no crash while the ship's
        // shape is off.
        onServer([&] { p->getShip()->getHitShape()->setActive(false); });
        // Read after arming, so the enemies are placed relative to this case's outlet.
        const Vector3 origin = beamsOn(server)[0]->worldOrigin();
        for (const Spot& s : c.spots)
            enemies.push_back(enemyAt(ahead(origin, s.forward, s.side), s.radius));
        std::vector<int> healthBefore;
        for (TargetEnemy* e : enemies)
            healthBefore.push_back(e->health);
        // Counted before the pass, because the check after the frame expects exactly one more
        // shot, whether or not anything was hit.
        const int firedBefore = controllerOf(server).waveStats.shotsFired;
        OutletContinuous* outlet = beamsOn(server)[0];
        // The tweak, the narrowed field and the fire all run in one server block. The target pass
        // therefore sees the change, and the field is restored before any other code runs.
        onServer([&] {
            CollisionShape* first = shapeOf(enemies[0]);
            switch (c.tweak) {
            case INACTIVE: first->setActive(false); break;
            case OFF_SCREEN: first->bOnScreen = false; break;
            case INTANGIBLE: enemies[0]->setIntangible(true); break;
            case DEAD: enemies[0]->bDead = true; break;
            default: break;
            }
            PlayfieldRect& field = controllerOf(server).playfield;
            const PlayfieldRect saved = field;
            if (c.tweak == SIDE_EDGE)
                field.right = origin.x - 1.0f;
            // One direct fire call, so the case tests a single target pass and a single shot, not
            // a held key.
            outlet->server_onFire(true);
            field = saved;
        });
        // For expected == -1, no shape is wanted and the target must be null.
        CollisionShape* want = c.expected >= 0 ? shapeOf(enemies[static_cast<size_t>(c.expected)]) : nullptr;
        EXPECT_EQ(outlet->getTarget(), want);
        for (size_t i = 0; i < enemies.size(); ++i) {
            // Enemies already dead are left out, because the DEAD tweak sets the flag without any
            // damage. Among the live ones, exactly the enemy that was taken must have lost health.
            if (!enemies[i]->bDead) {
                EXPECT_EQ(enemies[i]->health < healthBefore[i], static_cast<int>(i) == c.expected) << "enemy " << i;
            }
        }
        // One frame carries the server's choice and its shot count to both clients.
        frame();
        forEachRole([&](NetRole& r) {
            SCOPED_TRACE(r.isServer ? "server" : "client");
            EXPECT_EQ(targetId(beamsOn(r)[0]), want ? want->objectUID : 0);
            EXPECT_EQ(controllerOf(r).waveStats.shotsFired, firedBefore + 1) << "one shot, hit or not";
        });
        // Only the clamp case has a first spot with radius 300. Its circle covers the origin, so
        // the clients must place the end at the origin too.
        if (c.expected >= 0 && c.spots[0].radius == 300) {
            // The clients draw the beam's end at the origin too.
            OutletContinuous* copy = beamsOn(first)[0];
            // The origin lies inside the target's circle: 10 - 300 = -290 ahead, clamped to 0.
            EXPECT_EQ(OutletContinuous::surfaceDistance(*copy->getTarget(), copy->worldOrigin()), 0.0f);
        }
        // Switched off, so the next case's arm starts from an idle outlet.
        onServer([&] { outlet->setActive(false); });
        clearEnemies(enemies);
    }
}

// A single fire call kills the weak enemy and moves the target on to the next one. That move is
// neither a second shot nor a second hit, so the new target keeps its health and every role counts
// one shot.
TEST_F(BeamWeaponFixture, AKillRetargetsInTheSameShotWithoutDamage)
{
    arm(LightningFryer::TYPE, 0);
    const Vector3 origin = beamsOn(server)[0]->worldOrigin();
    TargetEnemy* weak = enemyAt(ahead(origin, 100, 0), 10, 1);
    TargetEnemy* next = enemyAt(ahead(origin, 150, 0), 10);
    const int nextHealth = next->health;
    OutletContinuous* outlet = beamsOn(server)[0];
    onServer([&] { outlet->server_onFire(true); });
    EXPECT_TRUE(weak->bDead);
    EXPECT_EQ(outlet->getTarget(), shapeOf(next));
    EXPECT_EQ(next->health, nextHealth) << "the next target is not damaged by the killing shot";
    frame();
    forEachRole([&](NetRole& r) {
        EXPECT_EQ(targetId(beamsOn(r)[0]), shapeOf(next)->objectUID);
        EXPECT_EQ(on<TargetEnemy>(r, next)->health, nextHealth);
        EXPECT_EQ(controllerOf(r).waveStats.shotsFired, 1);
    });
}

TEST_F(BeamWeaponFixture, ServerOnFireOutsideTheServerIsAnAssertion)
{
    arm(PositronStream::TYPE, 0);
    // Makes the first client the current role, so server_onFire runs outside the server and trips
    // the fatal assertion, whose text names the failed condition.
    NetRole::Scope scope(&first);
    const std::wstring text = expectFatal([&] { beamsOn(first)[0]->server_onFire(false); });
    EXPECT_NE(text.find(L"THEROLE->isServer()"), std::wstring::npos);
}

// Expected outlets, as the weapon tables give them: place, angle offset,
// damage and intensity.
struct Expected {
    // forward and side give the outlet's position in the ship's frame, and angle is its angle
    // offset in radians.
    float forward, side, angle;
    int damage;
    float intensity;
};

// Levels below 0 give no outlets. Levels 0–10 index the tables directly, 11–19 use index 10 and 20
// or more use index 11. For example, level 15 gives index 10 and level 25 gives index 11. The
// positron and plasma rows always have one front outlet. Any other type falls through to the last
// rows: one front outlet for indices 0–5, two side outlets at ±PI / 32 for 6–10, and three outlets
// at index 11.
std::vector<Expected> expectedBeams(int type, int level)
{
    const float P32 = PI / 32.0f;
    if (level < 0)
        return {};
    // Level 19 gives min(19, 10) = 10, and level 20 jumps to 11.
    const int i = level >= 20 ? 11 : std::min(level, 10);
    if (type == PositronStream::TYPE) {
        const int damage[12] = {200, 240, 280, 320, 360, 400, 440, 480, 520, 560, 600, 650};
        const float intensity[12] = {0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.75f, 0.8f, 0.85f, 0.9f, 0.95f, 1.0f, 1.1f};
        return {{20, 0, 0, damage[i], intensity[i]}};
    }
    if (type == PlasmaRifle::TYPE) {
        const int damage[12] = {200, 400, 550, 700, 800, 900, 1000, 1100, 1200, 1300, 1400, 1600};
        const float intensity[12] = {0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.75f, 0.8f, 0.85f, 0.9f, 0.95f, 1.0f, 1.25f};
        return {{20, 0, 0, damage[i], intensity[i]}};
    }
    // Reached only for levels of 20 or more, where one front outlet is joined by two rear outlets
    // at ±18 aside.
    if (i == 11)
        return {{20, 0, 0, 500, 1.0f}, {-15, -18, -P32, 500, 1.0f}, {-15, 18, P32, 500, 1.0f}};
    const int damage[11] = {40, 90, 150, 220, 300, 390, 245, 300, 360, 425, 495};
    const float intensity[11] = {0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f};
    if (i <= 5)
        return {{20, 0, 0, damage[i], intensity[i]}};
    // Indices 6–10: two outlets at 10 ahead, one on each side, angled outward by PI / 32. The
    // damage restarts lower (245) than at index 5 (390).
    return {{10, -10, -P32, damage[i], intensity[i]}, {10, 10, P32, damage[i], intensity[i]}};
}

// For each kind and level, it checks every role's outlets against the tables. The expected values
// go through Packet::quantizeFloat even on the server, so the stored angle, spread and intensity
// are the quantized values on every machine, not only on the clients. The far levels test the
// clamp.
TEST_F(BeamWeaponFixture, EachLevelBuildsItsOutletsAlikeOnEveryMachine)
{
    struct Kind {
        int type;
        const RuntimeClass* outletClass;
        float spread;
        uint32_t kindBits;
    };
    const Kind kinds[] = {{PositronStream::TYPE, &OutletCrazyBeam::classRecord, PI / 8, DamageSource::KIND_CRAZY},
                          {LightningFryer::TYPE, &OutletLightning::classRecord, PI / 16, DamageSource::KIND_LIGHTNING},
                          {PlasmaRifle::TYPE, &OutletPlasma::classRecord, PI / 8, DamageSource::KIND_PLASMA}};
    // (The suite's describer multiplies the level: the far end is 1000000 here and
    // INT_MAX in the rows below.)
    const int levels[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 19, 20, 25, 1000000};
    for (const Kind& k : kinds)
        for (int level : levels) {
            SCOPED_TRACE(testing::Message() << "type " << k.type << " level " << level);
            arm(k.type, level);
            const std::vector<Expected> want = expectedBeams(k.type, level);
            forEachRole([&](NetRole& r) {
                std::vector<OutletContinuous*> got = beamsOn(r);
                ASSERT_EQ(got.size(), want.size());
                for (size_t i = 0; i < got.size(); ++i) {
                    OutletContinuous* o = got[i];
                    EXPECT_EQ(o->getClass(), k.outletClass);
                    EXPECT_EQ(o->position.x, want[i].forward);
                    EXPECT_EQ(o->position.y, want[i].side);
                    EXPECT_EQ(o->angleOffset, Packet::quantizeFloat(want[i].angle));
                    EXPECT_EQ(o->spread, Packet::quantizeFloat(k.spread));
                    EXPECT_EQ(o->damage, want[i].damage);
                    EXPECT_EQ(o->intensity, Packet::quantizeFloat(want[i].intensity));
                    EXPECT_EQ(o->damageKind, k.kindBits);
                    EXPECT_FALSE(o->bActive);
                }
            });
        }
    for (const Kind& k : kinds) {
        // The test owns the weapon made here and deletes it below. The dynamic_cast fails to null
        // for a type that is not a beam weapon.
        auto* w = dynamic_cast<BeamWeapon*>(Weapon::createByType(k.type));
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->row(-1).empty()) << "a negative level builds none";
        EXPECT_TRUE(w->row(INT_MIN).empty());
        // The row for the largest int equals the row for level 20, so a huge level clamps like any
        // other level of 20 or more.
        EXPECT_EQ(w->row(INT_MAX), w->row(20));
        delete w;
    }
}

// Holding fire for two frames must add exactly one shot per outlet. Fryer level 20 has three
// outlets and level 6 has two, as in expectedBeams.
TEST_F(BeamWeaponFixture, EachShotCountsOneShotPerOutlet)
{
    struct Case {
        int type, level, outlets;
    };
    for (const Case& c : {Case{LightningFryer::TYPE, 20, 3}, Case{LightningFryer::TYPE, 6, 2},
                          Case{PositronStream::TYPE, 20, 1}, Case{PlasmaRifle::TYPE, 20, 1}}) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " level " << c.level);
        arm(c.type, c.level);
        // Two seconds of idle frames come first, so each case starts cooled down.
        frames(2.0); // cool
        const int before = controllerOf(server).waveStats.shotsFired;
        holdKey(GameConfiguration::KEY_FIRE, true);
        frame();
        frame();
        holdKey(GameConfiguration::KEY_FIRE, false);
        // A short wait lets the clients receive the shot counts before the comparison.
        frames(0.1);
        forEachRole([&](NetRole& r) { EXPECT_EQ(controllerOf(r).waveStats.shotsFired, before + c.outlets); });
    }
}

// A fryer at level 20 has three outlets. The enemy sits straight ahead at 120 with radius 20, so
// the front outlet takes it, and every role must agree on that target and on the enemy's health.
TEST_F(BeamWeaponFixture, FireSwitchesEveryOutletAndTheTargetsAgree)
{
    arm(LightningFryer::TYPE, 20);
    const Vector3 origin = beamsOn(server)[0]->worldOrigin();
    TargetEnemy* e = enemyAt(ahead(origin, 120, 0), 20);
    const int health = e->health;
    holdKey(GameConfiguration::KEY_FIRE, true);
    frames(0.5);
    EXPECT_LT(e->health, health);
    forEachRole([&](NetRole& r) {
        SCOPED_TRACE(r.isServer ? "server" : "client");
        std::vector<OutletContinuous*> outlets = beamsOn(r);
        ASSERT_EQ(outlets.size(), 3u);
        for (OutletContinuous* o : outlets)
            EXPECT_TRUE(o->bActive);
        EXPECT_EQ(targetId(outlets[0]), shapeOf(e)->objectUID) << "the front beam holds the enemy";
        EXPECT_EQ(on<TargetEnemy>(r, e)->health, e->health);
    });
    holdKey(GameConfiguration::KEY_FIRE, false);
    // After release, every outlet on every role must be off and must hold no target.
    frames(0.2);
    forEachRole([&](NetRole& r) {
        for (OutletContinuous* o : beamsOn(r)) {
            EXPECT_FALSE(o->bActive);
            EXPECT_EQ(o->getTarget(), nullptr) << "letting go clears the target everywhere";
        }
    });
}

// The late client connects while the beams are firing. Five frames with its own tick let it build
// the outlets from the server's state, so the copies must match the server's by UID, class and
// fields, and must be active.
TEST_F(BeamWeaponFixture, ALateJoinerCopiesTheOutlets)
{
    arm(LightningFryer::TYPE, 20);
    holdKey(GameConfiguration::KEY_FIRE, true);
    frames(0.3);
    PipeClient late;
    server.connect(late);
    for (int i = 0; i < 5; ++i) {
        frame();
        late.tick(0, 0);
    }
    std::vector<OutletContinuous*> served = beamsOn(server);
    std::vector<OutletContinuous*> copies = beamsOn(late);
    ASSERT_EQ(copies.size(), served.size());
    for (size_t i = 0; i < copies.size(); ++i) {
        EXPECT_EQ(copies[i]->objectUID, served[i]->objectUID);
        EXPECT_EQ(copies[i]->getClass(), &OutletLightning::classRecord);
        EXPECT_EQ(copies[i]->angleOffset, served[i]->angleOffset);
        EXPECT_EQ(copies[i]->spread, served[i]->spread);
        EXPECT_EQ(copies[i]->damage, served[i]->damage);
        EXPECT_EQ(copies[i]->intensity, served[i]->intensity);
        EXPECT_TRUE(copies[i]->bActive);
    }
    // Released, so the fixture's state is idle when the test ends.
    holdKey(GameConfiguration::KEY_FIRE, false);
    frames(0.1);
}

// For each weapon, one second and a half of held fire at two enemies. Afterwards the server must
// show shots, impacts and a kill, and every role must agree with it on every count, on the
// player's damage dealt and on the survivor's health.
TEST_F(BeamWeaponFixture, AFightWithEachWeaponStaysInLockstep)
{
    struct Case {
        int type, level;
    };
    const Case cases[] = {{PositronStream::TYPE, 0},  {PositronStream::TYPE, 20}, {LightningFryer::TYPE, 5},
                          {LightningFryer::TYPE, 10}, {LightningFryer::TYPE, 20}, {PlasmaRifle::TYPE, 20},
                          {LaserCannon::TYPE, 3},     {LaserCannon::TYPE, 20}};
    std::vector<TargetEnemy*> enemies;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " level " << c.level);
        arm(c.type, c.level);
        frames(2.0); // cool
        onServer([&] { p->getShip()->getHitShape()->setActive(false); });
        const Vector3 at = p->getShip()->position;
        // The third argument marks this enemy as the one the test expects to be killed.
        enemies.push_back(enemyAt({at.x - 15, at.y + 120, 0}, 15, 400));
        enemies.push_back(enemyAt({at.x + 20, at.y + 170, 0}, 20));
        // The id is kept because the object itself is gone once it is killed, and lookups by id
        // must then return null on every role.
        const int weakId = enemies[0]->objectUID; // the weak one goes
        const WaveStatistics before = controllerOf(server).waveStats;
        holdKey(GameConfiguration::KEY_FIRE, true);
        frames(1.5);
        holdKey(GameConfiguration::KEY_FIRE, false);
        frames(0.2);
        const WaveStatistics& after = controllerOf(server).waveStats;
        EXPECT_GT(after.shotsFired, before.shotsFired);
        EXPECT_GT(after.shotsImpacted, before.shotsImpacted);
        EXPECT_EQ(server.lookupObject(weakId), nullptr) << "the weak one was killed";
        forEachRole([&](NetRole& r) {
            SCOPED_TRACE(r.isServer ? "server" : "client");
            const WaveStatistics& s = controllerOf(r).waveStats;
            EXPECT_EQ(s.shotsFired, after.shotsFired);
            EXPECT_EQ(s.shotsImpacted, after.shotsImpacted);
            EXPECT_EQ(s.enemiesKilled, after.enemiesKilled);
            EXPECT_EQ(on(r, p)->damageDealt, p->damageDealt);
            EXPECT_EQ(r.lookupObject(weakId), nullptr);
            EXPECT_EQ(on<TargetEnemy>(r, enemies[1])->health, enemies[1]->health);
        });
        // The killed enemy is removed from the list, so clearEnemies handles only the survivor.
        enemies.erase(enemies.begin());
        clearEnemies(enemies);
    }
}

// The hook swaps the weapon after the ship's tick has already run on the server. For the frame
// that made it and the two frames after, the outlets' headings must equal the scroll direction
// plus their offset, on the server and on both clients alike.
TEST_F(BeamWeaponFixture, AWeaponMadeAfterTheShipsTickHeadsItsOutletsAlikeOnEveryMachine)
{
    struct Case {
        int type, level;
    };
    const Case cases[] = {{PositronStream::TYPE, 0}, {LightningFryer::TYPE, 20}, {PlasmaRifle::TYPE, 10}};
    arm(PositronStream::TYPE, 0);
    onServer([&] {
        auto* hook = new AfterShipHook;
        server.registerObject(hook, 0);
        server.root->netAddChild(hook);
    });
    // One frame, so the clients receive the hook before the checks begin.
    frame();
    // Off the default, so that an outlet that missed its tick shows it.
    forEachRole([](NetRole& r) { rootOf(r).controller.scrollDirection = PI / 3; });
    frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " level " << c.level);
        // Captures the case by reference. It runs inside the first frame() below, and the hook
        // empties it, so the weapon is made once per case.
        AfterShipHook::work = [&] { p->getShip()->setWeapon(c.type, c.level); };
        for (int f = 0; f < 3; ++f) {
            SCOPED_TRACE(testing::Message() << "frame " << f << " from the one that made it");
            frame();
            const std::vector<OutletContinuous*> served = beamsOn(server);
            ASSERT_FALSE(served.empty());
            for (PipeClient* client : {&first, &second}) {
                const std::vector<OutletContinuous*> copies = beamsOn(*client);
                ASSERT_EQ(copies.size(), served.size());
                for (size_t i = 0; i < copies.size(); ++i) {
                    EXPECT_EQ(copies[i]->objectUID, served[i]->objectUID);
                    // Exact equality. For a fryer at level 20, the side outlets must read PI / 3 ±
                    // PI / 32 (quantized offset) in the very frame that made them.
                    EXPECT_EQ(served[i]->heading, PI / 3 + served[i]->angleOffset);
                    EXPECT_EQ(copies[i]->heading, served[i]->heading);
                }
            }
        }
    }
}

// The weapon is swapped after the ship's tick while fire is held. The new weapon must fire in that
// same frame, and over the next three frames every role must agree with the server on heat, weapon
// type, shot count and next object UID.
TEST_F(BeamWeaponFixture, AWeaponMadeAfterTheShipsTickWithTheFireHeldFiresAndSpendsAlikeOnEveryMachine)
{
    struct Case {
        int type, level;
    };
    const Case cases[] = {{IonBlaster::TYPE, 0},     {BoronRailgun::TYPE, 3}, {LaserCannon::TYPE, 5},
                          {LightningFryer::TYPE, 20}, {PositronStream::TYPE, 0}};
    arm(NeutronGun::TYPE, 0);
    onServer([&] {
        auto* hook = new AfterShipHook;
        server.registerObject(hook, 0);
        server.root->netAddChild(hook);
    });
    frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " level " << c.level);
        // Cooled, then fire is held for 0.2 s, so the old weapon is already firing when the swap
        // happens.
        frames(2.0); // cool
        holdKey(GameConfiguration::KEY_FIRE, true);
        frames(0.2);
        const int shotsBefore = controllerOf(server).waveStats.shotsFired;
        AfterShipHook::work = [&] { p->getShip()->setWeapon(c.type, c.level); };
        frame();
        // The new weapon's first shot, in the frame that made it.
        EXPECT_GT(controllerOf(server).waveStats.shotsFired, shotsBefore);
        // Checked on the server, in the frame that made the weapon, before the roles are compared.
        EXPECT_LT(p->getShip()->heat, PlayerObject::FULL_HEAT);
        for (int f = 0; f < 3; ++f) {
            SCOPED_TRACE(testing::Message() << "frame " << f << " after the one that made it");
            forEachRole([&](NetRole& r) {
                SCOPED_TRACE(r.isServer ? "server" : "client");
                EXPECT_EQ(shipOn(r, p)->heat, p->getShip()->heat);
                EXPECT_EQ(shipOn(r, p)->getWeaponType(), c.type);
                EXPECT_EQ(controllerOf(r).waveStats.shotsFired, controllerOf(server).waveStats.shotsFired);
                // Equal next UIDs show that the clients made the same number of objects as the
                // server in these frames.
                EXPECT_EQ(r.nextObjectUID, server.nextObjectUID);
            });
            frame();
        }
        holdKey(GameConfiguration::KEY_FIRE, false);
    }
}

// The sheet and the flare resource are registered first, because the outlets' client-side visuals
// are built from them when the weapon is armed.
TEST_F(BeamWeaponFixture, TheClientsDrawTheBeamToItsTargetOrTheFieldsEdge)
{
    addSheet(L"lightning", 1, 64, 16);
    Quad flare;
    resources.addResource(&flare, L"flareSmall:1");
    arm(LightningFryer::TYPE, 0);
    onServer([&] { p->getShip()->getHitShape()->setActive(false); });
    forEachRole([&](NetRole& r) {
        OutletContinuous* o = beamsOn(r)[0];
        // The server builds no visuals; each client does.
        EXPECT_EQ(o->beamVisual != nullptr, !r.isServer) << "visuals on clients only";
        EXPECT_EQ(o->muzzleFlare != nullptr, !r.isServer);
    });
    holdKey(GameConfiguration::KEY_FIRE, true);
    frames(0.2);
    OutletContinuous* o = beamsOn(first)[0];
    const Vector3 origin = o->worldOrigin();
    EXPECT_FALSE(o->beamVisual->bHidden);
    EXPECT_FALSE(o->muzzleFlare->bHidden);
    EXPECT_TRUE(o->endFlare->bHidden) << "no target, no end flare";
    // With no target, the beam is drawn along the outlet's heading toward the edge of the field.
    EXPECT_EQ(o->beamVisual->rotation.z, o->heading) << "along the heading to the edge";
    // A circle hugging the nose: the beam ends at the origin, not behind it.
    TargetEnemy* e = enemyAt(ahead(origin, 25, 0), 30);
    frames(0.3);
    ASSERT_EQ(o->getTarget(), shapeOf(on<TargetEnemy>(first, e)));
    EXPECT_FALSE(o->endFlare->bHidden);
    EXPECT_EQ(o->endFlare->position.x, o->worldOrigin().x);
    EXPECT_EQ(o->endFlare->position.y, o->worldOrigin().y);
    holdKey(GameConfiguration::KEY_FIRE, false);
    frames(0.1);
    EXPECT_TRUE(o->beamVisual->bHidden);
    EXPECT_TRUE(o->muzzleFlare->bHidden);
}

// It renders the rifle's one outlet on every role, with debug off and with DEBUG_WEDGE. Only a
// client with the wedge flag draws exactly one triangle: its first vertex at the origin, its edges
// 400 long at PI / 2 ± half the spread. For the rifle that is PI / 2 ± PI / 16, about 1.374 and
// 1.767 rad.
TEST_F(BeamWeaponFixture, TheDebugViewDrawsTheWedgeOnClients)
{
    MemoryIniFile config{MemoryBlock()};
    platform::RecordingDevice device;
    platform::ScriptedWindow window;
    engine.pConfiguration = &config;
    // The engine points at this graphics object while the test runs, so the outlets' render calls
    // reach the recording device.
    auto graphics = std::make_unique<OvxGraphics>(device, &window);
    engine.pOvxGraphics = graphics.get();
    arm(PlasmaRifle::TYPE, 0);
    for (int debug : {0, OutletContinuous::DEBUG_WEDGE}) {
        SCOPED_TRACE(debug);
        engine.debugLevel = debug;
        forEachRole([&](NetRole& r) {
            // Renders as this role, so the client-only branch is taken or skipped as the role
            // demands.
            NetRole::Scope scope(&r);
            // Cleared, so only this render's draw calls are counted.
            device.calls.clear();
            beamsOn(r)[0]->render();
            std::vector<const platform::RecordingDevice::Call*> draws =
                device.callsOf(platform::RecordingDevice::Call::DRAW);
            const bool bWedge = debug && !r.isServer;
            ASSERT_EQ(draws.size(), bWedge ? 1u : 0u);
            if (!bWedge)
                return;
            const std::vector<platform::Vertex>& v = draws[0]->vertices;
            ASSERT_EQ(v.size(), 3u);
            const Vector3 o = beamsOn(r)[0]->worldOrigin();
            EXPECT_EQ(v[0].x, o.x);
            EXPECT_EQ(v[0].colour, 0x2000FFFFu);
            EXPECT_EQ(v[1].colour, 0x40FFFFFFu);
            const float half = beamsOn(r)[0]->spread * 0.5f;
            EXPECT_NEAR(std::atan2(v[1].y - o.y, v[1].x - o.x), PI / 2 - half, 1e-4f);
            EXPECT_NEAR(std::atan2(v[2].y - o.y, v[2].x - o.x), PI / 2 + half, 1e-4f);
            EXPECT_NEAR(std::hypot(v[2].x - o.x, v[2].y - o.y), 400.0f, 1e-2f);
        });
    }
    // The engine's pointers are cleared before the graphics object and the locals are destroyed,
    // so no later test finds the engine pointing at freed objects.
    engine.debugLevel = 0;
    engine.pOvxGraphics = nullptr;
    graphics.reset();
    engine.pConfiguration = nullptr;
}
