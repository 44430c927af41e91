/*
 * Keeps a ship's satellite mounts in step across machines. setup, setSatellite and setFlag send
 * calls whose local_ bodies run everywhere. local_setSatellite releases the old satellite to the
 * satellite layer before it takes a new one and grants the bonus. tick places the dock at its
 * offset around the ship, turns the beacon while it is targeted, and ticks the held satellite,
 * destroying it once it is dead. netReplicate carries the whole state and checks it before any
 * field changes; the save methods write the satellite and, on reading, check it and dock it again.
 */
#include "game/player/satellites/Dock.h"

#include "engine/core/Logger.h"
#include "engine/core/SystemUtils.h"
#include "engine/core/Packet.h"
#include "engine/core/PropertyContainer.h"
#include "engine/core/PropertyPointer.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SavePacket.h"
#include "engine/present/DrawPreparation.h"
#include "engine/present/Texture.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/NamedResources.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/satellites/Satellite.h"
#include "game/player/satellites/SatelliteSupport.h"
#include "game/player/satellites/SatelliteFlamethrower.h"
#include "game/player/satellites/SatelliteFluGun.h"
#include "game/player/satellites/SatelliteMicrogun.h"
#include "game/player/satellites/SatelliteRocket.h"
#include "game/player/satellites/SatelliteWeapon.h"

#include <algorithm>
#include <cmath>
#include <vector>

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(Dock, Renderable, classIdOf(L"Dock"))

namespace {

constexpr int BONUS_SATELLITE = 13;

class DockCall : public RPC {
public:
    DockCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &Dock::classRecord; }
    Dock* dock() const { return static_cast<Dock*>(target); }
};

// Size class (signed varint), player and prerequisite, offset x and y as
// 16-bit floats (z arrives as 0).
class DockSetupCall : public DockCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doInt(sizeClass);
        p.doPointer(player);
        p.doPointer(prerequisite);
        p.doFloat(x);
        p.doFloat(y);
    }
    bool isAcceptable() const override
    {
        // A dock may not be its own prerequisite, and the offset must be finite.
        return RPC::isAcceptable() && prerequisite != target && std::isfinite(x) && std::isfinite(y);
    }
    void execute() override { dock()->local_setup(sizeClass, player, prerequisite, Vector3(x, y, 0.0f)); }
    int sizeClass = 0;
    PlayerInfo* player = nullptr;
    Dock* prerequisite = nullptr;
    float x = 0.0f, y = 0.0f;
};
OVX_DEFINE_CLASS_RAW_ID(DockSetupCall, RPC, classIdOf(L"DockSetupCall"))

// The satellite, null allowed; never one another dock holds.
class DockSetSatelliteCall : public DockCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doPointer(satellite);
    }
    void addPropertiesTo(PropertyContainer* container) override
    {
        container->addChild(
            new PropertyPointer(L"", 0, reinterpret_cast<OvxBase**>(&satellite), &Satellite::classRecord));
    }
    bool isAcceptable() const override
    {
        if (!RPC::isAcceptable())
            return false;
        if (!satellite)
            return true;
        Dock* other = satellite->getDock();
        // A satellite is taken only if it names no dock or this one, and no other owning reference
        // holds it.
        return (!other || other == target) && !dock()->satellite.isOwnedElsewhere(satellite);
    }
    void execute() override { dock()->local_setSatellite(satellite); }
    Satellite* satellite = nullptr;
};
OVX_DEFINE_CLASS_RAW_ID(DockSetSatelliteCall, RPC, classIdOf(L"DockSetSatelliteCall"))

class DockSetFlagCall : public DockCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doBool(bLocked);
    }
    void execute() override { dock()->local_setFlag(bLocked); }
    bool bLocked = false;
};
OVX_DEFINE_CLASS_RAW_ID(DockSetFlagCall, RPC, classIdOf(L"DockSetFlagCall"))

} // namespace

Dock::Dock()
{
    bHidden = true;
    beaconSprite = sheetOrNull(L"dock");
}

Dock::~Dock()
{
    // The reference is cleared before the satellite is destroyed, so it never names a destroyed
    // object.
    if (OvxBase* s = satellite.target) {
        satellite.set(nullptr);
        s->destroy();
    }
}

