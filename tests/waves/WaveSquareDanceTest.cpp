// The square dances of waves 16, 43 and 82 on the fake clock: each dancer's
// entry is cut by its duration at its fraction of the path and goes once
// the first corner holds; then it steps round its square from its first
// corner, a quarter turn a second, clockwise on even squares and
// counter-clockwise on odd ones, the dancers of one slot on their own
// corners and in step. The slots follow the play field the script saw.
#include "waves/WaveTargets.h"
#include "waves/WaveWorld.h"

#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chicks/Chick.h"
#include "game/enemies/shells/EggShell.h"
#include "game/objects/Enemy.h"
#include "game/objects/MoverController.h"
#include "game/objects/MoverPoint.h"
#include "game/objects/movers/MoverBezier.h"
#include "game/objects/movers/MoverWait.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr float PI_F = 3.1415927f;

// One dancer as the script placed it.
struct Dancer {
    Enemy* enemy = nullptr;
    float x = 0, y = 0, radius = 0, firstCorner = 0, turn = 0;
    int slot = 0;
    Vector3 corner(int k) const
    {
        const float a = firstCorner + static_cast<float>(k) * turn * PI_F / 2.0f;
        return {x + radius * std::cos(a), y + radius * std::sin(a), 0.0f};
    }
};

struct DanceCase {
    int wave;
    int dancers;
    float entryRate;
    double entrySeconds;
    // Slot, radius, first corner and sense of dancer `i` in creation order.
    Dancer (*layout)(int i);
};

float column(int c, float left, float right)
{
    return left + static_cast<float>(c) / 7.0f * (right - left);
}

Dancer layout16(int i)
{
    const int c = i / 4, r = i % 4;
    const float s = (c + r) % 2 == 0 ? -1.0f : 1.0f;
    return {nullptr, column(c, -250.0f, 250.0f), 220.0f - static_cast<float>(r) / 3.0f * 200.0f, 25.0f, 3.0f * PI_F / 4.0f, s, i};
}

Dancer layout43(int i)
{
    const int slot = i / 2, m = i % 2, c = slot / 3, r = slot % 3;
    const float s = (c + r) % 2 == 0 ? -1.0f : 1.0f;
    return {nullptr, column(c, -320.0f, 320.0f), 168.0f * (1.0f - static_cast<float>(r) / 2.0f), 25.0f,
            3.0f * PI_F / 4.0f + static_cast<float>(m) * PI_F, s, slot};
}

Dancer layout82(int i)
{
    const int slot = i / 4, m = i % 4, c = slot / 4, r = slot % 4;
    const float s = (c + r) % 2 == 0 ? -1.0f : 1.0f;
    return {nullptr, column(c, -480.0f, 480.0f), 252.0f - static_cast<float>(r) * 120.0f, 50.0f - 15.0f * s,
            3.0f * PI_F / 4.0f + static_cast<float>(m) * PI_F / 2.0f, s, slot};
}

const DanceCase CASES[] = {
    {16, 32, 0.5f, 1.5, &layout16},
    {43, 48, 1.0f, 0.5, &layout43},
    {82, 128, 0.5f, 1.5, &layout82},
};

struct WaveSquareDanceTest : WaveWorld, ::testing::WithParamInterface<DanceCase> {
    std::vector<Dancer> dancers;
    double sinceScript = 0.0;

    void build()
    {
        const DanceCase& c = GetParam();
        census(c.wave);
        sinceScript = testFrameStep;
        int i = 0;
        for (BasicLink* l = controllerOf(server).getLayer(GameControllerFace::LAYER_PLAY)->firstChild; l; l = l->next) {
            auto* e = dynamic_cast<Enemy*>(static_cast<OvxBase*>(l));
            ASSERT_NE(e, nullptr);
            Dancer d = c.layout(i++);
            d.enemy = e;
            dancers.push_back(d);
        }
        ASSERT_EQ(static_cast<int>(dancers.size()), c.dancers);
    }
    void step()
    {
        onServer([&] { holdAttacksUnder(controllerOf(server).getLayer(GameControllerFace::LAYER_PLAY)); });
        frame();
        sinceScript += testFrameStep;
    }
};

