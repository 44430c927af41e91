// The Utensil Poker and its forks: the shot list of every level band, the
// fan breathing with the shot counter over four volleys, the fork's speed
// and reach, and a client joining late that continues the alternation.
#include "ShotWorld.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/weapons/BulletFork1.h"
#include "game/player/weapons/BulletRules.h"
#include "game/player/weapons/UtensilPoker.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <numbers>

using volley::Pattern;

namespace {

// The two fork kinds a poker pattern carries, as the short names the golden rows below use.
constexpr int S = UtensilPoker::SMALL, L = UtensilPoker::LARGE;
// Angle steps for the fan: pi over 64, 32 and 16. P16 equals 2 * P32, so the side forks reach it
// at the widest sweep.
constexpr float P64 = std::numbers::pi_v<float> / 64, P32 = std::numbers::pi_v<float> / 32,
                P16 = std::numbers::pi_v<float> / 16;

// Keeps only each shot's kind, in firing order. A band can then be checked without pinning every
// offset and angle.
std::vector<int> kindsOf(const Pattern& p)
{
    std::vector<int> out;
    for (const volley::Shot& s : p)
        out.push_back(s.kind);
    return out;
}
// Keeps only each shot's angle, in firing order, for the breathing test below.
std::vector<float> anglesOf(const Pattern& p)
{
    std::vector<float> out;
    for (const volley::Shot& s : p)
        out.push_back(s.angle);
    return out;
}

} // namespace

TEST(UtensilPokerPattern, EveryLevelBandAtTheBaseAngle)
{
    // Counter 1: sweep 0, the pairs at their base angles.
    const Pattern top{{L, 0, 0, 0},       {L, -5, -10, -P32}, {L, -5, 10, P32},
                      {L, -10, -20, -P16}, {L, -10, 20, P16}};
    // Level 20 and above add one more small pair behind the top five: 15 back, 30 out, turned 3 *
    // P32. This is why INT_MAX matches it.
    Pattern level20 = top;
    level20.push_back({S, -15, -30, -3 * P32});
    level20.push_back({S, -15, 30, 3 * P32});
    struct Row {
        int level;
        std::vector<int> kinds;
    };
    // The rows run from INT_MIN to INT_MAX. Any negative level gives an empty list. Levels 2 and 3
    // share three small forks. Levels 10 to 19 give the top five large forks, and 20 upward give
    // seven.
    const Row rows[] = {{INT_MIN, {}},          {-1, {}},           {0, {S}},           {1, {S, S}},
                        {2, {S, S, S}},         {3, {S, S, S}},     {4, {L, S, S}},     {5, {S, S, S, S, S}},
                        {6, {L, S, S, S, S}},   {7, {S, L, L, S, S}}, {8, {L, L, L, S, S}}, {9, {S, L, L, L, L}},
                        {10, kindsOf(top)},     {19, kindsOf(top)}, {20, kindsOf(level20)}, {INT_MAX, kindsOf(level20)}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.level);
        EXPECT_EQ(kindsOf(UtensilPoker::pattern(r.level, 1)), r.kinds);
    }
    // Exact shots for a few bands. At level 1 the pair sits 7 to either side and turns P64
    // outward.
    EXPECT_EQ(UtensilPoker::pattern(1, 1), (Pattern{{S, 0, -7, -P64}, {S, 0, 7, P64}}));
    EXPECT_EQ(UtensilPoker::pattern(2, 1), (Pattern{{S, 0, 0, 0}, {S, -5, -10, -P64}, {S, -5, 10, P64}}));
    EXPECT_EQ(UtensilPoker::pattern(15, 1), top);
    EXPECT_EQ(UtensilPoker::pattern(25, 1), level20);
    // A new gun's type, interval and heat cost. Creating by type 6 must produce this gun.
    UtensilPoker gun;
    EXPECT_EQ(gun.weaponType, 6);
    EXPECT_EQ(gun.fireInterval, 0.3);
    EXPECT_EQ(gun.heatCost, 0.125f);
    std::unique_ptr<Weapon> made(Weapon::createByType(6));
    EXPECT_NE(dynamic_cast<UtensilPoker*>(made.get()), nullptr);
}