Satellite* Dock::getSatellite() const
{
    return static_cast<Satellite*>(satellite.target);
}

PlayerInfo* Dock::getPlayer() const
{
    return static_cast<PlayerInfo*>(player.target);
}

Dock* Dock::getPrerequisite() const
{
    return static_cast<Dock*>(prerequisite.target);
}

void Dock::setup(int newSizeClass, PlayerInfo* newPlayer, Dock* newPrerequisite, const Vector3& newOffset)
{
    DockSetupCall m;
    m.sizeClass = newSizeClass;
    m.player = newPlayer;
    m.prerequisite = newPrerequisite;
    m.x = Packet::quantizeFloat(newOffset.x);
    // The offset is rounded like a received call's, so the caller stores the same values as the
    // other machines.
    m.y = Packet::quantizeFloat(newOffset.y);
    m.call(this);
}

void Dock::local_setup(int newSizeClass, PlayerInfo* newPlayer, Dock* newPrerequisite, const Vector3& newOffset)
{
    sizeClass = newSizeClass;
    player.set(newPlayer);
    prerequisite.set(newPrerequisite);
    // z is always 0: the mount lies in the play plane.
    offset = Vector3(newOffset.x, newOffset.y, 0.0f);
}

void Dock::setFlag(bool bLocked)
{
    DockSetFlagCall m;
    m.bLocked = bLocked;
    m.call(this);
}

void Dock::local_setFlag(bool bLocked)
{
    locked = bLocked;
}

void Dock::setSatellite(Satellite* s)
{
    DockSetSatelliteCall m;
    m.satellite = s;
    m.call(this);
}

void Dock::release()
{
    Satellite* s = getSatellite();
    if (!s)
        return;
    // The dock lets go first. Then the satellite's install(nullptr) call undocks it and starts it
    // drifting, and only after that does it rejoin the satellite layer.
    satellite.set(nullptr);
    s->install(nullptr);
    GameControllerFace* gc = currentGameController();
    if (OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_SATELLITE) : nullptr)
        layer->netAddChild(s);
    else
        s->destroy(); // nowhere to float: it would belong to no one
}

void Dock::local_setSatellite(Satellite* s)
{
    // Docking the satellite already held does nothing, so the bonus is not granted twice.
    if (s == getSatellite())
        return;
    release();
    if (!s)
        return;
    // The satellite leaves its current parent, such as the satellite layer, before the owning
    // reference takes it.
    if (OvxBase* from = s->getParentObject())
        from->netRemoveChild(s);
    satellite.set(s);
    s->install(this);
    // No player means no bonus; the bonus carries the satellite's type.
    if (PlayerInfo* p = getPlayer())
        p->giveBonus(BONUS_SATELLITE, s->type);
}

void Dock::setHighlight(int h)
{
    highlight = h;
    // The quad set here stays after the beacon is hidden again; catches tests only for a quad, not
    // bHidden.
    bHidden = h == NORMAL;
    if (!bHidden)
        setQuad(satellites::frameOf(beaconSprite, h == TARGET ? 1 : 0));
}

bool Dock::accepts(const Satellite& s) const
{
    if (locked || satellite.target || sizeClass != s.sizeClass)
        return false;
    const Dock* before = getPrerequisite();
    // For example, dock B with prerequisite A accepts only once A holds a satellite. A dock
    // without a prerequisite needs only the first checks.
    return !before || before->satellite.target;
}

bool Dock::catches(const Vector3& point)
{
    return pSkin && isPointInsideCollisionBounds(point);
}

void Dock::tick(double time, double dt)
{
    OvxBase::tick(time, dt);
    PlayerInfo* p = getPlayer();
    if (PlayerObject* ship = p ? p->getShip() : nullptr) {
        GameControllerFace* gc = currentGameController();
        // The offset turns around the ship's target point by the scroll direction, or by the
        // ship's heading when there is no controller. For example, offset (30, 10) at π/2 gives c
        // 0 and s 1, so the dock lands at target plus (-10, 30).
        const float d = gc ? gc->scrollDirection : ship->heading;
        const float c = std::cos(d);
        const float s = std::sin(d);
        position = Vector3(ship->target[0] + offset.x * c - offset.y * s,
                           ship->target[1] + offset.x * s + offset.y * c, 0.0f);
    }
    // Only the targeted beacon turns, at 2 radians a second; the others keep their last angle.
    if (highlight == TARGET)
        rotation.z += BEACON_TURN * static_cast<float>(dt);
    update();
    if (Satellite* s = getSatellite()) {
        s->tick(time, dt);
        // A dead satellite is cleared and destroyed in the same tick it died, so it is never drawn
        // again.
        if (s->bDead) {
            satellite.set(nullptr);
            s->destroy();
        }
    }
}

