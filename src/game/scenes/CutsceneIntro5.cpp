/*
 * Runs a 28.1 s cutscene from fixed-time triggers and time windows in tickContents. In order,
 * these are the hum, the hero's arrival and spin-out, the portal's close, three bubbles, the
 * energy pull and rumble, the cannon shake, the hero's flight and the fade. The constructor builds
 * the open portal and the cannon's two layers and keeps pointers to them. Later insertions rely on
 * that layer order: the hero goes before the front layer, and the pull goes right after the back
 * layer.
 */
#include "game/scenes/CutsceneIntro5.h"

#include "engine/core/RuntimeClass.h"
#include "engine/present/InterpolatedValue.h"
#include "engine/present/SoundChannel.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/effects/Starfield.h"
#include "game/objects/glow/EnergyPull.h"
#include "game/scenes/HeroShip.h"
#include "game/scenes/SceneAngles.h"
#include "game/scenes/SceneResource.h"
#include "game/scenes/SceneTexts.h"
#include "game/scenes/props/EggCannonProp.h"
#include "game/scenes/props/PortalProp.h"
#include "game/scenes/props/PropSprites.h"

#include <algorithm>
#include <cmath>
#include <tuple>

OVX_DEFINE_CLASS_ID(CutsceneIntro5, Scene, 0xf9acfbfbu)

namespace {

using namespace sceneangle;

constexpr float PORTAL_X = -halfWidths(0.5);
constexpr float CANNON_X = static_cast<float>(LOGICAL_HALF_WIDTH - 110);
constexpr float WAIT_X = halfWidths(1); // where the hero comes to rest
constexpr uint32_t PORTAL_COLOUR = 0xff8000ffu;
constexpr float HUM_PITCH = 0.5f;

constexpr double HUM = 0.1;
constexpr double HERO_ARRIVES = 2.1;
constexpr double COMES_OUT_END = 5.1;
constexpr double PORTAL_CLOSES = 5.1;
constexpr double PULL_AND_RUMBLE = 20.1;
constexpr double SECOND_CAPTION = 23.1;
constexpr double HERO_FLEES = 26.1;
constexpr double FLIGHT_END = 27.1;
constexpr double FADE_OUT = 27.1;

// Six and a half turns ending at pi.
constexpr float THIRTEEN_PI = 40.84070587158203f;
constexpr float TWELVE_PI = 37.69911193847656f;
constexpr float SKID_PAN_TIME = 2.5f; // seconds

struct Line {
    double at;
    int text;
    double seconds;
};
constexpr Line BUBBLES[] = {
    {7.1, scenetext::CUTSCENEINTRO5X1, 2.0},
    {10.1, scenetext::CUTSCENEINTRO5X2, 3.0},
    {15.1, scenetext::CUTSCENEINTRO5X3, 3.0},
};
// Fixed in the world beside where the hero waits; they do not follow him.
constexpr float BUBBLE_X = static_cast<float>(LOGICAL_HALF_WIDTH - 5) - 20.0f;
constexpr float BUBBLE_Y = 70.0f;

constexpr float SHAKE_RISE = 0.125f; // per second: full amplitude after 8 s
constexpr double SHAKE_AMPLITUDE = 3.0;

void setUniformScale(Renderable* r, float s)
{
    r->scale = Vector3(s, s, s);
}

} // namespace

CutsceneIntro5::CutsceneIntro5()
{
    backgroundLayer->addChild(new Starfield(false));

    portal = new PortalProp(Vector3(PORTAL_X, 0.0f, 0.0f), PORTAL_COLOUR, true, 2.0f);
    if (portal->state != PortalProp::OPEN)
        portal->local_setState(PortalProp::OPEN, 0.0);
    backgroundLayer->addChild(portal);

    Texture* frames = findPropFrames(L"bossEggCannon");
    // addPair returns the cannon's back and front layers. cannonLayer0 is the one the pull
    // follows, and cannonLayer1 the one the hero precedes.
    std::tie(cannonLayer0, cannonLayer1) =
        EggCannonProp::addPair(backgroundLayer, frames, Vector3(CANNON_X, 0.0f, 0.0f));
    // The camera stays where the scene camera starts, over the origin.
}

CutsceneIntro5::~CutsceneIntro5()
{
    portalHum.stop(SoundEmitter::REPLACE_FADE);
    rumble.stop(SoundEmitter::REPLACE_FADE);
}

Vector3 CutsceneIntro5::shakeOffset(double time_)
{
    // Worked example: at 24.1 s, v = 4 · 0.125 = 0.5, so the amplitude is 1.5.
    const float v = std::clamp(static_cast<float>(time_ - SHAKE_START) * SHAKE_RISE, 0.0f, 1.0f);
    // g is the fractional part of time·2π, shifted down a quarter into [-0.25, 0.75). y follows
    // two sine cycles of g and x three cosine cycles, each scaled by a, so the offset stays within
    // ±a on both axes.
    const double g = static_cast<double>(static_cast<float>(std::fmod(time_ * TWO_PI, 1.0))) - 0.25;
    const auto s = static_cast<float>(std::sin(g * FOUR_PI));
    const auto k = static_cast<float>(std::cos(g * SIX_PI));
    const auto a = static_cast<float>(SHAKE_AMPLITUDE * v);
    return Vector3(a * k, a * s, 0.0f);
}

