#include "game/player/weapons/BulletSwarm.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"
#include "engine/core/PropertyContainer.h"
#include "engine/core/PropertyPointer.h"
#include "engine/core/RPC.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/RuntimeClass.h"
#include "engine/net/NetRole.h"
#include "engine/present/FlashSprite.h"
#include "engine/present/Quad.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MachineRole.h"
#include "game/objects/effects/EffectMath.h"
#include "game/objects/effects/RibbonSkin.h"
#include "game/player/PlayerInfo.h"
#include "game/player/weapons/BulletRules.h"
#include "game/player/weapons/OwnedLaunchCall.h"

#include <algorithm>
#include <cmath>

// Never fired itself: a copy arrives without pictures and stays inert.
OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BulletSwarm, DamageSource, classIdOf(L"BulletSwarm"))

namespace {

// A hit segment shorter than this is not tested (its direction is not
// defined).
constexpr float SHORTEST_SEGMENT = 1.0e-3f; // units
constexpr float FLARE_BEHIND_HEAD = 10.0f;  // units along the path
constexpr double FLASH_RATE = 4.0;          // progress per second

class BulletSwarmCall : public RPC {
public:
    BulletSwarmCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &BulletSwarm::classRecord; }
    BulletSwarm* bullet() const { return static_cast<BulletSwarm*>(target); }
};

// Owner, x, y, heading, speed; z arrives as 0.
class BulletSwarmLaunchCall : public OwnedLaunchCall<BulletSwarm, true> {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS_RAW_ID(BulletSwarmLaunchCall, RPC, classIdOf(L"BulletSwarmLaunchCall"))

// Offset x, y and tangent x, y in the launch frame; both z arrive as 0.
class BulletSwarmKnotCall : public BulletSwarmCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        for (float& v : values)
            p.doFloat(v);
    }
    void execute() override
    {
        bullet()->local_addKnot(Vector3(values[0], values[1], 0.0f), Vector3(values[2], values[3], 0.0f));
    }
    float values[4] = {};
};
OVX_DEFINE_CLASS_RAW_ID(BulletSwarmKnotCall, RPC, classIdOf(L"BulletSwarmKnotCall"))

class BulletSwarmStopCall : public BulletSwarmCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doFloat(distance);
    }
    void execute() override { bullet()->local_stopAt(distance); }
    float distance = 0.0f;
};
OVX_DEFINE_CLASS_RAW_ID(BulletSwarmStopCall, RPC, classIdOf(L"BulletSwarmStopCall"))

Vector3 rotated(const Vector3& v, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

bool insideField(const Vector3& p, const PlayfieldRect& r)
{
    return r.left <= p.x && p.x < r.right && r.bottom < p.y && p.y <= r.top;
}

} // namespace

BulletSwarm::BulletSwarm() : ribbon(std::make_unique<RibbonSkin>(effectHighDetail() ? 8 : 4))
{
    damageKind = KIND_PLASMA;
    damage = 1;
    bDiesOnHit = false;
    bCountsAsShot = true;
    bSkipVisibility = true;
    flare.bSkipVisibility = true;
    ribbon->path = &path;
    ribbon->widthScale = ribbonWidth;
    if (effectHighDetail())
        ribbon->taper = 1.0f;
}

BulletSwarm::~BulletSwarm()
{
    // The ribbon is this bullet's own; the node must not delete it again.
    pSkin = nullptr;
}

void BulletSwarm::usePictures(const wchar_t* ribbonKey, const wchar_t* flareKey)
{
    ResourceManager* resources = ovx ? ovx->pResourceManager : nullptr;
    ribbonSource = resources ? dynamic_cast<Quad*>(resources->find(false, ribbonKey)) : nullptr;
    if (ribbonSource) {
        ribbon->setSource(ribbonSource);
        setQuad(ribbon.get());
    }
    flare.setQuad(resources ? dynamic_cast<Skin*>(resources->find(false, flareKey)) : nullptr);
}

float BulletSwarm::getTrailLength() const
{
    return ribbonSource ? ribbonSource->skinWidth : 0.0f;
}

Vector3 BulletSwarm::pointAt(float d) const
{
    if (path.isEmpty())
        return origin;
    return path.evaluate(d, nullptr, false, false);
}

void BulletSwarm::launch(PlayerInfo* owner, const Vector3& at, float heading_, float speed_)
{
    BulletSwarmLaunchCall m;
    m.fill(owner, at, heading_, speed_);
    m.call(this);
}

void BulletSwarm::local_launch(PlayerInfo* owner, const Vector3& at, float heading_, float speed_)
{
    onLaunch(owner);
    launchFrame = ovx ? ovx->frameNumber : -1;
    bTargetsEnemies = owner != nullptr;
    origin = at;
    setHeading(heading_);
    speed = speed_;
    // Until its first flight the streak (no ribbon yet) and its flare sit at
    // the launch point.
    position = at;
    update();
    flare.position = at;
    flare.update();
}

void BulletSwarm::addKnot(const Vector3& offset, const Vector3& tangent)
{
    BulletSwarmKnotCall m;
    const float values[4] = {offset.x, offset.y, tangent.x, tangent.y};
    for (int i = 0; i < 4; ++i)
        m.values[i] = Packet::quantizeFloat(values[i]);
    m.call(this);
}

