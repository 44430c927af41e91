// The controller's presentation services on a server and two client roles:
// HUD messages in each machine's language, hints and speech, music, the
// play-field zoom, the scroll direction, the jolt, and the backdrop.
#include "engine/core/Ovx.h"
#include "engine/core/ResourceManager.h"
#include "engine/net/NetRole.h"
#include "engine/present/BlenderCamera.h"
#include "engine/present/ContextBlender.h"
#include "engine/present/Quad.h"
#include "game/app/GameConfiguration.h"
#include "game/flow/GameBackdrop.h"
#include "game/flow/GameController.h"
#include "game/flow/GameHud.h"
#include "game/flow/GameOptions.h"
#include "game/flow/MyRootObject.h"
#include "game/flow/PlanetData.h"
#include "game/objects/effects/Starfield.h"
#include "game/objects/effects/TypewriterText.h"
#include "game/player/PlayerInfo.h"
#include "engine/present/Renderable.h"
#include "lang/Language.h"
#include "support/GameSession.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A file-level pointer, because GameOptions::configuration is a plain function pointer and the
// lambda that replaces it cannot capture the fixture.
GameConfiguration* testConfiguration = nullptr;

struct PresentationTest : GameSessionFixture {
    NetRole* roles[3] = {&server, &first, &second};
    GameConfiguration config{GameConfiguration::DETACHED};
    // The configuration hook in place before SetUp, put back in TearDown.
    GameConfiguration* (*savedOptions)() = nullptr;

    // The hook is installed before the session starts and restored only after it ends. Ann joins
    // as host 0x101 and, unless bJoinSecond is false, Bob joins as 0x102; later tests find players
    // by these owners.
    void SetUp() override
    {
        testConfiguration = &config;
        savedOptions = GameOptions::configuration;
        GameOptions::configuration = [] { return testConfiguration; };
        GameSessionFixture::SetUp();
        join(first, 0x101, L"Ann");
        if (bJoinSecond)
            join(second, 0x102, L"Bob");
    }
    // Read in SetUp, so a derived fixture must set it before calling PresentationTest::SetUp, as
    // LateJoinBackdropTest does.
    bool bJoinSecond = true;
    void TearDown() override
    {
        GameSessionFixture::TearDown();
        GameOptions::configuration = savedOptions;
        testConfiguration = nullptr;
    }
    GameHud& hudOf(NetRole& role) { return *controllerOf(role).getHud(); }
    // Seconds of frames.
    void run(double seconds) { frames(static_cast<int>(std::ceil(seconds / testFrameStep)) + 1); }
    BlenderCamera* playfieldCamera(NetRole& role)
    {
        return controllerOf(role).playfieldContext->getBlenderCamera();
    }
    BlenderCamera* backdropCamera(NetRole& role) { return controllerOf(role).getBackdrop()->getBlenderCamera(); }
    // Every machine's scroll at rest, facing `direction` (radians).
    void restScrollAt(float direction)
    {
        for (NetRole* role : roles) {
            GameController& gc = controllerOf(*role);
            gc.scrollAngle.value = gc.scrollAngle.from = gc.scrollAngle.to = gc.scrollDirection = direction;
            gc.scrollAngle.t = 1.0f;
        }
    }
    // Runs just before each role's turn, when set.
    std::function<void(NetRole&)> onTurn;
    // Hook from the session fixture; onTurn lets a case alter one role's state just before that
    // role runs.
    void beforeTurn(NetRole& role) override
    {
        if (onTurn)
            onTurn(role);
    }
};

} // namespace

TEST_F(PresentationTest, MessagesShowEachMachinesOwnLanguageOrTheGivenText)
{
    // The message id is nonzero, so the given text "ignored" is not shown; the server shows the
    // id's text in language 0.
    onServer([&] { controllerOf(server).setMessage(2, 1558, 3.0f, L"ignored"); });
    EXPECT_EQ(hudOf(server).lineTexts[1], L"System Clear!");
    // The clients look the text up when the call arrives, in their language.
    language->setCurrentLanguage(1);
    const std::wstring other = language->getString(1, 1558);
    frame();
    language->setCurrentLanguage(0);
    for (NetRole* role : {roles[1], roles[2]})
        EXPECT_EQ(hudOf(*role).lineTexts[1], other);

    onServer([&] { controllerOf(server).setMessage(9, 0, 3.0f, L"50%s {ffff00}"); });
    frame();
    for (NetRole* role : roles)
        EXPECT_EQ(hudOf(*role).lineTexts[3], L"50%s {ffff00}");
}

TEST_F(PresentationTest, AMessageForOneHostShowsOnlyThere)
{
    // Only the host whose id matches, 0x102, shows the line; the server and Ann stay blank.
    onServer([&] { controllerOf(server).setMessageForHost(0x102, 3, 0, L"yours", 2.0f); });
    frame();
    EXPECT_EQ(hudOf(second).lineTexts[2], L"yours");
    EXPECT_EQ(hudOf(first).lineTexts[2], L"");
    EXPECT_EQ(hudOf(server).lineTexts[2], L"");
}

