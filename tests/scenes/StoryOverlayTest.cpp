// The story scenes in the overlay stack on a server and two clients: the
// stack makes them by class name on the clients only, plays them through and
// closes everywhere, letting the scenes' music fade; the replicated generator
// never moves for them; a pointer pressed during a scene skips it, one held
// from before does not.
#include "engine/core/Ovx.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/OvxAudio.h"
#include "engine/present/OvxInput.h"
#include "engine/present/SoundStream.h"
#include "game/app/ScreenFader.h"
#include "game/flow/MyRootObject.h"
#include "game/flow/OverlayStack.h"
#include "game/objects/StoryScene.h"
#include "game/scenes/CutsceneBurgerHQ.h"
#include "game/scenes/CutsceneDroid.h"
#include "game/scenes/CutsceneBurgerHQIntro.h"
#include "game/scenes/CutsceneEggCity.h"
#include "game/scenes/CutsceneEnterBlackHole.h"
#include "game/scenes/CutsceneExitBlackHole.h"
#include "game/scenes/CutsceneHenSoloLeaves.h"
#include "game/scenes/CutsceneIntro1.h"
#include "game/scenes/CutsceneIntro2.h"
#include "game/scenes/CutsceneIntro3.h"
#include "game/scenes/CutsceneIntro4.h"
#include "game/scenes/CutsceneIntro5.h"
#include "game/scenes/CutsceneIntro6.h"
#include "game/scenes/CutsceneInvaderEnd.h"
#include "game/scenes/CutsceneMilkyWay.h"
#include "game/scenes/CutsceneMilkyWayIntro.h"
#include "game/scenes/CutsceneReturnToChickenGalaxy.h"
#include "game/scenes/CutsceneSolarSystem.h"
#include "game/scenes/CutsceneSpaceBurger.h"
#include "game/scenes/CutsceneStarMap.h"
#include "game/scenes/CutsceneSupernova.h"
#include "game/scenes/CutsceneSupernovaEnd.h"
#include "game/scenes/CutsceneTheEnd.h"
#include "game/scenes/CutsceneWin1.h"
#include "game/scenes/CutsceneWin2.h"
#include "game/scenes/Scene.h"
#include "platform/null/ScriptedInput.h"
#include "scenes/SceneWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct StoryOverlayTest : SceneWorld {
    NetRole* roles[3] = {&server, &first, &second};
    std::unique_ptr<OvxInput> input;
    double savedStep = 0.0;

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
        testFrameStep = savedStep;
    }
    // One frame of the session with the input polled first, as the engine
    // does.
    void playFrame()
    {
        input->poll(testFrameStep);
        frame();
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
    OverlayStack* stackOn(NetRole& role) { return dynamic_cast<OverlayStack*>(rootOf(role).getContextOverlay()); }
    bool shownNowhere()
    {
        for (NetRole* role : roles)
            if (rootOf(*role).getContextOverlay())
                return false;
        return true;
    }
    // The closed overlay let go of the scene's theme, which fades out.
    void expectThemeFadingOut()
    {
        EXPECT_EQ(currentMusic(), nullptr);
        float target = 1.0f;
        int msLeft = 0;
        EXPECT_TRUE(volumeSlide(stream(L"musicTheme"), target, msLeft));
        EXPECT_LE(target, 0.0f);
    }
    // Frames until the overlay has gone everywhere; the frames it took, or
    // -1 past `limit` seconds.
    int playToTheEnd(double limit)
    {
        int n = 0;
        while (!shownNowhere()) {
            if (n * testFrameStep > limit)
                return -1;
            playFrame();
            ++n;
        }
        return n;
    }
};

} // namespace

