// The safebox waves on a server and two clients: the boxes' three crossings
// from alternating sides, their removal without a kill and the end of the
// wave, the satellites of a box shot down, the satellite hints and speech by
// planet and input mode; and target practice through its five states.
#include "waves/WaveClassWorld.h"

#include "engine/core/Packet.h"
#include "engine/present/OvxInput.h"
#include "game/app/GameConfiguration.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/safeboxes/Safebox.h"
#include "game/flow/GameHud.h"
#include "game/flow/GameOptions.h"
#include "game/flow/MyRootObject.h"
#include "game/flow/Wave.h"
#include "game/objects/effects/SpeechBubble.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/satellites/Dock.h"
#include "game/player/satellites/Satellite.h"
#include "game/waves/safebox/SatelliteFireHint.h"
#include "game/waves/safebox/WaveSafebox.h"
#include "game/waves/safebox/WaveSafeboxTargetPractice.h"
#include "lang/Language.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Index of the HUD line that carries the satellite hints, read by hintOn.
constexpr int HINT_LINE = 3;
// Each crossing starts and ends this far from the centre on x, on the left or the right.
constexpr float EDGE_X = 484.0f; // 1.21 half widths

// Shared helpers for every test below: the boxes in a role's play layer, that role's controller
// state, its hint line, and texts from the loaded language.
struct SafeboxWorld : HintWorld {
    std::vector<Safebox*> boxes(NetRole& role) { return inLayer<Safebox>(role, GameControllerFace::LAYER_PLAY); }
    int stateOf(NetRole& role) { return controllerOf(role).OvxBase::state; }
    std::wstring hintOn(NetRole& role) { return controllerOf(role).getHud()->lineTexts[HINT_LINE]; }
    std::wstring text(int id) { return language->getString(id); }
    // Fills the first two "%s" in order, first with text 550 and then with "Ctrl". Each search
    // starts from the beginning, so the second value lands in what was the second placeholder. For
    // example, "A %s B %s" becomes "A " + text 550 + " B Ctrl". A text with one placeholder takes
    // only text 550, and a text with none comes back unchanged.
    std::wstring filledHint(int id)
    {
        std::wstring t = text(id);
        for (const std::wstring& v : {text(550), std::wstring(L"Ctrl")})
            if (const size_t at = t.find(L"%s"); at != std::wstring::npos)
                t.replace(at, 2, v);
        return t;
    }
    // Sums the score of every player in the server's player list. The links are cast through
    // OvxBase to reach PlayerInfo.
    int scoreOfAll()
    {
        int sum = 0;
        for (BasicLink* p = rootOf(server).getPlayerInfoList()->firstChild; p; p = p->next)
            sum += static_cast<PlayerInfo*>(static_cast<OvxBase*>(p))->score;
        return sum;
    }
};

} // namespace

TEST_F(SafeboxWorld, ThreeBoxesCrossThreeTimesFromAlternatingSidesAndLeaveWithoutAKill)
{
    census(118);
    const auto made = boxes(server);
    ASSERT_EQ(made.size(), 3u);
    // A frame has passed: the boxes moved a few units from their start.
    const float c = made[0]->position.x < 0.0f ? 1.0f : -1.0f;
    const float sides[3] = {c, -c, c};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The three units of slack cover the one frame of movement since the start.
        EXPECT_NEAR(made[i]->position.x, -EDGE_X * sides[i], 3.0f);
        EXPECT_GE(made[i]->position.y, 60.0f - 1.0f);
        EXPECT_LT(made[i]->position.y, 192.0f + 1.0f);
    }
    holdFire();
    // Time is counted from two frame steps, and each leg is checked once it reaches 8, 16 and 24
    // seconds.
    double since = 2 * testFrameStep;
    for (int leg = 1; leg <= 3; ++leg) {
        // The small epsilon stops a sum of frame steps that rounds just under 8 * leg from running
        // one extra frame.
        while (since + 1e-9 < 8.0 * leg) {
            frame();
            since += testFrameStep;
        }
        SCOPED_TRACE(leg);
        // Only the first crossing stays at 60 or above. Later crossings may dip to -60.
        const float lowest = leg == 1 ? 60.0f : -60.0f;
        for (size_t i = 0; i < 3; ++i) {
            // Odd legs end on the side opposite the start and even legs end back where the box
            // began. A box starting at -484 is near +484 after leg 1 and near -484 after leg 2.
            const float towards = leg % 2 == 1 ? sides[i] : -sides[i];
            EXPECT_NEAR(made[i]->position.x, EDGE_X * towards, 6.0f) << "box " << i;
            EXPECT_GE(made[i]->position.y, lowest - 1.0f);
            EXPECT_LT(made[i]->position.y, 192.0f + 1.0f);
        }
    }
    // Ten more frames let each box finish its third crossing and be removed on every machine.
    for (int i = 0; i < 10; ++i)
        frame();
    for (NetRole* role : roles)
        EXPECT_TRUE(boxes(*role).empty()) << "removed after the third crossing";
    EXPECT_EQ(scoreOfAll(), 0);
    EXPECT_EQ(controllerOf(server).waveTally.enemiesKilled, 0);
    // An empty world layer means the boxes dropped nothing when they left. An empty satellite
    // layer means no satellite came without a kill.
    EXPECT_EQ(controllerOf(server).getLayer(GameControllerFace::LAYER_WORLD)->firstChild, nullptr) << "no drops";
    EXPECT_EQ(controllerOf(server).getLayer(GameControllerFace::LAYER_SATELLITE)->firstChild, nullptr);
}

