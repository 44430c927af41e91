// UFOs and their empty saucers on a server and two clients: health by
// planet, the sway that grows at half health, the beam's warning and beam,
// the gunner's fan, the bomber's egg, the crash (a saucer through the
// pending container and a bailing pilot) and the saucer's fall.
#include "EnemiesWorld.h"

#include "engine/core/Packet.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chicks/Chick.h"
#include "game/enemies/projectiles/Egg.h"
#include "game/enemies/ufos/Saucer.h"
#include "game/enemies/ufos/UfoBeam.h"
#include "game/enemies/ufos/UfoBomber.h"
#include "game/enemies/ufos/UfoGunner.h"
#include "game/enemies/ufos/UfoGunnerIdle.h"
#include "game/objects/effects/BeamSprite.h"
#include "game/objects/movers/MoverRandomBezier.h"
#include "game/player/PlayerObject.h"
#include "game/player/hostile/BulletBolt1Cyan.h"
#include "game/player/hostile/BulletTaperBlue.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// A float PI for the expected headings and bolt angles.
constexpr float PI = 3.1415927f;

struct UfoTest : EnemiesWorld {
    // The enemy is made on every machine by the same script, not sent from the server. id keeps
    // the last run's value, and the tests look that id up on every role, so all machines must hand
    // out the same id.
    template <class Kind>
    int place(float x, float y)
    {
        int id = 0;
        everywhere([&](GameController& gc) { id = placeEnemy<Kind>(gc, x, y)->objectUID; });
        return id;
    }
    // nullptr once the object is gone or when it is no Ufo.
    Ufo* at(NetRole& role, int id) { return dynamic_cast<Ufo*>(role.lookupObject(id)); }
    // Each role looks up its own copy through THEROLE and takes the damage from player 0's ship.
    void shoot(int id, int damage)
    {
        everywhere([&](GameController&) {
            Enemy* e = dynamic_cast<Enemy*>(THEROLE->lookupObject(id));
            e->takeDamage(ship(*THEROLE, 0), damage, 0, e->position, nullptr);
        });
    }
    // The wave is set on the server; the following frame precedes any placement, and the later
    // checks hold every role to the same wave's health.
    void setWaveEverywhere(int wave)
    {
        onServer([&] { controllerOf(server).setWave(wave); });
        frame();
    }
    // The largest |rotation| of `role`'s copy over `n` frames (heading pi/2
    // on a point: the base angle is 0). The sway follows each machine's
    // clock: a look, not a shared value.
    float largestSway(int id, int n, NetRole& role)
    {
        // Starts at 0, so n = 0 gives 0.
        float most = 0.0f;
        for (int i = 0; i < n; ++i) {
            frame();
            // Read on the role's own copy each frame, after that frame has run.
            most = std::max(most, std::fabs(at(role, id)->rotation.z));
        }
        return most;
    }
};

} // namespace

TEST(UfoRulesTest, HealthByPlanetAndTheSaucersPush)
{
    struct Case {
        int planet, beam, gunner, bomber;
    };
    // Health per planet: the beam UFO gains 250 a planet (1500 + 11 * 250 = 4250 at planet 11),
    // the gunner and bomber 200 (500 + 2200 = 2700 and 1000 + 2200 = 3200).
    for (const Case& c : {Case{0, 1500, 500, 1000}, Case{1, 1750, 700, 1200}, Case{11, 4250, 2700, 3200}}) {
        EXPECT_EQ(UfoBeam::healthFor(c.planet), c.beam);
        EXPECT_EQ(UfoGunner::healthFor(c.planet), c.gunner);
        EXPECT_EQ(UfoBomber::healthFor(c.planet), c.bomber);
    }
    // Arguments 0 and 1, the damage stages the sway test passes through: 0.02 and then four times
    // that, 0.08.
    EXPECT_EQ(Ufo::swayAmplitude(0), 0.02f);
    EXPECT_EQ(Ufo::swayAmplitude(1), 0.08f);
    // At rotation 0 the saucer's velocity is (0, 100): straight up at 100.
    const Vector3 v = Ufo::saucerVelocity(0.0f);
    EXPECT_NEAR(v.x, 0.0f, 1e-4f);
    EXPECT_NEAR(v.y, 100.0f, 1e-4f);
    // With scroll direction pi/2 the two bolts go at 1.5 pi ∓ pi/16, a fan pi/8 wide around the
    // direction opposite the scroll.
    EXPECT_NEAR(UfoGunner::boltAngle(PI / 2, 0), 1.5f * PI - PI / 16, 1e-5f);
    EXPECT_NEAR(UfoGunner::boltAngle(PI / 2, 1), 1.5f * PI + PI / 16, 1e-5f);
}

