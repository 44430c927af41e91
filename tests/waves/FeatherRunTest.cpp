// The feather run (waves 30 to 37) on a server and two clients: the shared
// start (random heading, the field at twice its size, the gift), the slots'
// geometry, the banners and speech, the ambush's census, the belt's timing,
// and every wave of the run played to its end, every frame compared.
#include "waves/CensusObjects.h"
#include "waves/WaveWorld.h"

#include "engine/net/NetRandom.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/hazards/Bomb.h"
#include "game/enemies/hazards/Feather.h"
#include "game/enemies/pickups/CollectibleGift.h"
#include "game/flow/GameHud.h"
#include "game/flow/MyRootObject.h"
#include "game/flow/Wave.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/EnemyGroup.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/MoverPoint.h"
#include "game/objects/movers/MoverLinear.h"
#include "game/objects/effects/SpeechBubble.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/waves/WaveScript.h"
#include "game/waves/feathers/FeatherRun.h"
#include "lang/Language.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Single-precision pi, used both to rebuild the drawn scroll angle and to bound it to [0, 2 x PI).
constexpr float PI = 3.14159265f;

// Counts how many next() calls carry `from` to `to`, comparing the generators' raw bytes after
// each step. The stepping happens on the by-value copy, so the caller's generator stays where it
// was. It returns -1 when no match comes within 100000 steps, so a generator that was reseeded or
// moved backwards shows as -1 rather than as a count.
int wordsBetween(NetRandom from, const NetRandom& to)
{
    for (int n = 0; n < 100000; ++n) {
        if (std::memcmp(&from, &to, sizeof(NetRandom)) == 0)
            return n;
        from.next();
    }
    return -1;
}

struct FeatherRunTest : WaveWorld {
    // Runs shieldShips on the server just before stepping the frame. The long hold-fire loops
    // below use it for every step.
    void shieldedFrame()
    {
        onServer([&] { shieldShips(); });
        frame();
    }
};

// --- The gift ---

struct GiftCase {
    int wave;
    // Any difference between roles after the wave starts must come from the wave itself, since
    // every role starts from this same scale.
    float scaleBefore; // the controller's scale as the wave starts
    // The gift's height as it is dropped; the checks below expect it one frame's fall lower.
    float y;
    float halfSpread; // x lies in [-halfSpread, halfSpread)
    // Sets or clears the three weapon unlockables on every role; the test expects the same
    // candidate set either way.
    bool bWeaponsUnlocked;
};

struct FeatherGiftTest : WaveWorld, ::testing::WithParamInterface<GiftCase> {};

} // namespace

