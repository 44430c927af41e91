/*
 * Wraps an electric-arc skin it owns: the constructor sets up a 7-knot random arc on
 * "lightning:0", tick jumps its texture offset and ticks the arc while shown, and setLength
 * reshapes it.
 */
#include "game/objects/effects/LightningBeam.h"

#include "engine/present/EffectSupport.h"
#include "game/objects/effects/EffectMath.h"
#include "game/objects/effects/ElectricityArcSkin.h"

LightningBeam::LightningBeam()
{
    bSkipVisibility = true;
    bOwnsSkin = true;
    auto* skin = new ElectricityArcSkin(ElectricityArcSkin::JITTER_RANDOM, 7);
    pSkin = skin;
    skin->setSource(static_cast<Quad*>(findEffectSkin(L"lightning:0")));
    skin->setShape(256.0f, 1.0f, 0.0f);
    skin->taper = 0.5f;
}

ElectricityArcSkin* LightningBeam::arc() const
{
    return static_cast<ElectricityArcSkin*>(pSkin);
}

void LightningBeam::tick(double time, double dt)
{
    // While hidden, neither the offset nor the arc advances.
    if (bHidden)
        return;
    // A fresh random offset each tick makes the texture jump rather than slide.
    arc()->offsetU = static_cast<float>(effectRandomFraction());
    arc()->tick(time, dt);
}

void LightningBeam::setLength(float length, float bend, bool)
{
    // Width grows by a quarter of the length's excess over 256: length 512 gives 1.25, length 128
    // gives 0.875.
    arc()->widthScale = static_cast<float>(1.0 + (static_cast<double>(length) / 256.0 - 1.0) * 0.25);
    arc()->setShape(length, 1.0f, bend);
    arc()->setOrigin(4);
    update();
}
