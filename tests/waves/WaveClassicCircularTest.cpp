// Wave 20 on a server and two clients: its banner and the safe-zone label
// (clients only, in their back layer), the release order and times in whole
// frames, the entries cut at three fifths and blended into the block's
// slots round the swinging anchor, and a wave that cannot end before its
// last release however fast the released enemies die.
#include "waves/WaveTargets.h"
#include "waves/WaveWorld.h"

#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chicks/Chick.h"
#include "game/enemies/droids/AnchorEnemy.h"
#include "game/flow/GameHud.h"
#include "game/flow/Wave.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/MoverController.h"
#include "game/objects/MoverPoint.h"
#include "game/objects/movers/MoverBezier.h"
#include "lang/Language.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int TEXT_TITLE = 1490; // "Roundabout Approach"

// One record per call of Wave::makeZoneLabel: whether the calling role was the server (read from
// THEROLE), and the position, size and safe flag it was given.
struct Label {
    bool bOnServer;
    Vector3 at;
    float size;
    bool bSafe;
};
std::vector<Label> labels;
// Lives at file scope because the hook installed in SetUp is a captureless lambda stored in a
// plain function pointer, so it cannot reach the fixture; SetUp clears it before each test.
OvxBase* (*realLabel)(const Vector3&, float, bool) = nullptr;

// X of block column i in the anchor's frame, 500/7 (about 71.4) apart: i = 0 gives 250 and i = 7
// gives -250, so column 0 is the right-hand one.
float slotX(int i)
{
    return 250.0f - static_cast<float>(i) / 7.0f * 500.0f;
}

// Y of row j in the anchor's frame, 60 apart: j = 0 gives -80 (the bottom row) and j = 4 gives
// 160.
float slotY(int j)
{
    return static_cast<float>(j) / 5.0f * 300.0f - 80.0f;
}

struct WaveClassicCircularTest : WaveWorld {
    AnchorEnemy* anchor = nullptr;
    EnemyGroupTimedRelease* group = nullptr;
    // Index k is column i = k / 5 and row j = k % 5, so 8 columns of 5 make the 40 enemies.
    std::vector<Enemy*> enemies; // column by column, bottom row first
    double sinceScript = 0.0;

    void SetUp() override
    {
        WaveWorld::SetUp();
        labels.clear();
        realLabel = Wave::makeZoneLabel;
        // Records the call, then forwards it to the saved factory so the real label still appears;
        // with no saved factory it returns null.
        Wave::makeZoneLabel = [](const Vector3& at, float size, bool bSafe) -> OvxBase* {
            labels.push_back({THEROLE->isServer, at, size, bSafe});
            return realLabel ? realLabel(at, size, bSafe) : nullptr;
        };
    }
    void TearDown() override
    {
        // Restored before the base teardown so later tests build real labels without recording.
        Wave::makeZoneLabel = realLabel;
        WaveWorld::TearDown();
    }
    void build()
    {
        // The roundabout sweeps the field's rim: the ships wait in the safe zone.
        parkShips(40.0f, -120.0f);
        // The census result is not kept: the anchor and group are found by layer, and the enemies
        // by the id range below.
        census(20);
        sinceScript = testFrameStep;
        const auto anchors = inLayer<AnchorEnemy>(server, GameControllerFace::LAYER_PLAY);
        const auto groups = inLayer<EnemyGroupTimedRelease>(server, GameControllerFace::LAYER_PLAY);
        ASSERT_EQ(anchors.size(), 1u);
        ASSERT_EQ(groups.size(), 1u);
        anchor = anchors[0];
        group = groups[0];
        // Creation order: the ids between the group and the end of the script.
        for (int id = group->objectUID + 1; id < server.nextObjectUID; ++id)
            if (auto* e = dynamic_cast<Enemy*>(server.lookupObject(id));
                e && (dynamic_cast<Chicken*>(e) || dynamic_cast<Chick*>(e)))
                enemies.push_back(e);
        ASSERT_EQ(enemies.size(), 40u);
    }
    void step()
    {
        // Attacks are held under the play layer before every frame, so the positions checked stay
        // those of the formation.
        onServer([&] { holdAttacksUnder(controllerOf(server).getLayer(GameControllerFace::LAYER_PLAY)); });
        frame();
        sinceScript += testFrameStep;
    }
    // Membership of the group's child list is what marks an enemy as released.
    bool released(const Enemy* e) const { return e->parent == group; }
    // The enemy's place in the anchor's frame.
    Vector3 inAnchorFrame(const Enemy& e) const
    {
        // Rotating the offset by the anchor's negated angle undoes its turn. With the anchor a
        // quarter turn round (pi/2) and an enemy 10 straight above it (dx 0, dy 10): x = 0 - 10 *
        // sin(-pi/2) = 10, y = 0.
        const float a = -anchor->rotation.z;
        const float dx = e.position.x - anchor->position.x, dy = e.position.y - anchor->position.y;
        return {dx * std::cos(a) - dy * std::sin(a), dx * std::sin(a) + dy * std::cos(a), 0.0f};
    }
};

} // namespace

