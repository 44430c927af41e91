/*
 * Implements the shooting UFO. local_attack, on parameter 0 only, launches two networked cyan
 * bolts in a fan turned away from the scroll direction, with speed scaled by the view factor, and
 * plays "zap4". A kill runs the base scoring and then bails a chick out.
 */
#include "game/enemies/ufos/UfoGunner.h"

#include "engine/core/RuntimeClass.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/net/NetRole.h"
#include "game/enemies/chicks/Chick.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/ObjectSounds.h"
#include "game/player/hostile/BulletBolt1Cyan.h"

OVX_DEFINE_NETWORKED_CLASS_ID(UfoGunner, Ufo, classIdOf(L"UfoGunner"))

namespace {

constexpr float PI = 3.1415927f;
constexpr float BOLT_SPEED = 150.0f; // units per second at play-field scale 1

} // namespace

UfoGunner::UfoGunner()
{
    basePoints = 2500;
    damageResistFlags = 128;
    damageWeakFlags = 8;
    attackIntervalMin = 5.0;
    attackIntervalMax = 20.0;
    setCrewDrops();
    setPilots(2, 3);
}

void UfoGunner::local_init()
{
    Ufo::local_init();
    setUfoHealth(healthFor(currentPlanet()));
}

float UfoGunner::boltAngle(float scrollDirection, int i)
{
    // The two angles are scroll + 15PI/16 and scroll + 17PI/16, a PI/8 fan centred on scroll + PI.
    // With scroll PI/2, bolt 0 flies at 23PI/16.
    return scrollDirection + PI - PI / 16.0f + static_cast<float>(i) * PI / 8.0f;
}

void UfoGunner::local_attack(const Vector3& at, int param)
{
    // Only parameter 0 fires; every other value returns before anything is made.
    if (param != 0)
        return;
    GameControllerFace* gc = currentGameController();
    OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_BULLET) : nullptr;
    if (!layer)
        return;
    for (int i = 0; i < 2; ++i) {
        auto* bolt = new BulletBolt1Cyan;
        THEROLE->registerObject(bolt, 0);
        // Speed scales with viewFactor: 150 at 1, 300 at 2.
        bolt->launch(at, boltAngle(gc->scrollDirection, i), gc->viewFactor * BOLT_SPEED);
        bolt->netPostReplicateAll();
        bolt->netPostSpawnAll();
        layer->netAddChild(bolt);
    }
    playNamedSoundAt(L"zap4", at, 0.0f, 0.0f);
}

void UfoGunner::local_onKilled(GameObject* killer)
{
    Ufo::local_onKilled(killer);
    if (ServerOnlyBlock block; !block.bSkip)
        bailOut(new Chick, false);
}
