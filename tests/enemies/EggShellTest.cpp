// Egg shells on a server and two clients: health and points by planet, the
// spin that off-centre hits give, the crack pitch, the held shooter freed
// at the break (and taken along when the shell leaves otherwise), the
// floating coin and the variant's coin.
#include "EnemiesWorld.h"

#include "game/enemies/chickens/ChickenShooter.h"
#include "game/enemies/pickups/CollectibleCoin.h"
#include "game/enemies/pickups/CollectibleFloatingCoin.h"
#include "game/enemies/shells/EggShell.h"
#include "game/enemies/shells/EggShellVariant.h"
#include "game/objects/CollisionShape.h"
#include "game/player/PlayerObject.h"
#include "support/NearlyAgreed.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float HALF_PI = 1.5707964f;

struct EggShellTest : EnemiesWorld {
    template <class Kind = EggShell>
    int place(float x, float y, int coinType, int contentId = 0)
    {
        int id = 0;
        everywhere([&](GameController& gc) {
            auto* s = new Kind;
            THEROLE->registerObject(s, 0);
            s->construct(1.0f, coinType);
            s->getMoverController()->placeAt(x, y, 0.0f, HALF_PI, nullptr);
            s->netPostReplicateAll();
            s->netPostSpawnAll();
            gc.getLayer(GameControllerFace::LAYER_PLAY)->netAddChild(s);
            if (contentId)
                s->setContent(THEROLE->lookupObject(contentId));
            id = s->objectUID;
        });
        return id;
    }
    EggShell* at(NetRole& role, int id) { return dynamic_cast<EggShell*>(role.lookupObject(id)); }
    // A shot of player 0's ship (heading up) at `offset` from the centre.
    void shoot(int id, int damage, const Vector3& offset)
    {
        everywhere([&](GameController&) {
            EggShell* s = at(*THEROLE, id);
            s->takeDamage(ship(*THEROLE, 0), damage, 0, s->position + offset, nullptr);
        });
    }
    // A shot of player 0's ship landing at `offset` from the centre where a
    // shot lands, in the server's frame after the shell's turn: the clients
    // take the spin message before their turn of that frame.
    void shootInServerFrame(int id, const Vector3& offset)
    {
        duringServerFrame(
            [&](GameController&) {
                EggShell* s = at(server, id);
                auto* shape = static_cast<CollisionShape*>(static_cast<OvxBase*>(s->shapes.firstChild));
                shape->damageOwner(ship(server, 0), 10, 0, s->position + offset);
            },
            GameControllerFace::LAYER_PLAYER_SHOT);
    }
    void setWaveEverywhere(int wave)
    {
        onServer([&] { controllerOf(server).setWave(wave); });
        frame();
    }
};

// A client that joins while a shell holds its content.
struct EggShellLateJoinTest : EggShellTest {
    void SetUp() override
    {
        bSecondJoinsLater = true;
        EggShellTest::SetUp();
    }
};

} // namespace

TEST(EggShellRulesTest, CrackPitchRunsFromHighToLow)
{
    struct Case {
        int stage, stages;
        float want;
    };
    const Case cases[] = {{1, 4, 0.15f}, {2, 4, -0.05f}, {3, 4, -0.25f}, {0, 4, 0.15f}, {1, 3, 0.15f},
                          {2, 3, -0.25f}, {1, 2, 0.15f}, {1, 1, 0.15f}};
    for (const Case& c : cases)
        EXPECT_NEAR(EggShell::crackPitch(c.stage, c.stages), c.want, 1e-6f) << c.stage << "/" << c.stages;
}

