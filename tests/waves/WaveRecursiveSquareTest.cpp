// Waves 46 and 107 on a server and two clients: the fractal's leaves and
// their body frames, the squares stepping round their corners in step
// (the way each level steps, which squares turn, the 20 s circuit), the bomb
// drifting onto the centre in 16 s, a shot bomb's shockwave crediting its
// shooter, and the whole wave played to its end by kills, every frame
// compared.
#include "waves/WaveTargets.h"
#include "waves/WaveWorld.h"

#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chickens/ChickenShooter.h"
#include "game/enemies/droids/AnchorEnemy.h"
#include "game/enemies/hazards/Bomb.h"
#include "game/enemies/hazards/Shockwave.h"
#include "game/flow/GameController.h"
#include "game/flow/MyRootObject.h"
#include "game/objects/Enemy.h"
#include "game/objects/Mover.h"
#include "game/objects/MoverController.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr float PI = 3.14159265f;

Vector3 at(const Enemy* e)
{
    return e->getMoverController()->position;
}

// Into [-pi, pi].
float wrapped(float a)
{
    return std::remainder(a, 2.0f * PI);
}

// A member of the fractal and the anchor its legs follow.
struct Member {
    Enemy* enemy = nullptr;
    Enemy* parent = nullptr;
    int level = 0; // 1 and 2: square anchors; 3: leaves
};

struct Fractal {
    AnchorEnemy* centre = nullptr;
    Bomb* bomb = nullptr;
    std::vector<Member> nodes; // by id
    std::vector<Enemy*> leaves;
};

// The server's fractal: the centre is the anchor without a program; every
// other member's legs name its parent.
Fractal fractalOf(WaveWorld& w, NetRole& role)
{
    Fractal f;
    std::vector<Enemy*> members;
    for (Enemy* e : w.inLayer<Enemy>(role, GameControllerFace::LAYER_PLAY)) {
        if (auto* b = dynamic_cast<Bomb*>(e))
            f.bomb = b;
        else if (auto* a = dynamic_cast<AnchorEnemy*>(e); a && !f.centre)
            f.centre = a; // the first made
        else
            members.push_back(e);
    }
    std::map<const Enemy*, int> level{{f.centre, 0}};
    for (Enemy* e : members) {
        Enemy* parent = nullptr;
        for (BasicLink* c = e->getMoverController()->firstChild; c && !parent; c = c->next)
            if (auto* m = dynamic_cast<Mover*>(static_cast<OvxBase*>(c)))
                parent = m->getTarget();
        const int l = level.count(parent) ? level[parent] + 1 : -1;
        level[e] = l;
        f.nodes.push_back({e, parent, l});
        if (dynamic_cast<Chicken*>(e))
            f.leaves.push_back(e);
    }
    return f;
}

// Where a member stands in its parent's frame, unsquashed: its corner's
// angle and its distance (the square's size).
struct Corner {
    float angle;
    float size;
};
Corner cornerOf(const Member& n)
{
    const Vector3 d = at(n.enemy) - at(n.parent);
    const float r = -n.parent->getMoverRotation();
    const float x = d.x * std::cos(r) - d.y * std::sin(r);
    const float y = (d.x * std::sin(r) + d.y * std::cos(r)) / 0.8f;
    return {std::atan2(y, x), std::hypot(x, y)};
}

// A bomb in play below `node` (let out of its groups), or null.
Bomb* liveBombBelow(OvxBase* node)
{
    for (BasicLink* c = node->firstChild; c; c = c->next) {
        auto* o = static_cast<OvxBase*>(c);
        if (auto* b = dynamic_cast<Bomb*>(o); b && !b->bDead && b->health > 0)
            return b;
        if (Bomb* b = liveBombBelow(o))
            return b;
    }
    return nullptr;
}

struct WaveRecursiveSquareTest : WaveWorld {
    void build(int wave)
    {
        parkShips(395.0f, -235.0f);
        census(wave);
        holdFire();
    }
    void play(double seconds)
    {
        for (double t = 0.0; t + 1e-9 < seconds && !HasFailure(); t += testFrameStep)
            frame();
    }
};