TEST_F(StoryOverlayTest, ClientsPlayTheOpeningOfKindOneInOrderAndTheServerBuildsNone)
{
    testFrameStep = 0.5; // each scene's own timing is its own test's
    const auto random = viewOf(first).random;
    const uint32_t seed = privateRandomSeed;
    OverlayStack* stack = showStack(1);
    ASSERT_NE(stack, nullptr);
    for (PipeClient* client : {&first, &second}) {
        OverlayStack* s = stackOn(*client);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->countScenes(), 6) << "the whole opening";
        EXPECT_NE(dynamic_cast<CutsceneIntro1*>(s->getCurrentScene()), nullptr);
    }
    // On each client 1215 to build the scenes (the heroes' exhausts of the
    // second, third and sixth, the 175 puppets of the fourth and of the
    // sixth), then the title scene's first tick schedules its first glint.
    EXPECT_EQ(drawsBetween(seed, privateRandomSeed), 2 * (1215 + 1));
    EXPECT_EQ(stackOn(server)->countScenes(), 0);

    // The scenes in order, each for its own time, with the music passing:
    // the theme until the third fades it out, then the egg cannon's.
    struct Stage {
        const RuntimeClass* scene;
        double seconds;
        const wchar_t* music;
    };
    const Stage stages[] = {
        {&CutsceneIntro1::classRecord, 16.5, L"musicTheme"},     {&CutsceneIntro2::classRecord, 165.5, L"musicTheme"},
        {&CutsceneIntro3::classRecord, 22.0, L"musicTheme"},     {&CutsceneIntro4::classRecord, 31.1, L"musicEggCannon"},
        {&CutsceneIntro5::classRecord, 28.1, L"musicEggCannon"}, {&CutsceneIntro6::classRecord, 35.25, L"musicEggCannon"},
    };
    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.scene->id);
        ASSERT_NE(stackOn(first), nullptr);
        Context* scene = stackOn(first)->getCurrentScene();
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->getClass(), stage.scene);
        EXPECT_EQ(stackOn(second)->getCurrentScene()->getClass(), stage.scene);
        int n = 0;
        while (stackOn(first) && stackOn(first)->getCurrentScene() == scene && n < 1000) {
            playFrame();
            ++n;
            if (stackOn(first) && stackOn(first)->getCurrentScene() == scene) {
                const bool bFadedOut = (stage.scene == &CutsceneIntro3::classRecord && scene->time >= 20.0) ||
                                       (stage.scene == &CutsceneIntro6::classRecord && scene->time >= 33.25);
                EXPECT_EQ(currentMusic(), bFadedOut ? nullptr : stream(stage.music)) << scene->time;
            }
        }
        EXPECT_NEAR(n * testFrameStep, stage.seconds, 1.0);
    }
    EXPECT_GE(playToTheEnd(1.0), 0);
    EXPECT_EQ(viewOf(first).random, random) << "scenes never draw the replicated generator";
    EXPECT_EQ(fader->target, 1.0f) << "the scene ended on black";
    EXPECT_EQ(currentMusic(), nullptr) << "the closed overlay let go of the egg cannon's music";
    float target = 1.0f;
    int msLeft = 0;
    EXPECT_TRUE(volumeSlide(stream(L"musicEggCannon"), target, msLeft));
    EXPECT_LE(target, 0.0f);
}

TEST_F(StoryOverlayTest, TheMakerGivesTheNamedSceneForEveryEntryOfEveryKind)
{
    int entries = 0;
    for (int kind = OverlayStack::MIN_KIND; kind <= OverlayStack::MAX_KIND; ++kind) {
        SCOPED_TRACE(kind);
        const std::vector<StoryScene> queue = OverlayStack::scenesOf(kind);
        EXPECT_FALSE(queue.empty());
        for (const StoryScene& entry : queue) {
            Context* made = nullptr;
            onClient([&] { made = OverlayStack::makeScene(entry); });
            ASSERT_NE(made, nullptr) << wideToUtf8(entry.className);
            EXPECT_EQ(made->getClass()->id, classIdOf(entry.className));
            EXPECT_NE(dynamic_cast<Scene*>(made), nullptr);
            onClient([&] { delete made; });
            ++entries;
        }
    }
    EXPECT_EQ(entries, 37);
}