TEST(EggShellRulesTest, RimHitsSpinItCentreHitsDoNot)
{
    struct Case {
        float spin;
        Vector3 offset;
        float heading;
        float want;
    };
    const Case cases[] = {
        {0.0f, {40, 0, 0}, HALF_PI, 1.0f},   {0.0f, {-40, 0, 0}, HALF_PI, -1.0f}, {0.0f, {0, 0, 0}, HALF_PI, 0.0f},
        {0.0f, {0, -40, 0}, HALF_PI, 0.0f},  {6.0f, {40, 0, 0}, HALF_PI, EggShell::MAX_SPIN},
        {-6.0f, {-3, 0, 0}, HALF_PI, -EggShell::MAX_SPIN}, {2.0f, {0, 10, 0}, 0.0f, 1.0f},
        {0.5f, {-40, 0, 0}, HALF_PI, -0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EggShell::spinAfterHit(c.spin, c.offset, c.heading), c.want, 1e-5f)
            << c.spin << " (" << c.offset.x << ", " << c.offset.y << ") " << c.heading;
}

TEST_F(EggShellTest, HealthAndPointsFollowThePlanet)
{
    const int first = place(-300.0f, 300.0f, 0);
    setWaveEverywhere(110); // planet 11
    const int eleventh = place(300.0f, 300.0f, 0);
    for (NetRole* r : roles) {
        SCOPED_TRACE(r == &server ? "server" : "client");
        EXPECT_EQ(at(*r, first)->health, 500);
        EXPECT_EQ(at(*r, first)->maxHealth, 500);
        EXPECT_EQ(at(*r, eleventh)->health, 2700);
        EXPECT_EQ(at(*r, eleventh)->basePoints, 4100);
        EXPECT_EQ(at(*r, eleventh)->shapes.countChildren(), 1);
        EXPECT_EQ(at(*r, first)->classprop_numDamageStages, 4) << "one stage per frame of the sheet";
        EXPECT_EQ(at(*r, first)->pSkin, sheetNamed(L"eggShell")->skins[0]);
    }
    frames(3);
}

TEST_F(EggShellTest, RimHitsSaturateTheSpinAndTheOtherSideReversesIt)
{
    const int id = place(0.0f, 300.0f, 0);
    for (int hit = 0; hit < 8; ++hit)
        shoot(id, 10, Vector3(40.0f, 0.0f, 0.0f));
    for (NetRole* r : roles) {
        EXPECT_EQ(at(*r, id)->spin, at(server, id)->spin);
        EXPECT_EQ(at(*r, id)->rotation.z, at(server, id)->rotation.z);
    }
    EXPECT_NEAR(at(server, id)->spin, EggShell::MAX_SPIN, 3e-3f) << "as 16 bits carry it";
    for (int hit = 0; hit < 9; ++hit)
        shoot(id, 10, Vector3(-40.0f, 0.0f, 0.0f));
    EXPECT_LT(at(server, id)->spin, -2.5f);
    for (NetRole* r : roles)
        EXPECT_EQ(at(*r, id)->spin, at(server, id)->spin);
    // 500 health, a quarter each: the stages and frames follow.
    shoot(id, 200, Vector3());
    for (NetRole* r : roles) {
        EXPECT_EQ(at(*r, id)->damageStage, at(server, id)->damageStage);
        EXPECT_EQ(at(*r, id)->pSkin, sheetNamed(L"eggShell")->skins[at(*r, id)->damageStage]);
    }
    EXPECT_GE(at(server, id)->damageStage, 1);
    frames(10);
}

TEST_F(EggShellTest, TheHeldShooterCannotBeHitAndComesOutAtTheBreak)
{
    int chicken = 0;
    everywhere([&](GameController& gc) { chicken = placeEnemy<ChickenShooter>(gc, 200.0f, 250.0f)->objectUID; });
    const int id = place(-100.0f, 200.0f, 0, chicken);
    frames(2);
    for (NetRole* r : roles) {
        EXPECT_TRUE(on<ChickenShooter>(*r, r->lookupObject(chicken))->bIntangible);
        EXPECT_EQ(at(*r, id)->content.target, r->lookupObject(chicken));
    }
    const int health = on<ChickenShooter>(server, server.lookupObject(chicken))->health;
    // A shot fired at the chicken finds nothing: intangible things are no
    // crash targets.
    everywhere([&](GameController& gc) { gc.damageAllEnemies(ship(*THEROLE, 0), 10, 0, 0, 0, 0); });
    EXPECT_EQ(on<ChickenShooter>(server, server.lookupObject(chicken))->health, health);

    // The break queues it in the pending container; the frame after the
    // hit (the next server frame) puts it into the play layer, tangible,
    // starting from the shell's place towards its own program.
    shoot(id, 100000, Vector3());
    for (NetRole* r : roles) {
        SCOPED_TRACE(r == &server ? "server" : "client");
        EXPECT_EQ(at(*r, id), nullptr);
        auto* c = dynamic_cast<ChickenShooter*>(r->lookupObject(chicken));
        ASSERT_NE(c, nullptr);
        EXPECT_FALSE(c->bIntangible);
        EXPECT_EQ(c->parent, controllerOf(*r).getLayer(GameControllerFace::LAYER_PLAY));
        EXPECT_NEAR(c->position.x, -100.0f, 5.0f) << "out where the shell burst";
        EXPECT_NEAR(c->position.y, 200.0f, 5.0f);
        EXPECT_EQ(c->position.x, on<ChickenShooter>(server, c)->position.x);
    }
    // In the server's frame, as a blast's hits land.
    everywhereFromServerFrame([&](GameController& gc) { gc.damageAllEnemies(ship(*THEROLE, 0), 10, 0, 0, 0, 0); });
    EXPECT_LT(on<ChickenShooter>(server, server.lookupObject(chicken))->health, health) << "hit once freed";
    frames(10);
}

TEST_F(EggShellTest, AShellRemovedByItsMoversTakesItsContentAlong)
{
    int chicken = 0;
    everywhere([&](GameController& gc) { chicken = placeEnemy<ChickenShooter>(gc, 200.0f, 250.0f)->objectUID; });
    const int id = place(-100.0f, 200.0f, 0, chicken);
    frames(2);
    // What a remove leg does.
    serverCode([&](GameController&) { at(server, id)->bDead = true; });
    frames(2);
    for (NetRole* r : roles) {
        EXPECT_EQ(r->lookupObject(id), nullptr);
        EXPECT_EQ(r->lookupObject(chicken), nullptr) << "the held chicken leaves with its shell";
    }
    frames(5);
}

TEST_F(EggShellTest, AContentAlreadyGoneIsSkippedAtTheBreak)
{
    int chicken = 0;
    everywhere([&](GameController& gc) { chicken = placeEnemy<ChickenShooter>(gc, 200.0f, 250.0f)->objectUID; });
    const int id = place(-100.0f, 200.0f, 0, chicken);
    serverCode([&](GameController&) { server.lookupObject(chicken)->bDead = true; });
    frames(2);
    for (NetRole* r : roles)
        EXPECT_EQ(at(*r, id)->content.target, nullptr);
    shoot(id, 100000, Vector3());
    frames(3);
    for (NetRole* r : roles)
        EXPECT_EQ(r->lookupObject(id), nullptr);
}

TEST_F(EggShellTest, CoinTypeTwoReleasesOneFloatingCoinAgainstTheScroll)
{
    const int plain = place(-200.0f, 200.0f, 0);
    shoot(plain, 100000, Vector3());
    frame();
    for (NetRole* r : roles)
        EXPECT_TRUE(inLayer<CollectibleFloatingCoin>(*r, GameControllerFace::LAYER_WORLD).empty());
    const int id = place(100.0f, 200.0f, 2);
    shoot(id, 100000, Vector3());
    frame();
    for (NetRole* r : roles) {
        SCOPED_TRACE(r == &server ? "server" : "client");
        const auto coins = inLayer<CollectibleFloatingCoin>(*r, GameControllerFace::LAYER_WORLD);
        ASSERT_EQ(coins.size(), 1u);
        EXPECT_EQ(coins[0]->type, 2);
        EXPECT_EQ(coins[0]->basePoints, 1000);
        // Scrolling up (pi/2): the coin drifts down at 50.
        EXPECT_NEAR(coins[0]->velocity.x, 0.0f, 0.05f);
        EXPECT_NEAR(coins[0]->velocity.y, -50.0f, 0.05f);
        EXPECT_NEAR(coins[0]->position.x, 100.0f, 1.0f);
    }
    frames(10);
}

TEST_F(EggShellTest, TheVariantAlwaysDropsACoin)
{
    for (int round = 0; round < 3; ++round) {
        const int id = place<EggShellVariant>(-100.0f + 100.0f * static_cast<float>(round), 200.0f, 0);
        shoot(id, 100000, Vector3());
        frame();
    }
    for (NetRole* r : roles) {
        int coins = 0;
        if (OvxBase* layer = controllerOf(*r).getPickupLayer())
            for (BasicLink* c = layer->firstChild; c; c = c->next)
                if (dynamic_cast<CollectibleCoin*>(static_cast<OvxBase*>(c)))
                    ++coins;
        EXPECT_EQ(coins, 3);
    }
    frames(5);
}

TEST_F(EggShellTest, AClientDropsAContentThatIsNoEnemyWithAFlightProgram)
{
    const int id = place(0.0f, 300.0f, 0);
    frame();
    FatalErrorHook hook; // a fatal report would throw
    // The ship is no enemy.
    const int shipId = static_cast<int>(ship(server, 0)->objectUID);
    EXPECT_TRUE(feedCommand(first, L"EggShellContentCall", id, [&](Packet& p) {
        int ref = shipId;
        p.doUInt(ref);
    }));
    EXPECT_EQ(at(first, id)->content.target, nullptr);
    EXPECT_TRUE(feedCommand(second, L"EggShellConstructCall", id, [](Packet& p) {
        float scale = 1.0f;
        int coin = 4;
        p.doFloat(scale);
        p.doInt(coin);
    })) << "coin type 4";
}

// A joining client copies objects in id order: a shell made before its
// content receives its copy before the content's (which carries the
// content's flight program).
TEST_F(EggShellLateJoinTest, AJoinerCopiesAShellWhoseContentCameAfterIt)
{
    const int id = place(-100.0f, 200.0f, 0);
    int chicken = 0;
    everywhere([&](GameController& gc) {
        auto* c = placeEnemy<ChickenShooter>(gc, 200.0f, 250.0f);
        chicken = c->objectUID;
        at(*THEROLE, id)->setContent(c);
    });
    ASSERT_GT(chicken, id);
    join(second, 0x102, L"Bob");
    frames(30);
    EXPECT_EQ(second.link->state, PipeLink::CONNECTED) << "the joiner stays in the game";
    ASSERT_NE(at(second, id), nullptr);
    EXPECT_EQ(at(second, id)->content.target, second.lookupObject(chicken));
    EXPECT_TRUE(on<ChickenShooter>(second, second.lookupObject(chicken))->bIntangible);
    shoot(id, 100000, Vector3());
    frames(2);
    auto* freed = on<ChickenShooter>(second, second.lookupObject(chicken));
    ASSERT_NE(freed, nullptr);
    EXPECT_FALSE(freed->bIntangible) << "freed at the break on the joiner too";
}

// A client takes the server's spin message before the shell's turn of that
// frame: its angle stands a frame's turn ahead of the server's, bit for
// bit. As a client joins, every machine takes its own copies again, 16 bits
// of each angle, the joiner the server's: from then until the next spin
// message, a client that was ahead stands apart from the server by what
// the two roundings dropped, which the session's check allows it, and no
// more; the joiner stands with the server.
TEST_F(EggShellLateJoinTest, AnAngleStandsAFramesTurnAheadOrApartByTheCopiesRoundingSinceAJoin)
{
    const int id = place(0.0f, 300.0f, 0);
    shootInServerFrame(id, Vector3(40.0f, 0.0f, 0.0f));
    frames(20); // off the 16-bit angles the spin message sets
    const float turn = at(server, id)->spin * static_cast<float>(testFrameStep);
    float ahead = at(server, id)->rotation.z;
    ahead += turn;
    EXPECT_EQ(at(first, id)->rotation.z, ahead) << "a frame's turn ahead";
    join(second, 0x102, L"Bob");
    frames(3);
    const float angle = at(server, id)->rotation.z;
    EXPECT_EQ(at(second, id)->rotation.z, angle) << "the joiner took the server's copy";
    EXPECT_NE(at(first, id)->rotation.z, angle + turn) << "the first client rounded its own angle";
    EXPECT_LE(std::fabs(at(first, id)->rotation.z - angle),
              std::fabs(angle) * NearlyAgreed::COPIED_ANGLE_BOUND + std::fabs(turn));
    struct Case {
        const char* name;
        PipeClient* client;
        float off; // radians added to the client's angle
        bool bFails;
    } cases[] = {
        {"the first client a little further within the rounding", &first, std::fabs(angle) / 8192.0f, false},
        {"the first client off by a hundredth", &first, 0.01f, true},
        {"the joiner off by a ten-thousandth", &second, 1e-4f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EggShell* shell = at(*c.client, id);
        const float was = shell->rotation.z;
        shell->rotation.z += c.off;
        EXPECT_EQ(!failuresOf([&] { frame(); }).empty(), c.bFails);
        shell->rotation.z = was + turn; // where its turn would have put it
        frame();
    }
    // The next hit's spin message sets the first client's angle a frame's
    // turn ahead again, and from then on nothing more is allowed.
    shootInServerFrame(id, Vector3(-40.0f, 0.0f, 0.0f));
    ahead = at(server, id)->rotation.z;
    ahead += at(server, id)->spin * static_cast<float>(testFrameStep);
    EXPECT_EQ(at(first, id)->rotation.z, ahead);
    at(first, id)->rotation.z += 1e-4f;
    EXPECT_FALSE(failuresOf([&] { frame(); }).empty()) << "apart from the spin message on";
}