float distance(const Vector3& a, const Vector3& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

TEST_P(WaveSquareDanceTest, TheEntryIsCutByItsDurationAndGoesOnceTheFirstCornerHolds)
{
    build();
    const DanceCase& c = GetParam();
    std::vector<MoverBezier*> entries;
    for (const Dancer& d : dancers) {
        auto* entry = dynamic_cast<MoverBezier*>(d.enemy->getMoverController()->getActiveMover());
        ASSERT_NE(entry, nullptr) << "each dancer starts on its entry";
        entries.push_back(entry);
    }
    std::vector<int> entryIds;
    for (MoverBezier* e : entries)
        entryIds.push_back(e->objectUID);
    std::vector<float> lastProgress(entries.size(), 0.0f);
    std::vector<double> cutAt(entries.size(), -1.0);
    while (sinceScript < c.entrySeconds + 1.0) {
        step();
        for (size_t i = 0; i < dancers.size(); ++i) {
            MoverController* mc = dancers[i].enemy->getMoverController();
            if (cutAt[i] < 0.0 && mc->getActiveMover() == entries[i]) {
                lastProgress[i] = entries[i]->progress;
            } else if (cutAt[i] < 0.0) {
                cutAt[i] = sinceScript;
                EXPECT_NE(dynamic_cast<MoverPoint*>(mc->getActiveMover()), nullptr) << "the first corner takes over";
            }
        }
    }
    for (size_t i = 0; i < dancers.size(); ++i) {
        SCOPED_TRACE(i);
        // Legs end on a frame boundary: the nominal time is a lower bound.
        EXPECT_GE(cutAt[i], c.entrySeconds);
        EXPECT_LT(cutAt[i], c.entrySeconds + 3 * testFrameStep);
        EXPECT_NEAR(lastProgress[i], c.entryRate * c.entrySeconds, 0.02f);
        for (NetRole* role : roles)
            EXPECT_EQ(role->lookupObject(entryIds[i]), nullptr) << "the entry runs once";
    }
}

TEST_P(WaveSquareDanceTest, EachDancerStepsRoundItsSquareFromItsFirstCornerOneCornerASecond)
{
    build();
    const DanceCase& c = GetParam();
    struct Visit {
        int corner;
        double at;
    };
    // A corner is reached when its rest begins: the dancer is then on it
    // (a chicken bobs a few units up and down as it flies).
    std::vector<std::vector<Visit>> visits(dancers.size());
    std::vector<Mover*> resting(dancers.size(), nullptr);
    while (sinceScript < c.entrySeconds + 9.0) {
        step();
        for (size_t i = 0; i < dancers.size(); ++i) {
            const Dancer& d = dancers[i];
            auto* rest = dynamic_cast<MoverWait*>(d.enemy->getMoverController()->getActiveMover());
            if (rest && rest != resting[i]) {
                int nearest = 0;
                for (int k = 1; k < 4; ++k)
                    if (distance(d.enemy->position, d.corner(k)) < distance(d.enemy->position, d.corner(nearest)))
                        nearest = k;
                EXPECT_NEAR(d.enemy->position.x, d.corner(nearest).x, 0.5f);
                EXPECT_NEAR(d.enemy->position.y, d.corner(nearest).y, 8.0f);
                visits[i].push_back({nearest, sinceScript});
            }
            resting[i] = rest;
        }
    }
    for (size_t i = 0; i < dancers.size(); ++i) {
        SCOPED_TRACE(i);
        const std::vector<Visit>& v = visits[i];
        ASSERT_GE(v.size(), 8u) << "two laps at least";
        // Legs end on frame boundaries: the nominal times are lower bounds.
        EXPECT_GE(v[0].at, c.entrySeconds + 0.5);
        EXPECT_LE(v[0].at, c.entrySeconds + 0.5 + 3.5 * testFrameStep);
        for (size_t n = 0; n < v.size(); ++n) {
            EXPECT_EQ(v[n].corner, static_cast<int>(n % 4)) << "visit " << n;
            if (n > 0) {
                EXPECT_GE(v[n].at - v[n - 1].at, 1.0 - 2 * testFrameStep);
                EXPECT_LE(v[n].at - v[n - 1].at, 1.0 + 3 * testFrameStep);
            }
        }
        // The dancers of one slot step together.
        if (i > 0 && dancers[i - 1].slot == dancers[i].slot) {
            EXPECT_EQ(v[0].at, visits[i - 1][0].at);
        }
    }
}

TEST_P(WaveSquareDanceTest, ADancerKilledInItsEntryLeavesItsCornerEmptyForGood)
{
    build();
    const DanceCase& c = GetParam();
    const int perSlot = c.dancers / (dancers.back().slot + 1);
    // Dancer 1 (wave 43's first chicken, not a shell that would free its
    // chick) dies halfway through its entry.
    while (sinceScript < c.entrySeconds / 2.0)
        step();
    const Dancer victim = dancers[1];
    killOnServer(victim.enemy);
    step();
    OvxBase* play = controllerOf(server).getLayer(GameControllerFace::LAYER_PLAY);
    EXPECT_EQ(static_cast<int>(targetsUnder(play).size()), c.dancers - 1);
    // A lap: only the slot's other dancers are on its square, apart
    // (between corners the dancers' chords come within a radius of each
    // other, less a chicken's bob) once the entries are over.
    int frames = 0;
    while (sinceScript < c.entrySeconds + 5.0) {
        step();
        if (sinceScript < c.entrySeconds + 1.0)
            continue;
        int near = 0;
        std::vector<Vector3> at;
        for (Enemy* e : targetsUnder(play))
            if (distance(e->position, {victim.x, victim.y, 0.0f}) < victim.radius + 5.0f) {
                ++near;
                for (const Vector3& other : at)
                    EXPECT_GT(distance(other, e->position), 0.8f * victim.radius);
                at.push_back(e->position);
            }
        EXPECT_EQ(near, perSlot - 1) << "at " << sinceScript;
        if (++frames > 0 && HasFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Waves, WaveSquareDanceTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<DanceCase>& param) {
                             return "Wave" + std::to_string(param.param.wave);
                         });
