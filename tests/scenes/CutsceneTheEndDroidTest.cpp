// The last two scenes of the ending on the first client, at 60 steps a
// second and at half-second steps: the closing credits (the theme from its
// beginning, the makers' line and the logo one after the other, the roll as
// the scene's last child, the close at 325 s without a fade) and the droid
// epilogue (the music fading, the droid gliding in, its poses, flash and
// beep, the swarm made once with its draws, its parallax drift and beeps).
#include "engine/core/PrivateRandom.h"
#include "engine/present/BlenderCamera.h"
#include "engine/present/FadingText.h"
#include "engine/present/FlashSprite.h"
#include "engine/present/FontQuad.h"
#include "engine/present/SoundStream.h"
#include "game/app/ScreenFader.h"
#include "game/objects/title/CreditsScroller.h"
#include "game/objects/title/TitleLogo.h"
#include "game/scenes/CutsceneDroid.h"
#include "game/scenes/CutsceneTheEnd.h"
#include "game/scenes/SceneTexts.h"
#include "game/scenes/props/PropSprites.h"
#include "scenes/ChannelProbe.h"
#include "scenes/LateChapterWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct TheEndDroidTest : LateChapterWorld {
    std::vector<ChannelProbe> probes(const std::wstring& name)
    {
        std::vector<ChannelProbe> out;
        auto& mixer = audio->getMixer();
        for (platform::AudioHandle c : ChannelProbe::channelsOf(mixer, sound(name)))
            out.push_back(ChannelProbe::of(mixer, sound(name), c));
        return out;
    }
    static std::vector<std::wstring> texts(const CreditsScroller& roll)
    {
        std::vector<std::wstring> out;
        for (BasicLink* c = roll.content->firstChild; c; c = c->next)
            if (auto* t = dynamic_cast<FadingText*>(static_cast<OvxBase*>(c)))
                out.push_back(t->text);
        return out;
    }
    // The frame of "droidCutscene" a droid shows; -1 for another skin.
    static int poseOf(const DroidEngineProp* droid)
    {
        for (int i = 0; i < 6; ++i)
            if (droid->pSkin == propFrame(findPropFrames(L"droidCutscene"), i))
                return i;
        return -1;
    }
};

} // namespace

