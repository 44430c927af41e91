// The Milky Way on the first client, at 60 steps a second and at half-second
// steps: the sun, the portal and the ship spinning out of it to the centre,
// the half turns that look about and the four whistles, the lines, the fade,
// the music fade and the close.
#include "engine/present/BlenderCamera.h"
#include "engine/present/InterpolatedValue.h"
#include "engine/present/SoundStream.h"
#include "game/app/ScreenFader.h"
#include "game/scenes/CutsceneMilkyWay.h"
#include "game/scenes/HeroShip.h"
#include "game/scenes/SceneTexts.h"
#include "scenes/LateChapterWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using platform::AudioAttribute;

// Taken from InterpolatedValue, so the expected angles use the same float value of pi.
constexpr float PI = InterpolatedValue::PI;

struct CutsceneMilkyWayTest : LateChapterWorld {
    CutsceneMilkyWay* s = nullptr;
    // The theme music is set before the build, so the scene finds it playing and leaves it.
    void make()
    {
        audio->setMusic(stream(L"musicTheme")); // left playing by the scenes before
        s = scene<CutsceneMilkyWay>();
    }
};

float clamp01(float x)
{
    // Clamps to [0, 1] for the ship's ease-out position.
    return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
}

// The heading the look-about windows give at t, or -1 outside them.
float lookAbout(double t)
{
    struct Turn {
        double a, b;
        bool bBack;
    };
    // Six half-second turns. Forward turns run from 0 to pi and back turns from pi to 0.
    const Turn turns[] = {{8.1, 8.6, false},  {9.1, 9.6, true},   {50.1, 50.6, false},
                          {50.6, 51.1, true}, {51.6, 52.1, false}, {53.1, 53.6, true}};
    for (const Turn& turn : turns) {
        if (!LateChapterWorld::within(t, turn.a, turn.b))
            continue;
        // f runs from 0 to 1 over the half second. For example, at t = 8.35, f = 0.5, giving a
        // heading of pi/2.
        const float f = 2.0f * (static_cast<float>(t) - static_cast<float>(turn.a));
        return turn.bBack ? PI + (0.0f - PI) * f : PI * f;
    }
    return -1.0f;
}

} // namespace

TEST_F(CutsceneMilkyWayTest, BuildsTheStarsAndAYellowSun)
{
    make();
    EXPECT_EQ(drawOrder(*s), (std::vector<std::string>{"stars", "sun"}));
    EXPECT_EQ(childrenOf<Starfield>(s->backgroundLayer).at(0)->style, 0);
    Sun* sun = childrenOf<Sun>(s->backgroundLayer).at(0);
    // The sun sits at (-400, 240) at double size, with a yellow glow four times its size. The
    // camera starts at -1200, where the portal will open.
    EXPECT_EQ(sun->position, Vector3(-400.0f, 240.0f, 0.0f));
    EXPECT_EQ(sun->scale.x, 2.0f);
    EXPECT_EQ(sun->glow.color, 0xffffff00u);
    EXPECT_EQ(sun->glow.scale.x, 4.0f);
    EXPECT_EQ(s->sceneCamera()->position.x, -1200.0f);
    EXPECT_EQ(currentMusic(), stream(L"musicTheme")) << "no music of its own";
}