// Copies the server's generator before the wave is made, replays its first four words, and checks
// each role's gift and wave against them.
TEST_P(FeatherGiftTest, TheStartTurnsZoomsAndDropsTheSameGiftEverywhereWithFourDraws)
{
    const GiftCase& c = GetParam();
    // Every role gets the same scale and unlocks, so the frame's results can be compared across
    // machines.
    everywhere([&](GameController& gc) {
        gc.viewFactor = c.scaleBefore;
        for (int u : {GameControllerFace::UNLOCKABLE_GATLING_WEAPON, GameControllerFace::UNLOCKABLE_PLASMA_WEAPON,
                      GameControllerFace::UNLOCKABLE_FORK_WEAPON})
            gc.unlockables[u] = c.bWeaponsUnlocked;
    });
    // The wave is made and started at once: its draws are counted before
    // the frame.
    NetRandom before, after;
    // Reading the generator just before setWave and just after the creation state brackets exactly
    // the draws made while the wave was made and started.
    onServer([&] {
        before = server.netRandom;
        controllerOf(server).setWave(c.wave);
        controllerOf(server).setState(GameController::STATE_WAVE_CREATION, 0.0);
        after = server.netRandom;
    });
    // The first four words after the wave's making are its start's: the
    // scroll angle, the gift's x, its weapon (one of seven candidates) and
    // its fall speed. (The controller draws more for its own top-up.)
    EXPECT_GE(wordsBetween(before, after), 4);
    // Draws come from a copy, so the server's generator is left as the wave left it.
    NetRandom replay = before;
    const float angle = NetRandom::scaleDraw(replay.next(), 2.0f * PI);
    // The draw spans twice 0.9 x 400 x scale and is shifted down by half of it. At scale 2 a draw
    // in [0, 1440) becomes [-720, 720), which is the case's halfSpread.
    const float x = NetRandom::scaleDraw(replay.next(), 2.0f * 0.9f * 400.0f * c.scaleBefore) -
                    0.9f * 400.0f * c.scaleBefore;
    // The third word modulo 7 picks an index into the seven candidates: a word of 10 gives index
    // 3, which is type 4.
    const int type = std::vector<int>{0, 1, 2, 4, 7, 8, 9}[replay.next() % 7u];
    // Fall speed in [50, 100).
    const float fall = NetRandom::scaleDraw(replay.next(), 50.0f) + 50.0f;
    // After one frame the gift has fallen for one step, so its y is expected at c.y less fall x
    // testFrameStep.
    frame();
    std::set<int> types;
    std::set<float> angles;
    for (NetRole* role : roles) {
        const auto gifts = inLayer<CollectibleGift>(*role, GameControllerFace::LAYER_WORLD);
        ASSERT_EQ(gifts.size(), 1u);
        EXPECT_GE(gifts[0]->position.x, -c.halfSpread);
        EXPECT_LT(gifts[0]->position.x, c.halfSpread);
        types.insert(gifts[0]->type);
        EXPECT_EQ(gifts[0]->type, type);
        EXPECT_FLOAT_EQ(gifts[0]->position.x, x);
        EXPECT_NEAR(gifts[0]->position.y, c.y - fall * static_cast<float>(testFrameStep), 0.05f);
        // The velocity points down, so its negated y should equal the drawn fall speed.
        EXPECT_NEAR(-gifts[0]->velocity.y, fall, 0.1f);
        EXPECT_FLOAT_EQ(waveOf(*role)->scrollAngle, angle);
        const Wave* w = waveOf(*role);
        ASSERT_NE(w, nullptr);
        // The field is at scale 2 on every case, whether the controller started from 1 or from 2.
        EXPECT_EQ(w->playfieldScale, 2.0f);
        EXPECT_GE(w->scrollAngle, 0.0f);
        EXPECT_LT(w->scrollAngle, 2.0f * PI);
        angles.insert(w->scrollAngle);
    }
    // A set across all roles holds one value only when every machine agrees.
    EXPECT_EQ(types.size(), 1u) << "the same weapon everywhere";
    EXPECT_EQ(angles.size(), 1u) << "the same heading everywhere";
    // Planet 3 without the rush: the late weapons stay locked either way.
    EXPECT_TRUE(std::set<int>({0, 1, 2, 4, 7, 8, 9}).count(*types.begin())) << *types.begin();
}

// Wave 30 starts from scale 1, so its spread is 360. The others start from 2, giving 720, and the
// unlocks are tried both off and on.
INSTANTIATE_TEST_SUITE_P(Waves, FeatherGiftTest,
                         ::testing::Values(GiftCase{30, 1.0f, 290.0f, 360.0f, false},
                                           GiftCase{31, 2.0f, 530.0f, 720.0f, false},
                                           GiftCase{32, 2.0f, 530.0f, 720.0f, true},
                                           GiftCase{37, 2.0f, 530.0f, 720.0f, true}),
                         [](const ::testing::TestParamInfo<GiftCase>& param) {
                             return "Wave" + std::to_string(param.param.wave);
                         });

// --- Banners ---

namespace {

struct BannerCase {
    int wave;
    // Only wave 30's case selects string 1508 here; every other wave expects its number line.
    const wchar_t* first; // "" : the wave number's line
    // A string id, looked up in the language table for the second line.
    int title;
    int subtitle; // 0: none
};

struct FeatherBannerTest : WaveWorld, ::testing::WithParamInterface<BannerCase> {};

} // namespace