TEST_F(UfoTest, EachKindTakesItsHealthPilotPointsAndOneCircle)
{
    setWaveEverywhere(20); // planet 2
    struct Case {
        const char* name;
        int id;
        int health, pilot, points;
    };
    // At planet 2: beam 1500 + 2 * 250 = 2000, gunner 500 + 2 * 200 = 900, bomber 1000 + 400 =
    // 1400; the idle gunner takes the gunner's numbers. pilot is a skin index in the ufoPilot
    // sheet.
    const Case cases[] = {
        {"beam", place<UfoBeam>(-600.0f, 300.0f), 2000, 0, 9999},
        {"gunner", place<UfoGunner>(-200.0f, 300.0f), 900, 2, 2500},
        {"bomber", place<UfoBomber>(200.0f, 300.0f), 1400, 4, 5000},
        {"idle gunner", place<UfoGunnerIdle>(600.0f, 300.0f), 900, 2, 2500},
    };
    Texture* pilots = sheetNamed(L"ufoPilot");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (NetRole* r : roles) {
            Ufo* u = at(*r, c.id);
            ASSERT_NE(u, nullptr);
            EXPECT_EQ(u->health, c.health);
            EXPECT_EQ(u->maxHealth, c.health);
            EXPECT_EQ(u->pSkin, pilots->skins[static_cast<size_t>(c.pilot)]);
            EXPECT_EQ(u->basePoints, c.points);
            // Each kind has exactly one collision shape.
            EXPECT_EQ(u->shapes.countChildren(), 1);
        }
    }
    // The bomber also carries a passenger drawn with pilot skin 6, checked on the first client.
    EXPECT_EQ(dynamic_cast<UfoBomber*>(at(first, cases[2].id))->passengerBody.pSkin, pilots->skins[6]);
    // The beam UFO always drops kind 6; the crews share a table of small odds.
    EXPECT_EQ(at(server, cases[0].id)->dropChance[6], 1.0f);
    // Indexes 1 to 3 are the gunner, the bomber and the idle gunner.
    for (int i = 1; i < 4; ++i) {
        Ufo* u = at(server, cases[i].id);
        EXPECT_EQ(u->dropChance[6], 0.0f);
        EXPECT_EQ(u->dropChance[10], 0.0333f);
        EXPECT_EQ(u->dropChance[15], 0.05f);
        EXPECT_EQ(u->dropCount[9], 1);
    }
    frames(5);
}

TEST_F(UfoTest, TheSwayGrowsFourfoldOnceTheDomeHasShattered)
{
    // Planet 0, so the idle gunner has 500 health, halved below.
    setWaveEverywhere(0);
    const int id = place<UfoGunnerIdle>(0.0f, 300.0f);
    for (NetRole* r : roles) {
        // Undamaged, the largest sway over 40 frames lies in (0.015, 0.021], about the 0.02
        // amplitude.
        const float before = largestSway(id, 40, *r);
        EXPECT_GT(before, 0.015f);
        EXPECT_LE(before, 0.021f);
    }
    // Two players: a hit takes amount / 1.3; down to half of 500.
    while (at(server, id)->health > 250)
        shoot(id, std::max(2, (at(server, id)->health - 250) * 13 / 10));
    // Worked through: at 500, a shot of (500 - 250) * 13 / 10 = 325 lands as 325 / 1.3 = 250,
    // leaving 250; if rounding leaves more, the loop shoots again with at least 2.
    ASSERT_EQ(at(server, id)->damageStage, 1);
    Texture* pilots = sheetNamed(L"ufoPilot");
    for (NetRole* r : roles) {
        EXPECT_EQ(at(*r, id)->damageStage, 1);
        // At stage 1 each machine draws pilot skin 3.
        EXPECT_EQ(at(*r, id)->pSkin, pilots->skins[3]);
    }
    for (NetRole* r : roles) {
        const float after = largestSway(id, 40, *r);
        // Damaged, the largest sway lies in (0.06, 0.081], about the 0.08 amplitude.
        EXPECT_GT(after, 0.06f);
        EXPECT_LE(after, 0.081f);
    }
}

