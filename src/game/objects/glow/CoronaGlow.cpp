/*
 * Gives a drawable a disc-shaped skin that it owns, built from a sprite. Each tick advances the
 * disc's rim wobble by absolute time and, when spin is non-zero, turns the disc.
 */
#include "game/objects/glow/CoronaGlow.h"

#include "game/objects/glow/GlowDiscSkin.h"

CoronaGlow::CoronaGlow(const Quad* source, double newPulseSpeed, float newSpin)
    : pulseSpeed(newPulseSpeed), spin(newSpin)
{
    bOwnsSkin = true;
    auto* disc = new GlowDiscSkin;
    disc->buildFromSprite(source);
    setQuad(disc);
}

void CoronaGlow::tick(double time, double dt)
{
    Renderable::tick(time, dt);
    getDisc()->updateRim(pulseSpeed * time);
    if (spin != 0.0f) {
        rotation.z += spin * static_cast<float>(dt);
        update();
    }
}

GlowDiscSkin* CoronaGlow::getDisc() const
{
    // Valid only because the constructor installs a GlowDiscSkin as the skin.
    return static_cast<GlowDiscSkin*>(pSkin);
}
