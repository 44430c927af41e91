/*
 * Implements the wingman's timed state machine and its three remote calls. local_construct parks
 * the ship far off and enters STATE_PLACE. Each state change then moves it to just outside the
 * edge behind the play field, lets the server choose a fly-past point and a burst size, and fires
 * shots SHOT_INTERVAL apart until the burst is spent, then loops back to the next swoop.
 * construct, flyPast and fire pack their arguments into RPC objects whose execute runs the local_
 * versions. tick follows the mover controller and banks the sprite, and netReplicate carries the
 * state, the time in state and the shots left.
 */
#include "game/enemies/wingman/ShipEnemy.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/net/NetRole.h"
#include "engine/present/FlashSprite.h"
#include "engine/present/Skin.h"
#include "engine/present/Texture.h"
#include "game/flow/GameController.h"
#include "game/objects/GameFaces.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/MachineRole.h"
#include "game/objects/MoverController.h"
#include "game/objects/NamedResources.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/PlayerInfoFace.h"
#include "game/objects/effects/SpaceshipSkin.h"
#include "game/objects/movers/MoverBezier.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/weapons/BulletMachineGunEnemy.h"

#include <algorithm>
#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_ID(ShipEnemy, Enemy, GameController::WINGMAN_CLASS_ID)

namespace {

constexpr float PI = 3.1415927f;
constexpr float BANK_RATE = 4.0f; // per second
constexpr float START_DEPTH = -5.0f * static_cast<float>(LOGICAL_HEIGHT);
constexpr float EDGE_FACTOR = 1.2f;
constexpr uint32_t EXHAUST_COLOUR = 0xff8000u;
constexpr int EXHAUST_INDEX = 2;
constexpr float THRUST = 0.5f;
constexpr int SWOOP_EASING = 5;
// The burst size is MIN_BURST + (draw % BURST_SPREAD), which gives 2 to 5 shots.
constexpr int MIN_BURST = 2; // shots; up to MIN_BURST + BURST_SPREAD - 1
constexpr int BURST_SPREAD = 4;

class ShipEnemyCall : public RPC {
public:
    ShipEnemyCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &ShipEnemy::classRecord; }
    // Casts the RPC's target to ShipEnemy, the class getTargetClass reports.
    ShipEnemy* ship() const { return static_cast<ShipEnemy*>(target); }
};

// player (reference; a player or none).
class ShipEnemyConstructCall : public ShipEnemyCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doPointer2(player);
    }
    bool isAcceptable() const override
    {
        // A null player passes, giving a ship with no owner. A non-null pointer must pass
        // isPlayer, or the call is refused.
        return RPC::isAcceptable() && (!player || PlayerInfoFace::isPlayer(player));
    }
    void execute() override { ship()->local_construct(player); }
    OvxBase* player = nullptr;
};
OVX_DEFINE_CLASS(ShipEnemyConstructCall, RPC)

// ship x, y, point x, y (16-bit floats).
class ShipEnemyFlyPastCall : public ShipEnemyCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doFloat(px);
        p.doFloat(py);
        p.doFloat(qx);
        p.doFloat(qy);
    }
    bool isAcceptable() const override
    {
        // Non-finite coordinates refuse the call before local_flyPast can build a curve from them.
        return RPC::isAcceptable() && std::isfinite(px) && std::isfinite(py) && std::isfinite(qx) &&
               std::isfinite(qy);
    }
    void execute() override { ship()->local_flyPast(Vector3(px, py, 0.0f), Vector3(qx, qy, 0.0f)); }
    float px = 0.0f, py = 0.0f, qx = 0.0f, qy = 0.0f;
};
OVX_DEFINE_CLASS(ShipEnemyFlyPastCall, RPC)

// x, y, rotation (16-bit floats), the spread's sign (bit: set for +1).
class ShipEnemyFireCall : public ShipEnemyCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doFloat(x);
        p.doFloat(y);
        p.doFloat(angle);
        p.doBool(bPlus);
    }
    bool isAcceptable() const override
    {
        return RPC::isAcceptable() && std::isfinite(x) && std::isfinite(y) && std::isfinite(angle);
    }
    // The single bit becomes the spread sign: true gives +1, false gives -1.
    void execute() override { ship()->local_fire(Vector3(x, y, 0.0f), angle, bPlus ? 1 : -1); }
    float x = 0.0f, y = 0.0f, angle = 0.0f;
    bool bPlus = false;
};
OVX_DEFINE_CLASS(ShipEnemyFireCall, RPC)

} // namespace

