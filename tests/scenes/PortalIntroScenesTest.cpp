// The three scenes in which the hero flies into a portal (before the eighth,
// the tenth and the eleventh planet) on the first client, at 60 steps a
// second and at half-second steps: the waiting ship and its flight, six
// turns while it shrinks, the portal's hum, the ship gone and the portal
// closing, the fade and the close; a skip, sound off, a tick of no time and
// one long tick.
#include "engine/core/PrivateRandom.h"
#include "engine/present/BlenderCamera.h"
#include "engine/present/CameraKeyframe.h"
#include "engine/present/InterpolatedValue.h"
#include "engine/present/SoundStream.h"
#include "game/app/ScreenFader.h"
#include "game/scenes/CutsceneBurgerHQIntro.h"
#include "game/scenes/CutsceneInvaderEnd.h"
#include "game/scenes/CutsceneMilkyWayIntro.h"
#include "game/scenes/HeroShip.h"
#include "game/scenes/SceneTexts.h"
#include "scenes/LateChapterWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using platform::AudioAttribute;

// What tells the two apart.
template <class T>
struct Intro;
template <>
struct Intro<CutsceneBurgerHQIntro> {
    static constexpr uint32_t PORTAL_SHOWN = 0xff3a46a3u; // the plain blue shows as the portal blue
    static constexpr int STARS = 0;
    static constexpr double CAPTION_AT = 2.1; // CUTSCENEBURGERHQ1INTRO, 3 s
    static constexpr double LINE_AT = 7.1;    // CUTSCENEBURGERHQ2INTRO, 2 s
    static constexpr double LINE_SECONDS = 2.0;
    static constexpr float SHRINK_LENGTH = 3.0000005f; // the window's length in floats
};
template <>
struct Intro<CutsceneInvaderEnd> {
    static constexpr uint32_t PORTAL_SHOWN = 0xff008000u; // green
    static constexpr int STARS = 2;
    static constexpr double CAPTION_AT = 4.1; // CUTSCENEINVADEREND2, 2 s
    static constexpr double LINE_AT = 2.1;    // CUTSCENEINVADEREND1, 2 s
    static constexpr double LINE_SECONDS = 2.0;
    static constexpr float SHRINK_LENGTH = 3.0f;
};
template <>
struct Intro<CutsceneMilkyWayIntro> {
    static constexpr uint32_t PORTAL_SHOWN = 0xff0080ffu;
    static constexpr int STARS = 3;
    static constexpr double CAPTION_AT = -1.0; // none
    static constexpr double LINE_AT = 1.1;     // CUTSCENEMILKYWAYINTRO1, 3 s
    static constexpr double LINE_SECONDS = 3.0;
    static constexpr float SHRINK_LENGTH = 3.0000005f;
};

template <class T>
struct PortalIntroTest : LateChapterWorld {
    T* s = nullptr;
    void make() { s = scene<T>(); }
    // The hero ship is the scene's first speaker; the second speaker stays null in these scenes.
    CutsceneShip* ship() const { return s->firstSpeaker; }
    // Destroys the scene as the overlay stack does after a skip.
    void skip()
    {
        // The scene is released in the client's context, the one it was built in.
        onClient([&] { current.reset(); });
        // Clearing s keeps later checks from reaching the destroyed scene.
        s = nullptr;
    }
};

using Intros = ::testing::Types<CutsceneBurgerHQIntro, CutsceneInvaderEnd, CutsceneMilkyWayIntro>;
// Each typed test below runs once for each of the three scenes.
TYPED_TEST_SUITE(PortalIntroTest, Intros);

constexpr float PI = InterpolatedValue::PI;

} // namespace

