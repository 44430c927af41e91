/*
 * Shows the opening captions over the galaxy map. The constructor starts the theme and places the
 * camera. tickContents checks five fixed times with firesAt: it shows two captions, adds a label
 * with a pop, fades the screen and sets bFinished, then hands the tick to GalaxyScene.
 */
#include "game/scenes/CutsceneIntro1.h"

#include "engine/core/RuntimeClass.h"
#include "engine/present/BlenderCamera.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/effects/SpeechBubble.h"
#include "game/scenes/SceneResource.h"
#include "game/scenes/SceneTexts.h"

OVX_DEFINE_CLASS_ID(CutsceneIntro1, GalaxyScene, 0xf9acfbf7u)

namespace {

// Event times, scene seconds.
constexpr double FIRST_CAPTION = 4.5;
constexpr double SECOND_CAPTION = 8.5;
constexpr double MAP_LABEL = 9.5;
constexpr double FADE_OUT = 14.5;
constexpr double CLOSE = 16.5;

// The two 3 s captions at 4.5 and 8.5 leave a 1 s gap between them; the 6 s label from 9.5 would
// run to 15.5, past the fade at 14.5.
constexpr double CAPTION_TIME = 3.0; // seconds
constexpr double LABEL_TIME = 6.0;   // seconds
// The Solar System on the map, and the label's frame with the tail.
constexpr float LABEL_X = static_cast<float>(3 * (51 - LOGICAL_HALF_WIDTH) - 15);
constexpr float LABEL_Y = static_cast<float>((141 - LOGICAL_HALF_HEIGHT) + 2);
constexpr int LABEL_FRAME = 1;

} // namespace

CutsceneIntro1::CutsceneIntro1()
{
    musicStream = findSceneMusic(L"musicTheme");
    jumpCamera(halfWidths(-2), 0.0f, sceneCamera()->position.z);
}

void CutsceneIntro1::tickContents(double time_, double dt_)
{
    if (firesAt(FIRST_CAPTION, time_, dt_))
        showCaption(text(scenetext::CUTSCENEINTRO1X1), CAPTION_TIME);
    if (firesAt(SECOND_CAPTION, time_, dt_))
        showCaption(text(scenetext::CUTSCENEINTRO1X2), CAPTION_TIME);
    if (firesAt(MAP_LABEL, time_, dt_)) {
        auto* label = new SpeechBubble(LABEL_FRAME, false);
        label->position = Vector3(LABEL_X, LABEL_Y, 0.0f);
        // The label is positioned and updated before it joins backgroundLayer.
        label->update();
        label->setText(text(scenetext::SOLARSYSTEM), 0.0f, LABEL_TIME);
        backgroundLayer->addChild(label);
        playSound(findSceneSound(L"pop"), 1.0f);
    }
    if (firesAt(FADE_OUT, time_, dt_))
        fadeScreen(1.0f);
    if (firesAt(CLOSE, time_, dt_))
        bFinished = 1;
    GalaxyScene::tickContents(time_, dt_);
}
