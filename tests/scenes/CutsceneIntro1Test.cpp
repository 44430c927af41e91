// The opening title scene on the first client, at 60 steps a second and at
// half-second steps: the captions, the Solar System's label, the fade, the
// close, a camera that never moves and the theme that plays on.
#include "engine/present/BlenderCamera.h"
#include "engine/present/FadingText.h"
#include "engine/present/SoundStream.h"
#include "game/app/ScreenFader.h"
#include "game/objects/effects/SpeechBubble.h"
#include "game/objects/effects/TypewriterGlyph.h"
#include "game/objects/effects/TypewriterText.h"
#include "game/scenes/CutsceneIntro1.h"
#include "game/scenes/SceneTexts.h"
#include "lang/Language.h"
#include "scenes/SceneWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each test starts from a CutsceneIntro1 freshly built by the SceneWorld, and `s` points at it.
// Tests that rebuild the scene must reassign `s`, or it keeps pointing at the old scene.
struct CutsceneIntro1Test : SceneWorld {
    CutsceneIntro1* s = nullptr;
    void SetUp() override
    {
        SceneWorld::SetUp();
        s = scene<CutsceneIntro1>();
    }
    std::vector<SpeechBubble*> labels()
    {
        std::vector<SpeechBubble*> out;
        // Walks the background layer's children in link order and keeps the ones whose dynamic
        // type is SpeechBubble. The result is empty while no label is up.
        for (BasicLink* c = s->backgroundLayer->firstChild; c; c = c->next)
            if (auto* b = dynamic_cast<SpeechBubble*>(static_cast<OvxBase*>(c)))
                out.push_back(b);
        return out;
    }
    // The glyphs a caption of `text` has when it is set.
    int glyphsOf(const std::wstring& text)
    {
        // The probe copies the caption's font, position, alignment and wrap width, so its line
        // breaks and glyph count match what the real caption would make of the same text. The
        // tests use that count to tell which caption is showing.
        TypewriterText probe(s->caption->font, s->caption->position, true, s->caption->alignFlags);
        probe.wrapWidth = s->caption->wrapWidth;
        probe.setText(text, 3.0);
        return probe.countChildren();
    }
    // Reads the string for `id` from language index 0, whatever language is current.
    static std::wstring english(int id) { return ovx->pLanguage->getString(0, id); }
};

// What happened in which tick of a run.
struct Marks {
    // -1 means the event has not been seen yet. Otherwise the field holds the first tick on which
    // it was seen, counted from 1 because `tick` is incremented before the checks.
    int caption1 = -1, caption2 = -1, label = -1, fade = -1, close = -1;
};

} // namespace

TEST_F(CutsceneIntro1Test, TheTextIdsAreTheScenesKeys)
{
    EXPECT_STREQ(Language::getKey(scenetext::CUTSCENEINTRO1X1), "CUTSCENEINTRO1X1");
    EXPECT_STREQ(Language::getKey(scenetext::CUTSCENEINTRO1X2), "CUTSCENEINTRO1X2");
    EXPECT_STREQ(Language::getKey(scenetext::SOLARSYSTEM), "SOLARSYSTEM");
}

