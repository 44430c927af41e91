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

// Scales of the pictures (a scale of 1 draws a frame at its pixel size in
// world units; the ship's own frame is 64 wide). The fireballs' frames are
// 128 wide with the fire in their middle third: each fireball is one to two
// ship widths, the burst two to four, gone within a second.
constexpr float SPARK_SIZE_MIN = 0.5f, SPARK_SIZE_MAX = 1.0f;
constexpr float STREAK_THICKNESS_MIN = 0.5f, STREAK_THICKNESS_MAX = 1.0f;
constexpr float FIREBALL_SIZE_MIN = 2.0f, FIREBALL_SIZE_MAX = 4.0f;
constexpr float FIREBALL_SPEED_MIN = 20.0f, FIREBALL_SPEED_MAX = 200.0f; // units over a fireball's life
constexpr double FIREBALL_RATE_MIN = 1.0, FIREBALL_RATE_MAX = 2.0;      // lives per second

} // namespace

void WreckEffects::show(GameControllerFace& gc, const Vector3& position)
{
    OvxBase* layer = gc.getEffectsLayer();
    if (layer && ovx && ovx->pResourceManager) {
        if (effectHighDetail()) {
            layer->addChild(createSparks(new ParticleGroup, findEffectSpriteSheet(L"debrisPanel"), PANEL_SPARKS,
                                         position, UP, FAN, 200.0f, 400.0f, SPARK_SIZE_MIN, SPARK_SIZE_MAX, 0, 1.0,
                                         0.0));
            layer->addChild(createDebris(new ParticleGroup, METAL_DEBRIS, DEBRIS_PIECES, position, UP, FAN, 100.0f,
                                         300.0f, 0.5f, 1.0f, true, 1.0, 0.0));
        }
        layer->addChild(createSpriteBurst(new ParticleGroup, findEffectSkin(L"sparkB:0"), STREAKS, position, 0.0f,
                                          EFFECT_TWO_PI, 200.0f, 800.0f, STREAK_THICKNESS_MIN,
                                          STREAK_THICKNESS_MAX, 0.5));
        layer->addChild(spawnExplosion(FIREBALLS, position, FIREBALL_SPEED_MIN, FIREBALL_SPEED_MAX, 0.0f,
                                       EFFECT_TWO_PI, FIREBALL_SIZE_MIN, FIREBALL_SIZE_MAX, 0xFFFFFFFFu,
                                       FIREBALL_RATE_MIN, FIREBALL_RATE_MAX));
        if (auto* sound = dynamic_cast<Sound*>(ovx->pResourceManager->find(false, L"explosionPlayer")))
            playSoundAt(sound, position, 0.0f, 0.0f);
    }
    gc.shakeBackground(SHAKE_AMPLITUDE, SHAKE_SECONDS);
}
