// The crab's body, tentacles and launch tentacles on a server and two
// clients, compared every frame: the body's stages, pick-ups and plates, the
// death that empties the bullet layer, the tentacles' pose table, the throw
// cycle and its launches, and copies and calls from the wire.
#include "BossesWorld.h"

#include "engine/core/Packet.h"
#include "engine/core/RuntimeClass.h"
#include "engine/present/ParticleGroup.h"
#include "game/bosses/crab/BossCrab.h"
#include "game/bosses/crab/CrabSegmentLaunch.h"
#include "game/bosses/crab/CrabSegmentTentacle.h"
#include "game/bosses/crab/CrabTentacle.h"
#include "game/bosses/crab/CrabTentacleLaunch.h"
#include "game/bosses/crab/CrabTentacleLaunch1.h"
#include "game/bosses/crab/CrabTentacleLaunch3.h"
#include "game/enemies/pickups/CollectibleGift.h"
#include "game/enemies/pickups/CollectiblePowerup.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/MoverController.h"
#include "game/player/PlayerInfo.h"
#include "game/player/hostile/BulletLaunchChick.h"
#include "game/player/hostile/BulletLaunchChicken.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr float PI = 3.1415927f;
constexpr float CRAB_Y = 300.0f;

// A crab body as a kind builds it: health 50000, banking, hanging above
// the middle.
class TestCrab : public BossCrab {
    OVX_DECLARE_CLASS();

public:
    static constexpr int HEALTH = 50000;
    // Runs the base initialisation first and only then sets maxHealth and health to HEALTH, so
    // these values replace whatever the base set before the tests look at them.
    void local_init() override
    {
        BossCrab::local_init();
        maxHealth = HEALTH;
        setHealth(HEALTH, -1);
        MoverController* mc = getMoverController();
        mc->setRotationMode(4);
        mc->placeAt(0.0f, CRAB_Y, 0.0f, -PI / 2.0f, nullptr);
    }
};
OVX_DEFINE_NETWORKED_CLASS(TestCrab, BossCrab)

template <class Kind>
Kind* addTentacle(BossCrab& crab, float x, float y, float angle, int type)
{
    auto* t = new Kind;
    THEROLE->registerObject(t, 0);
    t->construct(Vector3(x, y, 0.0f), angle, type);
    t->netPostReplicateAll();
    t->netPostSpawnAll();
    crab.addMember(t);
    return t;
}

// With the four launch tentacles of the chick-throwing crab.
class TestCrabArmed : public TestCrab {
    OVX_DECLARE_CLASS();

public:
    void local_init() override
    {
        TestCrab::local_init();
        // Children 0 and 2 are the right-hand tentacles at angle 0, and children 1 and 3 the
        // left-hand ones at pi. The tests take odd indices as the mirrored side.
        addTentacle<CrabTentacleLaunch3>(*this, 90.0f, 30.0f, 0.0f, 2);
        addTentacle<CrabTentacleLaunch3>(*this, -90.0f, 30.0f, PI, 2);
        addTentacle<CrabTentacleLaunch1>(*this, 75.0f, -50.0f, 0.0f, 2);
        addTentacle<CrabTentacleLaunch1>(*this, -75.0f, -50.0f, PI, 2);
    }
};
OVX_DEFINE_NETWORKED_CLASS(TestCrabArmed, TestCrab)

struct CrabTest : BossesWorld {
    template <class Kind>
    void placeCrab()
    {
        placeBoss<Kind>();
    }
    // Looks up the fixture's boss id on the given machine. The death tests expect null here once
    // the crab is gone.
    BossCrab* crab(NetRole& role) { return at<BossCrab>(role, id); }
    // The crab's n-th tentacle (from 0) on `role`.
    template <class Kind = CrabTentacle>
    Kind* tentacle(NetRole& role, int n)
    {
        int i = 0;
        // Always walks the server's child list, counting from 0, and then maps the n-th server
        // child to its copy on `role`. The result is null when the crab has n or fewer children.
        for (BasicLink* c = crab(server)->firstChild; c; c = c->next, ++i)
            if (i == n)
                return on<Kind>(role, static_cast<OvxBase*>(c));
        return nullptr;
    }
    // One hit that brings the crab's health to about `percent` of its full
    // health (two players share the damage: x 1/1.3).
    void hitTo(float percent)
    {
        // want is the damage still needed to reach the target health. Multiplying by 1.3 undoes
        // the players' share, and the ceil plus 1 lands just past the boundary. For example, from
        // full health at 79: want = 50000 - 39500 = 10500, and the shot is 13650 + 1 = 13651,
        // about 10500.8 damage, leaving health just under 39500.
        const float want = static_cast<float>(crab(server)->health) - TestCrab::HEALTH * percent / 100.0f;
        shoot(id, static_cast<int>(std::ceil(want * 1.3f)) + 1);
    }
    template <class T>
    int count(NetRole& role, int layer)
    {
        // Counts objects of type T in one layer on one machine. It is used for pick-ups, particle
        // groups and bullets alike.
        return static_cast<int>(inLayer<T>(role, layer).size());
    }
    // A lone tentacle of `type` in the play layer, built as a crab builds it.
    int placeTentacle(float x, float angle, int type)
    {
        // everywhere runs the lambda once per machine, so `made` keeps the UID from the last
        // machine it ran on. Callers then look that same UID up on every machine.
        int made = 0;
        everywhere([&](GameController& gc) {
            auto* t = new CrabTentacle;
            THEROLE->registerObject(t, 0);
            t->construct(Vector3(x, 0.0f, 0.0f), angle, type);
            t->netPostReplicateAll();
            t->netPostSpawnAll();
            // Added straight to the play layer rather than to a crab, so the pose tests work on a
            // tentacle with no body.
            gc.getLayer(GameControllerFace::LAYER_PLAY)->netAddChild(t);
            made = static_cast<int>(t->objectUID);
        });
        return made;
    }
    void pose(int tentacleId, float a0, float a1, float a2, float a3, float speed)
    {
        // setPose is called locally on each machine rather than sent over the wire, so every copy
        // gets the same pose in the same frame.
        everywhere([=, this](GameController&) { at<CrabTentacle>(*THEROLE, tentacleId)->setPose(a0, a1, a2, a3, speed); });
    }
    void attack(int n, float speed, double delay, int launches, int cargo)
    {
        everywhere([=, this](GameController&) {
            // The n-th tentacle is resolved on each machine through the server's child order.
            tentacle<CrabTentacleLaunch>(*THEROLE, n)->startAttack(speed, delay, launches, cargo);
        });
    }
};