TEST_P(FeatherBannerTest, TheBannerFollowsTheWaveWithinThePlanet)
{
    const BannerCase& c = GetParam();
    startWave(c.wave);
    // The number line counts from one, so wave 31 shows "Wave 32".
    const std::wstring first =
        *c.first ? std::wstring(language->getString(1508)) : L"Wave " + std::to_wstring(c.wave + 1);
    for (NetRole* role : roles) {
        GameHud* hud = controllerOf(*role).getHud();
        ASSERT_NE(hud, nullptr);
        EXPECT_EQ(hud->lineTexts[0], first);
        EXPECT_EQ(hud->lineTexts[1], std::wstring(language->getString(c.title)));
        // A subtitle of 0 expects an empty third line.
        EXPECT_EQ(hud->lineTexts[2], c.subtitle ? std::wstring(language->getString(c.subtitle)) : L"");
        ASSERT_NE(waveOf(*role), nullptr);
        // Every wave of the run offers the clean sweep.
        EXPECT_TRUE(waveOf(*role)->bCleanSweepOffered);
    }
}

INSTANTIATE_TEST_SUITE_P(Waves, FeatherBannerTest,
                         ::testing::Values(BannerCase{30, L"threat", 1509, 1510}, BannerCase{31, L"", 1509, 1510},
                                           BannerCase{32, L"", 1513, 1514}, BannerCase{33, L"", 1511, 0},
                                           BannerCase{34, L"", 1511, 0}, BannerCase{35, L"", 1513, 1514},
                                           BannerCase{36, L"", 1512, 0}, BannerCase{37, L"", 1512, 0}),
                         [](const ::testing::TestParamInfo<BannerCase>& param) {
                             return "Wave" + std::to_string(param.param.wave);
                         });

// Pins the English text behind each string id the run uses, so that a banner test cannot pass by
// reading a different id with the same lookup.
TEST_F(FeatherRunTest, TheTextsAreTheRunsOwn)
{
    const std::pair<int, const wchar_t*> texts[] = {
        {1508, L"Threat detected:"}, {1509, L"Floating Feathers"}, {1510, L"Taking evasive action!"},
        {1511, L"Pillow Fight!"}, {1512, L"Feathers, Feathers Everywhere"}, {1513, L"Turkey Ambush"},
        {1514, L"Incoming!"}, {1581, L"Whoa, those must have been some pillows!"}, {1582, L"I'm almost through!"}};
    for (const auto& [id, text] : texts)
        EXPECT_EQ(std::wstring(language->getString(id)), text) << id;
}

// --- Speech ---

namespace {

struct OnePlayerFeatherTest : WaveWorld {
    // One player only, which the speech checks need: the two-player world shows no speech.
    OnePlayerFeatherTest() { players = 1; }
};

// True when the first player's ship on this role has a speech bubble still counting down. It is
// false when there is no player, no ship or no bubble.
bool speaks(WaveWorld& w, NetRole& role)
{
    // The player list holds links, so the first child is cast through OvxBase before it becomes a
    // PlayerInfo.
    auto* player = static_cast<PlayerInfo*>(static_cast<OvxBase*>(w.rootOf(role).getPlayerInfoList()->firstChild));
    PlayerObject* ship = player ? player->getShip() : nullptr;
    return ship && ship->speechBubble && ship->speechBubble->timeLeft > 0.0;
}

} // namespace

struct OnePlayerSpeechTest : OnePlayerFeatherTest, ::testing::WithParamInterface<std::pair<int, bool>> {};

TEST_P(OnePlayerSpeechTest, WavesThirtyFourAndThirtySevenSpeakInALocalGameOnly)
{
    for (int i = 0; i < 300; ++i)
        frame(); // the ship warps in
    // Stepping 300 frames first lets the ship arrive before the census.
    census(GetParam().first);
    // On the local client `first`, zero-based waves 33 and 36 speak; the banner shows these as
    // Waves 34 and 37.
    EXPECT_EQ(speaks(*this, first), GetParam().second);
    // The server never shows the bubble.
    EXPECT_FALSE(speaks(*this, server));
}

INSTANTIATE_TEST_SUITE_P(Waves, OnePlayerSpeechTest,
                         ::testing::Values(std::pair{33, true}, std::pair{34, false}, std::pair{36, true}),
                         [](const ::testing::TestParamInfo<std::pair<int, bool>>& param) {
                             return "Wave" + std::to_string(param.param.first);
                         });

TEST_F(FeatherRunTest, NoSpeechInAGameOfTwo)
{
    // Wave 33 speaks with one player but not with two.
    census(33);
    for (NetRole* role : roles)
        EXPECT_FALSE(speaks(*this, *role));
}

// --- Slots ---

