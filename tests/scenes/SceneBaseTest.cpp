// The scene base on the first client: the timeline's firing rule, the camera's
// queued moves and shake, the caption, the speech bubbles over the speakers
// and the music switch.
#include "engine/present/BlenderCamera.h"
#include "engine/present/Camera.h"
#include "engine/present/CameraKeyframe.h"
#include "engine/present/FadingText.h"
#include "engine/present/OvxAudio.h"
#include "engine/present/SoundStream.h"
#include "game/objects/effects/SpeechBubble.h"
#include "game/objects/effects/TypewriterGlyph.h"
#include "game/objects/effects/TypewriterText.h"
#include "game/scenes/CutsceneShip.h"
#include "game/scenes/Scene.h"
#include "lang/Language.h"
#include "platform/AudioMixer.h"
#include "scenes/SceneWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// A scene whose timeline the test gives; it keeps the ticks it saw.
struct ScriptedScene : Scene {
    // The timeline is called once per tick with the scene time and step, before the base scene
    // ticks its contents.
    std::function<void(ScriptedScene&, double, double)> timeline;
    std::vector<double> times;
    void tickContents(double t, double step) override
    {
        // Recording the time first makes `times.size()` the 1-based number of the tick that is
        // running.
        times.push_back(t);
        if (timeline)
            timeline(*this, t, step);
        Scene::tickContents(t, step);
    }
};

// Only direct children are walked, in link order, and the ones of dynamic type T are kept.
template <class T>
std::vector<T*> childrenOf(OvxBase& node)
{
    std::vector<T*> out;
    for (BasicLink* c = node.firstChild; c; c = c->next)
        if (auto* t = dynamic_cast<T*>(static_cast<OvxBase*>(c)))
            out.push_back(t);
    return out;
}

struct SceneBaseTest : SceneWorld {
    ScriptedScene* s = nullptr;
    void SetUp() override
    {
        SceneWorld::SetUp();
        s = scene<ScriptedScene>();
    }
    BlenderCamera& cam() { return *s->sceneCamera(); }
    // The ship's position is set and `update()` is called before it is linked into the background
    // layer, which is where speech bubbles are searched for.
    CutsceneShip* speaker(float x, float y)
    {
        auto* ship = new CutsceneShip();
        ship->position = Vector3(x, y, 0.0f);
        ship->update();
        s->backgroundLayer->addChild(ship);
        return ship;
    }
    std::vector<SpeechBubble*> bubbles() { return childrenOf<SpeechBubble>(*s->backgroundLayer); }
};

} // namespace

// --- Timeline ---

TEST(SceneTimelineTest, AnEventFiresOnceInTheTickThatReachesIt)
{
    struct Case {
        double at, time, dt;
        bool bFires;
    };
    // The cases fit firing when `at` lies in (time − dt, time]. So (0.11, 0.16] misses 0.1, the
    // first tick's interval excludes 0, a zero step's interval is empty, and (8.4, 9.6] takes both
    // 8.5 and 9.5.
    const Case cases[] = {
        {0.0, 1.0 / 60, 1.0 / 60, false}, // the first tick starts at 0: never
        {0.1, 0.1, 0.05, true},           // reached exactly
        {0.1, 0.12, 0.05, true},          // passed in this tick
        {0.1, 0.16, 0.05, false},         // passed in the tick before
        {0.1, 0.09, 0.05, false},         // not yet
        {0.1, 0.1, 0.0, false},           // no step: nothing
        {9.5, 9.6, 1.2, true},            // one long step covers 8.5 and 9.5
        {8.5, 9.6, 1.2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        SCOPED_TRACE(c.time);
        EXPECT_EQ(Scene::firesAt(c.at, c.time, c.dt), c.bFires);
    }
}

TEST_F(SceneBaseTest, EventsFireOnceInTheTickReachingThemInTheirOrder)
{
    std::vector<std::string> fired;
    s->timeline = [&](ScriptedScene&, double t, double dt) {
        // The event at 0.0 can never fire, because the first tick's interval excludes its start.
        for (double at : {0.0, 0.1, 0.15, 0.2})
            if (Scene::firesAt(at, t, dt))
                fired.push_back(std::to_string(at).substr(0, 4) + "@" + std::to_string(s->times.size()));
    };
    for (int i = 0; i < 6; ++i)
        step(1.0 / 60);
    step(0.0);
    step(0.2); // covers 0.15 and 0.2 at once
    step(0.5);
    ASSERT_EQ(fired.size(), 3u);
    // The tick whose clock first reaches 0.1 at 1/60 s steps.
    size_t tick = 0;
    // The tick is found by scanning rather than assumed to be the sixth, since six sums of 1/60
    // need not land exactly on 0.1.
    while (s->times[tick] < 0.1)
        ++tick;
    EXPECT_EQ(fired[0], "0.10@" + std::to_string(tick + 1));
    // Tick 7 has a zero step, so both later events wait for tick 8's 0.2 step.
    EXPECT_EQ(fired[1], "0.15@8");
    EXPECT_EQ(fired[2], "0.20@8");
}

// --- Camera ---

TEST_F(SceneBaseTest, AMoveKeepsTheDepthAndEndsOnItsTarget)
{
    s->jumpCamera(10.0f, 20.0f, -300.0f);
    s->moveCamera(110.0f, 70.0f, 1, 1.0);
    auto moves = childrenOf<CameraKeyframe>(cam());
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0]->position.z, -300.0f);
    EXPECT_EQ(moves[0]->easingType, 1);
    EXPECT_EQ(moves[0]->delay, 0.0);
    step(0.25);
    // Linear easing a quarter of the way through the 1 s move gives 10 + 0.25·100 = 35 and 20 +
    // 0.25·50 = 32.5.
    EXPECT_FLOAT_EQ(cam().position.x, 35.0f) << "linear from the jump point";
    EXPECT_FLOAT_EQ(cam().position.y, 32.5f);
    EXPECT_EQ(cam().position.z, -300.0f);
    for (int i = 0; i < 4; ++i)
        step(0.25);
    // After 1.25 s the move has ended exactly on its end point, and the camera's target has moved
    // there too.
    EXPECT_EQ(cam().position.x, 110.0f);
    EXPECT_EQ(cam().position.y, 70.0f);
    EXPECT_EQ(cam().target.x, 110.0f);
    EXPECT_EQ(cam().target.y, 70.0f);
}

