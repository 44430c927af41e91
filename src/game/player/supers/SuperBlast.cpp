/*
 * Holds the parts the two super weapons share. countUse raises the wave's missile statistic.
 * detonate runs the blast steps in order: bullets are cleared on every machine, damage is dealt on
 * the server only, then clients show the effects and play the sound.
 */
#include "game/player/supers/SuperBlast.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Ovx.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/present/ParticleGroup.h"
#include "engine/present/Quad.h"
#include "engine/present/Sound.h"
#include "engine/present/Texture.h"
#include "engine/present/EffectSupport.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/GameObject.h"
#include "game/objects/NamedResources.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/effects/EffectMath.h"
#include "game/objects/effects/ExpandingRing.h"

namespace superblast {

void countUse()
{
    if (GameControllerFace* gc = currentGameController())
        ++gc->waveStats.missilesUsed;
}

void detonate(GameObject& source, uint32_t ringColour, bool particles)
{
    GameControllerFace* gc = currentGameController();
    // Without a game controller nothing happens at all, not even on the server.
    if (!gc)
        return;
    // This runs on every machine and clears the bullet layer's children wherever a bullet layer
    // exists.
    if (OvxBase* shots = gc->getLayer(GameControllerFace::LAYER_BULLET))
        shots->netDeleteChildren();
    const Vector3 at = source.position;
    // Each enemy's damage reaches every machine through its shape's damage
    // call.
    if (ServerOnlyBlock block; !block.bSkip)
        gc->damageAllEnemies(&source, DAMAGE, 0, at.x, at.y, at.z);
    // The server stops here; everything after this is visuals and sound.
    ClientOnlyBlock block;
    if (block.bSkip)
        return;
    OvxBase* effects = gc->getEffectsLayer();
    if (effects && effectHighDetail())
        if (auto* ring = resourceOrNull<Quad>(L"ringB:0"))
            effects->addChild(new ExpandingRing(ring, at, ringColour, 800.0f, 0.25, 1.25));
    // Skipped when the explosion sheet is missing or has no frames.
    if (effects && particles)
        if (auto* sheet = resourceOrNull<Texture>(L"explosion"); sheet && !sheet->skins.empty())
            effects->addChild(new ParticleGroup(effectHighDetail() ? 40 : 10, at, 50.0f, 500.0f, 0.0f, EFFECT_TWO_PI,
                                                4.0f, 10.0f, 0xFFFFFFFFu, sheet, 1.0 / 1.5, 1.0 / 1.0));
    gc->shakeBackground(0.15f, 0.75f);
    if (auto* sound = resourceOrNull<Sound>(L"explosionMissile"))
        playSoundAt(sound, at, 0.0f, 0.25f);
}

} // namespace superblast
