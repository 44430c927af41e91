/*
 * Runs the timed title sequence. Each tick compares fixed times with the frame just elapsed and
 * adds the matching text, logo or story scroller as children. It then starts the fade and, past
 * the end time, marks the screen finished. reaches() makes each event fire exactly once whatever
 * the frame length.
 */
#include "game/screens/ContextTitleSequence.h"

#include "engine/present/FadingText.h"
#include "game/app/ContextManager.h"
#include "game/app/GlobalFunctions.h"
#include "game/app/GlobalGame.h"
#include "game/app/ScreenFader.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/effects/EffectFonts.h"
#include "game/objects/title/CreditsScroller.h"
#include "game/objects/title/TitleLogo.h"

namespace {

constexpr int QUILLMEREPRESENTS = 696;
constexpr int INTRO11 = 699;
constexpr int COPYRIGHT = 817;

FadingText* makeText(const Vector3& at, int id, const wchar_t* font, uint32_t colour, int flags, double life,
                     double fadeIn, double fadeOut)
{
    auto* t = new FadingText(at, languageText(id), findEffectFont(font), colour);
    t->textFlags = flags;
    t->life = life;
    t->fadeIn = fadeIn;
    t->fadeOut = fadeOut;
    t->bShadow = 0;
    return t;
}

void addOpeningStory(CreditsScroller& s)
{
    s.addGlowLine(languageText(INTRO11));
    // Paragraphs of text ids, a blank line before each.
    const int paragraphs[][4] = {{700, 701, 0, 0}, {702, 703, 704, 705}, {706, 707, 708, 709},
                                 {710, 711, 712, 713}, {716, 717, 718, 719}};
    for (const auto& p : paragraphs) {
        s.addLine(L"", L"");
        for (int id : p)
            if (id != 0)
                s.addLine(languageText(id), L"");
    }
}

} // namespace

ContextTitleSequence::ContextTitleSequence(Context* background)
{
    bDeleteOnClose = 1;
    bAnyKeyCloses = 1;
    bShowPointer = 0;
    underlay = background;
}

bool ContextTitleSequence::reaches(double t, double step, double at)
{
    // Half-open window (t - step, t]. With step 0.25 and at 2.0, t = 2.0 fires because 1.75 < 2.0.
    // t = 2.25 does not, because 2.0 is not below 2.0.
    return t >= at && t - step < at;
}

void ContextTitleSequence::onActivate(bool bFirst)
{
    Context::onActivate(bFirst);
    // Fully covered; the screen tree clears the target as this becomes the
    // top, so the sequence fades in over a second.
    if (ScreenFader* f = getScreenFader()) {
        f->level = 1.0f;
        f->target = 1.0f;
    }
}

void ContextTitleSequence::tickContents(double t, double step)
{
    if (reaches(t, step, PRESENTS_AT))
        addChild(makeText(Vector3(0.0f, 0.0f, 0.0f), QUILLMEREPRESENTS, L"fontMedium", 0xFFFFFFFF, 0x15, 3.0,
                          0.5, 0.5));
    if (reaches(t, step, LOGO_AT)) {
        auto* logo = new TitleLogo();
        logo->life = 10.0;
        logo->fadeIn = 1.0;
        logo->fadeOut = 1.0;
        addChild(logo);
        // Ten units above the bottom edge of the logical screen.
        const float y = 10.0f - static_cast<float>(LOGICAL_HEIGHT) / 2.0f;
        addChild(makeText(Vector3(0.0f, y, 0.0f), COPYRIGHT, L"fontSmall", 0xC0FFFFFF, 0x24, 4.0, 1.0, 0.5));
    }
    if (reaches(t, step, STORY_AT)) {
        auto* story = new CreditsScroller();
        addChild(story);
        addOpeningStory(*story);
    }
    if (reaches(t, step, FADE_AT))
        if (ScreenFader* f = getScreenFader())
            f->target = 1.0f;
    // Strictly after END_AT, unlike the events, so a frame landing exactly on END_AT still runs.
    if (t > END_AT)
        bFinished = 1;
    Context::tickContents(t, step);
}