ShipEnemy::ShipEnemy()
{
    bCounts = false;
    bEssential = false;
    // The data set has both hulls and the flames; a world without them
    // computes the same numbers and draws nothing.
    if (hasResource(L"spaceshipClassic") && hasResource(L"spaceshipHensolo") && hasResource(L"exhaustSpaceship")) {
        shipSkin = std::make_unique<SpaceshipSkin>();
        shipSkin->host = this;
        // Type 2 is the hull netPostReplicate picks when the alternative is not unlocked.
        shipSkin->setShipType(2);
        shipSkin->setExhaustColor(EXHAUST_INDEX, EXHAUST_COLOUR);
        shipSkin->setBank(0.0f);
    }
}

ShipEnemy::~ShipEnemy() = default;

PlayerInfo* ShipEnemy::ownerInfo() const
{
    return dynamic_cast<PlayerInfo*>(getPlayerOwnerObject());
}

void ShipEnemy::constructWingman(OvxBase* player)
{
    construct(player);
}

void ShipEnemy::construct(OvxBase* player)
{
    ShipEnemyConstructCall m;
    m.player = player;
    m.call(this);
}

void ShipEnemy::flyPast(const Vector3& shipPosition, const Vector3& point)
{
    ShipEnemyFlyPastCall m;
    m.px = wireFloat(m, shipPosition.x);
    m.py = wireFloat(m, shipPosition.y);
    m.qx = wireFloat(m, point.x);
    m.qy = wireFloat(m, point.y);
    m.call(this);
}

void ShipEnemy::fire(const Vector3& at, float angle, int sign)
{
    ShipEnemyFireCall m;
    m.x = wireFloat(m, at.x);
    m.y = wireFloat(m, at.y);
    m.angle = wireFloat(m, angle);
    // Only a positive sign sends true, so a sign of 0 arrives as -1.
    m.bPlus = sign > 0;
    m.call(this);
}

void ShipEnemy::local_construct(OvxBase* player)
{
    // Enemy's init runs here, and the owner is set before the first state, so ownerInfo is valid
    // when STATE_SWOOP begins.
    Enemy::local_init();
    setPlayerOwner(player);
    if (MoverController* mc = getMoverController())
        mc->local_placeAt(0.0f, START_DEPTH, 0.0f, 0.0f, nullptr);
    setState(STATE_PLACE, START_DELAY);
}

Vector3 ShipEnemy::edgePoint(float angle, float hw, float hh)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // t is the distance along the ray at which it first leaves the rectangle. Components below
    // 1e-6 are skipped, so an axis-aligned ray never divides by zero. For example, at 45 degrees
    // with hw 100 and hh 50, t = min(141.4, 70.7) = 70.7, which gives (50, 50).
    float t = 1.0e30f;
    if (std::fabs(c) > 1.0e-6f)
        t = std::min(t, hw / std::fabs(c));
    if (std::fabs(s) > 1.0e-6f)
        t = std::min(t, hh / std::fabs(s));
    return Vector3(c * t, s * t, 0.0f);
}