TEST_F(SceneBaseTest, TwoMovesQueuedInOneTickBlendAndTheFirstGoesWhenTheSecondEnds)
{
    s->timeline = [](ScriptedScene& sc, double t, double dt) {
        if (Scene::firesAt(0.5, t, dt)) {
            sc.moveCamera(100.0f, 0.0f, 6, 1.0);
            sc.moveCamera(0.0f, 200.0f, 1, 2.0);
        }
    };
    step(0.5);
    // Queued by the event, both already advanced by this tick's step.
    auto moves = childrenOf<CameraKeyframe>(cam());
    ASSERT_EQ(moves.size(), 2u);
    // The event fires inside the 0.5 s tick, and both moves are advanced by that same step.
    EXPECT_EQ(moves[0]->elapsed, 0.5);
    EXPECT_EQ(moves[1]->elapsed, 0.5);
    // Easing 6 at half time gives 0.5 + 0.5·sin(0.5π + 4.712389) = 0.5, so the first move stands
    // at x = 50. The second, linear move is a quarter done (0.5 of 2 s), giving x = 50·0.75 = 37.5
    // and y = 0.25·200 = 50.
    const float firstX = 100.0f * (0.5f + 0.5f * std::sin(0.5f * 3.1415927f + 4.712389f));
    EXPECT_NEAR(cam().position.x, firstX * 0.75f, 1e-3f) << "blends from the first's point toward the second";
    EXPECT_NEAR(cam().position.y, 50.0f, 1e-3f);
    step(0.5);
    EXPECT_EQ(childrenOf<CameraKeyframe>(cam()).size(), 2u) << "the first stays while the second runs";
    step(0.5);
    step(0.5);
    EXPECT_EQ(cam().position.x, 0.0f);
    EXPECT_EQ(cam().position.y, 200.0f);
    moves = childrenOf<CameraKeyframe>(cam());
    ASSERT_EQ(moves.size(), 1u);
    // The keyframe left is the second one, which ends at y = 200.
    EXPECT_EQ(moves[0]->position.y, 200.0f);
}

