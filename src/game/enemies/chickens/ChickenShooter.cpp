/*
 * A tougher, faster-flapping chicken that fires a bolt where the chicken lays an egg. On the
 * server it picks a random player's ship, launches a bolt from a point toward that ship and adds
 * the bolt to the bullet layer; every role plays the zap.
 */
#include "game/enemies/chickens/ChickenShooter.h"

#include "engine/core/RuntimeClass.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/net/NetRole.h"
#include "game/flow/GameController.h"
#include "game/flow/MyRootObject.h"
#include "game/objects/GameFaces.h"
#include "game/objects/ObjectSounds.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/hostile/BulletBolt4.h"

#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_ID(ChickenShooter, Chicken, classIdOf(L"ChickenShooter"))

ChickenShooter::ChickenShooter()
{
    // One and a half times the chicken's health and points per planet, double the flap rate,
    // ricochet hit sounds, and attack interval bounds of 5 and 50.
    healthBase = 150;
    healthStep = 150;
    pointsBase = 1500;
    pointsStep = 150;
    flapRate = 2.0f;
    hitSoundGroup = L"ricochets";
    attackIntervalMin = 5.0;
    attackIntervalMax = 50.0;
}

void ChickenShooter::local_attack(const Vector3& at, int)
{
    // Aiming and the bolt are the server's: a client never knows the aim.
    if (ServerOnlyBlock block; !block.bSkip) {
        auto* root = dynamic_cast<MyRootObject*>(currentGameRoot());
        auto* gc = dynamic_cast<GameController*>(currentGameController());
        PlayerInfo* player = root ? root->findRandomPlayerInfo_local() : nullptr;
        PlayerObject* ship = player ? player->getShip() : nullptr;
        OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_BULLET) : nullptr;
        // Without a ship or a bullet layer no bolt is fired, though the zap still plays.
        if (ship && layer) {
            const Vector3 d = ship->position - at;
            const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
            const Vector3 muzzle = length > 0.0f ? at + d * (MUZZLE_DISTANCE / length) : at;
            auto* bolt = new BulletBolt4;
            THEROLE->registerObject(bolt, 0);
            // The bolt starts MUZZLE_DISTANCE toward the ship, and its heading comes from
            // shooterAngle: back against the scroll, turned at most π/8 toward the ship.
            bolt->launch(muzzle, shooterAngle(at, ship->position, gc->scrollAngle.value), BOLT_SPEED);
            bolt->netPostReplicateAll();
            bolt->netPostSpawnAll();
            layer->netAddChild(bolt);
        }
    }
    playNamedSoundAt(L"zap3", at, 0.0f, 0.0f);
}