struct FrameCase {
    int wave;
    int skin;
    int leaf;  // in the order made
    int frame; // of the 48 round the circle
    float x, y; // nominal place from the centre
};

struct LeafFrameTest : WaveRecursiveSquareTest, ::testing::WithParamInterface<FrameCase> {};

struct StepCase {
    int wave;
    int step[4]; // quarter turns a pause, by level (1, 2: anchors; 3: leaves)
};
struct SteppingTest : WaveRecursiveSquareTest, ::testing::WithParamInterface<StepCase> {};

struct BombCase {
    int wave;
    double wait; // seconds of the campaign until the bomb stands among enemies
};
struct BombCreditTest : WaveRecursiveSquareTest, ::testing::WithParamInterface<BombCase> {};

struct FractalRunTest : WaveRecursiveSquareTest, ::testing::WithParamInterface<int> {};

} // namespace

// The first smallest square sits about (300, 0): its leaves 0, 1 and 3 are
// at (350, 0), (300, 50) and (300, -50).
TEST_P(LeafFrameTest, ALeafShowsTheFrameOfItsNominalBearing)
{
    const FrameCase& c = GetParam();
    build(c.wave);
    const Fractal f = fractalOf(*this, server);
    ASSERT_EQ(f.leaves.size(), 64u);
    for (NetRole* role : roles) {
        auto* leaf = on<Chicken>(*role, f.leaves[static_cast<size_t>(c.leaf)]);
        ASSERT_NE(leaf, nullptr);
        EXPECT_EQ(leaf->skinFrame, c.frame);
        EXPECT_EQ(leaf->bodySkin, c.skin);
        EXPECT_EQ(dynamic_cast<ChickenShooter*>(leaf) != nullptr, c.wave == 107);
    }
    // The frame's slice of the circle holds the leaf's nominal bearing.
    const float slice = 2.0f * PI / 48.0f;
    EXPECT_GE(std::atan2(c.y, c.x) + PI, static_cast<float>(c.frame) * slice - 1e-5f);
    EXPECT_LT(std::atan2(c.y, c.x) + PI, static_cast<float>(c.frame + 1) * slice);
}

INSTANTIATE_TEST_SUITE_P(Waves, LeafFrameTest,
                         ::testing::Values(FrameCase{46, 0, 0, 24, 350, 0}, FrameCase{46, 0, 1, 25, 300, 50},
                                           FrameCase{46, 0, 3, 22, 300, -50}, FrameCase{107, 1, 0, 24, 350, 0},
                                           FrameCase{107, 1, 1, 25, 300, 50}, FrameCase{107, 1, 3, 22, 300, -50}));