TEST_F(CutsceneIntro1Test, PlaysItsTimelineAtEveryStep)
{
    // One 60 Hz frame and a coarse half-second step. Every event must fire in the tick whose clock
    // crosses its time, however coarse the step.
    const double steps[] = {1.0 / 60, 0.5};
    for (double dt : steps) {
        SCOPED_TRACE(dt);
        // The scene is rebuilt for each step size so its clock starts at zero again. The fader
        // target is zeroed so that a target of 1 later can only come from the scene's fade.
        s = scene<CutsceneIntro1>();
        fader->target = 0.0f;
        EXPECT_EQ(currentMusic(), stream(L"musicTheme")) << "switched to on activation";
        const int first = glyphsOf(english(scenetext::CUTSCENEINTRO1X1));
        const int second = glyphsOf(english(scenetext::CUTSCENEINTRO1X2));
        // The two captions are told apart only by glyph count. If the counts were equal, the
        // second caption could not be detected, so the run stops here.
        ASSERT_NE(first, second);
        silence(L"pop");
        // Baseline taken after silencing, so the label check can demand exactly one more pop.
        const int pops = startedChannels(L"pop");
        Marks at;
        int tick = 0;
        int lastGlyphs = 0;
        // The 2000-tick cap stops a scene that never finishes. Closing at 16.5 s takes 990 ticks
        // at 1/60 s and 33 ticks at 0.5 s.
        while (!s->bFinished && tick < 2000) {
            const double before = s->time;
            step(dt);
            ++tick;
            const int glyphs = s->caption->countChildren();
            if (at.caption1 < 0 && glyphs == first)
                at.caption1 = tick;
            // The count must have just changed into the second caption's count, not merely equal
            // it.
            if (at.caption2 < 0 && glyphs == second && lastGlyphs != second)
                at.caption2 = tick;
            lastGlyphs = glyphs;
            if (at.label < 0 && !labels().empty())
                at.label = tick;
            if (at.fade < 0 && fader->target == 1.0f)
                at.fade = tick;
            if (s->bFinished)
                at.close = tick;
            // Each in the tick whose clock reaches its time.
            auto reached = [&](double t) { return before < t && s->time >= t; };
            // `reached` is true only on the crossing tick. For example, at dt 0.5 the first
            // caption at 4.5 s must appear on tick 9, whose clock goes from 4.0 to 4.5.
            if (at.caption1 == tick) {
                EXPECT_TRUE(reached(4.5)) << s->time;
            }
            if (at.caption2 == tick) {
                EXPECT_TRUE(reached(8.5)) << s->time;
            }
            if (at.label == tick) {
                EXPECT_TRUE(reached(9.5)) << s->time;
                SpeechBubble* label = labels()[0];
                EXPECT_EQ(label->position.x, -1062.0f);
                EXPECT_EQ(label->position.y, -97.0f);
                EXPECT_EQ(label->frame, 1);
                EXPECT_EQ(label->scale.x, 1.0f);
                EXPECT_EQ(label->textColour, 0xFFFFBC00u);
                EXPECT_EQ(label->wrapWidth, 266.0f);
                // The label was created and ticked once in the same step, so 6 s minus one dt is
                // left: 5.5 at the half-second step.
                EXPECT_NEAR(label->timeLeft, 6.0 - dt, 1e-9) << "ticked once with the layer";
                EXPECT_EQ(startedChannels(L"pop"), pops + 1);
            }
            if (at.fade == tick) {
                EXPECT_TRUE(reached(14.5)) << s->time;
            }
            if (at.close == tick) {
                EXPECT_TRUE(reached(16.5)) << s->time;
            }
            // Checked on every tick, not just at the end, so any momentary camera move fails.
            EXPECT_EQ(s->sceneCamera()->position.x, -800.0f);
            EXPECT_EQ(s->sceneCamera()->position.y, 0.0f);
            EXPECT_EQ(s->sceneCamera()->position.z, -400.0f);
        }
        EXPECT_GT(at.caption1, 0);
        EXPECT_GT(at.caption2, at.caption1);
        EXPECT_GT(at.label, at.caption1);
        EXPECT_GT(at.fade, at.label);
        EXPECT_GT(at.close, at.fade);
        // The label appears at 9.5 s and lasts six seconds, so it is gone by 15.5 s, before the
        // close at 16.5 s.
        EXPECT_TRUE(labels().empty()) << "the label's six seconds are over";
        EXPECT_EQ(currentMusic(), stream(L"musicTheme")) << "the theme plays on";
    }
}

TEST_F(CutsceneIntro1Test, OneLongTickFiresTheSecondCaptionThenTheLabel)
{
    // 84 ticks of 0.1 s put the clock at 8.4 s, just short of the second caption at 8.5 s.
    for (int i = 0; i < 84; ++i)
        step(0.1);
    ASSERT_NEAR(s->time, 8.4, 1e-9);
    // Raising the cap keeps the 1.2 s step from being clamped. That single tick goes from 8.4 s to
    // 9.6 s, crossing both 8.5 s and 9.5 s.
    engine.maxFrameDuration = 2.0;
    step(1.2);
    EXPECT_EQ(s->caption->countChildren(), glyphsOf(english(scenetext::CUTSCENEINTRO1X2)));
    ASSERT_EQ(labels().size(), 1u);
    // Exactly one pop: the label's event fired once even though the tick crossed two events.
    EXPECT_EQ(startedChannels(L"pop"), 1);
}

TEST_F(CutsceneIntro1Test, TextsAreTakenInTheLanguageCurrentWhenTheirEventFires)
{
    // Stops at 4.0 s, one half-second step before the first caption at 4.5 s.
    runUntil(4.0, 0.5);
    setLanguage(6); // Hebrew: whole lines, so the texts can be read back
    // This step crosses 4.5 s with language 6 active, so the caption must be built from language
    // 6's string.
    step(0.5);
    // The lines read back whole; breaks and the spaces they take aside.
    auto letters = [](const std::wstring& t) {
        std::wstring out;
        for (wchar_t ch : t)
            if (ch != L'|' && ch != L' ')
                out += ch;
        return out;
    };
    std::wstring shown;
    // Rebuilds the shown line by joining the text of every FadingText child in order.
    for (BasicLink* c = s->caption->firstChild; c; c = c->next)
        shown += static_cast<FadingText*>(static_cast<OvxBase*>(c))->text;
    EXPECT_FALSE(shown.empty());
    EXPECT_EQ(letters(shown), letters(ovx->pLanguage->getString(6, scenetext::CUTSCENEINTRO1X1)));
    // Shows the two languages really differ, so the previous check could not pass with the English
    // text.
    EXPECT_NE(letters(shown), letters(english(scenetext::CUTSCENEINTRO1X1)));
}

TEST_F(CutsceneIntro1Test, ItHasNoSpeakers)
{
    EXPECT_EQ(s->firstSpeaker, nullptr);
    EXPECT_EQ(s->secondSpeaker, nullptr);
}
