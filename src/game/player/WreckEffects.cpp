#include "game/player/WreckEffects.h"

#include "engine/core/Ovx.h"
#include "engine/core/ResourceManager.h"
#include "engine/present/EffectSupport.h"
#include "engine/present/ParticleGroup.h"
#include "engine/present/Sound.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/effects/EffectMath.h"
#include "game/objects/effects/ParticleBursts.h"

namespace {

// Fanned upwards: a three-quarter circle about straight up, open below.
constexpr float UP = EFFECT_HALF_PI;
constexpr float FAN = 3.0f * EFFECT_HALF_PI;
constexpr int METAL_DEBRIS = 7; // nuts, screws and panels mixed

} // namespace

void WreckEffects::show(GameControllerFace& gc, const Vector3& position)
{
    OvxBase* layer = gc.getEffectsLayer();
    if (layer && ovx && ovx->pResourceManager) {
        if (effectHighDetail()) {
            layer->addChild(createSparks(new ParticleGroup, findEffectSpriteSheet(L"debrisPanel"), PANEL_SPARKS,
                                         position, UP, FAN, 200.0f, 400.0f, 8.0f, 16.0f, 0, 1.0, 0.0));
            layer->addChild(createDebris(new ParticleGroup, METAL_DEBRIS, DEBRIS_PIECES, position, UP, FAN, 100.0f,
                                         300.0f, 0.5f, 1.0f, true, 1.0, 0.0));
        }
        layer->addChild(createSpriteBurst(new ParticleGroup, findEffectSkin(L"sparkB:0"), STREAKS, position, 0.0f,
                                          EFFECT_TWO_PI, 200.0f, 800.0f, 2.0f, 6.0f, 0.5));
        layer->addChild(spawnExplosion(FIREBALLS, position, 0.0f, 60.0f, 0.0f, EFFECT_TWO_PI, 48.0f, 96.0f,
                                       0xFFFFFFFFu, 1.0, 2.0));
        if (auto* sound = dynamic_cast<Sound*>(ovx->pResourceManager->find(false, L"explosionPlayer")))
            playSoundAt(sound, position, 0.0f, 0.0f);
    }
    gc.shakeBackground(SHAKE_AMPLITUDE, SHAKE_SECONDS);
}