// A launch seen on the server: the frame, the shot, the tentacle's state
// then and the tip's throw angle then.
struct Launch {
    int frame;
    // True only for a BulletLaunchChicken; any other new bullet counts as not a chicken.
    bool bChicken;
    // speed stays 0 when the bullet is neither a chicken nor a chick; heading is the bullet's own.
    float speed, heading;
    // The throwing tentacle's state and throw angle are taken on the frame the bullet was first
    // seen.
    int tentacleState;
    float throwAngle;
};

} // namespace

TEST(CrabRulesTest, PlatesBreakOneByOneDownTheStages)
{
    struct Case {
        int stage;
        int frames[4];
    };
    // Each stage swaps one more part from frame n to n + 4, and earlier swaps stay. Part 3 swaps
    // at stage 1, part 2 at stage 2, part 1 at stage 3 and part 4 at stage 4.
    for (const Case& c : {Case{0, {1, 2, 3, 4}}, Case{1, {1, 2, 7, 4}}, Case{2, {1, 6, 7, 4}}, Case{3, {5, 6, 7, 4}},
                          Case{4, {5, 6, 7, 8}}}) {
        const BossCrab::PartFrames f = BossCrab::partFramesFor(c.stage);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(f.frame[i], c.frames[i]) << "stage " << c.stage << " part " << i + 1;
    }
}

TEST(CrabRulesTest, AnglesAreKeptWithinMinusPiToPi)
{
    struct Case {
        float in, out;
    };
    // Results lie in [-pi, pi). Pi itself comes back as -pi, 3pi/2 and -3pi/2 wrap by a full turn,
    // and NaN comes back as 0.
    for (const Case& c : {Case{3 * PI / 2, -PI / 2}, Case{PI, -PI}, Case{-PI, -PI}, Case{0.0f, 0.0f},
                          Case{5 * PI / 2, PI / 2}, Case{-3 * PI / 2, PI / 2}, Case{3 * PI / 4, 3 * PI / 4},
                          Case{NAN, 0.0f}})
        EXPECT_NEAR(CrabSegment::normalizeAngle(c.in), c.out, 1e-5f) << c.in;
}

TEST(CrabRulesTest, ThrowsLeaveAQuarterTurnAwayFromTheMiddleAndSwishFaster)
{
    // Unmirrored tips throw at their angle minus pi/2, and mirrored ones at their angle plus pi/2.
    EXPECT_FLOAT_EQ(CrabSegmentLaunch::throwAngleFor(0.3f, false), 0.3f - PI / 2);
    EXPECT_FLOAT_EQ(CrabSegmentLaunch::throwAngleFor(0.3f, true), 0.3f + PI / 2);
    // The cone leans half its width back towards the tip's axis.
    EXPECT_FLOAT_EQ(CrabSegmentLaunch::coneAxisFor(-1.0f, false, 0.2f), -0.9f);
    EXPECT_FLOAT_EQ(CrabSegmentLaunch::coneAxisFor(1.0f, true, 0.2f), 0.9f);
    struct Case {
        float speed, pitch;
    };
    // The pitch stays at 1 up to speed 0.5, then follows 2 x speed, capped at 2. So 0.75 gives
    // 1.5, while 1 and 2 both give 2.
    for (const Case& c : {Case{0.25f, 1.0f}, Case{0.5f, 1.0f}, Case{0.75f, 1.5f}, Case{1.0f, 2.0f}, Case{2.0f, 2.0f}})
        EXPECT_FLOAT_EQ(CrabTentacleLaunch::swishPitch(c.speed), c.pitch) << c.speed;
    // Indexed by cargo type: types 0 to 4 give 0, 256, 192, 512 and 320, and -1 and 5 both give 0.
    const float speeds[] = {0.0f, 256.0f, 192.0f, 512.0f, 320.0f};
    for (int t = -1; t <= 5; ++t)
        EXPECT_EQ(CrabSegmentLaunch::launchSpeedOf(t), t >= 0 && t <= 4 ? speeds[t] : 0.0f) << t;
}

