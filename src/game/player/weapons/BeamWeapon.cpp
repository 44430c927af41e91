/*
 * Drives a beam weapon through its child outlets. The fire edges go out as messages, and every
 * machine runs them to switch each live outlet on or off. The server's shot asks each outlet for
 * one damage pass and then recoils the ship. Setting the power level deletes the old outlets and
 * builds the level's row anew. Every method acts on the list from outlets(), so an outlet marked
 * dead but not yet removed is skipped everywhere.
 */
#include "game/player/weapons/BeamWeapon.h"

#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/net/NetRole.h"
#include "game/player/PlayerInfo.h"
#include "game/player/weapons/OutletContinuous.h"
#include "game/player/weapons/Volley.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BeamWeapon, Weapon, 0x38dfc6c1u)

namespace {

class BeamCall : public RPC {
public:
    BeamCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &BeamWeapon::classRecord; }
    BeamWeapon* weapon() const { return static_cast<BeamWeapon*>(target); }
};

class BeamBeginFireCall : public BeamCall {
    OVX_DECLARE_CLASS();

public:
    void execute() override { weapon()->local_beginFire(); }
};
OVX_DEFINE_CLASS_RAW_ID(BeamBeginFireCall, RPC, 0xbe0d5dd5u)

class BeamEndFireCall : public BeamCall {
    OVX_DECLARE_CLASS();

public:
    void execute() override { weapon()->local_endFire(); }
};
OVX_DEFINE_CLASS_RAW_ID(BeamEndFireCall, RPC, 0x9a8ad3cdu)

} // namespace

// Collects the OutletContinuous children in child order, leaving out other child kinds and outlets
// marked dead; an empty list turns every caller into a no-op.
std::vector<OutletContinuous*> BeamWeapon::outlets() const
{
    std::vector<OutletContinuous*> out;
    for (BasicLink* c = firstChild; c; c = c->next)
        if (auto* o = dynamic_cast<OutletContinuous*>(static_cast<OvxBase*>(c)); o && !o->bDead)
            out.push_back(o);
    return out;
}

void BeamWeapon::shoot()
{
    for (OutletContinuous* o : outlets())
        o->server_onFire(true);
    volley::recoilShip(*this, -8.0f, 4.0f);
}

void BeamWeapon::beginFire()
{
    BeamBeginFireCall m;
    m.call(this);
}

void BeamWeapon::endFire()
{
    // A weapon that goes with its role (the game's end) has no one to tell.
    if (!NetRole::getCurrent())
        return;
    BeamEndFireCall m;
    m.call(this);
}

void BeamWeapon::local_beginFire()
{
    for (OutletContinuous* o : outlets())
        o->setActive(true);
}

void BeamWeapon::local_endFire()
{
    for (OutletContinuous* o : outlets())
        o->setActive(false);
}

// The bare base returns an empty row, so its level build adds no outlets.
BeamWeapon::Row BeamWeapon::row(int) const
{
    return {};
}

OutletContinuous* BeamWeapon::makeOutlet() const
{
    return nullptr;
}

// The base sets powerLevel before row() reads it, and the old children go before new ones are
// added. A null outlet from makeOutlet stops the build and keeps the outlets made so far. Each new
// outlet is registered with the current role and launched at its place with the weapon's spread.
// It is then posted as replicated and spawned before it becomes a child.
void BeamWeapon::local_setPowerLevel(int level)
{
    Weapon::local_setPowerLevel(level);
    netDeleteChildren();
    PlayerInfo* owner = getPlayer();
    for (const Place& p : row(powerLevel)) {
        OutletContinuous* outlet = makeOutlet();
        if (!outlet)
            return;
        NetRole::getCurrent()->registerObject(outlet, 0);
        outlet->launch(owner, Vector3(p.forward, p.side, 0.0f), p.angle, spread, p.damage, p.intensity);
        outlet->netPostReplicateAll();
        outlet->netPostSpawnAll();
        netAddChild(outlet);
    }
}