TEST_F(StoryOverlayTest, ANewPointerPressSkipsTheSceneAndAHeldOneDoesNot)
{
    // A press reaches the game a frame or two after it is fed.
    InputPointer* held = input->pressPointer(400, 240, -1);
    for (int i = 0; i < 3; ++i)
        playFrame();
    ASSERT_TRUE(input->isPointerPressed(0));
    ASSERT_FALSE(input->isPointerDown(0));
    showStack(1);
    for (int i = 0; i < 30; ++i)
        playFrame();
    ASSERT_NE(stackOn(first), nullptr);
    EXPECT_EQ(stackOn(first)->countScenes(), 6) << "held from before: no skip";
    input->releasePointer(held, 400, 240);
    for (int i = 0; i < 3; ++i)
        playFrame();
    EXPECT_EQ(stackOn(first)->countScenes(), 6) << "letting go does not skip";

    EXPECT_EQ(currentMusic(), stream(L"musicTheme"));

    // Each new press skips one scene; the next starts in the same tick.
    InputPointer* press = input->pressPointer(400, 240, -1);
    for (int i = 0; i < 3 && stackOn(first)->countScenes() > 5; ++i)
        playFrame();
    EXPECT_EQ(stackOn(first)->countScenes(), 5);
    EXPECT_NE(dynamic_cast<CutsceneIntro2*>(stackOn(first)->getCurrentScene()), nullptr);
    EXPECT_EQ(currentMusic(), stream(L"musicTheme")) << "the burger place keeps the theme";
    for (int left = 4; left >= 0; --left) {
        input->releasePointer(press, 400, 240);
        for (int i = 0; i < 3; ++i)
            playFrame();
        press = input->pressPointer(400, 240, -1);
        for (int i = 0; i < 3 && stackOn(first)->countScenes() > left; ++i)
            playFrame();
        EXPECT_EQ(stackOn(first)->countScenes(), left);
        if (left == 1 || left == 2) {
            EXPECT_EQ(currentMusic(), stream(L"musicEggCannon")) << "the skipped launch never faded the theme";
        }
    }
    input->releasePointer(press, 400, 240);
    EXPECT_GE(playToTheEnd(1.0), 0);
    EXPECT_EQ(currentMusic(), nullptr);
}

TEST_F(StoryOverlayTest, EveryKindPlaysToItsEnd)
{
    // How long each kind's scenes play together.
    struct Case {
        int kind;
        double seconds;
    };
    const Case cases[] = {{1, 298.45}, {2, 158.0}, {3, 91.0},  {4, 172.35}, {5, 73.1},  {6, 77.1}, {7, 181.2},
                          {8, 145.2},  {9, 77.2},  {10, 162.2}, {11, 93.2},  {12, 72.1}, {13, 482.7}};
    for (double dt : {1.0 / 60, 0.5}) {
        testFrameStep = dt;
        for (const Case& c : cases) {
            // The maps all run alike: at small steps, one of each spin and
            // music is enough (the suite runs under the sanitizers too); the
            // opening's and the chapter scenes' kinds have tests of their own.
            if (dt < 0.1 && c.kind != 8)
                continue;
            SCOPED_TRACE(c.kind);
            SCOPED_TRACE(dt);
            showStack(c.kind);
            const int n = playToTheEnd(c.seconds + 5.0);
            ASSERT_GE(n, 0) << "still shown";
            EXPECT_GE((n + 1) * dt, c.seconds);
        }
    }
}

TEST_F(StoryOverlayTest, KindsTwoToTwelveShowTheirLegOfTheJourney)
{
    struct Case {
        int kind;
        int leg;
        bool bSpinning;
        bool bTheme;
    };
    const Case cases[] = {{2, 0, false, true},  {3, 1, false, true}, {4, 2, false, false}, {5, 3, false, true},
                          {6, 4, false, true},  {7, 5, true, false}, {8, 6, true, false},  {9, 7, true, true},
                          {10, 8, true, false}, {11, 9, true, false}, {12, 10, false, true}};
    testFrameStep = 0.5; // the phases at small steps are the star map test's
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // A map with music of its own switches to it; one without keeps
        // what the scene before it left playing.
        if (c.bTheme)
            audio->forgetMusic();
        else
            audio->setMusic(stream(L"musicTheme"));
        const auto random = viewOf(first).random;
        showStack(c.kind);
        EXPECT_EQ(stackOn(server)->countScenes(), 0) << "the server builds none";
        for (PipeClient* client : {&first, &second}) {
            OverlayStack* stack = stackOn(*client);
            ASSERT_NE(stack, nullptr);
            // Kinds 4, 7, 10 and 11 open with a chapter scene before the map.
            CutsceneStarMap* map = nullptr;
            for (BasicLink* scene = stack->sceneQueue.firstChild; scene && !map; scene = scene->next)
                map = dynamic_cast<CutsceneStarMap*>(static_cast<OvxBase*>(scene));
            ASSERT_NE(map, nullptr);
            EXPECT_EQ(map->leg, c.leg);
            EXPECT_EQ(map->bSpinning, c.bSpinning);
            EXPECT_EQ(map->musicStream, c.bTheme ? stream(L"musicTheme") : nullptr);
        }
        playFrame();
        EXPECT_EQ(currentMusic(), stream(L"musicTheme"));
        ASSERT_GE(playToTheEnd(200.0), 0);
        EXPECT_EQ(viewOf(first).random, random) << "scenes never draw the replicated generator";
    }
}