TEST(CrabRulesTest, UnknownCargoTypesLeaveTheTipEmpty)
{
    FatalErrorHook hook;
    struct Case {
        int sent, kept;
    };
    // Only types 0 to 4 are kept. 5, -1 and 1 << 30 all become 0 along each of the three paths
    // below.
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{4, 4}, Case{5, 0}, Case{-1, 0}, Case{1 << 30, 0}}) {
        // The call's body.
        CrabSegmentLaunch tip;
        // Starts loaded, so a refused type visibly empties the tip.
        tip.cargoType = 2;
        tip.local_setCargoType(c.sent);
        EXPECT_EQ(tip.cargoType, c.kept) << c.sent;
        // A copy of a tip.
        CrabSegmentLaunch sent;
        sent.cargoType = c.sent;
        CrabSegmentLaunch copy;
        // Starts at 3, so the checked value can only have come from the packet.
        copy.cargoType = 3;
        Packet bytes(Packet::NETWORK, 128);
        sent.netReplicate(bytes);
        bytes.rewindToRead();
        copy.netReplicate(bytes);
        // An out-of-range cargo type is cleared without marking the packet as bad.
        EXPECT_FALSE(bytes.bError) << c.sent;
        EXPECT_EQ(copy.cargoType, c.kept) << c.sent;
        // A copy of a tentacle in an attack.
        CrabTentacleLaunch3 arm;
        arm.cargoType = c.sent;
        CrabTentacleLaunch3 armCopy;
        Packet armBytes(Packet::NETWORK, 128);
        arm.netReplicate(armBytes);
        armBytes.rewindToRead();
        armCopy.netReplicate(armBytes);
        EXPECT_FALSE(armBytes.bError) << c.sent;
        EXPECT_EQ(armCopy.cargoType, c.kept) << c.sent;
    }
}

TEST(CrabRulesTest, TentacleCopiesWithBadNumbersFail)
{
    FatalErrorHook hook;
    struct Case {
        int state;
        float speed;
        bool bGood;
    };
    // A state of 3 copies, while 4 and -1 are refused; a pose speed of 0 or below is refused too.
    // A refused copy sets bError on the packet.
    for (const Case& c : {Case{3, 1.0f, true}, Case{4, 1.0f, false}, Case{-1, 1.0f, false}, Case{1, 0.0f, false},
                          Case{1, -1.0f, false}}) {
        CrabTentacleLaunch1 sent;
        sent.state = c.state;
        sent.poseSpeed = c.speed;
        CrabTentacleLaunch1 copy;
        Packet bytes(Packet::NETWORK, 128);
        sent.netReplicate(bytes);
        bytes.rewindToRead();
        copy.netReplicate(bytes);
        EXPECT_EQ(bytes.bError, !c.bGood) << c.state << " " << c.speed;
    }
    // The chain scale must be above 0 to copy; 0 and -1 set bError.
    for (float chain : {0.75f, 0.0f, -1.0f}) {
        CrabSegmentTentacle sent;
        sent.chainScale = chain;
        CrabSegmentTentacle copy;
        Packet bytes(Packet::NETWORK, 128);
        sent.netReplicate(bytes);
        bytes.rewindToRead();
        copy.netReplicate(bytes);
        EXPECT_EQ(bytes.bError, !(chain > 0.0f)) << chain;
    }
}

TEST_F(CrabTest, HitsDownTheStagesThrowAtomGiftAtomGift)
{
    shipsOutOfPlay();
    placeCrab<TestCrab>();
    for (NetRole* r : roles) {
        ASSERT_NE(crab(*r), nullptr);
        EXPECT_EQ(crab(*r)->health, TestCrab::HEALTH);
        EXPECT_EQ(crab(*r)->damageStage, 0);
    }
    struct Step {
        float percent;
        int stage, atoms, gifts;
    };
    // Each target sits just under 80, 60, 40 and 20 percent. Each step goes one stage down, and
    // the pick-ups build up as atom, gift, atom, gift.
    for (const Step& s : {Step{79, 1, 1, 0}, Step{59, 2, 1, 1}, Step{39, 3, 2, 1}, Step{19, 4, 2, 2}}) {
        hitTo(s.percent);
        frame();
        for (NetRole* r : roles) {
            SCOPED_TRACE(r == &server ? "server" : "client");
            EXPECT_EQ(crab(*r)->damageStage, s.stage) << s.percent;
            EXPECT_EQ(count<CollectiblePowerup>(*r, GameControllerFace::LAYER_WORLD), s.atoms) << s.percent;
            EXPECT_EQ(count<CollectibleGift>(*r, GameControllerFace::LAYER_WORLD), s.gifts) << s.percent;
        }
    }
}