TEST_F(SceneBaseTest, TheShakeRollsAndDiesAtItsEndWhileTheCaptionStaysPut)
{
    s->shakeCamera(0.2, 1.0);
    step(0.25);
    // The roll is cos(32·t) × (1 − t/duration) × amplitude. At 0.25 s that is cos 8 · 0.75 · 0.2.
    EXPECT_FLOAT_EQ(cam().roll, static_cast<float>(std::cos(0.25 * 32.0) * (1.0 - 0.25) * 0.2));
    step(0.5);
    EXPECT_FLOAT_EQ(cam().roll, static_cast<float>(std::cos(0.75 * 32.0) * (1.0 - 0.75) * 0.2));
    step(0.5);
    // At 1.25 s the 1 s shake is over, and the roll is set back to exactly 0.
    EXPECT_EQ(cam().roll, 0.0f);
    step(0.5);
    EXPECT_EQ(cam().roll, 0.0f);

    // Moves and shakes never reach the foreground.
    s->moveCamera(300.0f, 100.0f, 6, 0.5);
    s->shakeCamera(0.5, 2.0);
    step(0.25);
    step(0.5);
    // The foreground camera keeps its fixed place (0, 0, −400) and zero roll.
    const Camera& fixed = *s->foregroundContext->camera;
    EXPECT_EQ(fixed.roll, 0.0f);
    EXPECT_EQ(fixed.position.x, 0.0f);
    EXPECT_EQ(fixed.position.y, 0.0f);
    EXPECT_EQ(fixed.position.z, -400.0f);
    EXPECT_EQ(s->caption->position.x, 0.0f);
    EXPECT_EQ(s->caption->position.y, -230.0f);
}

// --- Caption ---

TEST_F(SceneBaseTest, TheCaptionTypesInWithinASecondAndServesTheWholeScene)
{
    ASSERT_EQ(childrenOf<TypewriterText>(*s->foregroundContext).size(), 1u);
    EXPECT_EQ(s->caption->font, font(L"fontLarge"));
    EXPECT_EQ(s->caption->position.y, -230.0f);
    EXPECT_EQ(s->caption->wrapWidth, 720.0f);
    EXPECT_EQ(s->caption->alignFlags, TypewriterText::ALIGN_CENTRE_X | TypewriterText::ALIGN_BELOW_Y);

    // Every glyph starts within the first second and stays for the given 2 s.
    s->showCaption(L"Stars ahead", 2.0);
    auto glyphs = childrenOf<TypewriterGlyph>(*s->caption);
    ASSERT_FALSE(glyphs.empty());
    for (TypewriterGlyph* g : glyphs) {
        EXPECT_LT(g->delay, 1.0);
        EXPECT_EQ(g->showTime, 2.0);
    }
    // Everything typed and gone after 1 + 2 s; the box stays for the next.
    for (int i = 0; i < 8; ++i)
        step(0.5);
    EXPECT_EQ(s->caption->firstChild, nullptr);
    EXPECT_FALSE(s->caption->bDead);
    s->showCaption(L"Again", 2.0);
    step(0.5);
    EXPECT_FALSE(childrenOf<TypewriterGlyph>(*s->caption).empty());
    // An empty text removes what is shown and adds no glyphs.
    s->showCaption(L"", 2.0);
    EXPECT_EQ(s->caption->firstChild, nullptr) << "an empty text clears";
}

TEST_F(SceneBaseTest, InHebrewCaptionLinesShowWhole)
{
    // Language 6 is checked to be right-to-left before its caption is inspected.
    setLanguage(6);
    ASSERT_TRUE(engine.pLanguage->isRightToLeft());
    s->showCaption(L"abc def", 3.0);
    EXPECT_TRUE(childrenOf<TypewriterGlyph>(*s->caption).empty());
    auto lines = childrenOf<FadingText>(*s->caption);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->text, L"abc def");
    // The whole line stays for the given 3 s and fades in over 1 s.
    EXPECT_EQ(lines[0]->life, 3.0);
    EXPECT_EQ(lines[0]->fadeIn, 1.0);
}

// --- Speech ---

TEST_F(SceneBaseTest, EachSpeakerHasItsFrameColourAndBeep)
{
    struct Case {
        bool bSecond;
        int frame;
        uint32_t colour;
        const wchar_t* beep;
    };
    // The first speaker uses frame 0 and the second frame 2, each with its own text colour and
    // beep sound.
    const Case cases[] = {{false, 0, 0xFFFFBC00u, L"speechBeep"}, {true, 2, 0xFFFF8000u, L"speechBeep2"}};
    s->firstSpeaker = speaker(0.0f, 0.0f);
    s->secondSpeaker = speaker(50.0f, 0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        const size_t before = bubbles().size();
        // Channels already started with this beep are counted, so exactly one more is expected.
        const int beeps = startedChannels(c.beep);
        onClient([&] {
            if (c.bSecond)
                s->saySecond(false, L"Hi", 2.0);
            else
                s->sayFirst(false, L"Hi", 2.0);
        });
        ASSERT_EQ(bubbles().size(), before + 1);
        SpeechBubble* b = bubbles().back();
        EXPECT_EQ(b->frame, c.frame);
        EXPECT_EQ(b->textColour, c.colour);
        EXPECT_EQ(b->timeLeft, 2.0);
        EXPECT_EQ(startedChannels(c.beep), beeps + 1);
        // The speaker keeps a link to its newest bubble.
        EXPECT_EQ((c.bSecond ? s->secondSpeaker : s->firstSpeaker)->getBubble(), b);
    }
}

