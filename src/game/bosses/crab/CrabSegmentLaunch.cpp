/*
 * Runs the launcher tip. A cargo Renderable hangs on the tip's axis, turned a quarter turn and
 * counter-scaled against chainScale, and its picture follows cargoType. Each state change (cargo
 * type, target, release flag, launch) is sent as a message whose local_ body applies it. On the
 * server, each tick launches when the release flag is up or the target's hit shape lies in the aim
 * cone drawn from the cargo. The launch body creates a chick or a chicken projectile and empties
 * the tip. netReplicate copies target, type and flag: a bad target fails the copy, while a bad
 * type only empties the tip.
 */
#include "game/bosses/crab/CrabSegmentLaunch.h"

#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/net/NetRole.h"
#include "engine/present/Skin.h"
#include "engine/present/VertexBuffer.h"
#include "game/bosses/crab/CrabCalls.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/DebugLines.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MachineRole.h"
#include "game/objects/NamedResources.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/hostile/BulletLaunchChick.h"
#include "game/player/hostile/BulletLaunchChicken.h"

#include <cmath>
#include <vector>

OVX_DEFINE_NETWORKED_CLASS_ID(CrabSegmentLaunch, CrabSegment, classIdOf(L"CrabSegmentLaunch"))

namespace {

constexpr float HALF_PI = 1.5707964f;
// The cargo sprite is turned a quarter turn clockwise from the tip's axis.
constexpr float CARGO_TURN = -HALF_PI;
constexpr float DEBUG_CONE_LENGTH = 1000.0f; // units
constexpr uint32_t DEBUG_CONE_COLOUR = 0xC0FF8000u;

struct Cargo {
    const wchar_t* picture;
    float speed; // units per second
    bool bChicken;
};
// Indexed by cargoType, and read only after isCargoType or checkedCargo has limited the index.
// Entry 0 has no picture and speed 0. bChicken picks the projectile class.
constexpr Cargo CARGO[CrabSegmentLaunch::NUM_CARGO_TYPES] = {
    {nullptr, 0.0f, false},
    {L"chickenLaunch:1", 256.0f, false},
    {L"chickenLaunch:1", 192.0f, false},
    {L"chickenLaunch:0", 512.0f, true},
    {L"chickenLaunch:0", 320.0f, true},
};

// Null counts as acceptable; it clears the target.
bool isPlayerOrNull(const OvxBase* object)
{
    return !object || object->getClass()->isKindOf(&PlayerInfo::classRecord);
}

class CrabSegmentLaunchConstruct : public CrabSegmentConstructCall<CrabSegmentLaunch> {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS(CrabSegmentLaunchConstruct, RPC)

class CrabLaunchCall : public RPC {
public:
    CrabLaunchCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &CrabSegmentLaunch::classRecord; }
    CrabSegmentLaunch* tip() const { return static_cast<CrabSegmentLaunch*>(target); }
};

// The type (integer). Any value travels; the body refuses unknown ones.
class CrabSetCargoTypeCall : public CrabLaunchCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doInt(type);
    }
    // No isAcceptable check on the type: unknown types reach the body, which refuses them through
    // checkedCargo.
    void execute() override { tip()->local_setCargoType(type); }
    int type = 0;
};
OVX_DEFINE_CLASS(CrabSetCargoTypeCall, RPC)

// The player (reference): null or a player.
class CrabSetTargetCall : public CrabLaunchCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doPointer2(player);
    }
    // A reference that is neither null nor a PlayerInfo is refused before the body runs.
    bool isAcceptable() const override { return RPC::isAcceptable() && isPlayerOrNull(player); }
    void execute() override { tip()->local_setTarget(player); }
    OvxBase* player = nullptr;
};
OVX_DEFINE_CLASS(CrabSetTargetCall, RPC)

// The flag (one bit).
class CrabSetFireNowCall : public CrabLaunchCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doBool(bFire);
    }
    void execute() override { tip()->local_setFireNow(bFire); }
    bool bFire = false;
};
OVX_DEFINE_CLASS(CrabSetFireNowCall, RPC)

// x, y, angle (16-bit floats); z is 0.
class CrabLaunchNowCall : public CrabLaunchCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doFloat(x);
        p.doFloat(y);
        p.doFloat(angle);
    }
    bool isAcceptable() const override
    {
        return RPC::isAcceptable() && std::isfinite(x) && std::isfinite(y) && std::isfinite(angle);
    }
    void execute() override { tip()->local_launch(Vector3(x, y, 0.0f), angle); }
    float x = 0.0f, y = 0.0f, angle = 0.0f;
};
OVX_DEFINE_CLASS(CrabLaunchNowCall, RPC)

// A cargo type that came from a call or a copy: unknown ones leave the tip
// empty.
int checkedCargo(int type, const wchar_t* where)
{
    if (CrabSegmentLaunch::isCargoType(type))
        return type;
    OVX_LOG(L"%s: refused cargo type %d; the tip stays empty.", where, type);
    return 0;
}

} // namespace