void ShipEnemy::local_onStateChange()
{
    Enemy::local_onStateChange();
    GameControllerFace* gc = currentGameController();
    // Without a controller the scroll direction is taken as PI/2.
    const float scroll = gc ? gc->scrollDirection : PI / 2.0f;
    switch (state) {
    case STATE_PLACE: {
        const PlayfieldRect r = gc ? gc->getPlayfieldBounds() : PlayfieldRect{};
        // The point lies opposite the scroll and 1.2 times the edge distance, just outside the
        // rectangle. An empty default rectangle has zero extents and yields the origin.
        const Vector3 edge = edgePoint(scroll + PI, (r.right - r.left) / 2.0f, (r.top - r.bottom) / 2.0f) * EDGE_FACTOR;
        if (MoverController* mc = getMoverController())
            mc->local_placeAt(edge.x, edge.y, 0.0f, scroll, nullptr);
        setState(STATE_SWOOP, PLACE_SECONDS);
        break;
    }
    case STATE_SWOOP:
        if (ServerOnlyBlock block; !block.bSkip) {
            // Arming is cleared at each swoop; tick sets it again on the owner's fire flag, so
            // only fire seen after this point lets the burst shoot.
            bFireArmed = false;
            PlayerInfo* owner = ownerInfo();
            PlayerObject* ship = owner ? owner->getShip() : nullptr;
            // Without its player's ship there is no fly-past and no burst.
            burstLeft = 0;
            if (ship && !ship->bDead) {
                // The draw is shifted right 16 bits and divided by 65536; a shifted value of 32768
                // gives 0.5.
                const float r = static_cast<float>(static_cast<double>(privateRandomStep() >> 16) / 65536.0);
                // The arc runs from scroll + 9PI/16 to scroll + 23PI/16, centred on scroll + PI,
                // so r = 0.5 puts the point straight behind the ship.
                const float a = scroll + 9.0f * PI / 16.0f + r * 7.0f * PI / 8.0f;
                const Vector3 p = ship->position;
                flyPast(p, p + Vector3(std::cos(a), std::sin(a), 0.0f) * SWOOP_RADIUS);
                burstLeft = MIN_BURST + static_cast<int32_t>((privateRandomStep() >> 16) % BURST_SPREAD);
            }
        }
        setState(STATE_SHOT, SWOOP_SECONDS);
        break;
    case STATE_SHOT:
        if (ServerOnlyBlock block; !block.bSkip) {
            PlayerInfo* owner = ownerInfo();
            PlayerObject* ship = owner ? owner->getShip() : nullptr;
            // An unarmed burst, or one whose ship has died, still counts down, so it simply runs
            // out its timer without firing.
            if (bFireArmed && burstLeft > 0 && ship && !ship->bDead) {
                // Odd counts spread +1 and even counts -1, so the barrel spread alternates from
                // shot to shot.
                fire(position, rotation.z, (burstLeft & 1) ? 1 : -1);
                ++shotsFired;
            }
            --burstLeft;
            if (burstLeft > 0) {
                // Passing through STATE_REARM means the next setState names a state different from
                // the current STATE_SHOT.
                setState(STATE_REARM, 0.0);
                setState(STATE_SHOT, SHOT_INTERVAL);
            } else {
                setState(STATE_SWOOP, NEXT_SWOOP_DELAY);
            }
        }
        break;
    default: break;
    }
}

void ShipEnemy::local_flyPast(const Vector3& shipPosition, const Vector3& point)
{
    MoverController* mc = getMoverController();
    if (!mc)
        return;
    NetRole* role = THEROLE;
    const Vector3 dq = point - position;
    // d is the straight distance to the target point. It sets the length of both tangents, so the
    // curve bends in proportion to the distance.
    const float d = std::sqrt(dq.x * dq.x + dq.y * dq.y + dq.z * dq.z);
    const float a = std::atan2(shipPosition.y - position.y, shipPosition.x - position.x);
    GameControllerFace* gc = currentGameController();
    const float s = gc ? gc->scrollDirection : PI / 2.0f;
    auto* leg = new MoverBezier;
    role->registerObject(leg, 0);
    leg->setSpeed(1.0f, true);
    leg->setInterpolation(SWOOP_EASING);
    // The start tangent points away from the player's ship and the end tangent points along the
    // scroll.
    leg->addKnot(position, Vector3(std::cos(a + PI), std::sin(a + PI), 0.0f) * d);
    leg->addKnot(point, Vector3(std::cos(s), std::sin(s), 0.0f) * d);
    leg->netPostReplicateAll();
    leg->netPostSpawnAll();
    // The curve is queued on the controller; tick then copies the controller's position into the
    // ship.
    mc->queueMover(leg);
}

void ShipEnemy::barrelPoints(int sign, Vector3 out[4])
{
    // A sign of +1 moves the barrels 2 units out from the centre line and -1 moves them 2 units
    // in: y is ±12 and ±20 for +1, and ±8 and ±16 for -1.
    const float k = 2.0f * static_cast<float>(sign);
    out[0] = Vector3(10.0f, 10.0f + k, 0.0f);
    out[1] = Vector3(10.0f, -(10.0f + k), 0.0f);
    out[2] = Vector3(-15.0f, 18.0f + k, 0.0f);
    out[3] = Vector3(-15.0f, -(18.0f + k), 0.0f);
}

