/*
 * Implements an electric beam between two play-field objects. construct checks the endpoints and
 * sends a FenceConstructCall; executing it runs local_construct, which sets the endpoints, margin,
 * timings and scale and schedules the first STATE_ON after the delay. local_onStateChange then
 * alternates ON for onTime and OFF for offTime, starting a hum on clients. Each tick aims the beam
 * from endpoint A towards B. While it is ON, the server sends a FenceZapCall for each player shape
 * that crosses it, and that call damages the shape's owner. Once either endpoint is gone, the
 * server kills the fence.
 */
#include "game/enemies/fences/Fence.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Packet.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/net/NetRole.h"
#include "engine/present/Quad.h"
#include "game/flow/GameController.h"
#include "game/flow/MyRootObject.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/GameFaces.h"
#include "engine/core/ObjectRefHolder.h"
#include "game/objects/MachineRole.h"
#include "game/objects/NamedResources.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/ShapePointArgs.h"
#include "game/objects/SoundEmitter.h"
#include "game/objects/effects/BeamSprite.h"
#include "game/objects/effects/EffectMath.h"
#include "game/objects/effects/ElectricityArcSkin.h"
#include "game/objects/effects/TiledStripSkin.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"

#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_ID(Fence, Enemy, classIdOf(L"Fence"))

namespace {

constexpr float PI = 3.1415927f;
constexpr uint32_t WARNING_TINT = 0xFF80FF00u;

bool isPlayfieldObject(const OvxBase* object)
{
    // True only for non-null objects whose class is GameObject or derives from it.
    return object && object->getClass()->isKindOf(&GameObject::classRecord);
}

bool isPlayfieldObjectOrNull(const OvxBase* object)
{
    // Replication accepts a null endpoint, which the construct call does not.
    return !object || isPlayfieldObject(object);
}

bool isOwnedShape(const OvxBase* object)
{
    const auto* shape = dynamic_cast<const CollisionShape*>(object);
    // A zap target must be a CollisionShape with an owner, because local_zap damages that owner.
    return shape && shape->getOwner();
}

// endpoints (references), margin, on time, off time, delay, scale (16-bit
// floats).
class FenceConstructCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    FenceConstructCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &Fence::classRecord; }
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        // This field order is the wire order; sender and receiver must keep it the same.
        p.doPointer2(a);
        p.doPointer2(b);
        p.doFloat(margin);
        p.doFloat(onTime);
        p.doFloat(offTime);
        p.doFloat(delay);
        p.doFloat(scale);
    }
    bool isAcceptable() const override
    {
        // Refuses calls whose endpoints are not play-field objects or whose numbers are NaN or
        // infinite, before execute can use them.
        return RPC::isAcceptable() && isPlayfieldObject(a) && isPlayfieldObject(b) && std::isfinite(margin) &&
               std::isfinite(onTime) && std::isfinite(offTime) && std::isfinite(delay) && std::isfinite(scale);
    }
    void execute() override
    {
        // Scale moves to the last argument here to match local_construct, unlike construct's
        // order.
        static_cast<Fence*>(target)->local_construct(a, b, margin, onTime, offTime, delay, scale);
    }
    OvxBase* a = nullptr;
    OvxBase* b = nullptr;
    float margin = 0.0f, onTime = 0.0f, offTime = 0.0f, delay = 0.0f, scale = 1.0f;
};
OVX_DEFINE_CLASS(FenceConstructCall, RPC)

// shape (reference), hit point x and y (16-bit floats).
class FenceZapCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    FenceZapCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &Fence::classRecord; }
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        serializeShapePoint(p, shape, x, y);
    }
    bool isAcceptable() const override
    {
        // Refuses a shape without an owner and a hit point that is not finite.
        return RPC::isAcceptable() && isOwnedShape(shape) && isFinitePoint(x, y);
    }
    void execute() override
    {
        // z is always 0; only x and y travel with the call.
        static_cast<Fence*>(target)->local_zap(static_cast<CollisionShape*>(shape), Vector3(x, y, 0.0f));
    }
    OvxBase* shape = nullptr;
    float x = 0.0f, y = 0.0f;
};
OVX_DEFINE_CLASS(FenceZapCall, RPC)