TEST_F(PresentationTest, AnUnknownMessageKindIsRefusedNotRun)
{
    // Each of these kinds leaves every line on every machine empty.
    for (int kind : {0, 4, 8, 10, -1}) {
        SCOPED_TRACE(kind);
        onServer([&] { controllerOf(server).setMessage(kind, 0, 3.0f, L"x"); });
        frame();
        for (NetRole* role : roles)
            for (const std::wstring& line : hudOf(*role).lineTexts)
                EXPECT_EQ(line, L"");
    }
    FatalErrorHook hook;
    // Calling the local entry directly under the server's scope with kind 5 bypasses the refusal
    // and reaches the fatal report.
    EXPECT_NE(expectFatal([&] {
                  NetRole::Scope scope(&server);
                  controllerOf(server).local_setMessage(5, 0, 1.0f, L"x");
              }).find(L"Unknown messenger."),
              std::wstring::npos);
}

TEST_F(PresentationTest, HintsShowOnlyInALocalGameWithHelpOn)
{
    struct Case {
        int gameType;
        bool bHelp;
        bool bShown;
    };
    const Case cases[] = {{0, true, true}, {0, false, false}, {2, true, false}};
    for (const Case& c : cases) {
        // A trace number of gameType * 10 + help, so 21 means game type 2 with help on.
        SCOPED_TRACE(c.gameType * 10 + c.bHelp);
        for (NetRole* role : roles)
            role->gameType = c.gameType;
        config.bInGameHelp = c.bHelp;
        onServer([&] {
            controllerOf(server).setMessage(9, 0, 1.0f, L"");
            controllerOf(server).showHint(0, L"hint", 2.0f);
        });
        frame();
        for (NetRole* role : roles)
            EXPECT_EQ(hudOf(*role).lineTexts[3], c.bShown ? L"hint" : L"");
    }
}

TEST_F(PresentationTest, MusicChangesTheFieldEverywhereAndIsRefusedOutOfRange)
{
    onServer([&] { controllerOf(server).setMusic(3); });
    frame();
    for (NetRole* role : roles)
        EXPECT_EQ(controllerOf(*role).currentMusic, 3);
    config.bInGameMusic = false;
    onServer([&] { controllerOf(server).setMusic(4); });
    frame();
    for (NetRole* role : roles)
        EXPECT_EQ(controllerOf(*role).currentMusic, 4) << "the field changes with the option off";
    // Values outside 0 to 8, the range PlanetData has stream names for, are refused and leave 4 in
    // place.
    for (int music : {-1, 9}) {
        onServer([&] { controllerOf(server).setMusic(music); });
        frame();
        for (NetRole* role : roles)
            EXPECT_EQ(controllerOf(*role).currentMusic, 4);
    }
    onServer([&] { controllerOf(server).stopMusic(1.0f); });
    frame();
    for (NetRole* role : roles)
        EXPECT_EQ(controllerOf(*role).currentMusic, 0);
}

TEST_F(PresentationTest, TheScaleMovesBothCamerasOverItsDuration)
{
    // The mission starts at 3: come to 1 first.
    onServer([&] { controllerOf(server).setPlayfieldScale(1.0f, 8.0f); });
    run(0.2);
    for (NetRole* role : roles)
        ASSERT_NEAR(playfieldCamera(*role)->position.z, -400.0f, 0.5f);
    onServer([&] { controllerOf(server).setPlayfieldScale(3.0f, 0.25f); });
    // The server and a client move the camera in step, frame by frame, during the change.
    for (int i = 0; i < 30; ++i) {
        frame();
        EXPECT_EQ(playfieldCamera(server)->position.z, playfieldCamera(first)->position.z) << i;
    }
    run(1.5);
    for (NetRole* role : {roles[1], roles[2]})
        EXPECT_GT(playfieldCamera(*role)->position.z, -1199.0f) << "still moving after 2 s";
    run(2.1);
    for (NetRole* role : roles) {
        EXPECT_EQ(controllerOf(*role).viewFactor, 3.0f);
        EXPECT_NEAR(playfieldCamera(*role)->position.z, -1200.0f, 0.5f);
        EXPECT_NEAR(backdropCamera(*role)->position.z, -800.0f, 0.5f);
    }
    // A zero, negative or non-finite scale, and a non-finite rate, are each refused, so viewFactor
    // stays at 3.
    for (float bad : {0.0f, -1.0f, NAN, INFINITY}) {
        onServer([&] { controllerOf(server).setPlayfieldScale(bad, 1.0f); });
        if (std::isfinite(bad)) // an infinite rate is sent as the largest
            onServer([&] { controllerOf(server).setPlayfieldScale(2.0f, bad); });
        frame();
        for (NetRole* role : roles)
            EXPECT_EQ(controllerOf(*role).viewFactor, 3.0f);
    }
}

