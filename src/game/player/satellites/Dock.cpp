#include "game/player/satellites/Dock.h"

#include "engine/core/Logger.h"
#include "engine/core/SystemUtils.h"
#include "engine/core/Packet.h"
#include "engine/core/PropertyContainer.h"
#include "engine/core/PropertyPointer.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SavePacket.h"
#include "engine/present/Texture.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/satellites/Satellite.h"
#include "game/player/satellites/SatelliteSupport.h"
#include "game/player/satellites/SatelliteWeapon.h"

#include <algorithm>
#include <cmath>
#include <memory>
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
    beaconSprite = satellites::sheetOrNull(L"dock");
}

Dock::~Dock()
{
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
    m.y = Packet::quantizeFloat(newOffset.y);
    m.call(this);
}

void Dock::local_setup(int newSizeClass, PlayerInfo* newPlayer, Dock* newPrerequisite, const Vector3& newOffset)
{
    sizeClass = newSizeClass;
    player.set(newPlayer);
    prerequisite.set(newPrerequisite);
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
    if (s == getSatellite())
        return;
    release();
    if (!s)
        return;
    if (OvxBase* from = s->getParentObject())
        from->netRemoveChild(s);
    satellite.set(s);
    s->install(this);
    if (PlayerInfo* p = getPlayer())
        p->giveBonus(BONUS_SATELLITE, s->type);
}

void Dock::setHighlight(int h)
{
    highlight = h;
    bHidden = h == NORMAL;
    if (!bHidden)
        setQuad(satellites::frameOf(beaconSprite, h == TARGET ? 1 : 0));
}

bool Dock::accepts(const Satellite& s) const
{
    if (locked || satellite.target || sizeClass != s.sizeClass)
        return false;
    const Dock* before = getPrerequisite();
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
        const float d = gc ? gc->scrollDirection : ship->heading;
        const float c = std::cos(d);
        const float s = std::sin(d);
        position = Vector3(ship->target[0] + offset.x * c - offset.y * s,
                           ship->target[1] + offset.x * s + offset.y * c, 0.0f);
    }
    if (highlight == TARGET)
        rotation.z += BEACON_TURN * static_cast<float>(dt);
    update();
    if (Satellite* s = getSatellite()) {
        s->tick(time, dt);
        if (s->bDead) {
            satellite.set(nullptr);
            s->destroy();
        }
    }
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
    if (packet.bWriting || packet.bError)
        return;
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

void Dock::serializeSave(Packet& packet)
{
    auto* save = dynamic_cast<SavePacket*>(&packet);
    // The dock and its player are known to both sides: a satellite's
    // references to them resolve to them instead of being written out.
    if (save) {
        save->doObjectIndex(this);
        save->doObjectIndex(getPlayer());
    }
    const size_t madeBefore = save ? save->createdObjects.size() : 0;
    OvxBase* read = satellite.target;
    packet.doPointer2(read);
    if (packet.bWriting || (!packet.bError && !read))
        return;
    // What this block made belongs to no one when it is refused: last made,
    // first gone, each on its own (the clients hold only the spawned ids, not
    // what links them). One made object may own another (a forged dock its
    // satellite), so each is destroyed only while its guard still holds it.
    auto discard = [&] {
        packet.fail();
        if (!save)
            return;
        std::vector<std::unique_ptr<ObjectRef>> guards;
        for (size_t i = madeBefore; i < save->createdObjects.size(); ++i) {
            guards.push_back(std::make_unique<ObjectRef>(this));
            guards.back()->set(save->createdObjects[i]);
        }
        save->createdObjects.resize(madeBefore);
        for (auto it = guards.rbegin(); it != guards.rend(); ++it)
            if (OvxBase* made = (*it)->target) {
                (*it)->set(nullptr);
                made->destroy();
            }
    };
    if (packet.bError) {
        discard();
        return;
    }
    auto* weapon = dynamic_cast<SatelliteWeapon*>(read);
    const bool bMadeHere =
        save && std::find(save->createdObjects.begin() + static_cast<std::ptrdiff_t>(madeBefore),
                          save->createdObjects.end(), read) != save->createdObjects.end();
    if (!weapon || !bMadeHere || weapon->objectUID <= 0 || (weapon->getDock() && weapon->getDock() != this) ||
        weapon->getParentObject() || satellite.target) {
        OVX_LOG(L"a dock of the saved mission holds what is not a free satellite weapon");
        discard();
        return;
    }
    // The copy names this dock; the dock's own call docks it everywhere. The
    // clients made it afresh by its spawn: they learn the shots it had used.
    weapon->dock.set(nullptr);
    weapon->netPostReplicateAll();
    weapon->netPostSpawnAll();
    weapon->setShotsFired(weapon->shotsFired);
    setSatellite(weapon);
}