TEST_F(TheEndDroidTest, TheCreditsPlayTheThemeShowTheMakersTheLogoAndTheRollAndCloseWithoutAFade)
{
    // Runs each scene once per step size, so the timeline checks hold both when an event falls
    // inside a short tick and when a half-second step jumps past it.
    for (double dt : {1.0 / 60, 0.5}) {
        SCOPED_TRACE(dt);
        // The homecoming skipped before its fade: the victory music stops.
        audio->setMusic(stream(L"musicWin"));
        // The seed is read before the scene is built so that drawsBetween can count the private
        // random draws made during setup; the credits scene must make none.
        const uint32_t seed = privateRandomSeed;
        auto* s = scene<CutsceneTheEnd>();
        EXPECT_EQ(drawsBetween(seed, privateRandomSeed), 0);
        // Only the starfield is drawn at setup; the caption, the logo and the roll are added later
        // as the scene's time passes.
        EXPECT_EQ(drawOrder(*s), (std::vector<std::string>{"stars"}));
        EXPECT_EQ(s->sceneCamera()->position.x, 1600.0f);
        EXPECT_EQ(currentMusic(), stream(L"musicTheme"));
        // The fader target is set to zero so that any fade the scene starts shows up as a change;
        // every tick checks that it stays zero.
        fader->target = 0.0f;
        bool bMakers = false, bLogo = false;
        // The tick cap of 20000 makes a scene that never finishes fail instead of hanging. At 60
        // steps a second the first 20 s take 1200 ticks, and the remaining 305 s at half-second
        // steps take 610 more.
        int tick = 0;
        // At 60 steps a second up to the roll; the rest of the 325 s at
        // half-second steps.
        while (!s->bFinished && tick < 20000) {
            const double before = s->time;
            step(s->time < 20.0 ? dt : 0.5);
            ++tick;
            const double t = s->time;
            // reached(at) is true only in the tick that crosses at. For example, a half-second
            // step from 1.5 to 2.0 gives 1.5 < 2.0 and 2.0 >= 2.0, so reached(2.0) is true there
            // and in no other tick.
            auto reached = [&](double at) { return before < at && t >= at; };
            auto lines = childrenOf<FadingText>(s->backgroundLayer);
            auto logos = childrenOf<TitleLogo>(s->backgroundLayer);
            // The makers' line and the logo must never be on screen at the same time.
            EXPECT_FALSE(!lines.empty() && !logos.empty()) << "never both at " << t;
            // Gone in the tick its three seconds run out.
            if (t < 2.0 || t > 5.0 + dt) {
                EXPECT_TRUE(lines.empty()) << t;
            } else if (t < 5.0 - 1e-6) {
                EXPECT_EQ(lines.size(), 1u) << t;
            }
            if (reached(2.0)) {
                bMakers = true;
                ASSERT_EQ(lines.size(), 1u);
                const FadingText* line = lines[0];
                EXPECT_EQ(line->text, s->text(scenetext::QUILLMEREPRESENTED));
                EXPECT_FALSE(line->text.empty());
                EXPECT_EQ(line->font, font(L"fontMedium"));
                EXPECT_EQ(line->position, Vector3(1600.0f, 0.0f, 0.0f));
                EXPECT_EQ(line->textFlags, 5 | FontQuad::FLAG_RAISE_HALF);
                EXPECT_EQ(line->life, 3.0);
                EXPECT_EQ(line->fadeIn, 0.5);
                EXPECT_EQ(line->fadeOut, 0.5);
                EXPECT_EQ(line->bShadow, 0);
                // At 60 steps a second the line is at most 1/60 s into its 0.5 s fade-in, which is
                // about 8 of 255, below 0x20. A half-second step completes the fade-in within the
                // tick, so the alpha is 0xff.
                if (dt < 0.05) {
                    EXPECT_LT(line->color >> 24, 0x20u) << "fading in";
                } else {
                    EXPECT_EQ(line->color >> 24, 0xffu) << "in half a second";
                }
            }
            // The window from 2.6 to 4.4 s stays clear of the fade edges at 2.5 and 4.5 s: the
            // line lives for 3 s from 2.0 s, with half-second fades at each end.
            if (lines.size() == 1 && t > 2.6 && t < 4.4) {
                EXPECT_EQ(lines[0]->color, 0xffffffffu) << "full from 2.5 to 4.5 s";
            }
            // The logo is added at 6.0 s with a life of 10 s, so the checks below expect it until
            // 16.0 s and allow half a second of slack after that.
            if (reached(6.0)) {
                bLogo = true;
                ASSERT_EQ(logos.size(), 1u);
                EXPECT_EQ(logos[0]->position, Vector3(1600.0f, 0.0f, 0.0f));
                EXPECT_EQ(logos[0]->fadeIn, 1.0);
                EXPECT_EQ(logos[0]->fadeOut, 1.0);
                EXPECT_EQ(logos[0]->life, 10.0);
            }
            if (t >= 6.0 && t < 16.0 - 1e-9) {
                EXPECT_EQ(logos.size(), 1u) << t;
            }
            if (t >= 16.0 + 0.5) {
                EXPECT_TRUE(logos.empty()) << t;
            }
            // The roll exists from 18 s on and never before.
            EXPECT_EQ(s->roll != nullptr, t >= 18.0) << t;
            if (reached(18.0)) {
                // The credits, seven blank lines and the glowing close.
                ASSERT_NE(s->roll, nullptr);
                EXPECT_EQ(static_cast<OvxBase*>(s->lastChild), s->roll) << "over the caption";
                // A reference scroller is built on the client the same way as the scene's roll:
                // the credits text, seven blank lines and the glowing close. The two are then
                // compared text by text in link order.
                CreditsScroller reference;
                onClient([&] {
                    buildCreditsText(reference);
                    for (int i = 0; i < 7; ++i)
                        reference.addLine(L"", L"");
                    reference.addGlowLine(Scene::text(scenetext::THEEND));
                });
                auto shown = texts(*s->roll);
                ASSERT_FALSE(shown.empty());
                EXPECT_EQ(shown, texts(reference));
                EXPECT_EQ(shown.back(), s->text(scenetext::THEEND));
                EXPECT_FALSE(shown.back().empty());
            }
            // There is no fade at any point, and the theme keeps playing for the whole scene.
            EXPECT_EQ(fader->target, 0.0f) << t;
            EXPECT_EQ(currentMusic(), stream(L"musicTheme"));
        }
        ASSERT_TRUE(s->bFinished);
        // The scene finishes in the tick that first reaches DURATION, so its time is at least
        // DURATION and less than one half-second step past it.
        EXPECT_GE(s->time, CutsceneTheEnd::DURATION);
        EXPECT_LT(s->time - 0.5, CutsceneTheEnd::DURATION);
        EXPECT_TRUE(bMakers);
        EXPECT_TRUE(bLogo);
    }
}