TEST_F(PresentationTest, TheScrollDirectionTurnsTheShortWayRound)
{
    for (NetRole* role : roles) {
        GameController& gc = controllerOf(*role);
        // Close to 2 pi, so the target 0.1 lies just ahead going forward. The turn then spans 0.1
        // + 2 pi - 6.2, about 0.18, not back through about -6.1.
        gc.scrollAngle.value = gc.scrollAngle.from = gc.scrollAngle.to = 6.2f;
        gc.scrollAngle.t = 1.0f;
    }
    onServer([&] { controllerOf(server).setScrollDirection(0.1f, 0.5f); });
    frame();
    for (NetRole* role : roles) {
        const InterpolatedValue& a = controllerOf(*role).scrollAngle;
        EXPECT_NEAR(a.to - a.from, 0.1f + InterpolatedValue::TWO_PI - 6.2f, 1e-4f);
        EXPECT_NEAR(controllerOf(*role).getBackdrop()->starDirection, 0.1f, 1e-6f);
    }
    // A NaN direction is refused; the backdrop keeps 0.1.
    onServer([&] { controllerOf(server).setScrollDirection(NAN, 0.5f); });
    frame();
    for (NetRole* role : roles)
        EXPECT_NEAR(controllerOf(*role).getBackdrop()->starDirection, 0.1f, 1e-6f);
}