void Dock::appendTextures(std::vector<Texture*>& out)
{
    Renderable::appendTextures(out);
    appendSheets(out, {beaconSprite});
    // Drawn here with what hangs below it, outside any layer.
    if (Satellite* s = getSatellite())
        appendTreeTextures(*s, out);
}

void Dock::render()
{
    if (!bHidden && pSkin)
        Renderable::render();
    if (Satellite* s = getSatellite())
        s->render();
}

void Dock::netReplicate(Packet& packet)
{
    Renderable::netReplicate(packet);
    // Each field goes through a local copy so one sequence both writes and reads. On reading,
    // nothing is stored until every field has been read and checked.
    int size = sizeClass;
    packet.doInt(size);
    auto* p = static_cast<PlayerInfo*>(player.target);
    packet.doPointer(p);
    Dock* before = getPrerequisite();
    packet.doPointer(before);
    float x = offset.x;
    float y = offset.y;
    packet.doFloat(x);
    packet.doFloat(y);
    Satellite* s = getSatellite();
    packet.doPointer(s);
    int h = highlight;
    packet.doInt(h);
    bool bLocked = locked;
    packet.doBool(bLocked);
    // Writing, or a read that has already failed, leaves the dock as it was.
    if (packet.bWriting || packet.bError)
        return;
    // The read fails in any of these cases: the dock would be its own prerequisite, the offset
    // isn't finite, the highlight lies outside NORMAL to TARGET (1 to 3), or the satellite is held
    // by another owning reference or names another dock.
    if (before == this || !std::isfinite(x) || !std::isfinite(y) || h < NORMAL || h > TARGET ||
        (s && (satellite.isOwnedElsewhere(s) || (s->getDock() && s->getDock() != this)))) {
        packet.fail();
        return;
    }
    sizeClass = size;
    player.set(p);
    prerequisite.set(before);
    offset = Vector3(x, y, 0.0f);
    satellite.set(s);
    highlight = h;
    locked = bLocked;
}

void Dock::serializeSave(SavePacket& packet, OvxBase*& read)
{
    // The dock is known to both sides: the satellite's reference to it
    // resolves to it instead of being written out. So is the player, named
    // at the head of its own block.
    packet.doObjectIndex(this);
    packet.doPointer2(read);
}

bool Dock::acceptsSaved(SavePacket& packet, OvxBase* read) const
{
    // Null means the saved dock was empty, which is accepted.
    if (!read)
        return true;
    auto* weapon = dynamic_cast<SatelliteWeapon*>(read);
    // The read object is refused unless it is a satellite weapon the packet made and registered,
    // naming no dock or this one, with no parent and no children.
    if (!weapon || !packet.madeRegistered(weapon) || (weapon->getDock() && weapon->getDock() != this) ||
        weapon->parent || weapon->firstChild) {
        packet.refuse(L"a dock of the saved mission holds what is not a free satellite weapon.");
        return false;
    }
    return true;
}

void Dock::restoreSatellite(OvxBase* read)
{
    auto* weapon = static_cast<SatelliteWeapon*>(read);
    // The copy names this dock; the dock's own call docks it everywhere. The
    // clients made it afresh by its spawn: they learn the shots it had used.
    weapon->dock.set(nullptr);
    // Post-replicate and post-spawn run before the shot count is set. setSatellite comes last so
    // its call docks the weapon on every machine.
    weapon->netPostReplicateAll();
    weapon->netPostSpawnAll();
    weapon->setShotsFired(weapon->shotsFired);
    setSatellite(weapon);
}

std::vector<const RuntimeClass*> Dock::savedClasses()
{
    // Only these four weapon classes can come from a saved mission's dock block.
    return {&SatelliteMicrogun::classRecord, &SatelliteFlamethrower::classRecord, &SatelliteFluGun::classRecord,
            &SatelliteRocket::classRecord};
}
