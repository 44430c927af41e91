/*
 * Implements the firing droid kind: 3000 health, heads 2 and 3, a first attack after 3 s and then
 * one shot every 1.5 s. On an attack the server aims a BulletBolt3 at a random player's ship and
 * adds it to the bullet layer, and clients play a zap while the droid is visible.
 */
#include "game/enemies/droids/DroidB.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/net/NetRole.h"
#include "game/flow/MyRootObject.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/ObjectSounds.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/hostile/BulletBolt3.h"

#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_ID(DroidB, Droid, classIdOf(L"DroidB"))

DroidB::DroidB()
{
    baseHealth = 3000;
    firstAttackDelay = 3.0;
    attackIntervalMin = 1.5;
    attackIntervalMax = 1.5;
    burstCount = 1;
    burstInterval = 0.25;
    setHeads(2, 3);
}

void DroidB::local_attack(const Vector3& at, int)
{
    if (ServerOnlyBlock block; !block.bSkip) {
        auto* root = dynamic_cast<MyRootObject*>(currentGameRoot());
        PlayerInfo* player = root ? root->findRandomPlayerInfo_local() : nullptr;
        PlayerObject* ship = player ? player->getShip() : nullptr;
        GameControllerFace* gc = currentGameController();
        OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_BULLET) : nullptr;
        // A chosen player without a ship is no target: nothing is fired.
        if (ship && layer) {
            // The aim is atan2 of the offset to the ship: a ship 10 units right and 10 units up
            // gives pi/4.
            const Vector3 d = ship->position - at;
            auto* bolt = new BulletBolt3;
            // The bolt is registered before it is launched and before its replication and spawn
            // hooks run.
            THEROLE->registerObject(bolt, 0);
            bolt->launch(at, std::atan2(d.y, d.x), BOLT_SPEED);
            bolt->netPostReplicateAll();
            bolt->netPostSpawnAll();
            layer->netAddChild(bolt);
        }
    }
    if (ClientOnlyBlock block; !block.bSkip) {
        // Visibility is refreshed first, so the sound follows the droid's current on-screen state.
        refreshVisibility();
        if (bVisible)
            playNamedSoundAt(L"zap3", at, 0.0f, 0.0f);
    }
}