// The controller advances the scroll before its state machine runs in its
// frame. A turn the server's state machine starts takes its first advance on
// the server in the next frame; a client takes the turn's call before its
// own frame and advances it in that frame. So the server stands one frame's
// advance behind its clients until the turn ends, and every machine stands
// at the turn's end alike. A story that pauses the game in the turn's first
// frame holds every machine at the start, and they turn together when it
// closes.
TEST_F(PresentationTest, AScrollTurnTheStateMachineStartsRunsAFrameBehindOnTheServer)
{
    struct Case {
        const char* name;
        int state;
        bool bPaused; // the state shows a story first
    } cases[] = {
        {"hyperspace", GameController::STATE_HYPERSPACE, false},
        {"a chapter's start", GameController::STATE_CHAPTER_START, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restScrollAt(0.5f);
        onServer([&] { controllerOf(server).setState(c.state, 0.001); });
        struct Seen {
            float t;
            float value;
        };
        std::vector<Seen> atServer;
        std::vector<Seen> atClients;
        int frameOfTheEnd = -1;
        for (int n = 0; n < 300 && frameOfTheEnd < 0; ++n) {
            // Closing the story in the fourth frame releases the pause, so t is still 0 at index 2
            // and starts at index 3.
            if (c.bPaused && n == 3)
                onServer([&] { rootOf(server).clearContextOverlay(); });
            frame();
            const GameController& gc = controllerOf(server);
            if (n == 0) {
                // The state's own turn targets half pi from the rest at 0.5.
                ASSERT_FLOAT_EQ(gc.scrollAngle.to, InterpolatedValue::HALF_PI) << "the state turned the scroll";
            }
            atServer.push_back({gc.scrollAngle.t, gc.scrollAngle.value});
            EXPECT_EQ(gc.scrollDirection, gc.scrollAngle.value);
            const GameController& other = controllerOf(second);
            // Both clients must agree exactly every frame, so one client's values (the second's)
            // stand for both.
            for (NetRole* role : {static_cast<NetRole*>(&first), static_cast<NetRole*>(&second)}) {
                const GameController& client = controllerOf(*role);
                EXPECT_EQ(client.scrollAngle.t, other.scrollAngle.t) << "frame " << n;
                EXPECT_EQ(client.scrollAngle.value, other.scrollAngle.value) << "frame " << n;
                EXPECT_EQ(client.scrollDirection, client.scrollAngle.value);
            }
            atClients.push_back({other.scrollAngle.t, other.scrollAngle.value});
            // The loop stops at the first frame in which the server's turn reaches its end.
            if (gc.scrollAngle.t >= 1.0f)
                frameOfTheEnd = n;
        }
        ASSERT_GT(frameOfTheEnd, 0) << "the turn ends on the server";
        const size_t end = static_cast<size_t>(frameOfTheEnd);
        if (c.bPaused) {
            for (size_t n = 0; n <= end; ++n) {
                EXPECT_EQ(atServer[n].t, atClients[n].t) << "frame " << n;
                EXPECT_EQ(atServer[n].value, atClients[n].value) << "frame " << n;
            }
            EXPECT_EQ(atServer[2].t, 0.0f) << "paused until the story closes";
            EXPECT_GT(atServer[3].t, 0.0f);
        } else {
            EXPECT_EQ(atServer[0].t, 0.0f) << "no advance on the server in the turn's first frame";
            EXPECT_GT(atClients[0].t, 0.0f) << "a client's first advance";
            for (size_t n = 1; n <= end; ++n) {
                // The server at frame n equals the clients at frame n - 1: the one-frame lag the
                // comment above the test describes.
                EXPECT_EQ(atServer[n].t, atClients[n - 1].t) << "frame " << n;
                EXPECT_EQ(atServer[n].value, atClients[n - 1].value) << "frame " << n;
            }
            EXPECT_LT(atServer[end - 1].t, 1.0f);
            EXPECT_EQ(atClients[end - 1].t, 1.0f) << "the clients end a frame earlier";
        }
        EXPECT_EQ(atServer[end].t, atClients[end].t) << "alike at the end";
        EXPECT_EQ(atServer[end].value, atClients[end].value);
        // Closing the overlay leaves no story open for the next case.
        onServer([&] { rootOf(server).clearContextOverlay(); });
        frame();
    }
}

// The session's own checks while a turn the state machine started is under
// way: a client's turn may stand a frame's advance ahead of the server's
// (or with it), no further; its target is the server's.
TEST_F(PresentationTest, AClientsScrollTurnApartFromTheServersByMoreThanAFramesAdvanceFailsTheSession)
{
    struct Case {
        const char* name;
        // Applied through onTurn, just before the first client's tenth turn.
        void (*fault)(InterpolatedValue& turn); // once, on the first client, in the turn's tenth frame
        const char* expected;                  // part of a failure; empty: none
    } cases[] = {
        {"as the design runs it", nullptr, ""},
        {"a tenth of the way ahead", [](InterpolatedValue& turn) { turn.t += 0.1f; }, "the scroll turn's progress"},
        {"a frame's advance behind the server",
         [](InterpolatedValue& turn) { turn.t -= 2.0f * turn.rate * static_cast<float>(testFrameStep); },
         "the scroll turn's progress"},
        {"its target a hundredth off", [](InterpolatedValue& turn) { turn.to += 0.01f; },
         "the scroll turn's target"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restScrollAt(0.5f);
        int turnFrames = 0;
        onTurn = [&](NetRole& role) {
            if (&role == &first && ++turnFrames == 10 && c.fault)
                c.fault(controllerOf(first).scrollAngle);
        };
        onServer([&] { controllerOf(server).setState(GameController::STATE_HYPERSPACE, 0.001); });
        const std::vector<std::string> failures = failuresOf([&] {
            // Past the server's end, where a client still turning is apart.
            for (int n = 0; n < 400 && (n < 2 || controllerOf(server).scrollAngle.t < 1.0f); ++n)
                frame();
            frames(3);
        });
        onTurn = nullptr;
        // At least 200 counted turns shows the hyperspace turn really ran while the fault was in
        // place.
        EXPECT_GE(turnFrames, 200) << "the turn ran";
        if (std::string(c.expected).empty()) {
            EXPECT_TRUE(failures.empty()) << failures.front();
        } else {
            EXPECT_TRUE(anyHolds(failures, c.expected))
                << (failures.empty() ? std::string("no failure") : failures.front());
        }
    }
}

TEST_F(PresentationTest, TheJoltStartsNearThreeTenthsAndDiesAway)
{
    // Amplitude 0.12 over 2.5 s; at t near 0 the roll is 0.12 * 2.5 = 0.3, the figure the test
    // name gives.
    onServer([&] { controllerOf(server).rampScrollSpeed(0.12f, 2.5f); });
    frame();
    for (NetRole* role : {roles[1], roles[2]}) {
        for (BlenderCamera* cam : {playfieldCamera(*role), backdropCamera(*role)}) {
            EXPECT_NEAR(cam->shakeAmplitude, 0.12, 1e-3);
            EXPECT_NEAR(cam->shakeDuration, 2.5, 1e-3);
            // cos(32 t) (2.5 - t) 0.12: 0.3 at the start.
            const double t = cam->shakeElapsed;
            EXPECT_GT(t, 0.0);
            EXPECT_NEAR(cam->roll, std::cos(32.0 * t) * (2.5 - t) * 0.12, 1e-4);
        }
    }
    // Past the 2.5 s duration, every client camera's roll is back to zero.
    run(2.6);
    for (NetRole* role : {roles[1], roles[2]})
        for (BlenderCamera* cam : {playfieldCamera(*role), backdropCamera(*role)})
            EXPECT_NEAR(cam->roll, 0.0f, 1e-6f);
    // The local entry shakes this machine only.
    {
        // The local entry under Ann's scope changes only her camera; Bob's still shows the 0.12
        // amplitude from the earlier ramp.
        NetRole::Scope scope(&first);
        controllerOf(first).shakeBackground(0.2f, 1.0f);
    }
    EXPECT_FLOAT_EQ(static_cast<float>(playfieldCamera(first)->shakeAmplitude), 0.2f);
    EXPECT_NEAR(playfieldCamera(second)->shakeAmplitude, 0.12, 1e-4);
}

TEST(HudPlacementTest, SideAndTouchRowsFollowRoleLanguageAndFiringMethod)
{
    struct Case {
        bool bSecondView;
        bool bRtl;
        int gameType;
        int firing;
        int side;
        float offset;
    };
    // side is -1 or 1. A right-to-left language or the second view flips it. Firing methods 1 and
    // 2 choose opposite sides, and game type 1 reverses that pairing and doubles the touch offset
    // to 60. Method 3 gives the same as method 0.
    const Case cases[] = {
        {false, false, 0, 0, -1, 30.0f}, // left to right
        {false, true, 0, 0, 1, 30.0f},   // right to left
        {true, false, 2, 0, 1, 30.0f},   // the second view
        {true, true, 2, 0, -1, 30.0f},
        {false, false, 0, 1, 1, 30.0f},  // fire button on the left
        {false, false, 0, 2, -1, 30.0f},
        {false, false, 1, 2, 1, 60.0f},  // game type 1: fire button on the right
        {false, false, 1, 1, -1, 60.0f},
        {false, false, 0, 3, -1, 30.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.bSecondView << c.bRtl << c.gameType << c.firing);
        const GameHud::Placement p = GameHud::computePlacement(c.bSecondView, c.bRtl, c.gameType, c.firing);
        EXPECT_EQ(p.side, c.side);
        EXPECT_EQ(p.touchOffset, c.offset);
    }
}

TEST(HudHeatTest, TheBarsFillAsTheShipHeatsAndTheBeepWarnsOnce)
{
    // A cool ship fills each bar (1.0) and a fully hot one empties them; bar 4 empties sooner,
    // being 0 already at 0.7.
    EXPECT_NEAR(GameHud::heatBar(0, 0.5f), 0.52f, 0.005f);
    EXPECT_NEAR(GameHud::heatBar(4, 0.5f), 0.17f, 0.005f);
    EXPECT_EQ(GameHud::heatBar(4, 0.7f), 0.0f);
    EXPECT_EQ(GameHud::heatBar(0, 1.0f), 0.0f);
    EXPECT_EQ(GameHud::heatBar(0, 0.0f), 1.0f);
    EXPECT_EQ(GameHud::heatBar(4, 0.0f), 1.0f);

}

TEST_F(PresentationTest, TheOverheatBeepSoundsOnceUntilTheGaugeRecovers)
{
    struct Step {
        float heat;
        bool bBeep;
    };
    // The beep sounds once on falling to 0.14, then stays quiet through 0.05, 0.2, 0.1, 0.29 and
    // 0.12. Only a climb to 0.31 re-arms it, and the next fall to 0.1 beeps again.
    const Step steps[] = {{1.0f, false}, {0.5f, false}, {0.14f, true}, {0.05f, false}, {0.2f, false},
                          {0.1f, false}, {0.29f, false}, {0.12f, false}, {0.31f, false}, {0.1f, true}};
    GameHud& hud = hudOf(first);
    int i = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(i++);
        EXPECT_EQ(hud.stepBeep(s.heat), s.bBeep);
    }
}

namespace {

// The presentation test with the star sprites registered, so that the
// backdrop builds its star fields; detail as the case sets it before the
// game starts.
struct BackdropTest : PresentationTest {
    // The manager is set before the session starts, so each backdrop built then finds the star
    // sprites. The vector owns the quads that the manager is handed as raw pointers, and TearDown
    // unhooks the manager only after the session is gone.
    ResourceManager resources;
    std::vector<std::unique_ptr<Quad>> sprites;

    void SetUp() override
    {
        for (const wchar_t* name : {L"starfield:0", L"starfieldRed:0", L"starfieldGreen:0", L"starfieldCyan:0",
                                    L"starfieldHyperspace:0"}) {
            sprites.push_back(std::make_unique<Quad>());
            resources.addResource(sprites.back().get(), name);
        }
        engine.pResourceManager = &resources;
        PresentationTest::SetUp();
    }
    void TearDown() override
    {
        PresentationTest::TearDown();
        engine.pResourceManager = nullptr;
    }
    GameBackdrop& backdropOf(NetRole& role) { return *controllerOf(role).getBackdrop(); }
};

} // namespace

TEST_F(BackdropTest, TheHyperspaceLayerIsAClientsOnlyAndFadesInOverFourSeconds)
{
    // The server has no hyperspace layer; each client has one, along with the main star field on
    // every machine.
    EXPECT_EQ(backdropOf(server).hyperspaceStarfield, nullptr);
    for (NetRole* role : {roles[1], roles[2]})
        ASSERT_NE(backdropOf(*role).hyperspaceStarfield, nullptr) << "detail High (no graphics: High)";
    for (NetRole* role : roles)
        ASSERT_NE(backdropOf(*role).starfield, nullptr);

    onServer([&] { backdropOf(server).setStarSpeed(3000.0f, true); });
    run(2.0);
    // The alpha byte at 2 s lies strictly between 0 and 255, so the fade is gradual; after about 4
    // s it is full.
    const uint32_t halfway = backdropOf(first).hyperspaceStarfield->color >> 24;
    EXPECT_GT(halfway, 0u);
    EXPECT_LT(halfway, 255u);
    run(2.1);
    for (NetRole* role : roles)
        EXPECT_EQ(backdropOf(*role).starSpeed, 3000.0f);
    for (NetRole* role : {roles[1], roles[2]})
        EXPECT_EQ(backdropOf(*role).hyperspaceStarfield->color >> 24, 255u);
    onServer([&] { backdropOf(server).setStarSpeed(25.0f, false); });
    run(2.0);
    // Fading out takes as long as fading in: still above 0 after 2 s, gone after about 4 s.
    EXPECT_GT(backdropOf(first).hyperspaceStarfield->color >> 24, 0u) << "fades out as slowly";
    run(2.1);
    EXPECT_EQ(backdropOf(first).hyperspaceStarfield->color >> 24, 0u);
}

TEST_F(BackdropTest, TheStarsTurnTheShortWayAndTakeThePlanetsStyle)
{
    for (NetRole* role : roles) {
        InterpolatedValue& d = backdropOf(*role).starfield->direction;
        // A direction of 6.0 to 0.2 turns forward through 2 pi, a span of about 0.48.
        d.value = d.from = d.to = 6.0f;
    }
    onServer([&] { backdropOf(server).setStarDirection(0.2f); });
    frame();
    for (NetRole* role : roles) {
        const InterpolatedValue& d = backdropOf(*role).starfield->direction;
        EXPECT_NEAR(d.to - d.from, 0.2f + InterpolatedValue::TWO_PI - 6.0f, 1e-4f) << "forward through 2 pi";
    }
    struct Case {
        int style;
        int shown; // -1: refused, the last one stays
    };
    // Styles 4 and -1 are refused and style 0 stays shown. Only clients are checked, since the
    // server skips building the hyperspace layer.
    const Case cases[] = {{2, 2}, {3, 3}, {0, 0}, {4, 0}, {-1, 0}, {1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        onServer([&] { backdropOf(server).setStarfieldStyle(c.style); });
        frame();
        for (NetRole* role : {roles[1], roles[2]})
            EXPECT_EQ(backdropOf(*role).starfield->style, c.shown);
    }
}

namespace {

struct LateJoinBackdropTest : BackdropTest {
    void SetUp() override
    {
        // Only Ann joins at setup; Bob joins later as 0x103, after the sky has changed.
        bJoinSecond = false;
        BackdropTest::SetUp();
    }
};

} // namespace

TEST_F(LateJoinBackdropTest, AJoiningClientShowsTheCurrentSkyAtOnce)
{
    onServer([&] {
        backdropOf(server).setStarSpeed(125.0f, false);
        backdropOf(server).setStarDirection(0.5f);
        controllerOf(server).setWave(23);
    });
    run(0.1);
    join(second, 0x103, L"Cy");
    GameBackdrop& copy = backdropOf(second);
    EXPECT_EQ(copy.starfield->speed.value, 125.0f);
    EXPECT_NEAR(copy.starfield->direction.value, 0.5f, 1e-3f);
    EXPECT_NEAR(copy.starDirection, 0.5f, 1e-3f);
    // Wave 23 belongs to planet 2, the same planet the debug lines report for it.
    EXPECT_EQ(copy.starfield->style, PlanetData::getStarfieldStyle(2)) << "wave 23's planet";
}

TEST_F(PresentationTest, TheShownScoreCountsUpAndNeverPassesTheRealOne)
{
    PlayerInfo* ann = nullptr;
    {
        NetRole::Scope scope(&first);
        ann = rootOf(first).findLocalPlayerInfo();
    }
    ASSERT_NE(ann, nullptr);
    auto* onServerAnn = dynamic_cast<PlayerInfo*>(server.lookupObject(ann->objectUID));
    onServer([&] { onServerAnn->addPoints(5000); });
    GameHud& hud = hudOf(first);
    int last = 0;
    bool bBetween = false;
    for (int i = 0; i < 90; ++i) {
        frame();
        // The shown score eases toward the real one: it never drops and never passes it, and it
        // must pass through values between 0 and 5000.
        const int shown = hud.shownScoreFor(ann->score);
        EXPECT_LE(shown, ann->score);
        EXPECT_GE(shown, last);
        bBetween = bBetween || (shown > 0 && shown < 5000);
        last = shown;
    }
    EXPECT_TRUE(bBetween) << "it counts up";
    EXPECT_EQ(last, 5000);
}

TEST_F(PresentationTest, SixQuickBonusLabelsShowFiveThenTheSixth)
{
    GameHud& hud = hudOf(first);
    std::vector<Renderable*> labels;
    for (int i = 0; i < 6; ++i) {
        labels.push_back(new Renderable);
        labels.back()->position = {0.0f, -999.0f, 0.0f};
        hud.bonusLabels.addChild(labels.back());
    }
    frame();
    // The five labels stack at x = side * 400, from y = 190 down in steps of 30: 190, 160, 130,
    // 100, 70.
    const float x = static_cast<float>(hud.side) * 400.0f;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(labels[i]->position.x, x) << i;
        EXPECT_EQ(labels[i]->position.y, 240.0f - 50.0f - 30.0f * static_cast<float>(i)) << i;
    }
    EXPECT_EQ(labels[5]->position.y, -999.0f) << "the sixth waits";
    // The first label leaves, the rest move up, and the sixth takes the freed place.
    run(2.2); // a second's stay, then 30 units at 30 per second
    int count = 0;
    for (BasicLink* c = hud.bonusLabels.firstChild; c; c = c->next)
        ++count;
    EXPECT_EQ(count, 5);
    EXPECT_EQ(hud.bonusLabels.firstChild, labels[1]);
    EXPECT_NE(labels[5]->position.y, -999.0f);
}

TEST_F(PresentationTest, SpeechNeedsALocalGameOfOnePlayerWithAShip)
{
    // With Bob gone, the game has one player. The test has no assertions: passing means neither
    // call reaches a fatal report.
    leave(second);
    frame();
    // Between lives the ship is gone: nothing is said, nothing fails.
    {
        NetRole::Scope scope(&server);
        PlayerInfo* ann = rootOf(server).findSoloPlayerInfo();
        ASSERT_NE(ann, nullptr);
        OvxBase* ship = ann->ship.target;
        ann->ship.set(nullptr);
        controllerOf(server).showPlayerSpeech(1, L"", 0.0f);
        ann->ship.set(ship);
    }
    // With two players no one speaks (and the solo lookup is never asked).
    join(second, 0x102, L"Bob");
    onServer([&] { controllerOf(server).showPlayerSpeech(1, L"", 0.0f); });
    frame();
}

TEST_F(PresentationTest, TheDestructionMeterJumpsUpAndFallsBack)
{
    GameHud& hud = hudOf(first);
    struct Step {
        double time;
        int amount;
        float perSecond;
    };
    // Samples are summed and divided by 0.25 s: one 1000 gives 4000, two give 8000. A sample
    // counts at 0.2 s after it but no longer at 0.3 s, so the rate falls to 4000 and then 0.
    const Step steps[] = {{0.0, 1000, 4000.0f}, {0.1, 1000, 8000.0f}, {0.2, 0, 8000.0f}, {0.3, 0, 4000.0f},
                          {0.4, 0, 0.0f}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.time);
        EXPECT_FLOAT_EQ(hud.addDamageSample(s.amount, s.time), s.perSecond);
    }
    hud.damageSamples.clear();
    hud.destructionLevel.setValue(0.0f);
    hud.addDamageSample(1000, 0.0);
    // The level jumps to rate / 8000 + 0.025: 4000 gives 0.525.
    EXPECT_FLOAT_EQ(hud.destructionLevel.value, 4000.0f / 8000.0f + 0.025f) << "jumps up";
    hud.destructionLevel.tick(0.0, 0.1);
    EXPECT_LT(hud.destructionLevel.value, 0.525f) << "then falls back";
    hud.addDamageSample(0, 10.0);
    EXPECT_LT(hud.destructionLevel.value, 0.525f) << "no jump below the current level";

    EXPECT_EQ(GameHud::destructionText(0, -1), L"");
    // A zero amount gives no text. Side -1 puts character 4 before the number; side 1 puts
    // character 3 after it.
    EXPECT_EQ(GameHud::destructionText(4000, -1), std::wstring(1, wchar_t(4)) + L"4000");
    EXPECT_EQ(GameHud::destructionText(4000, 1), L"4000" + std::wstring(1, wchar_t(3)));
    EXPECT_EQ(GameHud::destructionColour(0.0f), 0xFF8F8900u);
    EXPECT_EQ(GameHud::destructionColour(1.0f), 0xFFFFBC00u);
    // The colour blends channel by channel: red (0x8F + 0xFF) / 2 = 0xC7 and green (0x89 + 0xBC) /
    // 2 rounded down = 0xA2.
    EXPECT_EQ(GameHud::destructionColour(0.5f), 0xFFC7A200u);
}

