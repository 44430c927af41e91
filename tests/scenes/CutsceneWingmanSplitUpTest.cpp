// The chapter scenes before the second and third planets on the first
// client, at small and large steps: the companion flying in, the hero's turns
// (never snapped to their ends), the lines and their bubbles, the standing
// bubbles after the ships have gone, the wreck's drift over everything, the
// ships leaving, the fade with the theme let go, and the close.
#include "engine/present/BlenderCamera.h"
#include "engine/present/OvxAudio.h"
#include "game/app/ScreenFader.h"
#include "game/objects/effects/SpeechBubble.h"
#include "game/scenes/CutsceneSplitUp.h"
#include "game/scenes/CutsceneWingman.h"
#include "game/scenes/HenSoloShip.h"
#include "game/scenes/HeroShip.h"
#include "game/scenes/SceneTexts.h"
#include "lang/Language.h"
#include "scenes/SceneWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr float PI_F = 3.1415927f;

struct WingmanSplitUpTest : SceneWorld {
    template <class T>
    T* start()
    {
        current.reset();
        audio->setMusic(stream(L"musicTheme"));
        T* s = scene<T>();
        fader->target = 0.0f;
        return s;
    }
    static std::vector<SpeechBubble*> bubbles(Scene* s)
    {
        std::vector<SpeechBubble*> out;
        for (BasicLink* c = s->backgroundLayer->firstChild; c; c = c->next)
            if (auto* b = dynamic_cast<SpeechBubble*>(static_cast<OvxBase*>(c)))
                out.push_back(b);
        return out;
    }
};

bool reached(double before, double now, double at)
{
    return before < at && now >= at;
}

} // namespace

TEST_F(WingmanSplitUpTest, TheWingmanCatchesUpTalksAndBothLeave)
{
    EXPECT_STREQ(Language::getKey(scenetext::CUTSCENEWINGMAN1 + 33), "CUTSCENEWINGMAN34");
    for (double dt : {1.0 / 60, 0.5}) {
        SCOPED_TRACE(dt);
        CutsceneWingman* s = start<CutsceneWingman>();
        CutsceneShip* hero = s->firstSpeaker;
        CutsceneShip* companion = s->secondSpeaker;
        ASSERT_NE(dynamic_cast<HeroShip*>(hero), nullptr);
        ASSERT_NE(dynamic_cast<HenSoloShip*>(companion), nullptr);
        EXPECT_EQ(s->musicStream, nullptr);
        EXPECT_EQ(companion->position.x, -1200.0f);
        EXPECT_EQ(hero->thrust.value, 0.25f);
        int lines = 0, standing = 0;
        while (!s->bFinished && s->time < 150.0) {
            silence(L"speechBeep");
            silence(L"speechBeep2");
            const double before = s->time;
            step(dt);
            const double t = s->time;
            if (t >= 2.0 && t < 7.0) {
                const double p = (t - 2.0) / 5.0;
                EXPECT_NEAR(companion->position.x, -1200.0 + 1000.0 * (1.0 - (1.0 - p) * (1.0 - p)), 1e-2) << t;
            }
            if (t >= 9.5 && t < 129.0) {
                if (dt < 0.1) {
                    EXPECT_LT(hero->heading, PI_F) << "never snapped";
                    EXPECT_GT(hero->heading, PI_F - 0.11f);
                }
            }
            if (t >= 130.0 && dt < 0.1) {
                EXPECT_GT(hero->heading, 0.0f) << "never snapped";
                EXPECT_LT(hero->heading, 0.06f);
            }
            if (t >= 17.0 && t < 130.0) {
                EXPECT_NEAR(s->sceneCamera()->position.x, -100.0f, 1e-3) << t;
            }
            const std::vector<SpeechBubble*> now = bubbles(s);
            // A new bubble shows on the speaker's side.
            for (SpeechBubble* b : now) {
                if (b->position.x == 280.0f && b->position.y == 70.0f && b->scale.x == -1.0f &&
                    (reached(before, t, 134.0) || reached(before, t, 137.0)) && b == now.back()) {
                    ++standing;
                    const bool bSecond = reached(before, t, 137.0);
                    EXPECT_EQ(b->frame, bSecond ? 2 : 0) << "the speaker's frame";
                    EXPECT_EQ(startedChannels(bSecond ? L"speechBeep2" : L"speechBeep"), 1);
                }
            }
            if (startedChannels(L"speechBeep") + startedChannels(L"speechBeep2") > 0 && t < 134.0)
                lines += startedChannels(L"speechBeep") + startedChannels(L"speechBeep2");
            if (reached(before, t, 9.0)) {
                EXPECT_EQ(startedChannels(L"whistle"), 1);
                EXPECT_EQ(startedChannels(L"droppingsSound"), 1);
            }
            if (t >= 133.0) {
                // Where the last tick of the ease-in left him, short of 1000.
                EXPECT_GT(hero->position.x, dt < 0.1 ? 985.0f : 690.0f) << t;
                EXPECT_LT(hero->position.x, 1000.0f) << t;
            }
            if (t >= 140.0) {
                EXPECT_EQ(fader->target, 1.0f);
                EXPECT_EQ(currentMusic(), nullptr);
            } else {
                EXPECT_EQ(currentMusic(), stream(L"musicTheme")) << t;
            }
            if (s->bFinished) {
                EXPECT_TRUE(reached(before, t, 142.0)) << t;
            }
        }
        EXPECT_TRUE(s->bFinished);
        EXPECT_EQ(lines, 32) << "each line with its beep";
        EXPECT_EQ(standing, 2);
        EXPECT_GT(companion->position.x, dt < 0.1 ? 985.0f : 630.0f);
        EXPECT_LT(companion->position.x, 1000.0f);
        silence(L"whistle");
        silence(L"droppingsSound");
    }
}

