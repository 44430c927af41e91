#include "game/scenes/CutsceneShip.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/Skin.h"
#include "engine/present/Texture.h"
#include "game/objects/effects/SpeechBubble.h"

#include <cmath>

CutsceneShip::CutsceneShip()
{
    thrust.value = thrust.from = thrust.to = 1.0f;
}

// The link leaves the bubble's list quietly as a member; the exhaust and
// the hull go with the ship.
CutsceneShip::~CutsceneShip() = default;

void CutsceneShip::tick(double, double)
{
    followWithBubble();
}

void CutsceneShip::render()
{
    exhaust.render();
    hullSprite.render();
}

void CutsceneShip::linkBubble(SpeechBubble* bubble, const Vector3& offset)
{
    bubbleLink.set(bubble);
    bubbleOffset = offset;
}

SpeechBubble* CutsceneShip::getBubble() const
{
    return static_cast<SpeechBubble*>(bubbleLink.target);
}

int CutsceneShip::countFrames() const
{
    return frameSet ? static_cast<int>(frameSet->skins.size()) : 0;
}

int CutsceneShip::pickFrame(float, int, bool& bMirrored) const
{
    bMirrored = false;
    return -1;
}

void CutsceneShip::shipTick(double time_, double dt_, float flameBase)
{
    thrust.tick(time_, dt_);

    // A heading that is not a number (or infinite) faces right.
    heading = std::isfinite(heading) ? InterpolatedValue::wrapAngle(heading) : 0.0f;

    const int frames = countFrames();
    if (frames > 0) {
        bool bMirrored = false;
        int frame = pickFrame(heading, frames, bMirrored);
        frame = frame < 0 ? 0 : (frame > frames - 1 ? frames - 1 : frame);
        // A set without a picture there leaves the previous one.
        if (Skin* picture = frameSet->skins[static_cast<size_t>(frame)]) {
            hullSprite.setQuad(picture);
            hullFrame = frame;
            bHullMirrored = bMirrored;
        }
    }
    hullSprite.position = position;
    hullSprite.rotation = rotation;
    hullSprite.scale = scale;
    if (bHullMirrored)
        hullSprite.scale.x = -scale.x;
    hullSprite.update();

    const float sy = scale.y;
    const float c = std::cos(heading);
    const float s = std::sin(heading);
    exhaust.position = position + Vector3(-EXHAUST_BEHIND * sy * c, -EXHAUST_BEHIND * sy * OBLIQUE_SQUASH * s, 0.0f);
    exhaust.rotation = Vector3(0.0f, 0.0f, rotation.z + heading);

    const float k = thrust.value * sy;
    float flame = flameBase * sy;
    if (k > 1.0f)
        flame *= k;
    exhaust.flickerThrust = k;
    exhaust.thrust = k;
    exhaust.length = flame;
    // The flame's height was checked when the kind chose it.
    exhaust.flameYScale = flame / exhaust.pSkin->skinHeight;
    exhaust.travel = PARTICLE_REACH * k;
    exhaust.tick(time_, dt_);

    followWithBubble();
}

void CutsceneShip::checkFlame(int index) const
{
    // The flame is scaled by 1 / its height.
    if (!exhaust.pSkin || exhaust.pSkin->skinHeight == 0.0f)
        OVX_FAIL(format(L"Sprite 'exhaustSpaceship:%d' has no height.", index));
}

void CutsceneShip::followWithBubble()
{
    SpeechBubble* bubble = getBubble();
    if (!bubble)
        return;
    // Whole units, so the text stays on whole pixels at the default depth.
    bubble->position = Vector3(std::trunc(position.x) + bubbleOffset.x, std::trunc(position.y) + bubbleOffset.y,
                               position.z + bubbleOffset.z);
    bubble->update();
}