CrabSegmentLaunch::CrabSegmentLaunch()
{
    if (Skin* picture = skinOrNull(L"bossCrabAttachments:0"))
        setQuad(picture);
    // The cargo's own matrix is built once here; tick supplies its parent matrix through
    // setPostMatrix.
    cargo.position = Vector3(CARGO_X, 0.0f, 0.0f);
    cargo.rotation = Vector3(0.0f, 0.0f, CARGO_TURN);
    cargo.update();
}

float CrabSegmentLaunch::launchSpeedOf(int type)
{
    // Example: type 3 gives 512, type 9 gives 0.
    return isCargoType(type) ? CARGO[type].speed : 0.0f;
}

float CrabSegmentLaunch::throwAngleFor(float theta, bool bMirrored)
{
    // Example: an axis at 0 throws at -pi/2, or at +pi/2 when mirrored.
    return bMirrored ? theta + HALF_PI : theta - HALF_PI;
}

float CrabSegmentLaunch::coneAxisFor(float throwAngle, bool bMirrored, float width)
{
    // The cone's edges lie at the axis plus or minus half the width, so one edge lies on the throw
    // angle itself. Example: throw -pi/2, width pi/16, unmirrored: the axis is -pi/2 + pi/32 and
    // the cone spans -pi/2 to -pi/2 + pi/16. Mirrored, it spans the same width on the other side
    // of the throw.
    const float dir = bMirrored ? -1.0f : 1.0f;
    return throwAngle + dir * width * 0.5f;
}

CollisionShape* CrabSegmentLaunch::targetShapeOf(OvxBase* player)
{
    // dynamic_cast makes any object that is not a PlayerInfo count as no target.
    auto* info = dynamic_cast<PlayerInfo*>(player);
    PlayerObject* ship = info ? info->getShip() : nullptr;
    if (!ship || ship->bDead)
        return nullptr;
    CollisionShape* shape = ship->getHitShape();
    return shape && !shape->bDead ? shape : nullptr;
}

void CrabSegmentLaunch::construct(const Vector3& at, float newScale, float newChainScale, bool bNewMirrored)
{
    sendSegmentConstruct<CrabSegmentLaunchConstruct>(*this, at, newScale, newChainScale, bNewMirrored);
}

void CrabSegmentLaunch::local_construct(const Vector3& at, float newScale, float newChainScale, bool bNewMirrored)
{
    CrabSegment::local_construct(at, newScale, newChainScale, bNewMirrored);
    // As on the laser tip: chainScale 0.75 gives a radius of 18 units.
    addShape(Vector3(SHAPE_X, SHAPE_Y, 0.0f), SHAPE_RADIUS * chainScale);
}

void CrabSegmentLaunch::netPostReplicate()
{
    CrabSegment::netPostReplicate();
    // Example: chainScale 0.75 scales the cargo by 4/3.
    cargo.setScaleUniform(1.0f / chainScale);
    updateCargoSkin();
}

void CrabSegmentLaunch::updateCargoSkin()
{
    // An out-of-range cargoType falls back to entry 0 instead of reading past the table.
    const int type = isCargoType(cargoType) ? cargoType : 0;
    Skin* picture = CARGO[type].picture ? skinOrNull(CARGO[type].picture) : nullptr;
    // The quad is rebuilt only when the picture actually changes.
    if (cargo.pSkin != picture)
        cargo.setQuad(picture);
}

Vector3 CrabSegmentLaunch::apexPoint()
{
    return cargo.local2world(Vector3());
}

float CrabSegmentLaunch::currentThrowAngle()
{
    // The throw angle comes from the world direction of the tip's local x axis, found by mapping
    // the origin and the unit x point, so it follows every parent's turn and the mirroring.
    const Vector3 o = local2world(Vector3());
    const Vector3 x = local2world(Vector3(1.0f, 0.0f, 0.0f));
    return throwAngleFor(std::atan2(x.y - o.y, x.x - o.x), bMirrored);
}

void CrabSegmentLaunch::tick(double time, double dt)
{
    CrabSegment::tick(time, dt);
    // Placed after the segment's tick, so the cargo hangs from this tick's matrix.
    cargo.setPostMatrix(worldMatrix);
    // Only the server decides to launch, only from a live tip with cargo and a target. With no
    // target even bFireNow does nothing, though the flag is still cleared below.
    if (ServerOnlyBlock block; !block.bSkip && !bDead && cargoType != 0 && launchTarget.target) {
        const Vector3 apex = apexPoint();
        const float a = currentThrowAngle();
        bool bGo = bFireNow;
        // A target between lives or out of the game is not aimed at: its
        // cargo leaves at the release.
        if (!bGo)
            if (CollisionShape* shape = targetShapeOf(launchTarget.target))
                bGo = shape->isInCone(apex, coneAxisFor(a, bMirrored, coneWidth), coneWidth, true);
        if (bGo)
            launch(apex, a);
    }
    // Cleared on every machine every tick, including where the block skipped, so a release lasts
    // at most one tick.
    bFireNow = false;
}