namespace {

// The private draws each scene's construction took, in the order the
// clients built them.
std::vector<int> buildDraws;
Context* (*defaultMakeScene)(const StoryScene&) = nullptr;

Context* makeCountingDraws(const StoryScene& entry)
{
    const uint32_t seed = privateRandomSeed;
    Context* made = defaultMakeScene(entry);
    if (made)
        buildDraws.push_back(drawsBetween(seed, privateRandomSeed));
    return made;
}

} // namespace

TEST_F(StoryOverlayTest, ChaptersSevenToTwelveAndTheEndingPlayWholeOnEveryClient)
{
    struct Case {
        int kind;
        std::vector<const RuntimeClass*> queue;
        std::vector<int> draws; // per scene built: 30 per ship, 64 for the egg city's fragments
        double seconds;         // the scenes' lengths together
    };
    const Case cases[] = {
        {7,
         {&CutsceneEnterBlackHole::classRecord, &CutsceneStarMap::classRecord, &CutsceneExitBlackHole::classRecord},
         {124, 30, 30},
         118.1 + 16.0 + 47.1},
        {8,
         {&CutsceneInvaderEnd::classRecord, &CutsceneStarMap::classRecord, &CutsceneSupernova::classRecord},
         {30, 30, 0},
         13.1 + 16.0 + 116.1},
        {9,
         {&CutsceneSupernovaEnd::classRecord, &CutsceneStarMap::classRecord,
          &CutsceneReturnToChickenGalaxy::classRecord},
         {30, 30, 30},
         13.1 + 16.0 + 48.1},
        {10,
         {&CutsceneBurgerHQIntro::classRecord, &CutsceneStarMap::classRecord, &CutsceneBurgerHQ::classRecord},
         {30, 30, 0},
         13.1 + 16.0 + 133.1},
        {11,
         {&CutsceneMilkyWayIntro::classRecord, &CutsceneStarMap::classRecord, &CutsceneMilkyWay::classRecord},
         {30, 30, 0},
         13.1 + 16.0 + 64.1},
        {12, {&CutsceneStarMap::classRecord, &CutsceneSolarSystem::classRecord}, {30, 30}, 16.0 + 56.1},
        // The ending: the two heroes' exhausts and the lead droid's two draws.
        {13,
         {&CutsceneWin1::classRecord, &CutsceneWin2::classRecord, &CutsceneTheEnd::classRecord,
          &CutsceneDroid::classRecord},
         {30, 30, 0, 2},
         31.0 + 113.6 + 325.0 + 13.1},
    };
    defaultMakeScene = OverlayStack::makeScene;
    OverlayStack::makeScene = &makeCountingDraws;
    for (double dt : {0.5, 1.0 / 60}) {
        testFrameStep = dt;
        for (const Case& c : cases) {
            // Every step of the queue at 60 steps a second is the scenes'
            // own tests'; one chapter is enough here.
            if (dt < 0.1 && c.kind != 12)
                continue;
            SCOPED_TRACE(c.kind);
            SCOPED_TRACE(dt);
            audio->forgetMusic();
            buildDraws.clear();
            const auto random = viewOf(first).random;
            showStack(c.kind);
            EXPECT_EQ(stackOn(server)->countScenes(), 0) << "the server builds none";
            std::vector<int> expectedDraws;
            for (PipeClient* client : {&first, &second}) {
                std::vector<const RuntimeClass*> queue;
                for (BasicLink* scene = stackOn(*client)->sceneQueue.firstChild; scene; scene = scene->next)
                    queue.push_back(static_cast<OvxBase*>(scene)->getClass());
                EXPECT_EQ(queue, c.queue);
                expectedDraws.insert(expectedDraws.end(), c.draws.begin(), c.draws.end());
            }
            EXPECT_EQ(buildDraws, expectedDraws);
            const int n = playToTheEnd(c.seconds + 10.0);
            ASSERT_GE(n, 0) << "still shown";
            // Each scene closes within a tick of its length; the overlay
            // comes and goes a few frames behind on the clients.
            EXPECT_GE((n + 1) * dt, c.seconds - 1e-6);
            EXPECT_LE(n * dt, c.seconds + (c.queue.size() + 5) * dt + 1e-6);
            EXPECT_EQ(viewOf(first).random, random) << "scenes never draw the replicated generator";
            EXPECT_EQ(currentMusic(), nullptr) << "the chapter ends the music";
        }
    }
    OverlayStack::makeScene = defaultMakeScene;
}