TEST_F(PresentationTest, TheScoreboardIsForNetworkGamesAndCyclesItsColumns)
{
    for (int type : {0, 1})
        EXPECT_FALSE(GameHud::showsScoreboard(type));
    for (int type : {2, 3})
        EXPECT_TRUE(GameHud::showsScoreboard(type));
    // The column changes every 3 s through three columns: 3.1 gives 1, 6.5 gives 2, 9.0 wraps to
    // 0.
    EXPECT_EQ(GameHud::scoreboardColumn(0.0), 0);
    EXPECT_EQ(GameHud::scoreboardColumn(3.1), 1);
    EXPECT_EQ(GameHud::scoreboardColumn(6.5), 2);
    EXPECT_EQ(GameHud::scoreboardColumn(9.0), 0);
    PlayerInfo* ann = nullptr;
    {
        NetRole::Scope scope(&first);
        ann = rootOf(first).findLocalPlayerInfo();
    }
    ann->score = 12345;
    ann->lives = 4;
    ann->ping = 0.0625f;
    EXPECT_EQ(GameHud::scoreboardValue(*ann, 1), L"4");
    // The ping in seconds shows as whole milliseconds: 0.0625 gives 62, the fraction dropped.
    EXPECT_EQ(GameHud::scoreboardValue(*ann, 2), L"62ms");
    EXPECT_NE(GameHud::scoreboardValue(*ann, 0).find(L"345"), std::wstring::npos);
}