TEST_F(CutsceneMilkyWayTest, PlaysItsTimelineAtEveryStep)
{
    for (double dt : {1.0 / 60, 0.5}) {
        SCOPED_TRACE(dt);
        make();
        fader->target = 0.0f;
        // Silenced before each pass, so the counts below cover only this run.
        for (const wchar_t* name : {L"plasmaMiss", L"portalAppear", L"portalDisappear", L"skid", L"whistle"})
            silence(name);
        int tick = 0, whistles = 0;
        bool bFaded = false;
        // At 1/60 s the 64.1 s scene takes about 3850 ticks.
        while (!s->bFinished && tick < 10000) {
            const double before = s->time;
            // Kept from before the step, to prove the heading holds still between look-about
            // windows.
            const float headingBefore = s->firstSpeaker ? s->firstSpeaker->heading : 0.0f;
            step(dt);
            ++tick;
            const double t = s->time;
            auto reached = [&](double at) { return before < at && t >= at; };
            CutsceneShip* ship = s->firstSpeaker;

            // At 1.1 the portal opens at -1200, mirrored, with one appear sound and one hum
            // channel.
            if (reached(1.1)) {
                ASSERT_NE(s->portal, nullptr);
                EXPECT_EQ(s->portal->position, Vector3(-1200.0f, 0.0f, 0.0f));
                EXPECT_EQ(s->portal->color, 0xff3a46a3u) << "the plain blue shows as the portal blue";
                EXPECT_TRUE(s->portal->mirrored);
                EXPECT_EQ(startedChannels(L"portalAppear"), 1);
                EXPECT_EQ(channelsOf(L"plasmaMiss").size(), 1u);
            }
            if (reached(3.1)) {
                ASSERT_NE(ship, nullptr);
                EXPECT_EQ(drawOrder(*s), (std::vector<std::string>{"stars", "sun", "portal", "ship"}));
                EXPECT_EQ(startedChannels(L"skid"), 1);
                float target = 0;
                int ms = 0;
                // When the ship appears at 3.1, drawn after the portal, the hum's pan starts
                // sliding fully left.
                ASSERT_TRUE(slide(channelsOf(L"plasmaMiss").at(0), AudioAttribute::PAN, target, ms));
                EXPECT_EQ(target, -1.0f);
            } else if (t < 3.1) {
                EXPECT_EQ(ship, nullptr);
            }
            if (ship && within(t, 3.1, 6.1)) {
                // Over 3.1 to 6.1, p runs from 0 to 1. Position follows a clamped quadratic
                // ease-out from -1200 to 0, and scale follows the same curve unclamped.
                const float p = (static_cast<float>(t) - 3.1f) / 3.0f;
                const float e = 1.0f - (1.0f - clamp01(p)) * (1.0f - clamp01(p));
                EXPECT_EQ(ship->position.x, -1200.0f + e * 1200.0f);
                EXPECT_EQ(ship->position.y, 0.0f);
                EXPECT_EQ(ship->scale.x, 1.0f - (1.0f - p) * (1.0f - p));
                // The heading unwinds six whole turns linearly. For example, at p = 0.5 it is
                // -6pi, which wraps to 0.
                EXPECT_NEAR(ship->heading, InterpolatedValue::wrapAngle(-12.0f * PI * (1.0f - p)), 2e-4f)
                    << "a linear spin";
            }
            // The tick that reaches 6.1 begins the portal's close. The spin has stopped at the
            // last tick inside it, so x is still below 0 and the heading just under 2pi.
            if (reached(6.1)) {
                EXPECT_EQ(s->portal->state, PortalProp::CLOSING);
                EXPECT_EQ(startedChannels(L"portalDisappear"), 1);
                EXPECT_LT(ship->position.x, 0.0f);
                EXPECT_GT(ship->heading, 1.5f * PI) << "just short of 0";
            }
            // The look-about windows; between them the heading stays.
            const float look = lookAbout(t);
            if (look >= 0.0f) {
                EXPECT_NEAR(ship->heading, look, 1e-6f) << t;
            } else if (from(t, 6.1) && !reached(6.1)) {
                EXPECT_EQ(ship->heading, headingBefore) << t;
            }
            if (from(t, 52.1) && !from(t, 53.1)) {
                EXPECT_LT(ship->heading, PI);
                // The turn from 51.6 to 52.1 leaves the heading short of pi by at most one tick's
                // turn, 2pi × dt.
                EXPECT_GT(ship->heading, PI - 2.0f * static_cast<float>(dt) * PI - 1e-4f) << "just short of pi";
            }
            if (!from(t, 9.6) && from(t, 8.6) && !from(t, 9.1)) {
                EXPECT_LT(ship->heading, PI);
            }
            int now = 0;
            // Four whistle times. At half-second ticks each still falls in its own tick: 50.5,
            // 51.0, 52.0 and 53.5.
            for (double at : {50.1, 50.6, 51.6, 53.1})
                if (reached(at))
                    ++now;
            whistles += now;
            // One voice at most: a second whistle in one tick takes the first's.
            EXPECT_EQ(startedChannels(L"whistle"), now > 0 ? 1 : 0) << t;
            // Silenced after counting, so the next tick's count starts from zero.
            silence(L"whistle");
            // At 62.1 the screen fades, the music is cleared and the theme's volume slides to
            // silence. Before that, neither changes.
            if (reached(62.1)) {
                bFaded = true;
                EXPECT_EQ(fader->target, 1.0f);
                EXPECT_EQ(currentMusic(), nullptr);
                float target = 1;
                int ms = 0;
                ASSERT_TRUE(volumeSlide(stream(L"musicTheme"), target, ms));
                EXPECT_LE(target, 0.0f);
            } else if (!bFaded) {
                EXPECT_EQ(fader->target, 0.0f);
                EXPECT_EQ(currentMusic(), stream(L"musicTheme"));
            }
            if (s->bFinished) {
                EXPECT_TRUE(reached(64.1)) << t;
            }
            // The hero's two bubbles, at 10.1 and 55.1, face right.
            if (reached(10.1) || reached(55.1)) {
                ASSERT_NE(ship->getBubble(), nullptr);
                EXPECT_EQ(ship->getBubble()->scale.x, 1.0f) << "to the right";
            }
        }
        EXPECT_TRUE(s->bFinished);
        EXPECT_TRUE(bFaded);
        EXPECT_EQ(whistles, 4);
        EXPECT_EQ(currentMusic(), nullptr);
    }
}