TEST_F(UfoTest, TheBeamWarnsOnlyOnTheClientsThenBeams)
{
    const int id = place<UfoBeam>(0.0f, 300.0f);
    // Warnings are BeamSprites in the back layer.
    auto warnings = [&](NetRole& r) { return inLayer<BeamSprite>(r, GameControllerFace::LAYER_BACK).size(); };
    // Ordered on the server only, the warning shows on each client and never on the server.
    serverCode([&](GameController&) { at(server, id)->attack(at(server, id)->position, UfoBeam::PARAM_WARNING); });
    EXPECT_EQ(warnings(server), 0u);
    for (NetRole* r : clients) {
        ASSERT_EQ(warnings(*r), 1u);
        BeamSprite* w = inLayer<BeamSprite>(*r, GameControllerFace::LAYER_BACK)[0];
        // Each client's warning has this colour, points straight down (-pi/2) and is as wide as
        // that client's viewFactor.
        EXPECT_EQ(w->color, 0xff0080ffu);
        EXPECT_NEAR(w->rotation.z, -PI / 2, 1e-6f);
        EXPECT_EQ(w->scale.x, controllerOf(*r).viewFactor);
    }
    // 65 frames, just over a second at 60 a second; by then each warning is gone.
    frames(65);
    for (NetRole* r : clients)
        EXPECT_EQ(warnings(*r), 0u) << "a second's warning";
    // Another parameter does nothing.
    serverCode([&](GameController&) { at(server, id)->attack(at(server, id)->position, 3); });
    // Parameter 3 launches no beam.
    EXPECT_TRUE(inLayer<BulletTaperBlue>(server, GameControllerFace::LAYER_BULLET).empty());
    // From inside the server's frame, as the UFO's own timer attacks: no
    // machine opens the beam in the frame of its launch.
    duringServerFrame([&](GameController&) { at(server, id)->attack(at(server, id)->position, UfoBeam::PARAM_BEAM); });
    // Each role then holds one beam, heading down (-pi/2).
    for (NetRole* r : roles) {
        auto beams = inLayer<BulletTaperBlue>(*r, GameControllerFace::LAYER_BULLET);
        ASSERT_EQ(beams.size(), 1u);
        EXPECT_NEAR(beams[0]->heading, -PI / 2, 1e-3f);
    }
    frames(10);
}

TEST_F(UfoTest, AWarningDiesWithItsUfo)
{
    const int id = place<UfoBeam>(0.0f, 300.0f);
    // The warning shows on the first client; killing the UFO on the server must clear it there
    // within three frames.
    serverCode([&](GameController&) { at(server, id)->attack(at(server, id)->position, UfoBeam::PARAM_WARNING); });
    ASSERT_EQ(inLayer<BeamSprite>(first, GameControllerFace::LAYER_BACK).size(), 1u);
    serverCode([&](GameController&) { at(server, id)->kill(nullptr); });
    frames(3);
    EXPECT_TRUE(inLayer<BeamSprite>(first, GameControllerFace::LAYER_BACK).empty());
}

TEST_F(UfoTest, TheIdleGunnerFiresOnlyFromItsLegAndTheGunnerByItsTimer)
{
    const int idle = place<UfoGunnerIdle>(-300.0f, 300.0f);
    auto bolts = [&](NetRole& r) { return inLayer<BulletBolt1Cyan>(r, GameControllerFace::LAYER_BULLET); };
    // 150 frames with no bolt shows the idle gunner has no timer of its own.
    frames(25 * 60 / 10); // 2.5 s: the gunner's first pause is at least 1.25 x 5 s
    EXPECT_TRUE(bolts(server).empty());
    // Parameter 0 fires two bolts on every role, at the fan angles for that role's own scroll
    // direction.
    serverCode([&](GameController&) { at(server, idle)->attack(at(server, idle)->position, 0); });
    for (NetRole* r : roles) {
        auto b = bolts(*r);
        ASSERT_EQ(b.size(), 2u);
        const float scroll = controllerOf(*r).scrollDirection;
        EXPECT_NEAR(b[0]->heading, UfoGunner::boltAngle(scroll, 0), 5e-3f);
        EXPECT_NEAR(b[1]->heading, UfoGunner::boltAngle(scroll, 1), 5e-3f);
        EXPECT_NEAR(b[0]->speed, 450.0f, 0.5f) << "150 at play-field scale 3";
    }
    serverCode([&](GameController&) { at(server, idle)->attack(at(server, idle)->position, 1); });
    // Still only the two earlier bolts on the server.
    EXPECT_EQ(bolts(server).size(), 2u) << "parameter 1 does nothing";
    // A timed gunner fires within 25 s (1.25 x 20 s at most).
    const int timed = place<UfoGunner>(300.0f, 300.0f);
    (void)timed;
    // seen follows the lowest bolt count so far, so bolts leaving the field lower it and a later
    // rise means a new bolt. 1560 frames are 26 s at 60 a second, past the 25 s bound.
    size_t seen = bolts(server).size();
    bool bFired = false;
    for (int f = 0; f < 1560 && !bFired; ++f) {
        frame();
        bFired = bolts(server).size() > seen;
        seen = std::min(seen, bolts(server).size());
    }
    EXPECT_TRUE(bFired);
}

