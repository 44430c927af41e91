// Every kind of story overlay end to end on a server and two clients, each
// frame compared: the clients build the queue, tick and draw every scene on
// the recording device, close each at its time within a tick, and end with
// the music as the kind leaves it; the server builds none and the replicated
// generator never moves. Then skips at a seeded time in every scene, a
// pointer held through a whole kind, and the fourth kind in Hebrew and in
// Russian.
#include "engine/core/MemoryIniFile.h"
#include "engine/core/PrivateRandom.h"
#include "engine/present/OvxAudio.h"
#include "engine/present/OvxGraphics.h"
#include "engine/present/OvxInput.h"
#include "engine/present/SoundStream.h"
#include "game/app/ScreenFader.h"
#include "game/flow/MyRootObject.h"
#include "game/flow/OverlayStack.h"
#include "game/scenes/CutsceneStarMap.h"
#include "game/scenes/Scene.h"
#include "platform/null/RecordingDevice.h"
#include "platform/null/ScriptedInput.h"
#include "platform/null/ScriptedWindow.h"
#include "scenes/SceneWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Call = platform::RecordingDevice::Call;

struct EveryKindTest : SceneWorld {
    platform::RecordingDevice device;
    platform::ScriptedWindow window;
    std::unique_ptr<OvxGraphics> graphics;
    std::unique_ptr<OvxInput> input;
    double savedStep = 0.0;
    size_t drawn = 0; // draw calls made for the overlay so far

    void beforeResources() override
    {
        window.bHasWorkArea = true;
        window.workRight = 4000;
        window.workBottom = 3000;
        config->setBool(L"OvxGraphics", L"bFullScreen", false);
        config->setInt(L"OvxGraphics", L"videoModeWidth", 800);
        graphics = std::make_unique<OvxGraphics>(device, &window);
        engine.pOvxGraphics = graphics.get();
    }
    void SetUp() override
    {
        SceneWorld::SetUp();
        savedStep = testFrameStep;
        input = std::make_unique<OvxInput>(std::make_unique<platform::ScriptedInput>());
        engine.pOvxInput = input.get();
        join(first, 0x101, L"Ann");
        join(second, 0x102, L"Bob");
    }
    void TearDown() override
    {
        SceneWorld::TearDown();
        engine.pOvxInput = nullptr;
        input.reset();
        engine.pOvxGraphics = nullptr;
        graphics.reset();
        testFrameStep = savedStep;
    }
    OverlayStack* stackOn(NetRole& role) { return dynamic_cast<OverlayStack*>(rootOf(role).getContextOverlay()); }
    bool shownNowhere()
    {
        for (NetRole* role : {static_cast<NetRole*>(&server), static_cast<NetRole*>(&first),
                              static_cast<NetRole*>(&second)})
            if (rootOf(*role).getContextOverlay())
                return false;
        return true;
    }
    OverlayStack* showStack(int kind)
    {
        onServer([&] {
            auto* stack = new OverlayStack;
            server.registerObject(stack, 0);
            stack->setKind(kind);
            stack->netPostReplicateAll();
            stack->netPostSpawnAll();
            rootOf(server).setContextOverlay(stack);
        });
        playFrame();
        return stackOn(first);
    }
    // One frame, then the first client's overlay drawn on the recording
    // device (the calls counted and let go).
    void playFrame()
    {
        input->poll(testFrameStep);
        frame();
        if (OverlayStack* stack = stackOn(first)) {
            onClient([&] { stack->render(); });
            drawn += device.callsOf(Call::DRAW).size();
            device.calls.clear();
            // The frame's usage counts, as the engine's frame starts them.
            engine.numTexturesUsed = 0;
            engine.numTexelsUsed = 0;
        }
    }