TEST_F(CrabTest, OneHitOverSeveralStagesIsOneChangeWithEveryPlateBroken)
{
    shipsOutOfPlay();
    placeCrab<TestCrab>();
    std::vector<int> groupsBefore;
    for (NetRole* r : clients)
        groupsBefore.push_back(count<ParticleGroup>(*r, GameControllerFace::LAYER_EFFECT));
    // Going straight to 35 percent makes stage 3 in one change. That throws one atom and no gift,
    // where three separate hits would have thrown two atoms and a gift.
    hitTo(35);
    for (NetRole* r : roles) {
        EXPECT_EQ(crab(*r)->damageStage, 3);
        EXPECT_EQ(count<CollectiblePowerup>(*r, GameControllerFace::LAYER_WORLD), 1) << "one atom";
        EXPECT_EQ(count<CollectibleGift>(*r, GameControllerFace::LAYER_WORLD), 0);
    }
    // One vent burst and one debris burst on each client, none on the server.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(count<ParticleGroup>(*clients[i], GameControllerFace::LAYER_EFFECT) - groupsBefore[static_cast<size_t>(i)],
                  2);
    // The server's effect layer stays empty.
    EXPECT_EQ(count<ParticleGroup>(server, GameControllerFace::LAYER_EFFECT), 0);
    Texture* body = sheetNamed(L"bossCrabBody");
    ASSERT_NE(body, nullptr);
    // Part 0 keeps frame 0, and parts 1 to 4 show partFramesFor(3). So plates 1 to 3 are broken
    // and plate 4 is whole.
    const int expected[BossCrab::NUM_PARTS] = {0, 5, 6, 7, 4};
    for (NetRole* r : roles)
        for (int part = 0; part < BossCrab::NUM_PARTS; ++part)
            EXPECT_EQ(crab(*r)->parts[part].pSkin, body->skins[static_cast<size_t>(expected[part])]) << "part " << part;
}

TEST_F(CrabTest, TheKillingHitChangesNoStage)
{
    shipsOutOfPlay();
    placeCrab<TestCrab>();
    // Reaches stage 1 first, so the over-kill crosses the remaining thresholds in the same hit as
    // the death.
    hitTo(79);
    ASSERT_EQ(crab(server)->damageStage, 1);
    shoot(id, TestCrab::HEALTH * 2);
    for (int i = 0; i < 3; ++i)
        frame();
    for (NetRole* r : roles) {
        EXPECT_EQ(crab(*r), nullptr) << "gone";
        // Stage 4 would have thrown a gift.
        EXPECT_EQ(count<CollectibleGift>(*r, GameControllerFace::LAYER_WORLD), 0);
    }
}

TEST_F(CrabTest, TheArmedCrabIsBuiltAlikeOnEveryMachine)
{
    shipsOutOfPlay();
    placeCrab<TestCrabArmed>();
    frame();
    Texture* limbs = sheetNamed(L"bossCrabTentacle");
    Texture* tips = sheetNamed(L"bossCrabAttachments");
    ASSERT_TRUE(limbs && tips);
    for (NetRole* r : roles) {
        SCOPED_TRACE(r == &server ? "server" : "client");
        BossCrab* c = crab(*r);
        // The body has exactly one collision shape, at SHAPE_Y with SHAPE_RADIUS.
        ASSERT_EQ(c->shapes.countChildren(), 1);
        auto* body = static_cast<CollisionShape*>(static_cast<OvxBase*>(c->shapes.firstChild));
        EXPECT_EQ(body->offset.y, BossCrab::SHAPE_Y);
        EXPECT_EQ(body->baseRadius, BossCrab::SHAPE_RADIUS);
        for (int n = 0; n < 4; ++n) {
            auto* arm = tentacle<CrabTentacleLaunch>(*r, n);
            ASSERT_NE(arm, nullptr);
            EXPECT_EQ(arm->state, CrabTentacleLaunch::STATE_REST) << "at rest from the start";
            ASSERT_EQ(arm->countMembers(), 3);
            const bool bLeft = n % 2 == 1;
            // Limbs 0 and 2 are drawn full size and limb 1 at 0.75. The chain scales run 1, 1,
            // 0.75, so the tip carries the 0.75.
            const float scales[3] = {1.0f, 0.75f, 1.0f};
            const float chains[3] = {1.0f, 1.0f, 0.75f};
            for (int i = 0; i < 3; ++i) {
                CrabSegment* s = arm->memberAt(i);
                EXPECT_EQ(s->bMirrored, bLeft);
                EXPECT_EQ(s->scale.x, scales[i]) << n << " " << i;
                EXPECT_EQ(s->chainScale, chains[i]) << n << " " << i;
            }
            EXPECT_EQ(arm->memberAt(0)->pSkin, limbs->skins[bLeft ? 1u : 0u]);
            CrabSegmentLaunch* tip = arm->getLaunchSegment();
            ASSERT_NE(tip, nullptr);
            EXPECT_EQ(tip->pSkin, tips->skins[0]);
            EXPECT_FLOAT_EQ(tip->cargo.scale.x, 1.0f / 0.75f) << "natural size at the chain's end";
            auto* shape = static_cast<CollisionShape*>(static_cast<OvxBase*>(tip->shapes.firstChild));
            ASSERT_NE(shape, nullptr);
            EXPECT_EQ(shape->baseRadius, 18.0f) << "24 x the chain's 0.75";
            EXPECT_EQ(shape->offset.x, CrabSegmentLaunch::SHAPE_X);
        }
    }
}