TEST_F(SafeboxWorld, AnUntouchedBoxEndsTheWaveAfterItsTwentyFourSeconds)
{
    // The box is never touched, so the wave should end only when the box leaves.
    const double played = runCampaign(18, GameController::STATE_WAVE_OVER, 40.0);
    ASSERT_EQ(stateOf(server), GameController::STATE_WAVE_OVER);
    // The play time must fall between 26.9 and 27.5 seconds: the box's 24 seconds counted after 3.
    EXPECT_GT(played, 3.0 + 24.0 - 0.1);
    EXPECT_LT(played, 3.0 + 24.0 + 0.5);
    for (NetRole* role : roles)
        EXPECT_EQ(stateOf(*role), GameController::STATE_WAVE_OVER);
    EXPECT_EQ(scoreOfAll(), 0);
    EXPECT_EQ(controllerOf(server).waveTally.enemiesKilled, 0);
}

TEST_F(SafeboxWorld, ABoxShotMidCrossingGivesEveryPlayerASatelliteAndTheOtherStillLeaves)
{
    runCampaign(108, GameController::STATE_WAVE_RUNNING, 10.0);
    ASSERT_EQ(stateOf(server), GameController::STATE_WAVE_RUNNING);
    auto made = boxes(server);
    ASSERT_EQ(made.size(), 2u);
    // The box is shot after 240 frames, in the middle of a crossing.
    for (int i = 0; i < 240; ++i)
        frame();
    killOnServer(made[0]);
    // Two frames give the clients time to receive the satellites and the removal.
    frame();
    frame();
    for (NetRole* role : roles) {
        EXPECT_EQ(inLayer<Satellite>(*role, GameControllerFace::LAYER_SATELLITE).size(), 2u)
            << "one satellite for each of the two players";
        EXPECT_EQ(boxes(*role).size(), 1u);
    }
    // The other box flies its crossings out; then the wave ends everywhere.
    for (int i = 0; i < 60 * 25 && stateOf(server) != GameController::STATE_WAVE_OVER && !HasFailure(); ++i)
        frame();
    for (NetRole* role : roles)
        EXPECT_EQ(stateOf(*role), GameController::STATE_WAVE_OVER);
}

// --- Hints and speech by planet and input mode ---

namespace {

struct HintCase {
    int wave;
    int inputMode;
    // The hint text id the HUD line should show, filled as filledHint does.
    int hintText; // 0: none
    // Whether the first client's ship should show a speech bubble.
    bool bSpeech;
};

// Only wave 18 in pointer mode shows a hint, only wave 28 shows the speech, and input mode 0
// removes the wave 18 hint.
const HintCase HINT_CASES[] = {
    {18, OvxInput::INPUT_MOUSE, 1614, false},
    {18, 0, 0, false},
    {28, OvxInput::INPUT_MOUSE, 0, true},
    {38, OvxInput::INPUT_MOUSE, 0, false},
    {118, OvxInput::INPUT_MOUSE, 0, false},
};

struct SafeboxHintTest : SafeboxWorld, ::testing::WithParamInterface<HintCase> {
    // With one player, the only ship is the one whose speech bubble is checked.
    SafeboxHintTest() { players = 1; }
};

} // namespace

