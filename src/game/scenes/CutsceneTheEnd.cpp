/*
 * Runs the closing credits. The constructor sets the theme music, a star field and the camera over
 * the view centre. Each tick adds timed pieces: a fading makers' line at 2 s, the title logo at 6
 * s, and at 18 s a credits scroller that the scene itself owns as a child rather than
 * backgroundLayer. The scene finishes at DURATION.
 */
#include "game/scenes/CutsceneTheEnd.h"

#include "engine/core/RuntimeClass.h"
#include "engine/present/BlenderCamera.h"
#include "engine/present/FadingText.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/effects/Starfield.h"
#include "game/objects/title/CreditsScroller.h"
#include "game/objects/title/TitleLogo.h"
#include "game/scenes/SceneResource.h"
#include "game/scenes/SceneTexts.h"

OVX_DEFINE_CLASS_ID(CutsceneTheEnd, Scene, 0x12e02ed2u)

namespace {

// The makers' line lives 3 s, so it is gone by 5 s, before the logo at 6 s. The logo lives 10 s,
// to 16 s, which is two seconds before the roll.
constexpr double MAKERS = 2.0, LOGO = 6.0, ROLL = 18.0;
constexpr int CENTRE_Y = 0x10; // font flag: centred vertically on the line
constexpr double MAKERS_LIFE = 3.0, MAKERS_FADE = 0.5; // seconds
constexpr double LOGO_LIFE = 10.0, LOGO_FADE = 1.0;    // seconds
constexpr int BLANK_LINES = 7;                         // between the credits and THEEND

// The middle of the view, where the camera stays.
Vector3 viewCentre()
{
    return Vector3(halfWidths(4), 0.0f, 0.0f);
}

} // namespace

CutsceneTheEnd::CutsceneTheEnd()
{
    musicStream = findSceneMusic(L"musicTheme");
    backgroundLayer->addChild(new Starfield(false));
    // Only x moves, to the view centre; the camera keeps its own depth.
    jumpCamera(viewCentre().x, 0.0f, sceneCamera()->position.z);
}

void CutsceneTheEnd::tickContents(double time_, double dt_)
{
    if (firesAt(MAKERS, time_, dt_)) {
        auto* line =
            new FadingText(viewCentre(), text(scenetext::QUILLMEREPRESENTED), findSceneFont(L"fontMedium"), 0xffffffffu);
        line->textFlags |= CENTRE_Y;
        line->life = MAKERS_LIFE;
        line->fadeIn = MAKERS_FADE;
        line->fadeOut = MAKERS_FADE;
        line->bShadow = 0;
        backgroundLayer->addChild(line);
    }
    if (firesAt(LOGO, time_, dt_)) {
        auto* logo = new TitleLogo();
        logo->position = viewCentre();
        logo->fadeIn = LOGO_FADE;
        logo->fadeOut = LOGO_FADE;
        logo->life = LOGO_LIFE;
        logo->update();
        backgroundLayer->addChild(logo);
    }
    if (firesAt(ROLL, time_, dt_)) {
        roll = new CreditsScroller();
        buildCreditsText(*roll);
        // Seven empty two-column lines push THEEND below the end of the credits.
        for (int i = 0; i < BLANK_LINES; ++i)
            roll->addLine(L"", L"");
        roll->addGlowLine(text(scenetext::THEEND));
        // Over the background and the caption, with its own camera.
        addChild(roll);
    }
    if (firesAt(DURATION, time_, dt_))
        bFinished = 1;
    Scene::tickContents(time_, dt_);
}