TEST(UtensilPokerPattern, TheFanBreathesOverFourVolleys)
{
    struct Case {
        int level;
        std::vector<float> angles[4]; // volleys 0 to 3
    };
    // The angles follow the counter's sweep of -1, 0, 1, 0. At level 3 the side pair opens to P32
    // * (1 + sweep): 0, then P32, then 2 * P32, then back to P32. A lone level-0 fork turns P64 *
    // sweep.
    const Case cases[] = {
        {0, {{-P64}, {0}, {P64}, {0}}},
        {3, {{0, 0, 0}, {0, -P32, P32}, {0, -2 * P32, 2 * P32}, {0, -P32, P32}}},
    };
    for (const Case& c : cases)
        for (int v = 0; v < 4; ++v) {
            SCOPED_TRACE(testing::Message() << "level " << c.level << " volley " << v);
            EXPECT_EQ(anglesOf(UtensilPoker::pattern(c.level, v)), c.angles[v]);
        }
    EXPECT_EQ(UtensilPoker::pattern(3, 2)[1].angle, -P16) << "the side forks at -pi/16 at sweep +1";
    for (int v = 0; v < 4; ++v)
        EXPECT_EQ(UtensilPoker::pattern(20, v)[0].angle, 0.0f) << "the centre fork never wobbles";
}

TEST(Fork, SpeedAndDamageBySize)
{
    // The large fork is BulletFork1. Both sizes fly at 512, and the sizes differ only in damage.
    BulletFork small;
    BulletFork1 large;
    EXPECT_EQ(small.speed, 512.0f);
    EXPECT_EQ(large.speed, 512.0f);
    EXPECT_EQ(small.damage, 300);
    EXPECT_EQ(large.damage, 450);
    EXPECT_EQ(small.damageKind, DamageSource::KIND_FORK);
}

TEST_F(ShotFixture, AForkHitsARadiusTwelveShapeWithinTwenty)
{
    makeEnemy({-300.0f, 0.0f, 0.0f}, 12.0f, 1000);
    NetRole::Scope scope(&server);
    GameControllerFace& gc = controllerOf(server);
    // The two points lie 0.1 either side of 20 units from the shape's centre (-300). The hit
    // boundary sits exactly at 20.
    EXPECT_NE(bullets::touchingShape(gc.crashTargets, {-280.1f, 0.0f, 0.0f}, BulletFork::HIT_RADIUS), nullptr);
    EXPECT_EQ(bullets::touchingShape(gc.crashTargets, {-279.9f, 0.0f, 0.0f}, BulletFork::HIT_RADIUS), nullptr);
}

TEST_F(ShotFixture, AClientJoiningLateContinuesTheFansAlternation)
{
    PlayerInfo* p = armed(UtensilPoker::TYPE, 3);
    auto gunOn = [&](NetRole& r) {
        PlayerObject* ship = shipOn(r, p);
        return ship ? dynamic_cast<UtensilPoker*>(ship->getWeapon()) : nullptr;
    };
    // Each pass holds fire until the server's counter moves, for at most 30 frames. It then lets
    // go and waits 0.5 s, longer than the 0.3 s interval, so each pass fires once.
    for (int i = 0; i < 3; ++i) {
        UtensilPoker* g = gunOn(server);
        const int32_t before = g->shotCounter;
        holdKey(GameConfiguration::KEY_FIRE, true);
        for (int f = 0; f < 30 && g->shotCounter == before; ++f)
            frame();
        holdKey(GameConfiguration::KEY_FIRE, false);
        frames(0.5);
    }
    ASSERT_EQ(gunOn(server)->shotCounter, 3);
    forEachRole([&](NetRole& r) { EXPECT_EQ(gunOn(r)->shotCounter, 3); });
    // A client connecting now learns the gun only from the server's current state. Five frames let
    // it arrive.
    PipeClient late;
    server.connect(late);
    for (int i = 0; i < 5; ++i) {
        frame();
        late.tick(0, 0);
    }
    UtensilPoker* copy = gunOn(late);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->shotCounter, 3);
    // The late copy's counter selects the same fan the others use, so the fourth volley keeps the
    // alternation.
    EXPECT_EQ(UtensilPoker::pattern(3, copy->shotCounter), UtensilPoker::pattern(3, 3));
}