void BulletSwarm::local_addKnot(const Vector3& offset, const Vector3& tangent)
{
    // Knots as a copy of the path carries them (16-bit floats): a copy made
    // from them is the same path to the last bit.
    auto carried = [](const Vector3& v) {
        return Vector3(Packet::quantizeFloat(v.x), Packet::quantizeFloat(v.y), 0.0f);
    };
    path.addKnot(carried(origin + rotated(offset, heading)), carried(rotated(tangent, heading)));
}

void BulletSwarm::stopAt(float d)
{
    BulletSwarmStopCall m;
    m.distance = Packet::quantizeFloat(d);
    m.call(this);
}

void BulletSwarm::local_stopAt(float d)
{
    stopDistance = d;
    bStopped = true;
    flare.bHidden = true;
}

void BulletSwarm::netPostReplicate()
{
    DamageSource::netPostReplicate();
    // A copy holds its state as of the end of the sender's frame: it flies
    // from the next frame on, as the original does.
    launchFrame = frameHeldByCopy();
    previousDistance = distance;
    flare.bHidden = bStopped;
}

void BulletSwarm::tick(double time, double dt)
{
    // Made inside a server frame after its layer was walked, and on a client
    // at the start of its frame: flown from the next frame on everywhere.
    if (ovx && ovx->frameNumber == launchFrame) {
        DamageSource::tick(time, dt);
        return;
    }
    const float length = getTrailLength();
    previousDistance = distance;
    distance = static_cast<float>(distance + speed * dt);
    const float head = std::min(distance, stopDistance);
    const float tail = std::min(std::max(distance - length, 0.0f), head);
    if (ClientOnlyBlock block; !block.bSkip && !path.isEmpty()) {
        if (ribbonSource)
            ribbon->setEnds(distance - length, distance, 0.0f, head);
        if (!bStopped) {
            flare.position = pointAt(std::clamp(distance - FLARE_BEHIND_HEAD, tail, head));
            flare.setScaleUniform(static_cast<float>(0.75 + 0.25 * effectRandomFraction()));
            flare.update();
        }
    }
    position = pointAt(tail);
    update();
    if (onServer()) {
        GameControllerFace* gc = currentGameController();
        // Past the end of the path: out of the field, or with the whole
        // trail run into the path's end (a path that ends inside the field).
        const bool bOutside = gc && !insideField(position, gc->playfield);
        if (distance > path.length && (distance > path.length + length || bOutside))
            bDead = true;
        if (bStopped && distance > stopDistance + length)
            bDead = true;
        if (!bStopped && !bDead && length > 0.0f) {
            testHits();
            // The clients learn of the stop before their own tick of this
            // frame and place the tail with it: so does the server.
            if (bStopped) {
                position = pointAt(std::min(tail, stopDistance));
                update();
            }
        }
    }
    DamageSource::tick(time, dt);
}

void BulletSwarm::testHits()
{
    GameControllerFace* gc = currentGameController();
    if (!gc || path.isEmpty())
        return;
    const float head = std::min(distance, stopDistance);
    // The front share of the trail, reaching back at least to where the head
    // was one frame ago: a fast head leaves no stretch of its path untested.
    const float back = std::min(distance - hitFraction * getTrailLength(), previousDistance);
    const float from = std::clamp(back, 0.0f, head);
    float contact = 0.0f;
    CollisionShape* shape = firstContact(bTargetsEnemies ? gc->crashTargets : gc->playerShapes, from, head, contact);
    if (!shape)
        return;
    stopAt(contact);
    hitAt(shape, pointAt(stopDistance));
}

CollisionShape* BulletSwarm::firstContact(OvxBase& targets, float from, float head, float& contact) const
{
    const Vector3 c = pointAt(from);
    const Vector3 a = pointAt(head);
    const Vector3 along = a - c;
    const float len = std::sqrt(along.x * along.x + along.y * along.y);
    if (!(len > SHORTEST_SEGMENT))
        return nullptr;
    const float angle = std::atan2(along.y, along.x);
    CollisionShape* chosen = nullptr;
    float best = 0.0f;
    for (BasicLink* link = targets.firstChild; link; link = link->next) {
        CollisionShape* shape = bullets::candidateShape(link);
        float q = 0.0f;
        if (shape && shape->intersectsBeam(c, angle, len, 0.0f, false, &q, nullptr) && (!chosen || q < best)) {
            chosen = shape;
            best = q;
        }
    }
    if (chosen)
        contact = from + best / len * (head - from);
    return chosen;
}

void BulletSwarm::local_hit(CollisionShape* shape, const Vector3& point)
{
    DamageSource::local_hit(shape, point);
    ClientOnlyBlock block;
    GameControllerFace* gc = currentGameController();
    OvxBase* layer = gc ? gc->getEffectsLayer() : nullptr;
    if (block.bSkip || !layer || !flare.pSkin)
        return;
    layer->addChild(new FlashSprite(flare.pSkin, point, 0xFFFFFFFFu, 1.0f, FLASH_RATE));
}

void BulletSwarm::render()
{
    DamageSource::render();
    if (!bHidden && !flare.bHidden && flare.pSkin && !path.isEmpty() && effectHighDetail())
        flare.render();
}

void BulletSwarm::netReplicate(Packet& packet)
{
    DamageSource::netReplicate(packet);
    path.netReplicate(packet);
    bool stopped = bStopped;
    packet.doBool(stopped);
    float values[5] = {stopDistance, distance, origin.x, origin.y, speed};
    for (float& v : values)
        packet.doFloat(v);
    if (packet.bWriting || packet.bError)
        return;
    bStopped = stopped;
    stopDistance = values[0];
    distance = values[1];
    origin = Vector3(values[2], values[3], 0.0f);
    speed = values[4];
}