TEST_F(SceneBaseTest, WithoutASpeakerNothingIsSaidOrHeard)
{
    onClient([&] {
        s->sayFirst(false, L"Hi", 2.0);
        s->saySecond(true, L"Hi", 2.0);
    });
    EXPECT_TRUE(bubbles().empty());
    EXPECT_EQ(startedChannels(L"speechBeep"), 0);
    EXPECT_EQ(startedChannels(L"speechBeep2"), 0);
}

TEST_F(SceneBaseTest, ABubbleOnTheLeftMirrorsItsFrameNotItsText)
{
    s->firstSpeaker = speaker(0.0f, 0.0f);
    onClient([&] { s->sayFirst(true, L"Hi", 2.0); });
    SpeechBubble* b = bubbles().back();
    // On the left the offset is (−20, 20), and the scale of −1 mirrors the frame. `bubbleOffset`
    // records the same −20.
    EXPECT_EQ(b->position.x, -20.0f);
    EXPECT_EQ(b->position.y, 20.0f);
    EXPECT_EQ(b->scale.x, -1.0f);
    EXPECT_EQ(b->scale.y, 1.0f);
    EXPECT_EQ(b->frame, 0) << "the tail comes from the mirror, not from another frame";
    EXPECT_EQ(s->firstSpeaker->bubbleOffset.x, -20.0f);
}

TEST_F(SceneBaseTest, ABubbleNearTheViewsEdgeWrapsNarrower)
{
    struct Case {
        float camX, speakerX;
        bool bLeft;
        float wrap;
    };
    // The default wrap is 266, a third of the 800-wide screen. Otherwise it is the room to the
    // view's edge less 5 (h = 400), where bx = speaker ± 20. Speaker 300 on the right gives 395 −
    // 320 = 75. Room of 375 still gives 266, and room of −25 or 0 falls back to 266.
    const Case cases[] = {
        {0.0f, 0.0f, false, 266.0f},           // room enough
        {0.0f, 300.0f, false, 395.0f - 320.0f}, // (cx + h - 5) - bx
        {0.0f, -300.0f, true, -320.0f + 395.0f}, // bx - (cx - h + 5)
        {-800.0f, -1100.0f, true, -1120.0f + 1195.0f},
        {0.0f, 400.0f, false, 266.0f},  // 0 or less: a third of the screen
        {0.0f, -375.0f, true, 266.0f},  // exactly 0
        {0.0f, 300.0f, true, 266.0f},   // the left one has room
    };
    s->firstSpeaker = speaker(0.0f, 0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speakerX);
        s->jumpCamera(c.camX, 0.0f, -400.0f);
        // A zero step applies the camera jump before the speaker talks.
        step(0.0);
        s->firstSpeaker->position.x = c.speakerX;
        onClient([&] { s->sayFirst(c.bLeft, L"Hello there", 2.0); });
        EXPECT_EQ(bubbles().back()->wrapWidth, c.wrap);
    }
}

TEST_F(SceneBaseTest, TheBubbleFollowsInWholeUnitsUntilANewLineRelinks)
{
    s->firstSpeaker = speaker(10.7f, -3.2f);
    onClient([&] { s->sayFirst(false, L"One", 1.0); });
    SpeechBubble* old = bubbles().back();
    step(0.1);
    // The bubble follows the speaker's position truncated toward zero, plus the offset (20, 20).
    // So 10.7 gives 30 and −3.2 gives 17.
    EXPECT_EQ(old->position.x, 30.0f) << "10.7 gives 10";
    EXPECT_EQ(old->position.y, 17.0f) << "-3.2 gives -3";
    s->firstSpeaker->position.x = -10.7f;
    step(0.1);
    // −10.7 truncates to −10, and −10 + 20 = 10.
    EXPECT_EQ(old->position.x, 10.0f) << "-10.7 gives -10";

    onClient([&] { s->sayFirst(true, L"Two", 3.0); });
    SpeechBubble* fresh = bubbles().back();
    ASSERT_NE(fresh, old);
    s->firstSpeaker->position.x = 100.0f;
    step(0.1);
    // The new left-side bubble takes the −20 offset: 100 − 20 = 80.
    EXPECT_EQ(fresh->position.x, 80.0f);
    EXPECT_EQ(old->position.x, 10.0f) << "the old bubble stays where it was";
    for (int i = 0; i < 10; ++i)
        step(0.1);
    // The old bubble's 1 s ran out within the ten steps, while the new one's 3 s still runs.
    ASSERT_EQ(bubbles().size(), 1u) << "the old one ended with its time";
    EXPECT_EQ(bubbles()[0], fresh);
    for (int i = 0; i < 25; ++i)
        step(0.1);
    EXPECT_TRUE(bubbles().empty());
    EXPECT_EQ(s->firstSpeaker->getBubble(), nullptr) << "the link empties itself";
    // One more tick with the link already empty must also be fine.
    step(0.1);
}