TEST_P(SafeboxHintTest, TheReminderInPointerModeOnPlanetTwoAndTheSpeechOnPlanetThree)
{
    const HintCase& c = GetParam();
    // The input mode is set before the ship arrives and before the wave starts, so the wave sees
    // it.
    input->inputMode = c.inputMode;
    for (int i = 0; i < 300; ++i)
        frame(); // the ship warps in
    census(c.wave);
    const std::wstring want = c.hintText ? filledHint(c.hintText) : std::wstring();
    // The hint must match on the server and on the first client.
    for (NetRole* role : {static_cast<NetRole*>(&server), static_cast<NetRole*>(&first)})
        EXPECT_EQ(hintOn(*role), want);
    auto* player = static_cast<PlayerInfo*>(static_cast<OvxBase*>(rootOf(first).getPlayerInfoList()->firstChild));
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->getShip(), nullptr);
    EXPECT_EQ(player->getShip()->speechBubble != nullptr, c.bSpeech);
}

INSTANTIATE_TEST_SUITE_P(Waves, SafeboxHintTest, ::testing::ValuesIn(HINT_CASES),
                         [](const ::testing::TestParamInfo<HintCase>& param) {
                             // Gives names such as Wave18Pointer and Wave18Keys.
                             return "Wave" + std::to_string(param.param.wave) +
                                    (param.param.inputMode == OvxInput::INPUT_MOUSE ? "Pointer" : "Keys");
                         });

TEST_F(SafeboxWorld, BothSatelliteHintsTakeTheButtonAndTheKeyInThatOrder)
{
    for (int id : {1613, 1614}) {
        SCOPED_TRACE(id);
        const std::wstring t = text(id);
        // Each hint needs two placeholders, one for the button and one for the key.
        const size_t first = t.find(L"%s");
        ASSERT_NE(first, std::wstring::npos);
        EXPECT_NE(t.find(L"%s", first + 2), std::wstring::npos);
        // satelliteFireText must place text 550 before "Ctrl", the same order that filledHint
        // uses.
        const std::wstring filled = satelliteFireText(id);
        const size_t button = filled.find(text(550)), key = filled.find(L"Ctrl");
        ASSERT_NE(button, std::wstring::npos);
        ASSERT_NE(key, std::wstring::npos);
        EXPECT_LT(button, key);
    }
}

// --- Target practice ---

namespace {

struct TargetPracticeTest : SafeboxWorld {
    TargetPracticeTest() { players = 1; }
    WaveSafeboxTargetPractice* practice(NetRole& role)
    {
        // Null when the role has no wave or when its wave is not target practice.
        return dynamic_cast<WaveSafeboxTargetPractice*>(waveOf(role));
    }
    NetRole* pair[2] = {&server, &first};
    // Runs frames until the server's wave enters `state`; the seconds taken.
    double until(int state, double limit)
    {
        double t = 0.0;
        // Stops when the server's wave is gone, reaches the state, hits the limit or a check has
        // failed. The time returned is exact only to a frame step, and it is 0 if the wave is
        // already in the state.
        while (practice(server) && practice(server)->OvxBase::state != state && t < limit && !HasFailure()) {
            frame();
            t += testFrameStep;
        }
        return t;
    }
    // The satellite drifts into the first ship's dock (where the server sees
    // it; satellites' positions are not compared) until state 2 ends.
    void dockSatellite()
    {
        PlayerObject* ship =
            static_cast<PlayerInfo*>(static_cast<OvxBase*>(rootOf(server).getPlayerInfoList()->firstChild))->getShip();
        ASSERT_NE(ship, nullptr);
        double docking = 0.0;
        // Docking runs for at most three seconds, ending early once state 2 is over.
        while (practice(server)->OvxBase::state == 2 && docking < 3.0 && !HasFailure()) {
            // Stopped at the mount on every machine, so every machine's
            // glide starts there.
            for (Satellite* sat : inLayer<Satellite>(server, GameControllerFace::LAYER_SATELLITE)) {
                float d2 = 0.0f;
                // Falls back to the ship's own position when findDockFor returns no dock. The
                // distance written to d2 is not used.
                Dock* dock = ship->findDockFor(*sat, d2);
                // A zero velocity holds the satellite at the target point, and the move is made on
                // the server.
                onServer([&] { sat->setMotion(dock ? dock->position : ship->position, Vector3()); });
            }
            frame();
            docking += testFrameStep;
        }
    }
    // Steers the player's ship (server and owner copy) to (x, y).
    void steer(float x, float y)
    {
        // The server's player takes the target as input, and the first client's copy takes it as
        // its local target, so both copies of the ship head the same way.
        auto* p = static_cast<PlayerInfo*>(static_cast<OvxBase*>(rootOf(server).getPlayerInfoList()->firstChild));
        p->inputTarget[0] = x;
        p->inputTarget[1] = y;
        if (auto* copy = dynamic_cast<PlayerInfo*>(first.lookupObject(p->objectUID)))
            copy->localTarget = Vector3(x, y, 0.0f);
    }
};

} // namespace