TEST_F(CrabTest, TheDeathEmptiesTheBulletLayerAndTakesTheTentacles)
{
    placeCrab<TestCrabArmed>();
    std::vector<uint32_t> parts;
    // Collects the UIDs of each tentacle and its segments, so their removal can be checked after
    // the crab dies.
    for (BasicLink* t = crab(server)->firstChild; t; t = t->next) {
        parts.push_back(static_cast<uint32_t>(static_cast<OvxBase*>(t)->objectUID));
        for (BasicLink* s = t->firstChild; s; s = s->next)
            parts.push_back(static_cast<uint32_t>(static_cast<OvxBase*>(s)->objectUID));
    }
    EXPECT_EQ(parts.size(), 16u) << "four tentacles of two limbs and a tip";
    for (int n = 0; n < 4; ++n)
        attack(n, 1.0f, 0.25 * n, 3, n % 2 ? 1 : 3);
    int f = 0;
    // Stops as soon as two bullets are in flight on the server, or after 480 frames.
    while (f < 60 * 8 && count<GameObject>(server, GameControllerFace::LAYER_BULLET) < 2) {
        frame();
        ++f;
    }
    ASSERT_GE(count<GameObject>(server, GameControllerFace::LAYER_BULLET), 2) << "cargo in flight";
    shoot(id, TestCrab::HEALTH * 2);
    for (int i = 0; i < 3; ++i)
        frame();
    for (NetRole* r : roles) {
        EXPECT_EQ(count<GameObject>(*r, GameControllerFace::LAYER_BULLET), 0);
        EXPECT_EQ(crab(*r), nullptr);
        // Every tentacle and segment must be unregistered on every machine, not only detached.
        for (uint32_t part : parts)
            EXPECT_EQ(r->lookupObject(part), nullptr);
    }
}