// --- Music ---

TEST_F(SceneBaseTest, ActivationSwitchesToTheScenesMusicAndKeepsTheRest)
{
    SoundStream* theme = stream(L"musicTheme");
    // Without music of its own the scene keeps what plays (here nothing).
    onClient([&] { s->onActivate(true); });
    EXPECT_EQ(currentMusic(), nullptr);

    s->musicStream = theme;
    onClient([&] { s->onActivate(true); });
    EXPECT_EQ(currentMusic(), theme);
    ASSERT_TRUE(theme->isCreated());
    platform::AudioMixer& mixer = audio->getMixer();
    // 4096 stereo frames are mixed so the theme's play position moves past 0.
    std::vector<float> buffer(2 * 4096);
    mixer.mix(buffer.data(), 4096);
    const int64_t played = mixer.getPosition(theme->getStream());
    ASSERT_GT(played, 0);
    // Already current: not started again.
    onClient([&] { s->onActivate(true); });
    // Activating with the theme already current does not restart it, so the position is unchanged.
    EXPECT_EQ(mixer.getPosition(theme->getStream()), played);

    s->musicStream = nullptr;
    onClient([&] { s->onActivate(true); });
    // Dropping the scene's music later still leaves the theme playing.
    EXPECT_EQ(currentMusic(), theme);
}

TEST_F(SceneBaseTest, EndingTheMusicForgetsItWhileItFadesForASecond)
{
    SoundStream* theme = stream(L"musicTheme");
    s->musicStream = theme;
    onClient([&] { s->onActivate(true); });
    onClient([] { Scene::endMusic(); });
    EXPECT_EQ(currentMusic(), nullptr);
    float target = 1.0f;
    int msLeft = 0;
    // Ending the music slides its volume to 0 or below over 1000 ms. The stream keeps playing
    // while it fades.
    ASSERT_TRUE(volumeSlide(theme, target, msLeft));
    EXPECT_LE(target, 0.0f);
    EXPECT_EQ(msLeft, 1000);
    EXPECT_EQ(audio->getMixer().isActive(theme->getStream()), platform::AUDIO_PLAYING);
    // The next scene with the theme starts it again from its beginning, at
    // full volume, though it was still fading.
    platform::AudioMixer& mixer = audio->getMixer();
    std::vector<float> buffer(2 * 4096);
    mixer.mix(buffer.data(), 4096);
    ASSERT_GT(mixer.getPosition(theme->getStream()), 0);
    onClient([&] { s->onActivate(true); });
    EXPECT_EQ(currentMusic(), theme);
    // Activating again restarts the theme at position 0, clears the fade and restores full volume.
    EXPECT_EQ(mixer.getPosition(theme->getStream()), 0);
    EXPECT_FALSE(volumeSlide(theme, target, msLeft)) << "the fade is over";
    float volume = 0.0f;
    ASSERT_TRUE(mixer.getAttribute(theme->getStream(), platform::AudioAttribute::VOLUME, volume));
    EXPECT_EQ(volume, 1.0f);
    mixer.mix(buffer.data(), 4096);
    EXPECT_EQ(mixer.isActive(theme->getStream()), platform::AUDIO_PLAYING);
}

TEST_F(SceneBaseTest, TheFirstSpeakerDestroyedLeavesTheLayerAndItsLinesSayNothing)
{
    CutsceneShip* ship = speaker(0.0f, 0.0f);
    s->firstSpeaker = ship;
    const int before = s->backgroundLayer->countChildren();
    // The ship leaves the background layer and the scene's pointer to it is cleared.
    onClient([&] { s->destroyFirstSpeaker(); });
    EXPECT_EQ(s->firstSpeaker, nullptr);
    EXPECT_EQ(s->backgroundLayer->countChildren(), before - 1);
    onClient([&] {
        // A second call and a line for the missing speaker must both add and remove nothing.
        s->destroyFirstSpeaker(); // none left: nothing
        s->sayFirst(false, L"Anyone?", 2.0);
    });
    EXPECT_EQ(s->backgroundLayer->countChildren(), before - 1) << "no bubble without a speaker";
}