TYPED_TEST(PortalIntroTest, BuildsStarsAnOpenPortalAndAShipWaitingOffScreen)
{
    // The seed is set before make, so drawsBetween counts exactly the draws spent building the
    // scene.
    privateRandomSeed = 1234;
    this->make();
    EXPECT_EQ(drawsBetween(1234, privateRandomSeed), 30) << "the ship's exhaust only";
    auto* s = this->s;
    // Speech bubbles are left out of drawOrder, so the order reads stars under the portal under
    // the ship.
    EXPECT_EQ(this->drawOrder(*s), (std::vector<std::string>{"stars", "portal", "ship"}));
    auto* stars = LateChapterWorld::childrenOf<Starfield>(s->backgroundLayer).at(0);
    EXPECT_EQ(stars->style, Intro<TypeParam>::STARS);
    EXPECT_FALSE(stars->bHyperspace);

    ASSERT_NE(s->portal, nullptr);
    EXPECT_EQ(s->portal->state, PortalProp::OPEN);
    EXPECT_EQ(s->portal->timeInState, 0.0);
    EXPECT_EQ(s->portal->color, Intro<TypeParam>::PORTAL_SHOWN);
    // The portal waits at the end of the flight line, and the camera key below moves to the same
    // x.
    EXPECT_EQ(s->portal->position, Vector3(3200.0f, 0.0f, 0.0f));
    EXPECT_EQ(s->portal->size, 2.0f);
    EXPECT_FALSE(s->portal->mirrored);

    auto* ship = dynamic_cast<HeroShip*>(this->ship());
    ASSERT_NE(ship, nullptr);
    // The ship waits off screen at -1600 until 0.1 s, when it jumps onto the line at -400.
    EXPECT_EQ(ship->position, Vector3(-1600.0f, 0.0f, 0.0f));
    EXPECT_EQ(ship->thrust.value, 1.0f);
    EXPECT_EQ(ship->thrust.from, 1.0f);
    EXPECT_EQ(ship->thrust.to, 1.0f);
    EXPECT_EQ(ship->thrust.t, 0.0f);
    EXPECT_EQ(ship->thrust.rate, 0.5f);
    EXPECT_EQ(s->secondSpeaker, nullptr);

    auto moves = LateChapterWorld::childrenOf<CameraKeyframe>(s->sceneCamera());
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0]->position.x, 3200.0f);
    EXPECT_EQ(moves[0]->position.y, 0.0f);
    // The camera's 8 s move matches the flight window from 0.1 to 8.1.
    EXPECT_EQ(moves[0]->duration, 8.0);
    EXPECT_EQ(moves[0]->easingType, 6);
    EXPECT_EQ(this->currentMusic(), this->stream(L"musicTheme")) << "switched to on activation";
}