    // What the run saw of each scene of the queue.
    struct Played {
        const RuntimeClass* cls = nullptr;
        double lastTime = 0.0; // the scene's clock in its last tick
    };
    // Plays the kind to its end; `skipAt(i)` is the clock at which scene i
    // is skipped (a negative value: never).
    template <class SkipAt>
    std::vector<Played> play(int kind, double limit, SkipAt skipAt)
    {
        std::vector<Played> seen;
        showStack(kind);
        OverlayStack* stack = stackOn(first);
        if (!stack)
            return seen;
        Context* playing = nullptr;
        bool bSkip = false;
        OverlayStack::skipPressed = nullptr;
        for (int n = 0; !shownNowhere() && n * testFrameStep < limit; ++n) {
            Context* now = stackOn(first) == stack ? stack->getCurrentScene() : nullptr;
            if (now != playing) {
                if (now)
                    seen.push_back({now->getClass(), 0.0});
                playing = now; // the scene before is gone
            }
            bSkip = playing && skipAt(seen.size() - 1) >= 0.0 && playing->time >= skipAt(seen.size() - 1);
            skipNext = bSkip;
            OverlayStack::skipPressed = [] { return skipNext; };
            playFrame();
            skipNext = false;
            if (playing && stackOn(first) == stack && stack->getCurrentScene() == playing)
                seen.back().lastTime = playing->time;
        }
        OverlayStack::skipPressed = savedSkip;
        return seen;
    }
    static bool skipNext;
    bool (*savedSkip)() = OverlayStack::skipPressed;
};

bool EveryKindTest::skipNext = false;

// Each kind's scenes and their lengths (a star map: 16 s).
struct KindCase {
    int kind;
    double seconds;
    std::vector<double> lengths;
    bool bThemeLeft; // the last scene leaves "musicTheme" playing
};
const KindCase KINDS[] = {
    {1, 298.45, {16.5, 165.5, 22.0, 31.1, 28.1, 35.25}, false},
    {2, 158.0, {16.0, 142.0}, false},
    {3, 91.0, {16.0, 75.0}, false},
    {4, 172.35, {156.35, 16.0}, true},
    {5, 73.1, {16.0, 57.1}, true},
    {6, 77.1, {16.0, 61.1}, true},
    {7, 181.2, {118.1, 16.0, 47.1}, false},
    {8, 145.2, {13.1, 16.0, 116.1}, false},
    {9, 77.2, {13.1, 16.0, 48.1}, false},
    {10, 162.2, {13.1, 16.0, 133.1}, false},
    {11, 93.2, {13.1, 16.0, 64.1}, false},
    {12, 72.1, {16.0, 56.1}, false},
    {13, 482.7, {31.0, 113.6, 325.0, 13.1}, false},
};

} // namespace

TEST_F(EveryKindTest, EveryKindPlaysEverySceneToItsTimeAndDrawsIt)
{
    testFrameStep = 0.5; // each scene's 1/60 s run is its own test's
    for (const KindCase& c : KINDS) {
        SCOPED_TRACE(c.kind);
        double total = 0.0;
        for (double l : c.lengths)
            total += l;
        EXPECT_NEAR(total, c.seconds, 1e-9) << "the table adds up";
        audio->forgetMusic();
        const auto random = viewOf(first).random;
        const size_t drawnBefore = drawn;
        auto seen = play(c.kind, c.seconds + 20.0, [](size_t) { return -1.0; });
        ASSERT_TRUE(shownNowhere()) << "still shown";
        EXPECT_EQ(stackOn(server), nullptr);
        ASSERT_EQ(seen.size(), c.lengths.size());
        for (size_t i = 0; i < seen.size(); ++i) {
            SCOPED_TRACE(i);
            // The map's phases are whole ticks; the others close in the
            // tick reaching their time.
            if (seen[i].cls == &CutsceneStarMap::classRecord)
                continue;
            EXPECT_GE(seen[i].lastTime, c.lengths[i] - 1e-6);
            EXPECT_LT(seen[i].lastTime - testFrameStep, c.lengths[i]);
        }
        EXPECT_GT(drawn, drawnBefore) << "drawn on the device";
        EXPECT_EQ(viewOf(first).random, random) << "scenes never draw the replicated generator";
    }
}

