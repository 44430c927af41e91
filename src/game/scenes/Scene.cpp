#include "game/scenes/Scene.h"

#include "engine/core/Ovx.h"
#include "engine/core/RuntimeClass.h"
#include "engine/present/BlenderCamera.h"
#include "engine/present/CameraKeyframe.h"
#include "engine/present/OvxAudio.h"
#include "engine/present/SoundStream.h"
#include "game/app/ContextManager.h"
#include "game/app/GlobalGame.h"
#include "game/app/ScreenFader.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/effects/SpeechBubble.h"
#include "game/objects/effects/TypewriterText.h"
#include "game/scenes/CutsceneShip.h"
#include "game/scenes/SceneResource.h"
#include "lang/Language.h"

OVX_DEFINE_CLASS_ID(Scene, ContextBlender, 0x0615f78eu)

namespace {

constexpr float CAPTION_BOTTOM_MARGIN = 10.0f; // units above the screen's bottom edge
constexpr float BUBBLE_OFFSET = 20.0f;         // units right (or left) of and above the speaker
constexpr float BUBBLE_EDGE_MARGIN = 5.0f;     // units a bubble keeps from the view's edge

OvxAudio* audio()
{
    return ovx ? ovx->pOvxAudio : nullptr;
}

} // namespace

ScreenFader* (*Scene::screenFader)() = &getScreenFader;

Scene::Scene()
{
    backgroundLayer = new OvxBase();
    addChild(backgroundLayer);
    foregroundContext = new Context();
    addChild(foregroundContext);
    caption = new TypewriterText(findSceneFont(L"fontLarge"),
                                 Vector3(0.0f, CAPTION_BOTTOM_MARGIN - LOGICAL_HEIGHT / 2, 0.0f), true,
                                 TypewriterText::ALIGN_CENTRE_X | TypewriterText::ALIGN_BELOW_Y);
    foregroundContext->addChild(caption);
    caption->wrapWidth = CAPTION_WRAP_FRACTION * LOGICAL_WIDTH;
    // The same box serves every caption of the scene.
    caption->bDeleteWhenEmpty = false;
}

Scene::~Scene()
{
    // The speakers go with the layer; nothing may use them after this.
    firstSpeaker = nullptr;
    secondSpeaker = nullptr;
}

void Scene::setupScene(const StoryScene&) {}

void Scene::destroyFirstSpeaker()
{
    if (!firstSpeaker)
        return;
    backgroundLayer->removeChild(firstSpeaker);
    delete firstSpeaker;
    firstSpeaker = nullptr;
}

void Scene::onActivate(bool bFirst)
{
    ContextBlender::onActivate(bFirst);
    switchMusic(musicStream);
}

bool Scene::firesAt(double at, double time_, double dt_)
{
    return at <= time_ && time_ - dt_ < at;
}

bool Scene::inWindow(double time_, double start, double end)
{
    const auto t = static_cast<float>(time_);
    return static_cast<float>(start) <= t && t < static_cast<float>(end);
}

float Scene::windowTime(double time_, double start)
{
    return static_cast<float>(time_) - static_cast<float>(start);
}

std::wstring Scene::text(int id)
{
    return ovx && ovx->pLanguage ? std::wstring(ovx->pLanguage->getString(id)) : std::wstring();
}

void Scene::showCaption(const std::wstring& line, double duration_)
{
    caption->setText(line, duration_);
}

void Scene::sayFirst(bool bubbleLeft, const std::wstring& line, double duration_)
{
    if (!firstSpeaker)
        return;
    showSpeechBubble(firstSpeaker, bubbleLeft, line, duration_);
    playSound(findSceneSound(L"speechBeep"), 1.0f);
}

void Scene::saySecond(bool bubbleLeft, const std::wstring& line, double duration_)
{
    if (!secondSpeaker)
        return;
    showSpeechBubble(secondSpeaker, bubbleLeft, line, duration_);
    playSound(findSceneSound(L"speechBeep2"), 1.0f);
}