// Sampled in the corner pauses (4 s legs, 1 s pauses, from the build): every
// member stands on a corner of its square; siblings stand a quarter turn
// apart in the order made; each level steps the way the wave gives; after
// four steps (20 s) each is back on its first corner. At 46 no anchor turns;
// at 107 each turns to its leg's corner angle.
TEST_P(SteppingTest, SquaresStepRoundTheirCornersInStepAndCloseTheCircuitIn20Seconds)
{
    const StepCase& c = GetParam();
    {
        build(c.wave);
        const Fractal f = fractalOf(*this, server);
        ASSERT_EQ(f.nodes.size(), 84u);
        const float size[4] = {0.0f, 200.0f, 100.0f, 50.0f};
        play(4.5); // the first pause: every leaf has blended off its entry
        std::vector<float> first;
        for (int pause = 0; pause < 5 && !HasFailure(); ++pause) {
            std::map<const Enemy*, std::vector<float>> siblings;
            for (size_t k = 0; k < f.nodes.size(); ++k) {
                const Member& n = f.nodes[k];
                ASSERT_GE(n.level, 1) << "member " << k << " has no parent in the fractal";
                const Corner corner = cornerOf(n);
                SCOPED_TRACE(testing::Message() << "member " << k << " level " << n.level << " pause " << pause);
                EXPECT_NEAR(corner.size, size[n.level], 0.5f);
                // A corner is 45 degrees off the axes.
                EXPECT_NEAR(wrapped(corner.angle - PI / 4.0f - PI / 2.0f * std::round((corner.angle - PI / 4.0f) /
                                                                                        (PI / 2.0f))),
                            0.0f, 0.01f);
                if (pause == 0) {
                    first.push_back(corner.angle);
                } else {
                    const float expected = first[k] + static_cast<float>(pause * c.step[n.level]) * PI / 2.0f;
                    EXPECT_NEAR(wrapped(corner.angle - expected), 0.0f, 0.01f);
                }
                siblings[n.parent].push_back(corner.angle);
                if (n.level < 3) {
                    const float own = n.enemy->getMoverRotation() - n.parent->getMoverRotation();
                    EXPECT_NEAR(wrapped(own - (c.wave == 46 ? 0.0f : corner.angle)), 0.0f, 0.01f);
                }
            }
            for (const auto& [parent, angles] : siblings) {
                ASSERT_EQ(angles.size(), 4u);
                for (size_t i = 1; i < 4; ++i)
                    EXPECT_NEAR(wrapped(angles[i] - angles[0] - static_cast<float>(i) * PI / 2.0f), 0.0f, 0.01f);
            }
            play(5.0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Waves, SteppingTest, ::testing::Values(StepCase{46, {0, 1, -1, 1}}, StepCase{107, {0, 1, 1, 1}}),
                         [](const ::testing::TestParamInfo<StepCase>& param) {
                             return "Wave" + std::to_string(param.param.wave);
                         });

// The bomb starts 1.15 half heights above the centre anchor and blends onto
// it at 1/16 a second: whole after 16 s, then it stays.
TEST_F(WaveRecursiveSquareTest, TheBombDriftsOntoTheCentreIn16SecondsAndStays)
{
    build(46);
    const Fractal f = fractalOf(*this, server);
    ASSERT_NE(f.bomb, nullptr);
    ASSERT_NE(f.centre, nullptr);
    const float h = controllerOf(server).getPlayfieldBounds().top;
    EXPECT_NEAR(at(f.centre).y, 0.5f * h, 0.01f);
    const Vector3 start = at(f.bomb) - at(f.centre);
    EXPECT_NEAR(start.x, 0.0f, 0.01f);
    EXPECT_NEAR(start.y, 1.15f * h, 0.5f);
    play(8.0);
    EXPECT_GT(std::hypot((at(f.bomb) - at(f.centre)).x, (at(f.bomb) - at(f.centre)).y), 10.0f) << "halfway";
    play(8.1);
    for (int k = 0; k < 2; ++k) {
        for (NetRole* role : roles) {
            const Vector3 d = at(on<Bomb>(*role, f.bomb)) - at(on<AnchorEnemy>(*role, f.centre));
            EXPECT_NEAR(std::hypot(d.x, d.y), 0.0f, 0.05f);
        }
        play(10.0);
    }
}

// A bomb shot by the second player's ship bursts into that player's
// shockwave; its hits credit that player alike on every machine and the
// other player not at all. At 46 the bomb drifts down amid the fractal; at
// 51 it circles the roulette wheel.
TEST_P(BombCreditTest, AShotBombsShockwaveCreditsItsShooterOnEveryMachine)
{
    const BombCase& c = GetParam();
    parkShips(395.0f, -235.0f);
    runCampaign(c.wave, GameController::STATE_WAVE_OVER, c.wait, [](GameController& gc) {
        holdAttacksUnder(gc.getLayer(GameControllerFace::LAYER_PLAY));
    });
    auto nextFrame = [&] {
        shieldShips();
        onServer([&] { holdAttacksUnder(controllerOf(server).getLayer(GameControllerFace::LAYER_PLAY)); });
        frame();
    };
    Bomb* bomb = nullptr;
    for (int k = 0; k < 300 && !bomb && !HasFailure(); ++k) {
        bomb = liveBombBelow(controllerOf(server).getLayer(GameControllerFace::LAYER_PLAY));
        if (!bomb)
            nextFrame();
    }
    ASSERT_NE(bomb, nullptr) << "no bomb in play";
    auto playerOf = [&](NetRole& role, int index) {
        auto* p = static_cast<PlayerInfo*>(static_cast<OvxBase*>(rootOf(role).getPlayerInfoList()->firstChild));
        for (int i = 0; i < index && p; ++i)
            p = static_cast<PlayerInfo*>(static_cast<OvxBase*>(p->next));
        return p;
    };
    int dealt[3][2], score[3][2];
    for (int r = 0; r < 3; ++r)
        for (int i = 0; i < 2; ++i) {
            dealt[r][i] = playerOf(*roles[r], i)->damageDealt;
            score[r][i] = playerOf(*roles[r], i)->score;
        }
    // The shot lands on every machine, as a player's shot does.
    const int id = bomb->objectUID;
    everywhere([&](GameController&) {
        auto* b = dynamic_cast<Enemy*>(THEROLE->lookupObject(id));
        ASSERT_NE(b, nullptr);
        b->takeDamage(playerOf(*static_cast<NetRole*>(THEROLE), 1)->getShip(), 1000, 2, b->position, nullptr);
    });
    const auto waves = inLayer<Shockwave>(server, GameControllerFace::LAYER_BACK);
    ASSERT_EQ(waves.size(), 1u);
    EXPECT_EQ(waves[0]->getPlayerOwnerObject(), playerOf(server, 1));
    for (int k = 0; k < 70 && !HasFailure(); ++k)
        nextFrame();
    EXPECT_GT(playerOf(server, 1)->damageDealt, dealt[0][1]) << "the blast hit enemies";
    EXPECT_GT(playerOf(server, 1)->score, score[0][1]) << "and killed some";
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(playerOf(*roles[r], 1)->damageDealt, playerOf(server, 1)->damageDealt);
        EXPECT_EQ(playerOf(*roles[r], 1)->score, playerOf(server, 1)->score);
        EXPECT_EQ(playerOf(*roles[r], 0)->damageDealt, dealt[r][0]);
        EXPECT_EQ(playerOf(*roles[r], 0)->score, score[r][0]);
    }
}

INSTANTIATE_TEST_SUITE_P(Waves, BombCreditTest, ::testing::Values(BombCase{46, 10.0}, BombCase{51, 9.0}),
                         [](const ::testing::TestParamInfo<BombCase>& param) {
                             return "Wave" + std::to_string(param.param.wave);
                         });

// Played whole: the leaves and the bomb are shot, one every other frame;
// the anchors are never shot and hold nothing open.
TEST_P(FractalRunTest, TheWholeWaveAgreesEveryFrameAndEndsWhenLeavesAndBombAreGone)
{
    const int wave = GetParam();
    {
        parkShips(395.0f, -235.0f);
        int frames = 0, kills = 0;
        const double played = runCampaign(wave, GameController::STATE_WAVE_OVER, 60.0, [&](GameController& gc) {
            shieldShips();
            if (++frames % 2 != 0)
                return;
            for (BasicLink* l = gc.getLayer(GameControllerFace::LAYER_PLAY)->firstChild; l; l = l->next) {
                auto* e = dynamic_cast<Enemy*>(static_cast<OvxBase*>(l));
                if (e && !e->bDead && e->bEssential && e->health > 0 && !dynamic_cast<AnchorEnemy*>(e)) {
                    e->kill(nullptr);
                    ++kills;
                    break;
                }
            }
        });
        for (NetRole* role : roles)
            ASSERT_EQ(controllerOf(*role).OvxBase::state, GameController::STATE_WAVE_OVER) << "after " << played << " s";
        EXPECT_EQ(kills, 65);
        EXPECT_EQ(controllerOf(server).waveStats.enemiesKilled, 65);
    }
}

INSTANTIATE_TEST_SUITE_P(Waves, FractalRunTest, ::testing::Values(46, 107),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return "Wave" + std::to_string(param.param);
                         });