TEST_F(TargetPracticeTest, TheBoxTheSatelliteThenEightChickensAndTheWaveEndsWithTheLastOne)
{
    // Wave 8 starts target practice in state 1, with hint 1611 and one box.
    runCampaign(8, GameController::STATE_WAVE_RUNNING, 10.0);
    ASSERT_EQ(stateOf(server), GameController::STATE_WAVE_RUNNING);
    for (NetRole* role : pair) {
        ASSERT_NE(practice(*role), nullptr);
        EXPECT_EQ(practice(*role)->OvxBase::state, 1);
        EXPECT_EQ(hintOn(*role), text(1611));
        ASSERT_EQ(boxes(*role).size(), 1u);
    }
    Safebox* box = boxes(server)[0];
    EXPECT_LT(box->position.x, -300.0f) << "it glides in from the left";
    EXPECT_GT(box->position.y, 150.0f);
    // After nine seconds of frames, the box should have glided to the origin.
    for (int i = 0; i < 60 * 9; ++i)
        frame();
    EXPECT_NEAR(box->position.x, 0.0f, 1.0f);
    EXPECT_NEAR(box->position.y, 0.0f, 1.0f);

    killOnServer(box);
    // State 2 should start within half a second of the kill. The extra frame carries it to the
    // client.
    until(2, 0.5);
    frame();
    for (NetRole* role : pair) {
        EXPECT_EQ(practice(*role)->OvxBase::state, 2);
        EXPECT_EQ(hintOn(*role), text(1612));
        EXPECT_EQ(stateOf(*role), GameController::STATE_WAVE_RUNNING) << "no enemy, yet the wave goes on";
    }
    dockSatellite();
    ASSERT_EQ(practice(server)->OvxBase::state, 3) << "docked";
    // States 3 and 4 together should last two seconds, within three frame steps.
    const double pause = until(5, 5.0); // state 4 enters state 5 at once
    EXPECT_NEAR(pause, 2.0, 3 * testFrameStep);
    frame();
    for (NetRole* role : pair) {
        EXPECT_EQ(practice(*role)->OvxBase::state, 5);
        EXPECT_EQ(hintOn(*role), filledHint(1613));
        const auto chickens = inLayer<Chicken>(*role, GameControllerFace::LAYER_PLAY);
        ASSERT_EQ(chickens.size(), 8u);
        // Each of the eight chickens has its own skin frame, checked in creation order.
        const int frames[8] = {0, 6, 12, 18, 25, 31, 37, 44};
        for (size_t k = 0; k < 8; ++k) {
            EXPECT_EQ(chickens[k]->skinFrame, frames[k]);
            // Evenly spaced on x from -240 to 240: k = 0 gives -240, k = 7 gives 240, and each
            // step is about 68.6 units.
            EXPECT_NEAR(chickens[k]->position.x, -240.0f + 480.0f * static_cast<float>(k) / 7.0f, 1.0f);
            EXPECT_GT(chickens[k]->position.y, 240.0f) << "above the top edge";
        }
    }
    auto* shipCopy =
        static_cast<PlayerInfo*>(static_cast<OvxBase*>(rootOf(first).getPlayerInfoList()->firstChild))->getShip();
    ASSERT_NE(shipCopy, nullptr);
    EXPECT_NE(shipCopy->speechBubble, nullptr) << "Target practice!";
    holdFire();
    // The drop blends in within a second and holds until its two seconds end.
    for (int i = 0; i < 88; ++i)
        frame();
    for (Chicken* c : inLayer<Chicken>(server, GameControllerFace::LAYER_PLAY))
        EXPECT_NEAR(c->position.y, 144.0f, 4.5f) << "dropped (a chicken bobs four units as it flaps)";
    // The wave must still be running before each kill, so only the last chicken ends it.
    for (Chicken* c : inLayer<Chicken>(server, GameControllerFace::LAYER_PLAY)) {
        EXPECT_EQ(stateOf(server), GameController::STATE_WAVE_RUNNING);
        killOnServer(c);
        frame();
    }
    // The wave should end within five frames of the last kill.
    for (int i = 0; i < 5 && stateOf(server) != GameController::STATE_WAVE_OVER; ++i)
        frame();
    for (NetRole* role : pair)
        EXPECT_EQ(stateOf(*role), GameController::STATE_WAVE_OVER);
}