CollisionShape* listedShape(BasicLink* link)
{
    auto* entry = static_cast<OvxBase*>(link);
    // Dead or inactive entries, or ones that hold no live CollisionShape, yield null, so the
    // caller skips them.
    if (entry->bDead || entry->bInactive)
        return nullptr;
    auto* holder = dynamic_cast<ObjectRefHolder*>(entry);
    auto* shape = holder ? dynamic_cast<CollisionShape*>(holder->ref.target) : nullptr;
    return shape && !shape->bDead ? shape : nullptr;
}

} // namespace

Fence::Fence()
{
    bCounts = false;
    bSkipVisibility = true;
    if (auto* source = dynamic_cast<Quad*>(skinOrNull(L"electroBeam1:0"))) {
        // The arc gets 16 segments at high detail and 8 otherwise. The fence owns it through
        // bOwnsSkin, which arc() checks.
        auto* skin = new ElectricityArcSkin(ElectricityArcSkin::JITTER_RANDOM, effectHighDetail() ? 16 : 8);
        skin->setSource(source);
        skin->widthScale = 1.0f;
        skin->taper = 0.25f;
        pSkin = skin;
        bOwnsSkin = true;
    }
    if (auto* source = dynamic_cast<Quad*>(skinOrNull(L"warningBeam:0"))) {
        warningBeam = std::make_unique<BeamSprite>(-0.25f, source);
        warningBeam->color = WARNING_TINT;
    }
    // Both caps share one skin; render skips them when it is missing.
    if (Skin* cap = skinOrNull(L"fenceEndpoint:0")) {
        capA.setQuad(cap);
        capB.setQuad(cap);
    }
}

Fence::~Fence() = default;

ElectricityArcSkin* Fence::arc() const
{
    // Null unless the fence made its own arc skin, so tick never touches a skin it does not own.
    return bOwnsSkin ? dynamic_cast<ElectricityArcSkin*>(pSkin) : nullptr;
}

void Fence::construct(OvxBase* a, OvxBase* b, float newMargin, float newScale, double newOnTime, double newOffTime,
                      double delay)
{
    // The sender checks the endpoints too, so bad endpoints fail here instead of being refused by
    // receivers.
    if (!isPlayfieldObject(a) || !isPlayfieldObject(b))
        OVX_FAIL(L"Fence endpoints must be play-field objects.");
    FenceConstructCall m;
    m.a = a;
    m.b = b;
    m.margin = wireFloat(m, newMargin);
    // Times are narrowed from double to float for the message, then each value goes through
    // wireFloat.
    m.onTime = wireFloat(m, static_cast<float>(newOnTime));
    m.offTime = wireFloat(m, static_cast<float>(newOffTime));
    m.delay = wireFloat(m, static_cast<float>(delay));
    m.scale = wireFloat(m, newScale);
    // The set-up itself happens in local_construct when the call executes.
    m.call(this);
}

void Fence::local_construct(OvxBase* a, OvxBase* b, float newMargin, double newOnTime, double newOffTime,
                            double delay, float newScale)
{
    // Runs Enemy's init here, so this call alone sets a fence up.
    Enemy::local_init();
    endpointA.set(a);
    endpointB.set(b);
    margin = newMargin;
    onTime = newOnTime;
    offTime = newOffTime;
    setScaleUniform(newScale);
    setState(STATE_ON, delay);
    // The warning starts warningLead seconds before the first ON. Example: with a delay of 3 and a
    // lead of 1, it shows from 2 s.
    warningCountdown = delay - warningLead;
}

void Fence::local_onStateChange()
{
    Enemy::local_onStateChange();
    // Each state schedules the other, so the fence cycles between ON for onTime and OFF for
    // offTime.
    if (state == STATE_ON) {
        if (ClientOnlyBlock block; !block.bSkip) {
            // A new emitter replaces the previous one in each ON phase.
            hum = std::make_unique<SoundEmitter>();
            if (Sound* sound = soundOrNull(L"plasmaMiss"))
                hum->play(sound, position, 1.0f, 1.0f, 0.25);
        }
        setState(STATE_OFF, onTime);
    } else {
        hum.reset(); // fades out over its replacement fade
        // The countdown restarts for the OFF period and reaches zero warningLead seconds before
        // the next ON.
        warningCountdown = offTime - warningLead;
        setState(STATE_ON, offTime);
    }
}

