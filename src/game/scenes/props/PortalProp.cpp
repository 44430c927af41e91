/*
 * Drives a portal through its timed states. Each tick counts the live streams, spawns at most one
 * more and sets the scale from the time in state. It then runs the base tick and turns the portal
 * by its place across the camera's view. The streams are its children, so a stream stops counting
 * toward the limit once it is flagged dead.
 */
#include "game/scenes/props/PortalProp.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/present/Camera.h"
#include "engine/present/Context.h"
#include "engine/present/EffectSupport.h"
#include "game/objects/glow/EnergyPullParticle.h"
#include "game/scenes/props/EnergyStreamProp.h"

#include <algorithm>
#include <cmath>
#include <numbers>

PortalProp::PortalProp(const Vector3& newPosition, uint32_t colour, bool bMirrored, float newSize)
    : home(newPosition), size(newSize), mirrored(bMirrored)
{
    // Only PLAIN_BLUE is replaced; every other colour is kept as given.
    color = colour == PLAIN_BLUE ? PORTAL_BLUE : colour;
    setQuad(findEffectSkin(L"portal:0"));
    position = home;
    update();
}

int PortalProp::streamCount() const
{
    int n = 0;
    for (const BasicLink* c = firstChild; c; c = c->next)
        if (!c->bDead)
            ++n;
    return n;
}

void PortalProp::spawnStream()
{
    const double r1 = effectRandomFraction();
    const double r2 = effectRandomFraction();
    const float angle = static_cast<float>(r1 * (2.0 * std::numbers::pi));
    // r2 in [0, 1) puts the start between 25 and 150 times the size: size 2 with r2 = 0.5 gives
    // 175.
    const float distance = static_cast<float>((r2 * 125.0 + 25.0) * size);
    addChild(makeEnergyStream(home, distance, angle));
}

void PortalProp::tick(double time, double dt)
{
    const double tau = timeInState;
    const int n = streamCount();
    switch (state) {
    case OPENING: {
        // The wanted count is (2 tau + 1) squared, truncated: 1 at tau 0, 4 at 0.5 and 16 at 1.5,
        // capped at 25 from tau 2.
        const double root = 2.0 * tau + 1.0;
        const double wanted = std::min(std::trunc(root * root), static_cast<double>(MAX_STREAMS));
        if (n < wanted)
            spawnStream();
        // The scale reaches size at tau 2 and holds there while the state stays OPENING.
        setScaleUniform(static_cast<float>(size * std::min(tau * 0.5, 1.0)));
        break;
    }
    case CLOSING:
        setScaleUniform(static_cast<float>(size * std::max(1.0 - tau * 0.5, 0.0)));
        break;
    case OPEN:
        if (n < MAX_STREAMS)
            spawnStream();
        setScaleUniform(size);
        break;
    default:
        break;
    }

    Renderable::tick(time, dt);

    Context* context = Context::findContext(this);
    if (!context || !context->camera)
        OVX_FAIL(L"A portal must be ticked inside a context with a camera.");
    const Camera* camera = context->camera;
    // With the camera at negative z, right exceeds left, and m is the portal's share of that span;
    // otherwise m is 0.
    const float left = camera->target.x + camera->position.z;
    const float right = camera->target.x - camera->position.z;
    const float m = right > left ? std::clamp((position.x - left) / (right - left), 0.0f, 1.0f) : 0.0f;
    constexpr float QUARTER_PI = std::numbers::pi_v<float> / 4;
    // The yaw runs from -pi/4 to pi/4 across the view and is shifted by pi/4 one way or the other
    // by mirrored: at m = 0.5 it is pi/4, or -pi/4 when mirrored.
    rotation = {0.0f, m * (2 * QUARTER_PI) - QUARTER_PI + (mirrored ? -QUARTER_PI : QUARTER_PI),
                static_cast<float>(-time)};
    update();
}

void PortalProp::render()
{
    OvxBase::render();
    Renderable::render();
}