TEST_F(TheEndDroidTest, TheDroidGlidesInPosesFlashesAndLeavesWhileTheSwarmStreamsPast)
{
    for (double dt : {1.0 / 60, 0.5}) {
        SCOPED_TRACE(dt);
        // Silencing clears any beep channels already playing, so only the beeps this scene starts
        // are probed.
        silence(L"droidBeep");
        audio->setMusic(stream(L"musicTheme"));
        const uint32_t seed = privateRandomSeed;
        auto* s = scene<CutsceneDroid>();
        EXPECT_EQ(drawsBetween(seed, privateRandomSeed), 2) << "the lead droid's flame and bob";
        EXPECT_EQ(drawOrder(*s), (std::vector<std::string>{"stars", "droid", "node"}));
        // The lead droid starts at home x 4000, well right of the camera at 1600, and shows pose
        // 3.
        EXPECT_EQ(s->leadDroid->home, Vector3(4000.0f, 0.0f, 0.0f));
        EXPECT_EQ(poseOf(s->leadDroid), 3);
        EXPECT_EQ(s->sceneCamera()->position.x, 1600.0f);
        EXPECT_EQ(currentMusic(), stream(L"musicTheme")) << "no music of its own";
        fader->target = 0.0f;

        // poses records each change of the lead droid's pose in order, starting from its first
        // pose, 3.
        std::vector<int> poses{3};
        std::vector<double> beepTimes;
        std::vector<ChannelProbe> beeps;
        int tick = 0, leadBeeps = 0, swarmsMade = 0;
        bool bGlided = false;
        std::vector<float> swarmX;
        while (!s->bFinished && tick < 2000) {
            const double before = s->time;
            // nextBeep is read before the step, so bBeep tells whether this tick was due a swarm
            // beep: its time is inside the 6.1 to 11.1 s window and past the beep time scheduled
            // before the step.
            const double nextBeep = s->nextBeepTime;
            const uint32_t drawSeed = privateRandomSeed;
            // The swarm size before the step shows that the swarm is built from empty in the tick
            // that crosses 8.1 s.
            const size_t swarmBefore = static_cast<size_t>(s->swarm->countChildren());
            step(dt);
            ++tick;
            const double t = s->time;
            auto reached = [&](double at) { return before < at && t >= at; };
            const bool bBeep = within(t, 6.1, 11.1) && t > nextBeep;

            // The beeps are probed and then silenced, so each tick sees only the channels started
            // during it.
            auto heard = probes(L"droidBeep");
            silence(L"droidBeep");
            // The lead droid's beep at 4.55 s is removed from heard, so the count check below sees
            // only swarm beeps.
            if (reached(4.55)) {
                // The lead droid's own beep at full volume, in the middle.
                ASSERT_FALSE(heard.empty());
                EXPECT_EQ(heard.front().volume, 1.0f);
                EXPECT_EQ(heard.front().pan, 0.0f);
                ++leadBeeps;
                heard.erase(heard.begin());
                auto flashes = childrenOf<FlashSprite>(s->backgroundLayer);
                if (dt < 0.05) {
                    ASSERT_EQ(flashes.size(), 1u);
                    EXPECT_EQ(flashes[0]->color, 0xffff2000u);
                    EXPECT_EQ(flashes[0]->rate, 2.0);
                    EXPECT_FLOAT_EQ(flashes[0]->position.x, s->leadDroid->position.x);
                }
            }
            // At most one swarm beep starts per tick, and only in a tick that was due one.
            EXPECT_EQ(heard.size(), bBeep ? 1u : 0u) << t;
            if (bBeep && !heard.empty()) {
                beepTimes.push_back(t);
                beeps.push_back(heard[0]);
                // The volume falls linearly from 1 at 6.1 s to 0 at about 11.1 s. For example, at
                // t = 8.6 s, u is about 0.5 and the expected volume is about 0.5.
                const float u = (static_cast<float>(t) - 6.1f) / 5.000000476837158f;
                EXPECT_FLOAT_EQ(heard[0].volume, 1.0f - u);
                // Each beep schedules the next one 0.05 to 0.25 s later.
                EXPECT_GT(s->nextBeepTime, t + 0.05 - 1e-9);
                EXPECT_LT(s->nextBeepTime, t + 0.25);
            }

            const int draws = drawsBetween(drawSeed, privateRandomSeed);
            // The swarm is built once, from empty, in the tick that crosses 8.1 s. It costs 300
            // draws, four a droid, plus one more if a beep also fell in that tick.
            if (reached(8.1)) {
                ++swarmsMade;
                EXPECT_EQ(swarmBefore, 0u);
                ASSERT_EQ(s->swarm->countChildren(), CutsceneDroid::SWARM_SIZE);
                EXPECT_EQ(draws, 300 + (bBeep ? 1 : 0)) << "four a droid";
                auto droids = childrenOf<DroidEngineProp>(s->swarm);
                // Children come back in list order, farthest first and nearest last. The nearest
                // droid's scale factor is 0.25 + 0.75 × (74/75)², about 0.25 + 0.75 × 0.9737 =
                // 0.98.
                const DroidEngineProp* nearest = droids.back();
                const DroidEngineProp* farthest = droids.front();
                EXPECT_EQ(farthest->scaleFactor, 0.25f);
                EXPECT_EQ(farthest->scale.x, 0.25f);
                EXPECT_EQ(farthest->flame.scale.x, 0.25f);
                EXPECT_EQ(farthest->color, 0xff808080u);
                EXPECT_EQ(poseOf(farthest), 3);
                const float q = (74.0f / 75.0f) * (74.0f / 75.0f);
                EXPECT_FLOAT_EQ(nearest->scaleFactor, 0.25f + 0.75f * q);
                EXPECT_NEAR(nearest->scaleFactor, 0.98f, 0.001f);
                EXPECT_EQ(nearest->color, 0xfffbfbfbu);
                // Their places before this tick's drift.
                const float far0 = farthest->home.x + 40.0f * static_cast<float>(dt);
                const float near0 = nearest->home.x + (20.0f + 80.0f * nearest->scaleFactor) * static_cast<float>(dt);
                EXPECT_GE(far0, 2040.0f - 1e-3f);
                EXPECT_LE(far0, 2200.0f + 1e-3f);
                EXPECT_GE(near0, 2195.0f);
                EXPECT_LE(near0, 2396.0f);
                for (const DroidEngineProp* d : droids) {
                    EXPECT_GE(d->home.y, -240.0f);
                    EXPECT_LE(d->home.y, 240.0f);
                    swarmX.push_back(d->home.x);
                }
            } else if (t < 4.55 || t > 5.1 + dt) {
                // The flash flickers on private draws of its own while it
                // lasts; otherwise only the swarm's beeps draw.
                EXPECT_EQ(draws, bBeep ? 1 : 0) << t;
            }
            // Every tick after the build checks the drift against the previous tick's positions.
            // For example, at dt 0.5 the farthest droid moves exactly 20 units left.
            if (!swarmX.empty() && !reached(8.1)) {
                auto droids = childrenOf<DroidEngineProp>(s->swarm);
                ASSERT_EQ(droids.size(), swarmX.size());
                const auto step32 = static_cast<float>(dt);
                // The drift follows the bob scale factor (0.25 for the farthest):
                // 40 units a second for it, about 98 for the nearest.
                EXPECT_EQ(droids.front()->home.x, swarmX.front() + (-20.0f - 80.0f * 0.25f) * step32);
                EXPECT_NEAR(swarmX.back() - droids.back()->home.x, (20.0f + 80.0f * droids.back()->scaleFactor) * step32,
                            1e-3);
                // The positions are stored so the next tick compares its drift against this one.
                for (size_t i = 0; i < droids.size(); ++i)
                    swarmX[i] = droids[i]->home.x;
            }

            const DroidEngineProp* lead = s->leadDroid;
            // From 1 to 4 s the droid eases in from 2080 to 1800 with k = 1 − (1 − u)². At t = 2.5
            // s, u = 0.5 and k = 0.75, so x = 2080 − 210 = 1870.
            if (within(t, 1.0, 4.0)) {
                const float u = (static_cast<float>(t) - 1.0f) / 3.0f;
                const float k = 1.0f - (1.0f - u) * (1.0f - u);
                EXPECT_EQ(lead->home.x, 2080.0f - 280.0f * k) << t;
                if (!bGlided && dt < 0.05) {
                    EXPECT_NEAR(lead->home.x, 2080.0f, 10.0f) << "jumps into view";
                }
                bGlided = true;
            } else if (from(t, 4.0) && !from(t, 5.1)) {
                EXPECT_GT(lead->home.x, 1800.0f);
                EXPECT_LT(lead->home.x, dt < 0.05 ? 1800.5f : 1810.0f) << "just short of 1800";
            } else if (within(t, 5.1, 15.1)) {
                const float u = (static_cast<float>(t) - 5.1f) / 10.0f;
                EXPECT_EQ(lead->home.x, 1800.0f - 640.0f * (u * u)) << t;
            } else if (!from(t, 1.0)) {
                EXPECT_EQ(lead->home.x, 4000.0f);
            }
            if (poseOf(lead) != poses.back())
                poses.push_back(poseOf(lead));

            // At 1 s the scene drops the current music and slides the theme's volume to zero over
            // 3000 ms.
            if (reached(1.0)) {
                EXPECT_EQ(currentMusic(), nullptr);
                float target = 1.0f;
                int ms = 0;
                ASSERT_TRUE(volumeSlide(stream(L"musicTheme"), target, ms));
                EXPECT_LE(target, 0.0f);
                EXPECT_EQ(ms, 3000);
            }
            // The fader target is 0 until 10.1 s and 1 from then on.
            EXPECT_EQ(fader->target, t >= 10.1 ? 1.0f : 0.0f) << t;
            if (s->bFinished) {
                EXPECT_GE(t, CutsceneDroid::DURATION);
                EXPECT_LT(t - dt, CutsceneDroid::DURATION);
            }
        }
        ASSERT_TRUE(s->bFinished);
        // The swarm is built exactly once and the lead droid beeps exactly once in each run.
        EXPECT_EQ(swarmsMade, 1);
        EXPECT_EQ(leadBeeps, 1);
        EXPECT_EQ(currentMusic(), nullptr);
        // Half-second steps pass 5.05 and 5.1 s in one tick.
        EXPECT_EQ(poses, dt < 0.05 ? (std::vector<int>{3, 4, 5, 4, 3}) : (std::vector<int>{3, 4, 5, 3}));
        ASSERT_FALSE(beepTimes.empty());
        EXPECT_GE(beepTimes.front(), 6.1 - 1e-9);
        EXPECT_LT(beepTimes.front() - dt, 6.1);
        // At 60 steps a second the beep gaps lie between 0.05 and 0.25 s plus one tick. At
        // half-second steps a beep is due in every tick of the window, so the gaps equal dt. Each
        // beep is quieter and panned further right than the one before it.
        for (size_t i = 1; i < beepTimes.size(); ++i) {
            const double gap = beepTimes[i] - beepTimes[i - 1];
            if (dt < 0.05) {
                EXPECT_GE(gap, 0.05);
                EXPECT_LE(gap, 0.25 + dt + 1e-9);
            } else {
                EXPECT_NEAR(gap, dt, 1e-9) << "one a tick";
            }
            EXPECT_LT(beeps[i].volume, beeps[i - 1].volume) << "quieter";
            EXPECT_GT(beeps[i].pan, beeps[i - 1].pan) << "further right";
        }
    }
}