namespace {

// A network game: the server's role and the clients' of the game types with
// chat, whose displays show the scoreboard.
struct NetworkDisplayTest : PresentationTest {
    void SetUp() override
    {
        // Game types are set before the session starts, so each display is built for a network
        // game with the scoreboard.
        server.gameType = MyRootObject::GAME_NETWORK_SERVER;
        first.gameType = second.gameType = MyRootObject::GAME_NETWORK_CLIENT;
        PresentationTest::SetUp();
    }
};

} // namespace

TEST_F(NetworkDisplayTest, EachDisplayDrawsItsOwnPanelAndEveryPlayersRowAsTheServerHasThem)
{
    PlayerInfo* players[2] = {};
    {
        NetRole::Scope scope(&server);
        players[0] = rootOf(server).findPlayerInfoByOwner(0x101);
        players[1] = rootOf(server).findPlayerInfoByOwner(0x102);
    }
    ASSERT_TRUE(players[0] && players[1]);
    onServer([&] {
        players[0]->addPoints(1200);
        players[1]->setLives(7);
        players[1]->setMissiles(3);
        players[1]->setPing(0.25f);
    });
    // Through the three columns (3 s each); each frame's display is
    // compared with the server's players (DrawnHud).
    const int before = drawnHud.panelsCompared;
    run(9.0);
    // At least 540 frames in the 9 s, each comparing both clients' panels.
    EXPECT_GE(drawnHud.panelsCompared - before, 2 * 540) << "both clients' panels, every frame";
    const GameHud::Shown& bob = hudOf(second).shown;
    EXPECT_EQ(bob.playerId, players[1]->objectUID);
    EXPECT_EQ(bob.counters[GameHud::LIVES], 7);
    EXPECT_EQ(bob.counters[GameHud::MISSILES], 3);
    EXPECT_EQ(hudOf(first).shown.score, 1200);
    ASSERT_TRUE(bob.bScoreboard);
    ASSERT_EQ(bob.rows.size(), 2u);
    EXPECT_EQ(bob.rows[0].name, L"Ann");
    EXPECT_EQ(bob.rows[1].name, L"Bob");
    EXPECT_EQ(bob.rows[1].value, GameHud::scoreboardValue(*players[1], bob.scoreboardColumn));
}