TEST_F(TargetPracticeTest, AnUnclaimedSatelliteEndsStateTwoWhenItVanishes)
{
    runCampaign(8, GameController::STATE_WAVE_RUNNING, 10.0);
    killOnServer(boxes(server).at(0));
    until(2, 0.5);
    ASSERT_EQ(practice(server)->OvxBase::state, 2);
    // With no one to claim it, the satellite ends state 2 after its own lifetime, within 0.2
    // seconds.
    const double floated = until(3, 20.0);
    EXPECT_NEAR(floated, Satellite::LIFETIME, 0.2);
    EXPECT_EQ(practice(first)->OvxBase::state, 3);
    // After the satellite vanishes, the client still reaches state 5 and gets the eight chickens.
    until(5, 3.0);
    frame();
    EXPECT_EQ(inLayer<Chicken>(first, GameControllerFace::LAYER_PLAY).size(), 8u);
}

namespace {

struct JoinCase {
    // Only states 2, 3 and 5 are used, since state 4 moves on to state 5 at once.
    int state; // the practice's state when the client joins
};

struct TargetPracticeJoinTest : TargetPracticeTest, ::testing::WithParamInterface<JoinCase> {};

} // namespace

TEST_P(TargetPracticeJoinTest, AJoiningClientMakesNothingAndHasTheEightChickensUnderTheServersIds)
{
    const int joinState = GetParam().state;
    runCampaign(8, GameController::STATE_WAVE_RUNNING, 10.0);
    killOnServer(boxes(server).at(0));
    until(2, 0.5);
    ASSERT_EQ(practice(server)->OvxBase::state, 2);
    // Docking moves the wave to state 3. Then, for state 5, the wave runs on until the chickens
    // appear.
    if (joinState >= 3)
        dockSatellite();
    if (joinState >= 5) {
        until(5, 3.0);
        frame();
    }
    ASSERT_EQ(practice(server)->OvxBase::state, joinState);
    // A joiner in state 2 or 3 should see no chickens, and one in state 5 should see all eight.
    const int chickensBefore = static_cast<int>(inLayer<Chicken>(server, GameControllerFace::LAYER_PLAY).size());
    join(second, 0x102, L"Bob");
    ASSERT_NE(practice(second), nullptr);
    // The joiner takes the state from the server's copy rather than running the states' entry
    // steps itself.
    EXPECT_EQ(practice(second)->OvxBase::state, joinState) << "stored from the copy";
    EXPECT_EQ(hintOn(second), L"") << "no entry ran on the joiner";
    EXPECT_EQ(static_cast<int>(inLayer<Chicken>(second, GameControllerFace::LAYER_PLAY).size()), chickensBefore)
        << "only the server's copies";
    // Compared with the server every frame from here on.
    until(5, 20.0);
    frame();
    const auto onServerRole = inLayer<Chicken>(server, GameControllerFace::LAYER_PLAY);
    const auto onJoiner = inLayer<Chicken>(second, GameControllerFace::LAYER_PLAY);
    ASSERT_EQ(onServerRole.size(), 8u);
    ASSERT_EQ(onJoiner.size(), 8u);
    // The chickens are compared in layer order, and each pair must share the server's UID.
    for (size_t k = 0; k < 8; ++k)
        EXPECT_EQ(onJoiner[k]->objectUID, onServerRole[k]->objectUID);
}

INSTANTIATE_TEST_SUITE_P(Waves, TargetPracticeJoinTest, ::testing::Values(JoinCase{2}, JoinCase{3}, JoinCase{5}),
                         [](const ::testing::TestParamInfo<JoinCase>& p) {
                             // Gives names such as State2, State3 and State5.
                             return "State" + std::to_string(p.param.state);
                         });

TEST_F(TargetPracticeTest, ACopyWithAStateOutsideItsFiveIsRefused)
{
    runCampaign(8, GameController::STATE_WAVE_RUNNING, 10.0);
    WaveSafeboxTargetPractice* wave = practice(server);
    ASSERT_NE(wave, nullptr);
    // (A 16-bit float reads back finite whatever was written.)
    expectStateCopies(*wave, {{0, 0.0, true}, {5, 1.5, true}, {6, 0.0, false}, {-1, 0.0, false}, {1000, 0.0, false}});
}