TEST_F(FeatherRunTest, SlotsEnterOnTheGrownFieldAcrossTheDrift)
{
    startWave(31); // the field at scale 2: 1600 by 960
    struct Case {
        // The start's offset across the drift.
        float o;
        float x, y; // the start point for a scroll angle of pi/2 (drift straight down)
    };
    // With a heading of pi/2, an offset inside the field starts at x = o and y = 736. Offsets at
    // or beyond 1056 give the origin.
    const Case cases[] = {{0.0f, 0.0f, 736.0f}, {-879.0f, -879.0f, 736.0f}, {500.0f, 500.0f, 736.0f},
                          // outside the grown field (x range [-1056, 1056)): no move
                          {1100.0f, 1100.0f, 0.0f}, {-1200.0f, -1200.0f, 0.0f}};
    onServer([&] {
        WaveScript s;
        // Built on the server, at heading pi/2 and scale 2.
        const featherRun::Slots slots(s, PI / 2.0f, 2.0f);
        EXPECT_NEAR(slots.spread, 880.0f, 2.0f);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.o);
            const Vector3 at = slots.startOf(c.o);
            EXPECT_NEAR(at.x, c.x, 0.01f);
            EXPECT_NEAR(at.y, c.y, 0.01f);
        }
    });
}

// The drift speed grows by 12.5 per wave of the run from 150. The index is held to [0, 8], so -1
// gives 150 and 12 gives 8's 250.
TEST_F(FeatherRunTest, DriftSpeedsOfTheRun)
{
    const float speeds[] = {150.0f, 162.5f, 175.0f, 187.5f, 200.0f, 212.5f, 225.0f, 237.5f};
    for (int v = 0; v < 8; ++v)
        EXPECT_FLOAT_EQ(featherRun::driftSpeed(v), speeds[v]) << v;
    EXPECT_FLOAT_EQ(featherRun::driftSpeed(-1), 150.0f);
    EXPECT_FLOAT_EQ(featherRun::driftSpeed(12), 250.0f);
}

// --- The belt's timing ---

TEST_F(FeatherRunTest, BeltItemsEnterAQuarterSecondApartBombsAtTenTwentyAndThirty)
{
    const WaveCensus census = this->census(30);
    // The belt is the only timed-release group in wave 30.
    const auto belts = censusObjectsOfExactly<EnemyGroupTimedRelease>(*this, census);
    ASSERT_EQ(belts.size(), 1u);
    std::vector<Enemy*> items;
    // Feathers and bombs are gathered in creation order, which is the order in which they enter
    // the belt.
    for (const CensusEntry& e : census.created) {
        auto* o = server.lookupObject(e.id);
        if (dynamic_cast<Feather*>(o) || dynamic_cast<Bomb*>(o))
            items.push_back(static_cast<Enemy*>(o));
    }
    ASSERT_EQ(items.size(), 32u);
    // Items 10, 20 and 30 are the bombs; the other 29 are feathers.
    for (int i : {10, 20, 30})
        EXPECT_NE(dynamic_cast<Bomb*>(items[static_cast<size_t>(i)]), nullptr) << i;
    // The bombs fly a quarter faster than the feathers' drift.
    const auto lines = censusObjectsOfExactly<MoverLinear>(*this, census);
    // There are three linear movers, one for each bomb.
    ASSERT_EQ(lines.size(), 3u);
    for (const MoverLinear* line : lines)
        EXPECT_NEAR(std::hypot(line->velocity.x, line->velocity.y), 1.25f * featherRun::driftSpeed(0), 0.2f);
    std::vector<int> ids;
    for (Enemy* e : items)
        ids.push_back(e->objectUID);
    holdFire();
    std::map<int, double> enteredAt;
    double t = 2 * testFrameStep; // the census's frame and the silencing one
    // Nine seconds covers the 7.75 s that 31 intervals of 0.25 s take.
    for (int f = 0; f < 60 * 9; ++f) {
        // Records the first frame on which each item's parent is the belt.
        for (size_t i = 0; i < ids.size(); ++i)
            if (!enteredAt.count(static_cast<int>(i)))
                if (auto* e = dynamic_cast<Enemy*>(server.lookupObject(ids[i])); e && e->parent == belts[0])
                    enteredAt[static_cast<int>(i)] = t;
        shieldedFrame();
        t += testFrameStep;
    }
    ASSERT_EQ(enteredAt.size(), 32u);
    // Each gap is 0.25 s plus up to one frame, because a release waits for the next frame
    // boundary.
    for (int i = 1; i < 32; ++i)
        EXPECT_NEAR(enteredAt[i] - enteredAt[i - 1], 0.25 + testFrameStep / 2, testFrameStep) << i;
    // Each interval ends on a frame boundary, no earlier than 0.25 s.
    EXPECT_GE(enteredAt[31] - enteredAt[0], 7.75 - testFrameStep / 2);
    // Each of the 31 intervals can run at most one frame late, which gives the upper bound.
    EXPECT_LE(enteredAt[31] - enteredAt[0], 7.75 + 31 * testFrameStep);
}