TEST_F(WaveClassicCircularTest, TheStartShowsTheTitleAndASafeZoneBelowTheCentreOnTheClientsOnly)
{
    // Counted before the wave starts, so each role's difference counts only what the wave added to
    // its back layer.
    std::vector<int> backBefore;
    for (NetRole* role : roles)
        backBefore.push_back(
            static_cast<int>(controllerOf(*role).getLayer(GameControllerFace::LAYER_BACK)->countChildren()));
    startWave(20);
    for (NetRole* role : roles) {
        GameHud* hud = controllerOf(*role).getHud();
        ASSERT_NE(hud, nullptr);
        // The banner numbers waves from one: wave 20 reads "Wave 21".
        EXPECT_EQ(hud->lineTexts[0], L"Wave 21");
        EXPECT_EQ(hud->lineTexts[1], std::wstring(language->getString(TEXT_TITLE)));
        EXPECT_EQ(waveOf(*role)->playfieldScale, 1.0f);
    }
    EXPECT_EQ(std::wstring(language->getString(TEXT_TITLE)), L"Roundabout Approach");
    ASSERT_EQ(labels.size(), 2u) << "one on each client";
    for (const Label& l : labels) {
        EXPECT_FALSE(l.bOnServer);
        EXPECT_EQ(l.at.x, 0.0f);
        EXPECT_EQ(l.at.y, -120.0f);
        EXPECT_EQ(l.size, 100.0f);
        EXPECT_TRUE(l.bSafe);
    }
    // The first role gains nothing in its back layer, matching labels made only on the clients;
    // each client gains exactly its one label.
    for (size_t r = 0; r < 3; ++r) {
        const int now = static_cast<int>(controllerOf(*roles[r]).getLayer(GameControllerFace::LAYER_BACK)->countChildren());
        EXPECT_EQ(now - backBefore[r], r == 0 ? 0 : 1) << "role " << r;
    }
}

TEST_F(WaveClassicCircularTest, TheRightColumnComesFirstBottomUpOneEveryTenthOfASecondInWholeFrames)
{
    build();
    std::vector<double> releasedAt(enemies.size(), -1.0);
    std::vector<size_t> order;
    // The first comes out in the script's own frame.
    for (size_t k = 0; k < enemies.size(); ++k)
        if (released(enemies[k])) {
            releasedAt[k] = 0.0;
            order.push_back(k);
        }
    while (sinceScript < 5.0) {
        step();
        for (size_t k = 0; k < enemies.size(); ++k)
            if (releasedAt[k] < 0.0 && released(enemies[k])) {
                releasedAt[k] = sinceScript;
                order.push_back(k);
            }
    }
    ASSERT_EQ(order.size(), 40u);
    for (size_t k = 0; k < order.size(); ++k) {
        SCOPED_TRACE(k);
        // Release order equal to creation order means k is released k-th.
        EXPECT_EQ(order[k], k) << "column 0 (the right) first, each from the bottom row up";
        EXPECT_FALSE(enemies[k]->bIntangible);
        if (k > 0) {
            // 0.1 s counted in whole frames: never early, at most a frame late.
            const double gap = releasedAt[k] - releasedAt[k - 1];
            EXPECT_GE(gap, 0.1 - 1e-9);
            EXPECT_LE(gap, 0.1 + testFrameStep + 1e-9);
        }
    }
    // 39 gaps of at least 0.1 s each put the last release no earlier than 3.9 s.
    EXPECT_GE(releasedAt[39], 3.9 - 1e-9);
}