TYPED_TEST(PortalIntroTest, PlaysItsTimelineAtEveryStep)
{
    // Half-second steps never land on the .1 timeline marks, so every event must be caught by a
    // step that crosses its mark.
    for (double dt : {1.0 / 60, 0.5}) {
        SCOPED_TRACE(dt);
        this->make();
        auto* s = this->s;
        // Starting the fader at 0 makes its switch to 1 at 11.1 visible.
        this->fader->target = 0.0f;
        this->silence(L"plasmaMiss");
        int tick = 0, turns = 0, flightTicks = 0, shrinkTicks = 0;
        bool bJumped = false, bHum = false, bGone = false, bFaded = false, bCaption = false, bLine = false;
        float lastHeading = 0.0f;
        // 2000 ticks at 1/60 s is about 33 s, well past the finish at 13.1.
        while (!s->bFinished && tick < 2000) {
            const double before = s->time;
            this->step(dt);
            ++tick;
            const double t = s->time;
            // reached holds only on the tick whose span (before, t] contains the mark; for
            // example, before = 6.0 and t = 6.5 reaches 6.1.
            auto reached = [&](double at) { return before < at && t >= at; };
            CutsceneShip* ship = this->ship();
            if (tick == 1) {
                EXPECT_EQ(s->portal->scale.x, 2.0f) << "fully open from the first frame";
            }

            // The flight: waiting, then on the line from x = -400.
            if (!this->from(t, 0.1)) {
                ASSERT_NE(ship, nullptr);
                EXPECT_EQ(ship->position, Vector3(-1600.0f, 0.0f, 0.0f));
            } else if (this->within(t, 0.1, 8.1)) {
                ASSERT_NE(ship, nullptr);
                // For example, t = 4.1 gives p = 0.5 and x = -400 + 1800 = 1400.
                float p = (static_cast<float>(t) - 0.1f) * 0.125f;
                p = p < 0.0f ? 0.0f : (p > 1.0f ? 1.0f : p);
                EXPECT_EQ(ship->position.x, -400.0f + p * 3600.0f) << t;
                EXPECT_EQ(ship->position.y, 0.0f);
                if (!bJumped) {
                    bJumped = true;
                    // The allowed slack is one tick's travel: 3600 * 0.125 * 0.5 = 225 at
                    // half-second steps.
                    EXPECT_NEAR(ship->position.x, -400.0f, 3600.0f * 0.125f * dt + 0.01f) << "onto the line";
                }
                ++flightTicks;
            }
            // Drawn in: six turns while it shrinks.
            if (this->within(t, 6.1, 9.1)) {
                ASSERT_NE(ship, nullptr);
                // For example, t = 7.6 gives q = 0.5, a scale of 0.75 and a heading of -3π before
                // wrapping.
                const float q = (static_cast<float>(t) - 6.1f) / Intro<TypeParam>::SHRINK_LENGTH;
                EXPECT_EQ(ship->scale.x, 1.0f - q * q) << t;
                EXPECT_EQ(ship->scale.y, 1.0f - q * q);
                EXPECT_NEAR(ship->heading, InterpolatedValue::wrapAngle(-12.0f * PI * q * q), 2e-4f) << t;
                if (ship->heading > lastHeading)
                    ++turns; // wrapped past 0 going clockwise
                lastHeading = ship->heading;
                ++shrinkTicks;
            }
            if (reached(Intro<TypeParam>::CAPTION_AT)) {
                bCaption = true;
                EXPECT_GT(s->caption->countChildren(), 0);
            } else if (!bCaption) {
                EXPECT_EQ(s->caption->countChildren(), 0);
            }
            if (reached(Intro<TypeParam>::LINE_AT)) {
                bLine = true;
                ASSERT_NE(ship, nullptr);
                SpeechBubble* bubble = ship->getBubble();
                ASSERT_NE(bubble, nullptr);
                EXPECT_EQ(bubble->scale.x, 1.0f) << "to the right";
                // The new bubble has already been counted down by the whole tick it appeared in:
                // at dt = 0.5 it shows 1.5 s left.
                EXPECT_NEAR(bubble->timeLeft, Intro<TypeParam>::LINE_SECONDS - dt, 1e-9);
            }
            if (reached(6.1)) {
                bHum = true;
                auto hum = this->channelsOf(L"plasmaMiss");
                ASSERT_EQ(hum.size(), 1u);
                // The hum starts at half pitch, full right, and slides to centre pan and full
                // volume over 2 s.
                EXPECT_FLOAT_EQ(this->pitchOf(hum[0], L"plasmaMiss"), 0.5f);
                EXPECT_EQ(this->attribute(hum[0], AudioAttribute::PAN), 1.0f) << "starts full right";
                float target = -1.0f;
                int ms = 0;
                ASSERT_TRUE(this->slide(hum[0], AudioAttribute::PAN, target, ms));
                EXPECT_EQ(target, 0.0f);
                EXPECT_EQ(ms, 2000);
                ASSERT_TRUE(this->slide(hum[0], AudioAttribute::VOLUME, target, ms));
                EXPECT_EQ(target, 1.0f);
                EXPECT_EQ(ms, 2000);
            } else if (!bHum) {
                EXPECT_TRUE(this->channelsOf(L"plasmaMiss").empty());
            }
            if (reached(9.1)) {
                bGone = true;
                // At 9.1 the shrink reaches zero scale and the ship is removed, leaving only the
                // stars and the portal.
                EXPECT_EQ(ship, nullptr);
                EXPECT_EQ(this->drawOrder(*s), (std::vector<std::string>{"stars", "portal"}));
                EXPECT_EQ(s->portal->state, PortalProp::CLOSING);
                EXPECT_EQ(this->startedChannels(L"portalDisappear"), 1);
                auto hum = this->channelsOf(L"plasmaMiss");
                ASSERT_EQ(hum.size(), 1u);
                float target = 1.0f;
                int ms = 0;
                ASSERT_TRUE(this->slide(hum[0], AudioAttribute::VOLUME, target, ms));
                EXPECT_LE(target, 0.0f);
                // The hum fades out over 1 s once the portal starts closing.
                EXPECT_EQ(ms, 1000);
            } else if (!bGone) {
                EXPECT_NE(ship, nullptr);
            } else {
                EXPECT_EQ(ship, nullptr);
            }
            // The extra dt skips the tick that crosses 11.1, so only the ticks after it must show
            // a closed portal.
            if (t >= 11.1 + dt) {
                EXPECT_EQ(s->portal->scale.x, 0.0f) << "closed by 11.1 and stays closed";
            }
            if (reached(11.1)) {
                bFaded = true;
                EXPECT_EQ(this->fader->target, 1.0f);
            } else if (!bFaded) {
                EXPECT_EQ(this->fader->target, 0.0f);
            }
            if (s->bFinished) {
                // The scene finishes only on the tick that crosses 13.1.
                EXPECT_TRUE(reached(13.1)) << t;
            }
        }
        EXPECT_TRUE(s->bFinished);
        EXPECT_TRUE(bJumped && bHum && bGone && bFaded && bLine);
        EXPECT_EQ(bCaption, Intro<TypeParam>::CAPTION_AT > 0.0);
        EXPECT_GT(flightTicks, 0);
        EXPECT_GT(shrinkTicks, 0);
        // q² reaching 1 gives -12π, which is six wraps; at 0.5 s steps one tick near the end turns
        // more than once, so wraps can't be counted.
        if (dt < 0.1) {
            EXPECT_EQ(turns, 6);
        }
        EXPECT_EQ(s->portal->scale.x, 0.0f) << "closed two seconds after 9.1";
        EXPECT_EQ(s->sceneCamera()->position.x, 3200.0f);
        EXPECT_EQ(this->currentMusic(), this->stream(L"musicTheme")) << "plays on into the star map";
    }
}