// --- The ambush ---

namespace {

struct AmbushCase {
    int wave;
    // The wave's speed index is the wave less 30: driftSpeed(2) is 175 and driftSpeed(5) is 212.5.
    float speed; // the drift speed
};

struct FeatherAmbushTest : WaveWorld, ::testing::WithParamInterface<AmbushCase> {};

} // namespace

TEST_P(FeatherAmbushTest, FourteenFeathersAndTwentySixColumnsOfThreeToSevenChickens)
{
    const AmbushCase& c = GetParam();
    const WaveCensus census = this->census(c.wave);
    // Stops here if the census itself failed, so no counts are read from a broken wave.
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(census.count(Feather::classRecord), 14);
    // One group for the slot queue plus one for each of the 26 columns.
    EXPECT_EQ(census.count(EnemyGroupTimedRelease::classRecord), 1 + 26);
    const int chickens = census.count(Chicken::classRecord);
    EXPECT_GE(chickens, 26 * 3);
    EXPECT_LE(chickens, 26 * 7);
    // Each chicken has one linear mover and one point.
    EXPECT_EQ(census.count(MoverLinear::classRecord), chickens);
    EXPECT_EQ(census.count(MoverPoint::classRecord), chickens);
    // At the least, 78 chickens, this comes to 148 + 156 = 304 draws.
    EXPECT_EQ(census.draws, 40 + 14 * 4 + 26 * 2 + 2 * chickens) << "152 + 2 x chickens with the start's 4";
    // Everything is placed by the census frame: no spawn commands.
    EXPECT_EQ(census.spawnCommands, 0);

    // A column's chickens share their start and fly at 1.25 V.
    const auto columns = censusObjectsOfExactly<EnemyGroupTimedRelease>(*this, census);
    const auto all = censusObjectsOfExactly<Chicken>(*this, census);
    const auto lines = censusObjectsOfExactly<MoverLinear>(*this, census);
    // The i-th linear mover is taken as the i-th chicken's, since both lists are in creation
    // order.
    for (size_t i = 0; i < all.size(); ++i) {
        const Vector3 v = lines[i]->velocity;
        // 1.25 x 175 = 218.75 on wave 32, within one unit.
        EXPECT_NEAR(std::hypot(v.x, v.y), 1.25f * c.speed, 1.0f) << "sent as 16-bit floats";
        ASSERT_NE(all[i]->group.target, nullptr);
        // columns[0] is the slot queue; a chicken's group is always one of the 26 columns.
        EXPECT_NE(all[i]->group.target, columns[0]) << "in a column, not the slot queue";
    }
}

INSTANTIATE_TEST_SUITE_P(Waves, FeatherAmbushTest,
                         ::testing::Values(AmbushCase{32, 175.0f}, AmbushCase{35, 212.5f}),
                         [](const ::testing::TestParamInfo<AmbushCase>& param) {
                             return "Wave" + std::to_string(param.param.wave);
                         });