void ShipEnemy::local_fire(const Vector3& at, float angle, int sign)
{
    GameControllerFace* gc = currentGameController();
    OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_PLAYER_SHOT) : nullptr;
    if (!layer)
        return;
    NetRole* role = THEROLE;
    PlayerInfo* owner = ownerInfo();
    Vector3 barrels[4];
    barrelPoints(sign, barrels);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    for (const Vector3& b : barrels) {
        auto* bullet = new BulletMachineGunEnemy;
        role->registerObject(bullet, 0);
        // Each barrel offset is rotated by angle and added to at. The bullets carry the owner's
        // PlayerInfo.
        bullet->launch(owner, at + Vector3(b.x * c - b.y * s, b.x * s + b.y * c, 0.0f), angle, BULLET_SPEED);
        bullet->netPostReplicateAll();
        bullet->netPostSpawnAll();
        layer->netAddChild(bullet);
    }
    ClientOnlyBlock block;
    // gc is non-null here because the layer was found through it. The particle layer is fetched
    // before the skip check.
    OvxBase* particles = gc->getLayer(GameControllerFace::LAYER_PARTICLE);
    if (block.bSkip)
        return;
    // The unlocked and locked cases each pick their own sound and their own flare colour and
    // duration.
    const bool bAlternative = gc->unlockables[GameControllerFace::UNLOCKABLE_HENSOLO_SPACESHIP];
    if (bAlternative)
        playNamedSoundAt(L"machinegunSound", at, -0.25f, -0.25f);
    else
        playNamedSoundAt(L"bulletHenSoloSound", at, 0.0f, 0.0f);
    // The flare sits 10 units ahead along the firing angle; no particle layer or flare skin means
    // no flare.
    if (Skin* flare = particles ? skinOrNull(L"flareMy:0") : nullptr)
        particles->addChild(new FlashSprite(flare, at + Vector3(c, s, 0.0f) * 10.0f,
                                            bAlternative ? 0xffffff80u : 0xffff4000u, 12.0f,
                                            bAlternative ? 1.0 : 2.0));
}

void ShipEnemy::tick(double time, double dt)
{
    Enemy::tick(time, dt);
    MoverController* mc = getMoverController();
    // The controller advances after Enemy's tick, and its position is then copied into the ship.
    if (mc)
        mc->tick(time, dt);
    if (ServerOnlyBlock block; !block.bSkip)
        if (PlayerInfo* owner = ownerInfo(); owner && owner->bFire)
            bFireArmed = true;
    GameControllerFace* gc = currentGameController();
    const float scroll = gc ? gc->scrollDirection : PI / 2.0f;
    if (mc) {
        position = mc->position;
        update();
    }
    // The ship always faces the scroll direction, whatever the mover's heading.
    rotation = Vector3(0.0f, 0.0f, scroll);
    update();
    if (ClientOnlyBlock block; !block.bSkip && shipSkin) {
        const float c = mc ? std::cos(mc->heading) : 0.0f;
        const float step = BANK_RATE * static_cast<float>(dt);
        // Bank follows the sign of the cosine of the heading. Within ±0.001 it eases back to zero
        // by the same step without overshooting, and at rate 4 going from 0 to ±1 takes 0.25 s.
        if (c > 0.001f)
            bank += step;
        else if (c < -0.001f)
            bank -= step;
        else
            bank = bank > 0.0f ? std::max(0.0f, bank - step) : std::min(0.0f, bank + step);
        bank = std::clamp(bank, -1.0f, 1.0f);
        shipSkin->setBank(bank);
        shipSkin->position = position;
        shipSkin->rotation = rotation;
        shipSkin->update();
        shipSkin->tick(time, dt);
    }
}

void ShipEnemy::render()
{
    Enemy::render();
    if (shipSkin && !bHidden)
        shipSkin->render();
}

void ShipEnemy::netReplicate(Packet& packet)
{
    Enemy::netReplicate(packet);
    // The values go through locals, so one path both writes and reads. Read values are applied
    // only after they pass the checks.
    int s = state;
    float inState = static_cast<float>(timeInState);
    int left = burstLeft;
    packet.doInt(s);
    packet.doFloat(inState);
    packet.doInt(left);
    if (packet.bWriting || packet.bError)
        return;
    // A state outside REARM to SHOT, or a non-finite time, fails the packet and leaves the ship
    // unchanged.
    if (s < STATE_REARM || s > STATE_SHOT || !std::isfinite(inState)) {
        packet.fail();
        return;
    }
    state = s;
    timeInState = inState;
    burstLeft = left;
}

void ShipEnemy::netPostReplicate()
{
    Enemy::netPostReplicate();
    if (!shipSkin)
        return;
    GameControllerFace* gc = currentGameController();
    const bool bAlternative = gc && gc->unlockables[GameControllerFace::UNLOCKABLE_HENSOLO_SPACESHIP];
    shipSkin->setShipType(bAlternative ? 1 : 2);
    // The bank is reapplied after the hull type is set.
    shipSkin->setBank(bank);
    shipSkin->setThrust(THRUST);
}
