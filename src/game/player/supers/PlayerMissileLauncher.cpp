#include "game/player/supers/PlayerMissileLauncher.h"

#include "engine/core/Ovx.h"
#include "engine/core/RuntimeClass.h"
#include "engine/net/NetRole.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/ObjectSounds.h"
#include "game/player/PlayerInfo.h"
#include "game/player/supers/Mine.h"
#include "game/player/supers/Missile.h"

OVX_DEFINE_NETWORKED_CLASS_ID(PlayerMissileLauncher, MissileLauncher, 0x322028f5u)

namespace {

// The sequence every machine runs alike: register (no preset id), launch,
// post-replicate, post-spawn, link under the layer.
template <class Super>
void fireSuper(Super* super, OvxBase* layer, PlayerInfo* owner, const Vector3& at)
{
    NetRole::getCurrent()->registerObject(super, 0);
    super->launch(owner, at);
    super->netPostReplicateAll();
    super->netPostSpawnAll();
    layer->netAddChild(super);
}

} // namespace

void PlayerMissileLauncher::local_launch(const Vector3& at, float)
{
    GameControllerFace* gc = currentGameController();
    // Without the layer no machine has anywhere to put the super.
    OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_PLAYER_SHOT) : nullptr;
    if (!layer)
        return;
    if (gc->unlockables[GameControllerFace::UNLOCKABLE_ALTERNATIVE_SUPER]) {
        fireSuper(new Mine, layer, getPlayer(), at);
        return;
    }
    fireSuper(new Missile, layer, getPlayer(), at);
    playNamedSoundAt(L"missileLaunch", at, 0.0f, 0.25f);
}