TEST_F(WaveClassicCircularTest, EntriesEndAtThreeFifthsAndBlendIntoTheirSlotsOnTheSwingingBlock)
{
    build();
    std::vector<double> releasedAt(enemies.size(), -1.0), cutAt(enemies.size(), -1.0);
    std::vector<MoverBezier*> entry(enemies.size(), nullptr);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    const Vector3 anchorStart = anchor->position;
    Vector3 anchorAt4{}, anchorAt8{};
    while (sinceScript < 9.5) {
        for (size_t k = 0; k < enemies.size(); ++k) {
            MoverController* mc = enemies[k]->getMoverController();
            if (releasedAt[k] < 0.0 && released(enemies[k])) {
                releasedAt[k] = sinceScript - testFrameStep;
                // The entry is captured on the first check after release, while it is still the
                // active mover.
                entry[k] = dynamic_cast<MoverBezier*>(mc->getActiveMover());
            }
            // The cut is the first check at which the active mover is no longer the entry, and
            // what replaces it must be a MoverPoint.
            if (entry[k] && cutAt[k] < 0.0 && mc->getActiveMover() != entry[k]) {
                cutAt[k] = sinceScript;
                EXPECT_NE(dynamic_cast<MoverPoint*>(mc->getActiveMover()), nullptr);
            }
            if (entry[k] && cutAt[k] < 0.0) {
                // Cutting a 3 s entry at 0.6 means progress grows 0.2 per second, so the last
                // frame before the cut may overshoot by 0.2 * testFrameStep, plus 1e-3 for float
                // rounding.
                EXPECT_LE(entry[k]->progress, 0.6f + 0.2f * static_cast<float>(testFrameStep) + 1e-3f);
            }
        }
        step();
        minX = std::min(minX, anchor->position.x);
        maxX = std::max(maxX, anchor->position.x);
        minY = std::min(minY, anchor->position.y);
        maxY = std::max(maxY, anchor->position.y);
        // Sampled within half a step of 4 s and 8 s: half a lap and a full lap.
        if (std::abs(sinceScript - 4.0) < testFrameStep / 2)
            anchorAt4 = anchor->position;
        if (std::abs(sinceScript - 8.0) < testFrameStep / 2)
            anchorAt8 = anchor->position;
    }
    // The anchor: 8 s a lap between x = -100 and +100 round y = 50.
    EXPECT_NEAR(anchorStart.x, 100.0f, 1.0f);
    EXPECT_NEAR(anchorStart.y, 50.0f, 1.0f);
    EXPECT_NEAR(anchorAt4.x, -100.0f, 1.5f);
    EXPECT_NEAR(anchorAt8.x, 100.0f, 1.5f);
    EXPECT_NEAR(minX, -100.0f, 1.0f);
    EXPECT_NEAR(maxX, 100.0f, 1.0f);
    EXPECT_NEAR((minY + maxY) / 2.0f, 50.0f, 1.0f);
    // The vertical spread is kept under 40, against 200 across, so the swing stays near y = 50.
    EXPECT_LT(maxY - minY, 40.0f);
    for (size_t k = 0; k < enemies.size(); ++k) {
        SCOPED_TRACE(k);
        ASSERT_NE(entry[k], nullptr);
        EXPECT_GE(cutAt[k] - releasedAt[k], 3.0 - 1e-9) << "the entry lasts its 3 s";
        EXPECT_LE(cutAt[k] - releasedAt[k], 3.0 + 3 * testFrameStep);
        // Blended in 2 s after the cut; a chicken bobs a few units.
        const Vector3 local = inAnchorFrame(*enemies[k]);
        // For example k = 12 is column 2, row 2.
        const int i = static_cast<int>(k) / 5, j = static_cast<int>(k) % 5;
        const bool bChicken = dynamic_cast<Chicken*>(enemies[k]) != nullptr;
        // Chickens fill the inner block, columns 1 to 6 and rows 1 to 3 (18 of them); chicks take
        // the 22 rim slots.
        EXPECT_EQ(bChicken, i >= 1 && i <= 6 && j >= 1 && j <= 3);
        EXPECT_NEAR(local.x, slotX(i), 0.5f);
        // A chicken's bob is allowed 8 units in y; chicks must sit within half a unit.
        EXPECT_NEAR(local.y, slotY(j), bChicken ? 8.0f : 0.5f);
    }
}

TEST_F(WaveClassicCircularTest, KillingEveryReleasedEnemyDoesNotEndTheWaveBeforeTheLastRelease)
{
    parkShips(40.0f, -120.0f);
    int scriptFrame = -1, killed = 0;
    // The callback runs each frame and kills every target in play, so each enemy dies as soon as
    // it can be shot.
    runCampaign(20, GameController::STATE_WAVE_OVER, 30.0, [&](GameController& gc) {
        // The frame just run made the formation.
        if (scriptFrame < 0 && gc.OvxBase::state == GameController::STATE_WAVE_BUILDING)
            scriptFrame = frameNumber;
        OvxBase* play = gc.getLayer(GameControllerFace::LAYER_PLAY);
        holdAttacksUnder(play);
        for (Enemy* e : targetsUnder(play)) {
            e->kill(nullptr);
            ++killed;
        }
    });
    ASSERT_GE(scriptFrame, 0);
    // Every one of the 40 enemies must be released and shot for the wave to end.
    EXPECT_EQ(killed, 40);
    for (NetRole* role : roles)
        EXPECT_EQ(controllerOf(*role).OvxBase::state, GameController::STATE_WAVE_OVER);
    // The last release comes 3.9 s after the script at the earliest.
    const double lasted = (frameNumber - scriptFrame) * testFrameStep;
    EXPECT_GE(lasted, 3.9);
    // The upper bound leaves 0.4 s after the earliest last release for the wave to close.
    EXPECT_LT(lasted, 4.3);
}