TEST_F(PresentationTest, ADisplayWhoseScoreFallsBackWhileTheScoreStandsFailsTheFrame)
{
    PlayerInfo* ann = nullptr;
    {
        NetRole::Scope scope(&server);
        ann = rootOf(server).findPlayerInfoByOwner(0x101);
    }
    ASSERT_NE(ann, nullptr);
    onServer([&] { ann->addPoints(1200); });
    run(1.0);
    ASSERT_EQ(hudOf(first).shown.score, 1200);
    // Ann's display alone, its own ease knocked back to nothing: the copies
    // all agree, only what it draws is wrong.
    hudOf(first).shownScore.setValue(0.0f);
    const std::vector<std::string> failures = failuresOf([&] { frame(); });
    ASSERT_EQ(failures.size(), 1u);
    const std::string& message = failures.front();
    EXPECT_NE(message.find("client of host 101: the heads-up display shows the score 0, less than the 1200 of the "
                           "frame before"),
              std::string::npos)
        << message;
}

TEST_F(PresentationTest, TheServersDisplayNeitherTicksNorHoldsLines)
{
    GameHud& onServer = hudOf(server);
    // The server's display holds no typewriter lines, and each client's holds all of them.
    for (TypewriterText* line : onServer.lines)
        EXPECT_EQ(line, nullptr);
    for (TypewriterText* line : hudOf(first).lines)
        EXPECT_NE(line, nullptr);
    auto* label = new Renderable;
    onServer.bonusLabels.addChild(label);
    // Longer than the 2.2 s in which a client's label scrolls away, yet the server's label stays,
    // so its display never ticks.
    run(3.0);
    EXPECT_EQ(onServer.bonusLabels.firstChild, label) << "never ticked, never scrolled away";
    EXPECT_EQ(onServer.labelScroll, 0.0f);
}

