/*
 * Implements the egg-laying UFO and its passenger. tick and render carry the passenger sprite
 * along with the saucer on the clients. On the server, local_attack picks a random player, aims at
 * that player's ship and launches one networked egg from a point shifted sideways off the aim
 * line. The "eggDrop" sound plays in every case. A kill runs the base scoring and then bails a
 * chicken out.
 */
#include "game/enemies/ufos/UfoBomber.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/net/NetRole.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/projectiles/Egg.h"
#include "game/flow/MyRootObject.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/NamedResources.h"
#include "game/objects/ObjectSounds.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"

#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_ID(UfoBomber, Ufo, classIdOf(L"UfoBomber"))

namespace {

constexpr float HALF_PI = 1.5707964f;

} // namespace

UfoBomber::UfoBomber()
{
    basePoints = 5000;
    damageResistFlags = 128;
    damageWeakFlags = 8;
    attackIntervalMin = 5.0;
    attackIntervalMax = 20.0;
    setCrewDrops();
    setPilots(4, 5);
    // The passenger frame is optional; without it passengerBody has no skin, and render skips it.
    if (Skin* passenger = skinOrNull(L"ufoPilot:6"))
        passengerBody.setQuad(passenger);
}

void UfoBomber::tick(double time, double dt)
{
    Ufo::tick(time, dt);
    // This runs after Ufo::tick has moved the saucer, so the passenger copies this frame's
    // position and rotation.
    if (ClientOnlyBlock block; !block.bSkip) {
        passengerBody.position = position;
        passengerBody.rotation = rotation;
        passengerBody.update();
    }
}

void UfoBomber::render()
{
    Ufo::render();
    // Drawn after the saucer, so it appears over it.
    if (!bHidden && passengerBody.pSkin)
        passengerBody.render();
}

void UfoBomber::local_init()
{
    Ufo::local_init();
    // Planet 3, for example, gives 3 x 200 + 1000 = 1600.
    setUfoHealth(healthFor(currentPlanet()));
}

void UfoBomber::local_attack(const Vector3& at, int)
{
    if (ServerOnlyBlock block; !block.bSkip) {
        auto* root = dynamic_cast<MyRootObject*>(currentGameRoot());
        PlayerInfo* player = root ? root->findRandomPlayerInfo_local() : nullptr;
        PlayerObject* ship = player ? player->getShip() : nullptr;
        GameControllerFace* gc = currentGameController();
        OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_BULLET) : nullptr;
        // A chosen player without a ship is no target: nothing is laid.
        if (ship && layer) {
            const float aim = std::atan2(ship->position.y - at.y, ship->position.x - at.x);
            // A fraction f gives f x 60 - 30, so f = 0.75 gives 15 units. For f between 0 and 1
            // the offset stays within 30 units either side.
            const float m = privateRandomFraction() * 2.0f * EGG_OFFSET - EGG_OFFSET;
            // The shift is along aim + a quarter turn, perpendicular to the aim line, so the egg
            // flies parallel to it rather than converging on the ship.
            const Vector3 from = at + Vector3(std::cos(aim + HALF_PI), std::sin(aim + HALF_PI), 0.0f) * m;
            auto* egg = new Egg;
            THEROLE->registerObject(egg, 0);
            egg->launch(from, aim, EGG_SPEED, true, false);
            egg->netPostReplicateAll();
            egg->netPostSpawnAll();
            layer->netAddChild(egg);
        }
    }
    // This is outside the server block, so the sound plays wherever local_attack runs, even when
    // no egg was laid.
    playNamedSoundAt(L"eggDrop", at, -0.25f, 0.25f);
}

void UfoBomber::local_onKilled(GameObject* killer)
{
    Ufo::local_onKilled(killer);
    // The base runs first (points, drops, the empty saucer). The true flag is bailOut's chicken
    // case.
    if (ServerOnlyBlock block; !block.bSkip)
        bailOut(new Chicken, true);
}