TEST_F(StoryOverlayTest, TheChapterScenesOfKindsFourToSixPlayWhole)
{
    struct Case {
        int kind;
        std::vector<const RuntimeClass*> queue;
        std::vector<int> draws; // per scene built: the ships' exhausts 30 each, the fragments 64
        double seconds;
    };
    const Case cases[] = {
        {4, {&CutsceneHenSoloLeaves::classRecord, &CutsceneStarMap::classRecord}, {60, 30}, 156.35 + 16.0},
        {5, {&CutsceneStarMap::classRecord, &CutsceneSpaceBurger::classRecord}, {30, 30}, 16.0 + 57.1},
        {6, {&CutsceneStarMap::classRecord, &CutsceneEggCity::classRecord}, {30, 30}, 16.0 + 61.1},
    };
    defaultMakeScene = OverlayStack::makeScene;
    OverlayStack::makeScene = &makeCountingDraws;
    for (double dt : {1.0 / 60, 0.5}) {
        testFrameStep = dt;
        for (const Case& c : cases) {
            // The longest queue (kind 4) runs at small steps scene by scene
            // in its own tests (the suite runs under the sanitizers too); 5
            // and 6 show a map handing over to a chapter scene.
            if (dt < 0.1 && c.kind == 4)
                continue;
            SCOPED_TRACE(c.kind);
            SCOPED_TRACE(dt);
            buildDraws.clear();
            const auto random = viewOf(first).random;
            showStack(c.kind);
            EXPECT_EQ(stackOn(server)->countScenes(), 0) << "the server builds none";
            std::vector<int> expectedDraws;
            for (PipeClient* client : {&first, &second}) {
                OverlayStack* stack = stackOn(*client);
                ASSERT_NE(stack, nullptr);
                std::vector<const RuntimeClass*> queue;
                for (BasicLink* scene = stack->sceneQueue.firstChild; scene; scene = scene->next)
                    queue.push_back(static_cast<OvxBase*>(scene)->getClass());
                EXPECT_EQ(queue, c.queue);
                expectedDraws.insert(expectedDraws.end(), c.draws.begin(), c.draws.end());
            }
            EXPECT_EQ(buildDraws, expectedDraws);
            // Played through, each scene under the theme to its last tick;
            // the machines compared every frame.
            OverlayStack* stack = stackOn(first);
            Context* playing = nullptr;
            std::vector<double> closedAt; // each scene's clock in its last tick
            int n = 0;
            while (!shownNowhere() && n * dt < c.seconds + 5.0) {
                Context* now = stackOn(first) == stack ? stack->getCurrentScene() : nullptr;
                if (now != playing) {
                    if (playing) {
                        EXPECT_EQ(currentMusic(), stream(L"musicTheme")) << "at the end of a scene, frame " << n;
                    }
                    playing = now;
                    closedAt.push_back(0.0);
                }
                playFrame();
                ++n;
                if (playing && stackOn(first) == stack && stack->getCurrentScene() == playing)
                    closedAt.back() = playing->time;
            }
            ASSERT_TRUE(shownNowhere()) << "still shown";
            ASSERT_GE(closedAt.size(), c.queue.size());
            // The chapter scene closes in the tick reaching its time.
            for (size_t i = 0; i < c.queue.size(); ++i) {
                if (c.queue[i] == &CutsceneStarMap::classRecord)
                    continue;
                const double t = c.seconds - 16.0;
                EXPECT_GE(closedAt[i], t) << "scene " << i;
                EXPECT_LT(closedAt[i] - dt, t) << "scene " << i;
            }
            // A tick a scene to pass the next one on, the map's phases a
            // tick each, and a few frames to close the overlay everywhere.
            EXPECT_GE((n + 1) * dt, c.seconds);
            EXPECT_LE(n * dt, c.seconds + (c.queue.size() + 6) * dt);
            EXPECT_EQ(viewOf(first).random, random) << "scenes never draw the replicated generator";
        }
    }
    OverlayStack::makeScene = defaultMakeScene;
}