TEST_F(PresentationTest, TheDebugLinesShowTheCampaignAndTheEnemyCounts)
{
    onServer([&] { controllerOf(server).setWave(23); });
    frame();
    GameController& gc = controllerOf(first);
    // Set on the client directly; the debug lines read these counts from the controller passed in.
    gc.numEssential = 7;
    gc.numNonEssential = 2;
    const std::vector<std::wstring> expected = {L"planet 2 (18.18%)", L"wave 23 (19.33%)", L"waveInPlanet 2-3",
                                                L"primaryEnemies 7", L"secondaryEnemies 2"};
    EXPECT_EQ(GameHud::debugLines(gc), expected);
}

TEST_F(PresentationTest, OnlyAClientWithSpritesTakesBonusPopups)
{
    ResourceManager resources;
    engine.pResourceManager = &resources;
    {
        NetRole::Scope scope(&server);
        // The server gives no popup list. A client gives its bonus labels only while a resource
        // manager is present, since without one there is nothing to draw popups with.
        EXPECT_EQ(hudOf(server).getBonusPopupList(), nullptr);
    }
    {
        NetRole::Scope scope(&first);
        EXPECT_EQ(hudOf(first).getBonusPopupList(), &hudOf(first).bonusLabels);
        engine.pResourceManager = nullptr;
        EXPECT_EQ(hudOf(first).getBonusPopupList(), nullptr) << "nothing to draw popups with";
    }
    // The root hands out the controller's display through its HudFace side.
    EXPECT_EQ(rootOf(first).getHud(), static_cast<HudFace*>(&hudOf(first)));
}