void Fence::zap(CollisionShape* shape, const Vector3& hitPoint)
{
    // The zap goes out as a call, so local_zap applies the damage wherever the call executes.
    FenceZapCall m;
    m.shape = shape;
    m.x = wireFloat(m, hitPoint.x);
    m.y = wireFloat(m, hitPoint.y);
    m.call(this);
}

void Fence::local_zap(CollisionShape* shape, const Vector3& hitPoint)
{
    // Nothing is damaged when the shape is null or has no owner.
    if (GameObject* owner = shape ? shape->getOwner() : nullptr)
        owner->takeDamage(this, ZAP_DAMAGE, ZAP_FLAGS, hitPoint, shape);
}

void Fence::zapShapesOnBeam(const Vector3& a)
{
    GameControllerFace* gc = currentGameController();
    // A negative beamLength means no beam, so nothing is zapped.
    if (!gc || beamLength < 0.0f)
        return;
    const Vector3 u(std::cos(beamAngle), std::sin(beamAngle), 0.0f);
    for (BasicLink* link = gc->playerShapes.firstChild; link;) {
        // next is read before the zap, so the walk can continue even if zapping changes the
        // current entry.
        BasicLink* following = link->next;
        CollisionShape* shape = listedShape(link);
        GameObject* owner = shape ? shape->getOwner() : nullptr;
        float t = 0.0f;
        // Only active, on-screen shapes with tangible owners count. The hit point is placed t
        // along the beam direction from endpoint A.
        if (shape && owner && shape->bActive && shape->bOnScreen && !owner->bIntangible &&
            shape->intersectsBeam(position, beamAngle, beamLength, 0.0f, true, &t, nullptr))
            zap(shape, a + u * t);
        link = following;
    }
}

void Fence::tick(double time, double dt)
{
    auto* a = dynamic_cast<GameObject*>(endpointA.target);
    auto* b = dynamic_cast<GameObject*>(endpointB.target);
    // Both endpoints must exist and be alive to aim the beam; otherwise the pose stays as it was
    // and the server kills the fence below.
    const bool bBoth = a && b && !a->bDead && !b->bDead;
    if (bBoth) {
        const Vector3 d = b->position - a->position;
        beamAngle = beamAngleFrom(a->position, b->position);
        // The length is taken from the full distance between the endpoints together with the
        // margin.
        beamLength = beamLengthFor(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), margin);
        const Vector3 u(std::cos(beamAngle), std::sin(beamAngle), 0.0f);
        ClientOnlyBlock client;
        if (!client.bSkip && state == STATE_ON)
            if (ElectricityArcSkin* skin = arc()) {
                // Scrolls the arc texture two repeats per second, wrapped by fmod.
                skin->offsetU = -static_cast<float>(std::fmod(2.0 * time, 1.0));
                // The length is divided by scale.x because the skin is drawn scaled with the
                // fence; a negative length is clamped to 0.
                skin->setShape(std::max(beamLength, 0.0f) / scale.x, 1.0f, 0.0f);
                skin->tick(time, dt);
                skin->setOrigin(4);
            }
        // The beam starts at a point found from endpoint A, the beam angle and the margin.
        position = beamStart(a->position, beamAngle, margin);
        rotation = Vector3(0.0f, 0.0f, beamAngle);
        update();
        if (!client.bSkip) {
            if (state == STATE_OFF) {
                // The countdown runs only while OFF. Once it reaches zero, the warning beam is
                // laid along the current beam every tick.
                warningCountdown -= dt;
                if (warningCountdown <= 0.0 && warningBeam) {
                    warningBeam->strip()->setLength(std::max(beamLength, 0.0f));
                    warningBeam->strip()->setOrigin(4);
                    warningBeam->position = position;
                    warningBeam->rotation = Vector3(0.0f, 0.0f, beamAngle);
                    warningBeam->update();
                }
            }
            capA.position = position;
            capA.rotation = Vector3(0.0f, 0.0f, beamAngle);
            capA.setScale(scale);
            capA.update();
            capB.position = position + u * beamLength;
            // Cap B sits at the beam's far end and faces back along it (angle + pi).
            capB.rotation = Vector3(0.0f, 0.0f, beamAngle + PI);
            capB.setScale(scale);
            capB.update();
            if (hum)
                hum->setPan((a->position + b->position) * 0.5f);
        }
        // Only the server looks for zaps; other machines get them through FenceZapCall.
        if (ServerOnlyBlock block; !block.bSkip && state == STATE_ON)
            zapShapesOnBeam(a->position);
    }
    if (ServerOnlyBlock block; !block.bSkip && !bBoth && !bDead) {
        // Nobody earns points for it (it has none); without a player or a
        // ship it dies with no killer.
        auto* root = dynamic_cast<MyRootObject*>(currentGameRoot());
        PlayerInfo* player = root ? root->findRandomPlayerInfo_local() : nullptr;
        kill(player ? player->getShip() : nullptr);
    }
    // Enemy's tick runs last, in every case.
    Enemy::tick(time, dt);
}

