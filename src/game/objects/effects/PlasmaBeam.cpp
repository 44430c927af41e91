/*
 * Owns a regular 16-knot arc skin built on the first frame of "plasmaSmooth"; tick slides its
 * texture and ticks the arc while shown, and setLength reshapes it and picks the smooth or noisy
 * texture by whether the beam hits.
 */
#include "game/objects/effects/PlasmaBeam.h"

#include "engine/present/EffectSupport.h"
#include "engine/present/Texture.h"
#include "game/objects/effects/ElectricityArcSkin.h"

#include <cmath>

PlasmaBeam::PlasmaBeam()
{
    smoothTexture = findEffectSpriteSheet(L"plasmaSmooth");
    noiseTexture = findEffectSpriteSheet(L"plasmaNoise");
    // The smooth sheet is checked for frames before its first frame is read below.
    checkSpriteSheetHasFrames(smoothTexture);
    bSkipVisibility = true;
    bOwnsSkin = true;
    auto* skin = new ElectricityArcSkin(ElectricityArcSkin::JITTER_REGULAR, 16);
    pSkin = skin;
    // Both textures keep this frame's UV rectangle; setLength swaps only the texture.
    skin->setSource(static_cast<Quad*>(smoothTexture->skins[0]));
    skin->setShape(256.0f, 1.0f, 0.0f);
    skin->taper = 0.5f;
}

ElectricityArcSkin* PlasmaBeam::arc() const
{
    return static_cast<ElectricityArcSkin*>(pSkin);
}

void PlasmaBeam::tick(double time, double dt)
{
    if (bHidden)
        return;
    // At time 1.3 the offset is -0.6; it wraps back to 0 twice per second.
    arc()->offsetU = -static_cast<float>(std::fmod(2.0 * time, 1.0));
    arc()->tick(time, dt);
}

void PlasmaBeam::setLength(float length, float, bool bHitting)
{
    // Same width rule as the lightning beam: length 512 gives 1.25.
    arc()->widthScale = static_cast<float>(1.0 + (static_cast<double>(length) / 256.0 - 1.0) * 0.25);
    arc()->setShape(length, 1.0f, 0.0f);
    arc()->texture = bHitting ? noiseTexture : smoothTexture;
    arc()->setOrigin(4);
    update();
}