TEST_F(FeatherRunTest, AColumnFliesInSingleFileAQuarterSecondApart)
{
    const WaveCensus census = this->census(32);
    const auto columns = censusObjectsOfExactly<EnemyGroupTimedRelease>(*this, census);
    // One slot queue plus 26 columns.
    ASSERT_EQ(columns.size(), 27u);
    EnemyGroupTimedRelease* column = columns[1]; // slot 1
    std::vector<int> ids;
    for (Chicken* ch : censusObjectsOfExactly<Chicken>(*this, census))
        if (ch->group.target == column)
            ids.push_back(ch->objectUID);
    // A column holds at least three chickens.
    ASSERT_GE(ids.size(), 3u);
    holdFire();
    // Slot 1 comes 0.375 s after the start, its chickens 0.25 s apart: all
    // are out 0.375 + 0.25 x (n - 1) s later; then neighbours are 0.25 x
    // 1.25 x 175 units apart.
    for (int f = 0; f < 60 * 3; ++f)
        shieldedFrame();
    for (size_t i = 1; i < ids.size(); ++i) {
        auto* a = dynamic_cast<Chicken*>(server.lookupObject(ids[i - 1]));
        auto* b = dynamic_cast<Chicken*>(server.lookupObject(ids[i]));
        if (!a || !b)
            continue; // removed past the far edge
        // 0.25 s at 218.75 units a second is 54.7 units; a release waits for
        // the frame boundary after its interval, up to two frames more.
        const float apart = std::hypot(a->position.x - b->position.x, a->position.y - b->position.y);
        EXPECT_GE(apart, 54.7f - 0.5f) << i;
        // The upper bound adds two frames of travel at 218.75 per second, about 7.3 units, plus
        // slack.
        EXPECT_LE(apart, 54.7f + 2.0f * 218.75f / 60.0f + 0.5f) << i;
    }
}

// --- Every wave of the run to its end ---

namespace {

struct FeatherPlayedTest : WaveWorld, ::testing::WithParamInterface<int> {};

// Server code: the ships cannot be zapped or crashed into, and every live
// tangible enemy in play that is not a group dies by a kill of no player.
void shootEverything(WaveWorld& w, OvxBase& list, int& kills)
{
    // Walks one level of the list, recursing into groups.
    for (BasicLink* c = list.firstChild; c; c = c->next) {
        auto* o = static_cast<OvxBase*>(c);
        if (o->bDead)
            continue;
        // Groups are searched but never killed themselves.
        if (auto* g = dynamic_cast<EnemyGroup*>(o)) {
            shootEverything(w, *g, kills);
            continue;
        }
        // Intangible enemies and those already at zero health are passed by. kill(nullptr) credits
        // no player, and each kill is counted.
        if (auto* e = dynamic_cast<Enemy*>(o); e && !e->bIntangible && e->health > 0) {
            e->kill(nullptr);
            ++kills;
        }
    }
}

} // namespace

TEST_P(FeatherPlayedTest, EveryFrameAgreesUntilTheWaveEndsInOneFrameEverywhere)
{
    const int wave = GetParam();
    // The frame number on which each role first reached wave-over.
    std::map<NetRole*, int> endedAt;
    int kills = 0;
    onServer([&] {
        controllerOf(server).setWave(wave);
        controllerOf(server).setState(GameController::STATE_WAVE_CREATION, 0.0);
    });
    // Runs for up to 60 seconds of frames, stopping once the server's wave is over.
    for (int i = 0; i < 60 * 60 && !endedAt.count(&server); ++i) {
        // Nothing is shot until the wave is running.
        if (controllerOf(server).OvxBase::state == GameController::STATE_WAVE_RUNNING)
            onServer([&] {
                shieldShips();
                shootEverything(*this, *controllerOf(server).getLayer(GameControllerFace::LAYER_PLAY), kills);
            });
        frame();
        for (NetRole* role : roles)
            if (!endedAt.count(role) && controllerOf(*role).OvxBase::state == GameController::STATE_WAVE_OVER)
                endedAt[role] = frameNumber;
        // A failure raised during the frame ends the run at once.
        if (HasFailure())
            return;
    }
    ASSERT_TRUE(endedAt.count(&server)) << "the wave did not end";
    const bool bAmbush = wave == 32 || wave == 35;
    if (bAmbush)
        EXPECT_GE(kills, 14 + 26 * 3);
    else
        EXPECT_EQ(kills, 32);
    for (NetRole* role : roles) {
        EXPECT_EQ(endedAt[role], endedAt[&server]) << "the wave ends in the same frame everywhere";
        // Each role's play layer is left empty.
        EXPECT_EQ(controllerOf(*role).getLayer(GameControllerFace::LAYER_PLAY)->firstChild, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Waves, FeatherPlayedTest, ::testing::Values(30, 31, 32, 33, 34, 35, 36, 37),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return "Wave" + std::to_string(param.param);
                         });