void CrabSegmentLaunch::appendTextures(std::vector<Texture*>& out)
{
    CrabSegment::appendTextures(out);
    appendParts(out, {&cargo});
    // Every cargo it may come to carry.
    for (const Cargo& c : CARGO)
        if (Skin* picture = c.picture ? skinOrNull(c.picture) : nullptr)
            picture->appendTextures(out);
}

void CrabSegmentLaunch::render()
{
    CrabSegment::render();
    // When hidden, only the segment's own render runs; the cargo and the cone are skipped.
    if (bHidden)
        return;
    if (cargo.pSkin)
        cargo.render();
    if (ovx && (ovx->debugLevel & DEBUG_ENEMIES)) {
        // The aim cone's two edges from the cargo.
        const Vector3 apex = apexPoint();
        const float axis = coneAxisFor(currentThrowAngle(), bMirrored, coneWidth);
        std::vector<platform::Vertex> lines;
        // There are two edges at the axis plus or minus half the width, each a 1000-unit segment
        // from the cargo; as a line list, each pair of vertices forms its own line.
        for (float edge : {axis - coneWidth * 0.5f, axis + coneWidth * 0.5f}) {
            lines.push_back({apex.x, apex.y, apex.z, DEBUG_CONE_COLOUR, 0, 0});
            lines.push_back({apex.x + DEBUG_CONE_LENGTH * std::cos(edge), apex.y + DEBUG_CONE_LENGTH * std::sin(edge),
                             apex.z, DEBUG_CONE_COLOUR, 0, 0});
        }
        drawDebugLines(lines, VertexBuffer::LINELIST);
    }
}

void CrabSegmentLaunch::setCargoType(int type)
{
    CrabSetCargoTypeCall m;
    // The type is not checked here; the body refuses unknown types.
    m.type = type;
    m.call(this);
}

void CrabSegmentLaunch::local_setCargoType(int type)
{
    cargoType = checkedCargo(type, L"CrabSegmentLaunch::setCargoType");
    updateCargoSkin();
}

void CrabSegmentLaunch::setTarget(OvxBase* player)
{
    CrabSetTargetCall m;
    m.player = player;
    m.call(this);
}

void CrabSegmentLaunch::local_setTarget(OvxBase* player)
{
    // A reference that is not a player clears the target instead of keeping the old one.
    launchTarget.set(isPlayerOrNull(player) ? player : nullptr);
}

void CrabSegmentLaunch::setFireNow(bool b)
{
    CrabSetFireNowCall m;
    m.bFire = b;
    m.call(this);
}

void CrabSegmentLaunch::local_setFireNow(bool b)
{
    bFireNow = b;
}

void CrabSegmentLaunch::launch(const Vector3& at, float angle)
{
    CrabLaunchNowCall m;
    // As in the segment's turn sender, each value goes through wireFloat for this message.
    m.x = wireFloat(m, at.x);
    m.y = wireFloat(m, at.y);
    m.angle = wireFloat(m, angle);
    m.call(this);
}

void CrabSegmentLaunch::local_launch(const Vector3& at, float angle)
{
    GameControllerFace* gc = currentGameController();
    OvxBase* bullets = gc ? gc->getLayer(GameControllerFace::LAYER_BULLET) : nullptr;
    // Without a bullet layer nothing is spawned, but the tip is still emptied below.
    if (bullets && cargoType != 0 && isCargoType(cargoType)) {
        const Cargo& c = CARGO[cargoType];
        GameObject* shot = nullptr;
        if (c.bChicken) {
            auto* chicken = new BulletLaunchChicken;
            THEROLE->registerObject(chicken, 0);
            chicken->launch(at, angle, c.speed);
            shot = chicken;
        } else {
            auto* chick = new BulletLaunchChick;
            THEROLE->registerObject(chick, 0);
            chick->launch(at, angle, c.speed);
            shot = chick;
        }
        // The shot is fully set up and posted before it joins the bullet layer, in the same order
        // as the laser's beam.
        shot->netPostReplicateAll();
        shot->netPostSpawnAll();
        bullets->netAddChild(shot);
    }
    // The tip is emptied even when no projectile was made.
    setCargoType(0);
}

void CrabSegmentLaunch::netReplicate(Packet& packet)
{
    CrabSegment::netReplicate(packet);
    OvxBase* player = launchTarget.target;
    int type = cargoType;
    bool bFire = bFireNow;
    packet.doPointer2(player);
    packet.doInt(type);
    packet.doBool(bFire);
    if (packet.bWriting || packet.bError)
        return;
    // Only the target can fail the copy; an unknown type is logged and empties the tip.
    if (!isPlayerOrNull(player)) {
        packet.fail();
        return;
    }
    launchTarget.set(player);
    cargoType = checkedCargo(type, L"CrabSegmentLaunch::netReplicate");
    bFireNow = bFire;
}
