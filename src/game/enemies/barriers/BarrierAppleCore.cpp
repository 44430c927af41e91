/*
 * Gives the apple-core barrier its attack. Each call makes a red bolt at the given point heading
 * along angle pi at BOLT_SPEED, registers it and posts its replication and spawn. It then adds the
 * bolt to the bullet layer, or destroys it when there is no such layer, and plays zap4 either way.
 */
#include "game/enemies/barriers/BarrierAppleCore.h"

#include "engine/core/RuntimeClass.h"
#include "engine/net/NetRole.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/ObjectSounds.h"
#include "game/player/hostile/BulletBolt4Red.h"

OVX_DEFINE_NETWORKED_CLASS_ID(BarrierAppleCore, Barrier, classIdOf(L"BarrierAppleCore"))

namespace {
constexpr float PI = 3.1415927f;
} // namespace

BarrierAppleCore::BarrierAppleCore() : Barrier(KIND_APPLE_CORE) {}

void BarrierAppleCore::local_attack(const Vector3& at, int)
{
    GameControllerFace* gc = currentGameController();
    auto* bolt = new BulletBolt4Red;
    THEROLE->registerObject(bolt, 0);
    bolt->launch(at, PI, BOLT_SPEED);
    bolt->netPostReplicateAll();
    bolt->netPostSpawnAll();
    if (OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_BULLET) : nullptr) {
        layer->netAddChild(bolt);
    } else {
        bolt->destroy();
    }
    playNamedSoundAt(L"zap4", at, 0.0f, 0.0f);
}