TEST_F(EveryKindTest, TheLastSceneOfEachKindLeavesTheMusicAsTheKindWants)
{
    testFrameStep = 0.5;
    for (const KindCase& c : KINDS) {
        SCOPED_TRACE(c.kind);
        audio->forgetMusic();
        showStack(c.kind);
        OverlayStack* stack = stackOn(first);
        ASSERT_NE(stack, nullptr);
        // Skipped to the last scene, which plays whole.
        for (size_t i = 0; i + 1 < c.lengths.size(); ++i) {
            onClient([&] { stack->getCurrentScene()->bFinished = 1; });
            playFrame();
        }
        Context* last = stack->getCurrentScene();
        ASSERT_NE(last, nullptr);
        SoundStream* music = nullptr;
        for (int n = 0; n < 1000 && stackOn(first) == stack && stack->getCurrentScene() == last; ++n) {
            music = currentMusic();
            playFrame();
        }
        EXPECT_EQ(music, c.bThemeLeft ? stream(L"musicTheme") : nullptr) << "at the end of the last scene";
        for (int n = 0; n < 20 && !shownNowhere(); ++n)
            playFrame();
        ASSERT_TRUE(shownNowhere());
    }
}

TEST_F(EveryKindTest, ASkipAtASeededTimeInEverySceneEndsItAndTheNextFadesIn)
{
    testFrameStep = 0.5;
    PrivateDraws seeded{0x5eed};
    for (const KindCase& c : KINDS) {
        SCOPED_TRACE(c.kind);
        std::vector<double> at;
        for (double l : c.lengths)
            at.push_back(0.5 + seeded.fraction() * (l - 1.0));
        const auto random = viewOf(first).random;
        auto seen = play(c.kind, c.seconds + 20.0, [&](size_t i) { return i < at.size() ? at[i] : -1.0; });
        ASSERT_TRUE(shownNowhere());
        ASSERT_EQ(seen.size(), c.lengths.size());
        for (size_t i = 0; i < seen.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_GE(seen[i].lastTime, at[i] - 1e-9);
            EXPECT_LT(seen[i].lastTime, at[i] + testFrameStep + 1e-9) << "skipped in the next tick";
        }
        EXPECT_EQ(viewOf(first).random, random);
    }
}

TEST_F(EveryKindTest, APointerPressedOnceAndHeldSkipsExactlyOneScene)
{
    testFrameStep = 0.5;
    struct Case {
        int kind;
        double secondLength; // the scene after the skipped one plays whole
    };
    for (const Case c : {Case{4, 15.0}, Case{13, 113.6}}) {
        SCOPED_TRACE(c.kind);
        showStack(c.kind);
        OverlayStack* stack = stackOn(first);
        ASSERT_NE(stack, nullptr);
        const int scenes = stack->countScenes();
        InputPointer* held = input->pressPointer(400, 240, -1);
        for (int i = 0; i < 4 && stack->countScenes() == scenes; ++i)
            playFrame();
        ASSERT_EQ(stackOn(first), stack);
        EXPECT_EQ(stack->countScenes(), scenes - 1);
        // Held on: the next scene plays to its end, and the kind to its end.
        Context* next = stack->getCurrentScene();
        double nextTime = 0.0;
        for (int n = 0; n < 2000 && !shownNowhere(); ++n) {
            if (stackOn(first) == stack && stack->getCurrentScene() == next)
                nextTime = next->time;
            playFrame();
        }
        EXPECT_TRUE(shownNowhere());
        EXPECT_GE(nextTime, c.secondLength - 1e-6);
        input->releasePointer(held, 400, 240);
        for (int i = 0; i < 3; ++i)
            playFrame();
    }
}

TEST_F(EveryKindTest, TheFourthKindPlaysInHebrewAndInRussian)
{
    testFrameStep = 0.5;
    for (int language : {6, 5}) {
        SCOPED_TRACE(language);
        setLanguage(language);
        auto seen = play(4, 172.35 + 20.0, [](size_t) { return -1.0; });
        ASSERT_TRUE(shownNowhere());
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_GE(seen[0].lastTime, 156.35 - 1e-6);
        EXPECT_LT(seen[0].lastTime - testFrameStep, 156.35);
    }
    setLanguage(0);
}