void CutsceneIntro5::tickContents(double time_, double dt_)
{
    const float t = static_cast<float>(time_);
    if (firesAt(HUM, time_, dt_))
        portalHum.play(findSceneSound(L"plasmaMiss"), Vector3(PORTAL_X, 0.0f, 0.0f), HUM_PITCH, 1.0f, 1.0);

    if (firesAt(HERO_ARRIVES, time_, dt_)) {
        auto* hero = new HeroShip();
        hero->thrust.setValue(0.25f);
        // Inside the cannon: over its back layer, under its front.
        backgroundLayer->insertChildBefore(hero, cannonLayer1);
        firstSpeaker = hero;
        // The skid slides to the right after its emitter has gone.
        SoundEmitter skid;
        // The skid starts at the portal with pitch and volume 1 and no fade.
        skid.play(findSceneSound(L"skid"), Vector3(PORTAL_X, 0.0f, 0.0f), 1.0f, 1.0f, 0.0);
        if (skid.channel) {
            skid.channel->setPan(1.0f, SKID_PAN_TIME);
            skid.release();
        }
    }
    // This block runs in the same tick as the spawn, so the new hero is posed before Scene's tick.
    if (CutsceneShip* hero = firstSpeaker; hero && HERO_ARRIVES <= time_ && time_ < COMES_OUT_END) {
        const float u = (t - static_cast<float>(HERO_ARRIVES)) / static_cast<float>(COMES_OUT_END - HERO_ARRIVES);
        const float c = std::clamp(u, 0.0f, 1.0f);
        // Worked example at 3.6 s: u = 0.5 and the ease gives 0.75, so x = -0.5 + 1.5·0.75 = 0.625
        // half-widths, the scale is 0.75 and the heading is 6.5π - 12π = -5.5π. The window ends
        // before u reaches 1, so the hero stops just short of WAIT_X and of full size.
        hero->position = Vector3(PORTAL_X + (WAIT_X - PORTAL_X) * (1.0f - (1.0f - c) * (1.0f - c)), 0.0f, 0.0f);
        setUniformScale(hero, 1.0f - (1.0f - u) * (1.0f - u));
        hero->heading = u * THIRTEEN_PI - TWELVE_PI;
        hero->update();
    }
    if (firesAt(PORTAL_CLOSES, time_, dt_)) {
        if (portal->state != PortalProp::CLOSING)
            portal->local_setState(PortalProp::CLOSING, 0.0);
        playSoundAt(findSceneSound(L"portalDisappear"), Vector3(PORTAL_X, 0.0f, 0.0f), 0.0f, 0.0f);
        // Silent, but the hum keeps its channel.
        if (portalHum.channel)
            portalHum.channel->setVolume(0.0f, 1.0f);
    }
    // Each line fires on its own tick, at a fixed world point beside the waiting hero.
    for (const Line& line : BUBBLES) {
        if (!firesAt(line.at, time_, dt_))
            continue;
        showStandingBubble(Vector3(BUBBLE_X, BUBBLE_Y, 0.0f), false, text(line.text), line.seconds);
    }
    if (firesAt(PULL_AND_RUMBLE, time_, dt_)) {
        auto* pull = new EnergyPull(Vector3(WAIT_X, 0.0f, 0.0f), 1, 1.0, 0.125, 8.0f);
        // Right over the cannon's back layer (appended when that is last).
        backgroundLayer->insertChildBefore(pull, static_cast<OvxBase*>(cannonLayer0->next));
        rumble.play(findSceneSound(L"rumble"), Vector3(), 1.0f, 1.0f, 5.0);
        if (rumble.channel)
            rumble.channel->setFrequency(2.0f, 5.0f);
        showCaption(text(scenetext::CUTSCENEINTRO5X4), 2.0);
    }
    // At 20.1 s v is 0, so the shake starts from no offset. Both layers get the same point, so the
    // two halves move as one.
    if (time_ >= SHAKE_START) {
        const Vector3 at = Vector3(CANNON_X, 0.0f, 0.0f) + shakeOffset(time_);
        for (EggCannonProp* layer : {cannonLayer0, cannonLayer1}) {
            layer->position = at;
            layer->update();
        }
    }
    if (firesAt(SECOND_CAPTION, time_, dt_))
        showCaption(text(scenetext::CUTSCENEINTRO5X5), 3.0);
    if (firesAt(HERO_FLEES, time_, dt_) && firstSpeaker) {
        // Replaces the pose left by the spin-out: full thrust, heading π and scale 1.
        firstSpeaker->thrust.setValue(1.0f);
        firstSpeaker->heading = InterpolatedValue::PI;
        setUniformScale(firstSpeaker, 1.0f);
        firstSpeaker->update();
        playSound(findSceneSound(L"whistle"), 1.0f);
    }
    if (CutsceneShip* hero = firstSpeaker; hero && HERO_FLEES <= time_ && time_ < FLIGHT_END) {
        // A one-second straight-line flight: c equals the seconds since 26.1, so at 26.6 s the
        // hero is half-way from WAIT_X to (-100 - one half-width, -50).
        const float c = std::clamp(t - static_cast<float>(HERO_FLEES), 0.0f, 1.0f);
        const Vector3 from(WAIT_X, 0.0f, 0.0f);
        const Vector3 to(-100.0f - halfWidths(1), -50.0f, 0.0f);
        hero->position = from + (to - from) * c;
        hero->update();
    }
    if (firesAt(FADE_OUT, time_, dt_)) {
        fadeScreen(1.0f);
        // The rumble stops over 0.5 s. The hum, silent since 5.1 s, is left for the destructor to
        // stop.
        rumble.stop(0.5);
    }
    // The scene closes one second after the fade starts.
    if (firesAt(DURATION, time_, dt_))
        bFinished = 1;
    Scene::tickContents(time_, dt_);
}