TEST_F(CrabTest, APoseTurnsTheJointsRootFirstEachLaterAndFaster)
{
    struct Case {
        float x, angle;
        int type;
        int members;
        bool bMirrored;
    };
    // For a tentacle of m members, member i takes a[m - 1 - i]. So the last member always takes
    // a[0], and the root takes a[m - 1].
    const float a[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    const float speed = 0.5f, period = 1.0f / speed;
    for (const Case& c : {Case{90.0f, 0.0f, 3, 3, false}, Case{-90.0f, PI, 3, 3, true}, Case{90.0f, 0.0f, 2, 2, false},
                          Case{-75.0f, PI, 1, 1, true}}) {
        // Traced as the type, negated for the mirrored cases.
        SCOPED_TRACE(c.type * (c.bMirrored ? -1 : 1));
        const int t = placeTentacle(c.x, c.angle, c.type);
        pose(t, a[0], a[1], a[2], a[3], speed);
        for (NetRole* r : roles) {
            auto* arm = at<CrabTentacle>(*r, t);
            ASSERT_EQ(arm->countMembers(), c.members);
            float delay = 0.0f, p = period;
            // Delays are measured from the root's, so only the spacing between members is checked.
            const double rootDelay = arm->memberAt(0)->turnDelay;
            for (int i = 0; i < c.members; ++i) {
                CrabSegment* s = arm->memberAt(i);
                const int k = c.members - 1 - i;
                EXPECT_EQ(s->bMirrored, c.bMirrored);
                EXPECT_NEAR(s->targetAngle, c.bMirrored ? -a[k] : a[k], 1e-3f) << "member " << i;
                EXPECT_NEAR(s->turnAngle.rate, 1.0f / p, 1e-5f) << "member " << i;
                EXPECT_NEAR(s->turnDelay - rootDelay, delay, 1e-5) << "member " << i;
                // Member i turns at rate 1/p, with p starting at the period and shrinking by 0.75
                // per member, and it starts p/8 after the member before it. For speed 0.5 the
                // rates are 0.5, 0.667 and 0.889, and the delays 0, 0.25 and 0.4375.
                delay += p / 8.0f;
                p *= 0.75f;
            }
        }
    }
    // The delays of a three-member pose: 0, T/8, T/8 + 3T/32.
    const int t = placeTentacle(90.0f, 0.0f, 3);
    pose(t, 0.0f, 0.0f, 0.0f, 0.0f, speed);
    auto* arm = at<CrabTentacle>(server, t);
    const double d0 = arm->memberAt(0)->turnDelay;
    EXPECT_NEAR(arm->memberAt(1)->turnDelay - d0, period / 8, 1e-5);
    EXPECT_NEAR(arm->memberAt(2)->turnDelay - d0, period / 8 + 3 * period / 32, 1e-5);
    // The tip's rate is speed / 0.75^2 = 0.5 x 16/9.
    EXPECT_NEAR(arm->memberAt(2)->turnAngle.rate, speed * 16 / 9, 1e-5f);
}

TEST_F(CrabTest, ThreeHalfTurnsAreStoredAsMinusAQuarterAndTurnsRunThroughZero)
{
    const int t = placeTentacle(90.0f, 0.0f, 1);
    // 3pi/2 is stored wrapped into [-pi, pi).
    pose(t, 3 * PI / 2, 0.0f, 0.0f, 0.0f, 4.0f);
    for (NetRole* r : roles)
        EXPECT_NEAR(at<CrabTentacle>(*r, t)->memberAt(0)->targetAngle, -PI / 2, 1e-3f);
    // Thirty frames are given for this turn to finish before the next pose.
    pose(t, 3 * PI / 4, 0.0f, 0.0f, 0.0f, 4.0f);
    for (int i = 0; i < 30; ++i)
        frame();
    CrabSegment* joint = at<CrabTentacle>(server, t)->memberAt(0);
    EXPECT_NEAR(joint->turnAngle.value, 3 * PI / 4, 1e-3f);
    // From 3pi/4 to -3pi/4 the joint sweeps through 0, across 3pi/2, rather than the half-turn
    // across pi. Its value must fall on every frame.
    pose(t, -3 * PI / 4, 0.0f, 0.0f, 0.0f, 2.0f);
    float smallest = 10.0f, last = joint->turnAngle.value;
    for (int i = 0; i < 40; ++i) {
        frame();
        const float v = joint->turnAngle.value;
        EXPECT_LE(v, last + 1e-6f) << "one way only";
        EXPECT_LE(std::fabs(v), 3 * PI / 4 + 1e-3f) << "never round the back";
        smallest = std::min(smallest, std::fabs(v));
        last = v;
    }
    EXPECT_LT(smallest, 0.1f) << "through 0";
    EXPECT_NEAR(last, -3 * PI / 4, 1e-3f);
}

TEST_F(CrabTest, ASecondPoseReplacesPendingTurnsAndItsRateAppliesAtOnce)
{
    const int t = placeTentacle(90.0f, 0.0f, 3);
    // All three members aim at 0.5; a three-member tentacle does not use the fourth angle.
    pose(t, 0.5f, 0.5f, 0.5f, 0.0f, 0.5f);
    // After five frames the root has started, but the middle's delay has not yet run out.
    for (int i = 0; i < 5; ++i)
        frame();
    auto* arm = at<CrabTentacle>(server, t);
    const float rootNow = arm->memberAt(0)->turnAngle.value;
    ASSERT_GT(rootNow, 0.0f) << "the root is turning";
    ASSERT_GE(arm->memberAt(1)->turnDelay, 0.0) << "the middle still waits";
    // The new pose arrives mid-turn at four times the speed.
    pose(t, -0.5f, -0.5f, -0.5f, 0.0f, 2.0f);
    for (NetRole* r : roles) {
        auto* copy = at<CrabTentacle>(*r, t);
        CrabSegment* root = copy->memberAt(0);
        EXPECT_FLOAT_EQ(root->turnAngle.rate, 2.0f);
        EXPECT_NEAR(root->turnAngle.to, -0.5f, 1e-3f);
        // The root's turn restarts from its current value, not from its old starting point.
        EXPECT_FLOAT_EQ(root->turnAngle.from, rootNow) << "from where it stood";
        CrabSegment* middle = copy->memberAt(1);
        EXPECT_NEAR(middle->targetAngle, -0.5f, 1e-3f) << "the pending turn replaced";
        EXPECT_FLOAT_EQ(middle->turnAngle.rate, 2.0f / 0.75f);
        // Speed 2 gives a period of 0.5, so the middle waits 0.5/8 = 0.0625 after the root.
        EXPECT_NEAR(middle->turnDelay - root->turnDelay, 0.5 / 8, 1e-5);
    }
}

namespace {

// Runs `frames` frames and lists the server's new launched cargo.
std::vector<Launch> watchLaunches(CrabTest& w, int tentacleIndex, int frames)
{
    // Bullets already in the layer are recorded first, so only cargo launched during these frames
    // is listed. The tentacle is looked up on the server each frame, and its state and throw angle
    // are read on the frame the bullet first appears. Frame numbers count from 0.
    std::vector<Launch> out;
    std::set<uint32_t> seen;
    for (GameObject* g : w.inLayer<GameObject>(w.server, GameControllerFace::LAYER_BULLET))
        seen.insert(static_cast<uint32_t>(g->objectUID));
    for (int f = 0; f < frames; ++f) {
        w.frame();
        auto* arm = w.tentacle<CrabTentacleLaunch>(w.server, tentacleIndex);
        for (GameObject* g : w.inLayer<GameObject>(w.server, GameControllerFace::LAYER_BULLET))
            if (seen.insert(static_cast<uint32_t>(g->objectUID)).second) {
                auto* chicken = dynamic_cast<BulletLaunchChicken*>(g);
                auto* chick = dynamic_cast<BulletLaunchChick*>(g);
                out.push_back({f, chicken != nullptr, chicken ? chicken->speed : chick ? chick->speed : 0.0f,
                               g->heading, arm->state, arm->getLaunchSegment()->currentThrowAngle()});
            }
    }
    return out;
}

} // namespace

TEST_F(CrabTest, AnAttackOfNoLaunchesOnlyReleasesAndRests)
{
    shipsOutOfPlay();
    placeCrab<TestCrabArmed>();
    frame();
    // With zero launches and cargo type 2, the call itself leaves the tentacle at rest with the
    // tip empty, before any frame runs.
    attack(0, 1.0f, 0.0, 0, 2);
    for (NetRole* r : roles) {
        auto* arm = tentacle<CrabTentacleLaunch>(*r, 0);
        EXPECT_EQ(arm->state, CrabTentacleLaunch::STATE_REST);
        EXPECT_EQ(arm->getLaunchSegment()->cargoType, 0);
        EXPECT_FALSE(arm->getLaunchSegment()->bFireNow) << "cleared on the tick";
    }
    EXPECT_TRUE(watchLaunches(*this, 0, 150).empty());
}

TEST_F(CrabTest, EachLoadLeavesOnceAlongItsThrowAngle)
{
    shipsOutOfPlay();
    placeCrab<TestCrabArmed>();
    frame();
    struct Case {
        int tentacle, cargo;
        float speed;
        bool bChicken;
    };
    // Cargo types follow launchSpeedOf: 3 gives 512, 1 gives 256 and 4 gives 320. Types 3 and 4
    // come out as chickens; type 1 does not.
    for (const Case& c : {Case{0, 3, 512.0f, true}, Case{1, 1, 256.0f, false}, Case{3, 4, 320.0f, true}}) {
        SCOPED_TRACE(c.tentacle);
        attack(c.tentacle, 1.0f, 0.0, 3, c.cargo);
        // Three throws of two steps of 1 s each, and a margin.
        const std::vector<Launch> launches = watchLaunches(*this, c.tentacle, 60 * 7);
        ASSERT_EQ(launches.size(), 3u);
        for (const Launch& l : launches) {
            EXPECT_EQ(l.bChicken, c.bChicken);
            EXPECT_FLOAT_EQ(l.speed, c.speed);
            // In the throw (the cone) or at the release.
            EXPECT_TRUE(l.tentacleState == CrabTentacleLaunch::STATE_THROW ||
                        l.tentacleState == CrabTentacleLaunch::STATE_RELEASE);
            // std::remainder wraps the difference into [-pi, pi], so headings a full turn apart
            // still match.
            EXPECT_NEAR(std::remainder(l.heading - l.throwAngle, 2 * PI), 0.0f, 2e-3f);
        }
        auto* tip = tentacle<CrabTentacleLaunch>(server, c.tentacle)->getLaunchSegment();
        EXPECT_EQ(tip->cargoType, 0);
        EXPECT_EQ(tentacle<CrabTentacleLaunch>(server, c.tentacle)->state, CrabTentacleLaunch::STATE_REST);
        // The left side throws at its axis + pi/2, the right at - pi/2.
        const Vector3 o = tip->local2world(Vector3());
        const Vector3 x = tip->local2world(Vector3(1.0f, 0.0f, 0.0f));
        // The angle of the tip's local x axis in world space, taken from two transformed points.
        const float theta = std::atan2(x.y - o.y, x.x - o.x);
        EXPECT_NEAR(std::remainder(tip->currentThrowAngle() - theta - (tip->bMirrored ? PI / 2 : -PI / 2), 2 * PI),
                    0.0f, 1e-4f);
        // The odd tentacles are the mirrored ones.
        EXPECT_EQ(tip->bMirrored, c.tentacle % 2 == 1);
    }
}

TEST_F(CrabTest, ATargetWithoutAShipGetsItsCargoAtTheRelease)
{
    placeCrab<TestCrabArmed>();
    // Between lives: no ship on any machine.
    everywhere([&](GameController&) {
        for (int i = 0; i < 2; ++i)
            player(*THEROLE, i)->ship.set(nullptr);
    });
    frame();
    attack(0, 1.0f, 0.0, 2, 2);
    int last = tentacle<CrabTentacleLaunch>(server, 0)->state;
    std::set<uint32_t> seen;
    int launches = 0;
    for (int f = 0; f < 60 * 5; ++f) {
        frame();
        const int now = tentacle<CrabTentacleLaunch>(server, 0)->state;
        for (GameObject* g : inLayer<GameObject>(server, GameControllerFace::LAYER_BULLET))
            if (seen.insert(static_cast<uint32_t>(g->objectUID)).second) {
                ++launches;
                // Each new bullet must appear on the first frame after the throw state ends: THROW
                // on the previous frame, something else now.
                EXPECT_EQ(last, CrabTentacleLaunch::STATE_THROW) << "frame " << f;
                EXPECT_NE(now, CrabTentacleLaunch::STATE_THROW) << "at the release, frame " << f;
            }
        last = now;
    }
    EXPECT_EQ(launches, 2);
}

TEST_F(CrabTest, BadCallsFromTheWireChangeNothingHarmful)
{
    placeCrab<TestCrabArmed>();
    frame();
    // The tip's UID is the target of the raw calls below.
    const int tip = static_cast<int>(tentacle<CrabTentacleLaunch>(server, 0)->getLaunchSegment()->objectUID);
    // A cargo type out of range: refused, the tip stays empty.
    EXPECT_FALSE(feedCommand(first, L"CrabSetCargoTypeCall", tip, [](Packet& p) {
        int type = 9;
        p.doInt(type);
    }));
    EXPECT_EQ(at<CrabSegmentLaunch>(first, tip)->cargoType, 0);
    // A launch from an empty tip makes nothing.
    const int before = count<GameObject>(first, GameControllerFace::LAYER_BULLET);
    // Three floats for the call's x, y and a, sent to a tip that holds no cargo.
    EXPECT_FALSE(feedCommand(first, L"CrabLaunchNowCall", tip, [](Packet& p) {
        float x = 0, y = 0, a = 0;
        p.doFloat(x);
        p.doFloat(y);
        p.doFloat(a);
    }));
    EXPECT_EQ(count<GameObject>(first, GameControllerFace::LAYER_BULLET), before);
}

namespace {

// The same fixture, with the second client joining later through join().
struct CrabLateJoinTest : JoiningLater<CrabTest> {};

} // namespace

TEST_F(CrabLateJoinTest, AJoiningClientCopiesTheCrabMidThrow)
{
    placeCrab<TestCrabArmed>();
    // 70 percent lies between the 79 and 59 targets, so the crab is at stage 1 with plate 3
    // broken, matching skin 7 below.
    hitTo(70);
    // Left tentacle 1 at half speed, with two launches of type 4.
    attack(1, 0.5f, 0.0, 2, 4);
    frames(150); // in the first throw, loaded
    auto* arm = tentacle<CrabTentacleLaunch>(server, 1);
    ASSERT_EQ(arm->state, CrabTentacleLaunch::STATE_THROW);
    // The second client joins only now, so it must rebuild the crab and its mid-throw tentacle
    // from the copied state alone.
    join(second, 0x102, L"Bob");
    BossCrab* copy = crab(second);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->damageStage, 1);
    EXPECT_EQ(copy->maxHealth, TestCrab::HEALTH);
    EXPECT_EQ(copy->parts[3].pSkin, sheetNamed(L"bossCrabBody")->skins[7]);
    auto* armCopy = tentacle<CrabTentacleLaunch>(second, 1);
    ASSERT_NE(armCopy, nullptr);
    EXPECT_EQ(armCopy->state, arm->state);
    EXPECT_EQ(armCopy->launchesLeft, arm->launchesLeft);
    EXPECT_EQ(armCopy->cargoType, 4);
    EXPECT_FLOAT_EQ(armCopy->poseSpeed, 0.5f);
    ASSERT_EQ(armCopy->countMembers(), 3);
    for (int i = 0; i < 3; ++i) {
        CrabSegment* s = arm->memberAt(i);
        CrabSegment* c = armCopy->memberAt(i);
        // Tentacle 1 is on the left, so every copied segment is mirrored.
        EXPECT_EQ(c->bMirrored, true);
        EXPECT_EQ(c->chainScale, s->chainScale);
        EXPECT_EQ(c->targetAngle, s->targetAngle);
        EXPECT_EQ(c->turnAngle.to, s->turnAngle.to);
    }
    auto* tipCopy = dynamic_cast<CrabSegmentLaunch*>(armCopy->lastMember());
    ASSERT_NE(tipCopy, nullptr);
    EXPECT_EQ(tipCopy->cargoType, arm->getLaunchSegment()->cargoType);
    // Only whether the tip has a target is compared, not which object it is.
    EXPECT_EQ(tipCopy->launchTarget.target != nullptr, arm->getLaunchSegment()->launchTarget.target != nullptr);
    // A chicken at the tip, unless already thrown.
    EXPECT_EQ(tipCopy->cargo.pSkin, tipCopy->cargoType == 4 ? sheetNamed(L"chickenLaunch")->skins[0] : nullptr);
    // The rest of the attack, in step.
    frames(60 * 8);
    EXPECT_EQ(tentacle<CrabTentacleLaunch>(second, 1)->state, CrabTentacleLaunch::STATE_REST);
}