TEST_F(UfoTest, TheBomberLaysAnEggAtAShipAndNothingWithoutOne)
{
    // Both ships sit straight below the bomber at x 0, so the egg aims down.
    placeShip(0, 0.0f, -400.0f);
    placeShip(1, 0.0f, -400.0f);
    const int id = place<UfoBomber>(0.0f, 300.0f);
    serverCode([&](GameController&) { at(server, id)->attack(at(server, id)->position, 0); });
    for (NetRole* r : roles) {
        auto eggs = inLayer<Egg>(*r, GameControllerFace::LAYER_BULLET);
        ASSERT_EQ(eggs.size(), 1u);
        EXPECT_NEAR(eggs[0]->heading, -PI / 2, 0.1f) << "aimed down at the ships";
        // The egg starts within 30 of x 0; the check allows 31.
        EXPECT_LE(std::fabs(eggs[0]->position.x), 31.0f) << "at most 30 aside";
    }
    // Ships are marked dead on the server; the null check skips a ship slot that holds none.
    serverCode([&](GameController&) {
        for (int i = 0; i < 2; ++i)
            if (PlayerObject* s = ship(server, i))
                s->bDead = true;
    });
    frames(2);
    // Eggs are counted after two frames; an attack with no living ship adds none.
    const size_t before = inLayer<Egg>(server, GameControllerFace::LAYER_BULLET).size();
    serverCode([&](GameController&) { at(server, id)->attack(at(server, id)->position, 0); });
    EXPECT_EQ(inLayer<Egg>(server, GameControllerFace::LAYER_BULLET).size(), before);
}

TEST_F(UfoTest, ACrashLeavesASaucerAndThePilotBailsOut)
{
    struct Case {
        const char* name;
        bool bBomber;
    };
    for (const Case& c : {Case{"gunner", false}, Case{"bomber", true}}) {
        SCOPED_TRACE(c.name);
        const int id = c.bBomber ? place<UfoBomber>(0.0f, 300.0f) : place<UfoGunner>(0.0f, 300.0f);
        // Three frames let the UFO turn; its rotation and position are kept before the kill.
        frames(3);
        const float turned = at(server, id)->rotation.z;
        const Vector3 where = at(server, id)->position;
        shoot(id, 100000);
        // The saucer and the pilot wait in the pending container for a frame.
        frames(2);
        for (NetRole* r : roles) {
            auto saucers = inLayer<Saucer>(*r, GameControllerFace::LAYER_PLAY);
            ASSERT_EQ(saucers.size(), 1u);
            Saucer* s = saucers[0];
            // The expected push comes from the rotation as quantized for the wire, and the server
            // is held to the same value within 0.1.
            const Vector3 want = Ufo::saucerVelocity(Packet::quantizeFloat(turned));
            EXPECT_NEAR(s->velocity.x, want.x, 0.1f);
            // A full-health saucer with two collision shapes, within 5 of where the UFO died.
            EXPECT_EQ(s->health, Saucer::HEALTH);
            EXPECT_EQ(s->shapes.countChildren(), 2);
            EXPECT_NEAR(s->position.x, where.x, 5.0f);
            std::vector<Enemy*> pilots;
            // The pilot is a Chicken for the bomber and a Chick for the gunner.
            for (Enemy* e : inLayer<Enemy>(*r, GameControllerFace::LAYER_PLAY))
                if (c.bBomber ? dynamic_cast<Chicken*>(e) != nullptr : dynamic_cast<Chick*>(e) != nullptr)
                    pilots.push_back(e);
            ASSERT_EQ(pilots.size(), 1u);
            MoverController* mc = pilots[0]->getMoverController();
            // The pilot bails out on rotation mode 1 along a random Bezier leg.
            EXPECT_EQ(mc->rotationMode, 1);
            EXPECT_NE(dynamic_cast<MoverRandomBezier*>(mc->getActiveMover()), nullptr);
            // Each role's pilot has exactly the server's x.
            EXPECT_EQ(pilots[0]->position.x, on<Enemy>(server, pilots[0])->position.x);
        }
        // Clear the field for the next case.
        everywhere([&](GameController& gc) { gc.getLayer(GameControllerFace::LAYER_PLAY)->netDeleteChildren(); });
        frames(2);
    }
}