TEST_F(WingmanSplitUpTest, TheWingmansLinesOpenOnTheSpeakersSides)
{
    CutsceneWingman* s = start<CutsceneWingman>();
    runUntil(2.0, 0.5);
    ASSERT_FALSE(bubbles(s).empty());
    const float heroSide = bubbles(s).back()->scale.x;
    runUntil(7.0, 0.5);
    const float companionSide = bubbles(s).back()->scale.x;
    EXPECT_EQ(heroSide, -companionSide) << "the hero's open right, the companion's left";
}

TEST_F(WingmanSplitUpTest, TheWreckDriftsOverEverythingWhileTheShipsPart)
{
    for (double dt : {1.0 / 60, 0.5}) {
        SCOPED_TRACE(dt);
        CutsceneSplitUp* s = start<CutsceneSplitUp>();
        ASSERT_NE(s->crabWreck, nullptr);
        EXPECT_EQ(static_cast<OvxBase*>(s->lastChild), s->crabWreck) << "drawn after both layers";
        CutsceneShip* hero = s->firstSpeaker;
        CutsceneShip* companion = s->secondSpeaker;
        EXPECT_EQ(hero->position, Vector3(0.0f, -120.0f, 0.0f));
        while (!s->bFinished && s->time < 80.0) {
            const double before = s->time;
            step(dt);
            const double t = s->time;
            if (t < 2.0) {
                EXPECT_EQ(s->crabWreck->position, Vector3(800.0f, 0.0f, 0.0f));
                EXPECT_EQ(s->crabWreck->rotation.z, 0.0f);
                EXPECT_EQ(s->crabWreck->scale.x, 1.0f);
            } else if (t < 62.0) {
                const double u = (t - 2.0) / 60.0;
                EXPECT_NEAR(s->crabWreck->position.x, 440.0 - 640.0 * u, 1e-2) << t;
                EXPECT_NEAR(s->crabWreck->position.y, 288.0 * u, 1e-2) << t;
                EXPECT_NEAR(s->crabWreck->rotation.z, t, 1e-4);
                EXPECT_NEAR(s->crabWreck->scale.x, 1.25 - 0.75 * (1.0 - (1.0 - u) * (1.0 - u)), 1e-5);
            } else {
                EXPECT_GT(s->crabWreck->scale.x, 0.5f);
                EXPECT_NEAR(s->crabWreck->scale.x, 0.5f, 0.01f);
            }
            if (t >= 29.5 && t < 68.0 && dt < 0.1) {
                EXPECT_LT(hero->heading, PI_F) << t;
                EXPECT_GT(hero->heading, PI_F - 0.1f) << t;
            }
            if (reached(before, t, 68.0) && dt < 0.1) {
                EXPECT_EQ(hero->heading, PI_F) << "the turn back begins at pi";
            }
            if (t >= 73.0) {
                EXPECT_EQ(fader->target, 1.0f);
                EXPECT_EQ(currentMusic(), nullptr);
                // Where the ease-in's last tick left it, short of -480.
                EXPECT_LT(companion->position.x, dt < 0.1 ? -475.0f : -420.0f);
                EXPECT_GT(companion->position.x, -480.0f);
            } else {
                EXPECT_EQ(currentMusic(), stream(L"musicTheme")) << t;
            }
            if (s->bFinished) {
                EXPECT_TRUE(reached(before, t, 75.0)) << t;
            }
        }
        EXPECT_TRUE(s->bFinished);
        // Short of (739.1, 186.1) by the ease-in's last step.
        EXPECT_NEAR(hero->position.x, 739.1f, dt < 0.1 ? 6.0f : 160.0f);
        EXPECT_NEAR(hero->position.y, 186.1f, dt < 0.1 ? 2.5f : 70.0f);
        EXPECT_LE(hero->position.x, 739.1f);
    }
}