void Fence::render()
{
    if (bHidden)
        return;
    // While ON, Enemy::render draws the arc. While OFF, only the warning beam is drawn, and only
    // after its countdown ends. Neither is drawn when the beam is negative.
    if (state == STATE_ON && beamLength >= 0.0f)
        Enemy::render();
    else if (state == STATE_OFF && warningCountdown <= 0.0 && warningBeam && beamLength >= 0.0f)
        warningBeam->render();
    // The caps draw in both states once they have a skin.
    if (capA.pSkin) {
        capA.render();
        capB.render();
    }
}

void Fence::netReplicate(Packet& packet)
{
    Enemy::netReplicate(packet);
    // Copies go into locals so one sequence both writes and reads; on read, nothing is stored
    // until every field has passed the checks.
    int s = state;
    float inState = static_cast<float>(timeInState);
    OvxBase* a = endpointA.target;
    OvxBase* b = endpointB.target;
    float m = margin;
    float on = static_cast<float>(onTime);
    float off = static_cast<float>(offTime);
    packet.doInt(s);
    packet.doFloat(inState);
    packet.doPointer2(a);
    packet.doPointer2(b);
    packet.doFloat(m);
    packet.doFloat(on);
    packet.doFloat(off);
    // Writing, or a read that already failed, stops here.
    if (packet.bWriting || packet.bError)
        return;
    // Only the two known states and finite numbers are accepted, and null endpoints are allowed.
    if ((s != STATE_OFF && s != STATE_ON) || !std::isfinite(inState) || !isPlayfieldObjectOrNull(a) ||
        !isPlayfieldObjectOrNull(b) || !std::isfinite(m) || !std::isfinite(on) || !std::isfinite(off)) {
        packet.fail();
        return;
    }
    state = s;
    // Restoring timeInState lets a joiner resume part-way through the current phase.
    timeInState = inState;
    endpointA.set(a);
    endpointB.set(b);
    margin = m;
    onTime = on;
    offTime = off;
}

void Fence::local_onKilled(GameObject* killer)
{
    Enemy::local_onKilled(killer);
    ClientOnlyBlock block;
    // The spark sounds only on a client, and only when the fence dies while ON.
    if (block.bSkip || state != STATE_ON)
        return;
    GameControllerFace* gc = currentGameController();
    if (!gc)
        return;
    const Vector3 s = position;
    const Vector3 e = position + Vector3(std::cos(beamAngle), std::sin(beamAngle), 0.0f) * beamLength;
    const PlayfieldRect& view = gc->playfield;
    auto inside = [&](const Vector3& p) {
        // The bounds are half-open: left and top are inside, right and bottom are not.
        return p.x >= view.left && p.x < view.right && p.y > view.bottom && p.y <= view.top;
    };
    // The spark plays at the beam's midpoint, and only if both ends of the beam are inside the
    // play field.
    if (inside(s) && inside(e))
        playNamedSoundAt(L"electricSpark1", (s + e) * 0.5f, -0.1f, 0.1f);
}