TYPED_TEST(PortalIntroTest, ASkipFadesTheHumOverAQuarterSecond)
{
    // Before the hum there is nothing to stop.
    this->make();
    // 3.0 s is before the hum starts at 6.1.
    this->runUntil(3.0, 1.0 / 60);
    this->skip();
    EXPECT_TRUE(this->channelsOf(L"plasmaMiss").empty());

    this->make();
    // 7.0 s is past 6.1, so the hum is playing when the skip comes.
    this->runUntil(7.0, 1.0 / 60);
    ASSERT_EQ(this->channelsOf(L"plasmaMiss").size(), 1u);
    this->skip();
    auto hum = this->channelsOf(L"plasmaMiss");
    ASSERT_EQ(hum.size(), 1u) << "fading, not cut";
    float target = 1.0f;
    int ms = 0;
    // The skip leaves the channel running with a volume slide down to silence.
    ASSERT_TRUE(this->slide(hum[0], AudioAttribute::VOLUME, target, ms));
    EXPECT_LE(target, 0.0f);
    EXPECT_EQ(ms, 250);
}

TYPED_TEST(PortalIntroTest, WithSoundOffTheHumNeverPlaysAndItsSlidesAndStopAreSkipped)
{
    // Each pass turns sound off one way only: the client's silent flag on the first pass, the
    // audio's no-audio flag on the second.
    for (bool bSilentRole : {true, false}) {
        SCOPED_TRACE(bSilentRole);
        this->first.bSilent = bSilentRole;
        this->audio->bNoAudio = !bSilentRole;
        this->make();
        // 20 s at half-second steps runs well past the finish at 13.1.
        this->runUntil(20.0, 0.5);
        EXPECT_TRUE(this->s->bFinished);
        EXPECT_EQ(this->s->hum.channel, nullptr);
        this->skip();
        // Both flags are restored before the channel checks and before the next pass.
        this->first.bSilent = false;
        this->audio->bNoAudio = false;
        EXPECT_TRUE(this->channelsOf(L"plasmaMiss").empty());
        EXPECT_TRUE(this->channelsOf(L"portalDisappear").empty());
    }
}

TYPED_TEST(PortalIntroTest, ATickOfNoTimeFiresNothing)
{
    this->make();
    // A zero step leaves the clock at 0 and the ship still waiting.
    this->step(0.0);
    EXPECT_EQ(this->s->time, 0.0);
    EXPECT_EQ(this->ship()->position, Vector3(-1600.0f, 0.0f, 0.0f));
    this->runUntil(6.1, 1.0 / 60);
    ASSERT_EQ(this->channelsOf(L"plasmaMiss").size(), 1u);
    const double t = this->s->time;
    // Zero ticks at the hum's time leave the clock where it is, so 6.1 is never crossed a second
    // time.
    for (int i = 0; i < 3; ++i)
        this->step(0.0);
    EXPECT_EQ(this->s->time, t);
    EXPECT_EQ(this->channelsOf(L"plasmaMiss").size(), 1u) << "the hum starts once";
}

TYPED_TEST(PortalIntroTest, OneLongTickStartsAndStopsTheHumAndTakesTheShip)
{
    this->make();
    this->runUntil(5.0, 0.5);
    // Raising the cap lets the 5 s step be taken whole, as the 10 s clock checked below needs.
    this->engine.maxFrameDuration = 10.0;
    // This single tick from 5 to 10 crosses the hum's start at 6.1, the flight's end at 8.1 and
    // the ship's removal at 9.1.
    this->step(5.0);
    ASSERT_NEAR(this->s->time, 10.0, 1e-9);
    EXPECT_EQ(this->ship(), nullptr);
    EXPECT_EQ(this->s->portal->state, PortalProp::CLOSING);
    auto hum = this->channelsOf(L"plasmaMiss");
    ASSERT_EQ(hum.size(), 1u);
    float target = 1.0f;
    int ms = 0;
    ASSERT_TRUE(this->slide(hum[0], AudioAttribute::VOLUME, target, ms));
    EXPECT_LE(target, 0.0f) << "started and stopped in one tick";
    EXPECT_EQ(ms, 1000);
}