TEST_F(CutsceneMilkyWayTest, CaptionsAndLinesComeAsTabled)
{
    setLanguage(6); // Hebrew: captions read back whole
    make();
    struct Line {
        double at;
        int n;
        bool bCaption;
        double seconds;
    };
    // Each line has its start, its text number, whether it is a caption or a bubble, and its
    // bubble time in seconds.
    const Line lines[] = {
        {10.1, 1, false, 3}, {14.1, 2, false, 3}, {18.1, 3, true, 3},   {22.1, 4, true, 4},
        {27.1, 5, true, 4},  {32.1, 6, true, 3},  {36.1, 7, false, 2},  {39.1, 8, false, 2},
        {42.1, 9, false, 3}, {46.1, 10, false, 3}, {55.1, 11, false, 2}, {58.1, 12, false, 3},
    };
    for (const Line& line : lines) {
        SCOPED_TRACE(line.n);
        runUntil(line.at, 1.0 / 60);
        if (line.bCaption) {
            // Text n is CUTSCENEMILKYWAY1 + n - 1.
            EXPECT_EQ(captionShown(*s), textOf(6, scenetext::CUTSCENEMILKYWAY1 + line.n - 1));
        } else {
            SpeechBubble* bubble = s->firstSpeaker->getBubble();
            ASSERT_NE(bubble, nullptr);
            EXPECT_EQ(bubble->scale.x, 1.0f);
            EXPECT_NEAR(bubble->timeLeft, line.seconds - 1.0 / 60, 1e-6);
        }
    }
}

TEST_F(CutsceneMilkyWayTest, ASkipFadesTheHumAndATickOfNoTimeFiresNothing)
{
    make();
    // A tick of zero length at the start must not open the portal.
    step(0.0);
    EXPECT_EQ(s->portal, nullptr);
    runUntil(1.1, 1.0 / 60);
    ASSERT_NE(s->portal, nullptr);
    // Two more zero-length ticks after the portal opened must not add a second portal or a second
    // appear sound.
    step(0.0);
    step(0.0);
    EXPECT_EQ(childrenOf<PortalProp>(s->backgroundLayer).size(), 1u);
    EXPECT_EQ(startedChannels(L"portalAppear"), 1);
    // Ending the scene on the client must leave the hum channel alive, with its volume sliding to
    // 0 over 250 ms.
    onClient([&] { current.reset(); });
    auto hum = channelsOf(L"plasmaMiss");
    ASSERT_EQ(hum.size(), 1u);
    float target = 1;
    int ms = 0;
    ASSERT_TRUE(slide(hum[0], AudioAttribute::VOLUME, target, ms));
    EXPECT_LE(target, 0.0f);
    EXPECT_EQ(ms, 250);
}
