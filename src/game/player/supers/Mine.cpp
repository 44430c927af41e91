/*
 * Lays and detonates the super mine through two remote calls built on the shared SuperLaunchCall
 * and SuperDetonateCall templates. launch carries the owner and x, y; local_launch places and
 * counts the mine on every machine. The server's tick counts the fuse down and sends detonate,
 * whose body runs the shared blast.
 */
#include "game/player/supers/Mine.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Ovx.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/RuntimeClass.h"
#include "engine/net/NetRole.h"
#include "engine/present/Sound.h"
#include "game/objects/MachineRole.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/glow/EnergyPull.h"
#include "game/player/supers/SuperBlast.h"
#include "game/player/supers/SuperCalls.h"

OVX_DEFINE_NETWORKED_CLASS_ID(Mine, GameObject, 0x002c0669u)

namespace {

class MineLaunchCall : public SuperLaunchCall<Mine> {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS(MineLaunchCall, RPC)

class MineDetonateCall : public SuperDetonateCall<Mine> {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS(MineDetonateCall, RPC)

} // namespace

void Mine::launch(PlayerInfo* owner, const Vector3& at)
{
    MineLaunchCall m;
    m.owner = owner;
    m.x = Packet::quantizeFloat(at.x);
    m.y = Packet::quantizeFloat(at.y);
    m.call(this);
}

void Mine::local_launch(PlayerInfo* owner, const Vector3& at)
{
    GameObject::local_setPlayerOwner(owner);
    position = at;
    update();
    superblast::countUse();
    ClientOnlyBlock block;
    if (block.bSkip || !ovx || !ovx->pResourceManager)
        return;
    // A data set without the vortex's flare shows none.
    if (ovx->pResourceManager->find(false, L"flareBig:0") && ovx->pResourceManager->find(false, L"energyPull:0"))
        addChild(new EnergyPull(at, 0, 6.0, 1.0, 2.0f));
    // The launch sound plays only where the data set has a Sound named superMine.
    if (auto* sound = dynamic_cast<Sound*>(ovx->pResourceManager->find(false, L"superMine")))
        playSoundAt(sound, position, 0.0f, 0.0f);
}

void Mine::tick(double time, double dt)
{
    // bDead stops a second detonate once the fuse has run out. With FUSE 1.0 and dt 0.25, the
    // blast comes on the fourth server tick.
    if (onServer() && !bDead) {
        fuse -= dt;
        if (fuse <= 0.0) {
            detonate();
            bDead = true;
        }
    }
    GameObject::tick(time, dt);
}

void Mine::detonate()
{
    MineDetonateCall m;
    m.call(this);
}

void Mine::local_detonate()
{
    // The mine uses its own ring colour and no particle burst.
    superblast::detonate(*this, superblast::MINE_RING, false);
}