TEST_F(UfoTest, ASaucerRisesThenFallsAndGoesWhenUnseen)
{
    // The ships out of its way.
    placeShip(0, -900.0f, -300.0f);
    // Both ships sit at x -900, clear of a saucer at x 500.
    placeShip(1, -900.0f, -300.0f);
    int id = 0;
    serverCode([&](GameController& gc) {
        auto* s = new Saucer;
        server.registerObject(s, 0);
        // Placed at (500, 0) with rotation 0 and velocity (0, 100): it starts moving up.
        s->construct(Vector3(500.0f, 0.0f, 0.0f), 0.0f, Vector3(0.0f, 100.0f, 0.0f));
        s->netPostReplicateAll();
        s->netPostSpawnAll();
        gc.getLayer(GameControllerFace::LAYER_PLAY)->netAddChild(s);
        id = static_cast<int>(s->objectUID);
    });
    auto* s = dynamic_cast<Saucer*>(server.lookupObject(id));
    ASSERT_NE(s, nullptr);
    // Right after construct, upright gives a negative rotation.
    EXPECT_LT(s->rotation.z, 0.0f) << "upright spins the negative way";
    float top = s->position.y;
    int topFrame = 0;
    // Tracks the highest y and the frame reaching it, with each client's y equal to the server's
    // every frame.
    for (int f = 1; f < 60; ++f) {
        frame();
        if (s->position.y > top) {
            top = s->position.y;
            topFrame = f;
        }
        for (NetRole* r : clients)
            EXPECT_EQ(on<Saucer>(*r, s)->position.y, s->position.y);
    }
    // 100 / 256 s at 60 frames a second: the top near frame 23.
    EXPECT_NEAR(topFrame, 23, 2);
    // gone keeps the frame at which the server dropped the saucer; the loop ends there or after
    // 600 frames, and a drop at frame 0 would fail the check below.
    int gone = 0;
    for (int f = 0; f < 600 && !gone; ++f) {
        // Visibility is refreshed before the frame, so bSeen is the state going into it; a saucer
        // still present must have been seen the frame before, except at frame 0.
        s->refreshVisibility();
        const bool bSeen = s->bVisible;
        frame();
        if (!server.lookupObject(id))
            gone = f;
        else
            EXPECT_TRUE(bSeen || f == 0) << "still there unseen at frame " << f;
    }
    EXPECT_GT(gone, 0);
    frames(3);
    // Three frames later each client has dropped its copy too.
    for (NetRole* r : clients)
        EXPECT_EQ(r->lookupObject(id), nullptr);
}

TEST_F(UfoTest, AMalformedSaucerConstructIsRefused)
{
    int id = 0;
    serverCode([&](GameController& gc) {
        auto* s = new Saucer;
        server.registerObject(s, 0);
        // A saucer at (500, 600) with zero velocity gives the server an object to keep while the
        // bad command is tried.
        s->construct(Vector3(500.0f, 600.0f, 0.0f), 0.0f, Vector3(0.0f, 0.0f, 0.0f));
        s->netPostReplicateAll();
        s->netPostSpawnAll();
        gc.getLayer(GameControllerFace::LAYER_PLAY)->netAddChild(s);
        id = static_cast<int>(s->objectUID);
    });
    FatalErrorHook hook;
    (void)id;
    // The target is the controller's id, so the SaucerConstructCall fed to the second client
    // addresses an object of the wrong class; five floats fill its arguments.
    const int target = static_cast<int>(controllerOf(server).objectUID);
    EXPECT_TRUE(feedCommand(second, L"SaucerConstructCall", target, [](Packet& p) {
        float v = 1.0f;
        for (int i = 0; i < 5; ++i)
            p.doFloat(v);
    })) << "the controller is no saucer";
}