void Scene::showSpeechBubble(CutsceneShip* speaker, bool bubbleLeft, const std::wstring& line, double duration_)
{
    if (!speaker)
        return;
    auto* bubble = new SpeechBubble(0, speaker == secondSpeaker);
    const Vector3 offset(bubbleLeft ? -BUBBLE_OFFSET : BUBBLE_OFFSET, BUBBLE_OFFSET, 0.0f);
    bubble->position = offset;
    if (bubbleLeft)
        bubble->scale = Vector3(-1.0f, 1.0f, 1.0f); // the frame opens to the left; the text is not mirrored
    bubble->update();

    // Narrower than a third of the screen where the view's edge is nearer.
    const BlenderCamera* cam = sceneCamera();
    const float bx = offset.x + speaker->position.x;
    const float w = static_cast<float>(LOGICAL_WIDTH / 3);
    const float cx = cam->target.x;
    const float h = -cam->position.z; // the visible half-width at depth 0
    float wrap = w;
    if (bubbleLeft) {
        if (cx - h + BUBBLE_EDGE_MARGIN > bx - w)
            wrap = bx - (cx - h + BUBBLE_EDGE_MARGIN);
    } else if (bx + w > cx + h - BUBBLE_EDGE_MARGIN) {
        wrap = (cx + h - BUBBLE_EDGE_MARGIN) - bx;
    }
    // A wrap of 0 or less falls back to a third of the screen in setText.
    bubble->setText(line, wrap, duration_);
    backgroundLayer->addChild(bubble);
    speaker->linkBubble(bubble, offset);
}

void Scene::showStandingBubble(const Vector3& at, bool bSecondSpeaker, const std::wstring& line, double duration_)
{
    auto* bubble = new SpeechBubble(0, bSecondSpeaker);
    bubble->position = at;
    bubble->scale = Vector3(-1.0f, 1.0f, 1.0f);
    bubble->update();
    bubble->setText(line, 0.0f, duration_);
    backgroundLayer->addChild(bubble);
    playSound(findSceneSound(bSecondSpeaker ? L"speechBeep2" : L"speechBeep"), 1.0f);
}

void Scene::moveCamera(float x, float y, int easing, double duration_)
{
    BlenderCamera* cam = sceneCamera();
    auto* move = new CameraKeyframe(x, y, cam->position.z);
    move->easingType = easing;
    move->duration = duration_;
    cam->addChild(move);
}

void Scene::jumpCamera(float x, float y, float depth)
{
    sceneCamera()->jumpTo(Vector3(x, y, depth));
}

void Scene::shakeCamera(double amplitude, double duration_)
{
    BlenderCamera* cam = sceneCamera();
    cam->shakeAmplitude = amplitude;
    cam->shakeDuration = duration_;
    cam->shakeElapsed = 0.0;
}

void Scene::fadeScreen(float target)
{
    if (ScreenFader* fader = screenFader ? screenFader() : nullptr)
        fader->target = target;
}

void Scene::fadeOutAndClose(double fadeAt, double closeAt, double time_, double dt_)
{
    if (firesAt(fadeAt, time_, dt_)) {
        fadeScreen(1.0f);
        endMusic();
    }
    if (firesAt(closeAt, time_, dt_))
        bFinished = 1;
}

void Scene::switchMusic(SoundStream* stream)
{
    OvxAudio* a = audio();
    if (!stream || !a || a->getMusic() == stream)
        return;
    // A stream an earlier scene let go of may still be fading out; left
    // playing, the switch would not restart it and the fade would end it.
    stream->stopChannel();
    a->setMusic(stream);
}

void Scene::endMusic(double seconds)
{
    OvxAudio* a = audio();
    if (!a)
        return;
    if (SoundStream* playing = a->getMusic())
        playing->setVolume(0.0f, static_cast<float>(seconds));
    // Forgotten, not stopped: the fade plays out.
    a->forgetMusic();
}

void Scene::slideMusic(float volume, double seconds)
{
    OvxAudio* a = audio();
    if (SoundStream* playing = a ? a->getMusic() : nullptr)
        playing->setVolume(volume, static_cast<float>(seconds));
}

BlenderCamera* Scene::sceneCamera() const
{
    return getBlenderCamera();
}
