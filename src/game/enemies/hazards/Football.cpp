/*
 * Runs a ball that is kicked round a ring of target enemies and cannot be killed. Targets live as
 * ObjectRefHolder children of targets, and the first holder is the current target. A timed state
 * chain moves the ball: the first target added places it, and then it alternates between kick and
 * landing with rest spells between kicks. Each kick moves the first holder to the end and queues a
 * MoverPoint towards the new first. On the server the ball vanishes once fewer than two targets
 * remain. netReplicate carries the state, time in state, the target list, the three timings and
 * the offset.
 */
#include "game/enemies/hazards/Football.h"

#include "engine/core/ChildIterator.h"
#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/ObjectRefHolder.h"
#include "engine/core/Packet.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/core/SystemUtils.h"
#include "engine/net/NetRole.h"
#include "engine/present/ParticleGroup.h"
#include "engine/present/Texture.h"
#include "game/enemies/pickups/PickupRules.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MachineRole.h"
#include "game/objects/MoverController.h"
#include "game/objects/MoverPoint.h"
#include "game/objects/NamedResources.h"
#include "game/objects/ObjectSounds.h"

#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_ID(Football, Enemy, classIdOf(L"Football"))

namespace {

constexpr float TWO_PI = 6.2831855f;
constexpr int SMOKE_COUNT = 5;
constexpr float SMOKE_SIZE_MIN = 0.25f;
constexpr float SMOKE_SIZE_MAX = 0.5f;
constexpr int BLEND_EASE = 1;

// Assumes every link in targets is an ObjectRefHolder.
ObjectRefHolder* holderOf(BasicLink* link)
{
    return static_cast<ObjectRefHolder*>(static_cast<OvxBase*>(link));
}

// offset x and y, first delay, rest time, flight time (16-bit floats).
class FootballConstructCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    FootballConstructCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &Football::classRecord; }
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        // Both reading and writing run this same sequence, so the wire order is the three times
        // first, then x and y.
        p.doFloat(firstDelay);
        p.doFloat(restTime);
        p.doFloat(flightTime);
        p.doFloat(x);
        p.doFloat(y);
    }
    bool isAcceptable() const override
    {
        return RPC::isAcceptable() && std::isfinite(firstDelay) && std::isfinite(restTime) &&
               std::isfinite(flightTime) && std::isfinite(x) && std::isfinite(y);
    }
    void execute() override
    {
        static_cast<Football*>(target)->local_construct(Vector3(x, y, 0.0f), firstDelay, restTime, flightTime);
    }
    float firstDelay = 0.0f, restTime = 0.0f, flightTime = 0.0f, x = 0.0f, y = 0.0f;
};
OVX_DEFINE_CLASS(FootballConstructCall, RPC)

// A target (reference); addTarget and kick share the form.
class FootballTargetCall : public RPC {
public:
    FootballTargetCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &Football::classRecord; }
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doPointer2(object);
    }
    // On receipt, the object must be an Enemy that has a mover controller.
    bool isAcceptable() const override { return RPC::isAcceptable() && Football::isTarget(object); }
    OvxBase* object = nullptr;
};

class FootballAddTargetCall : public FootballTargetCall {
    OVX_DECLARE_CLASS();

public:
    // isAcceptable has already required an Enemy, so the cast holds.
    void execute() override { static_cast<Football*>(target)->local_addTarget(static_cast<Enemy*>(object)); }
};
OVX_DEFINE_CLASS(FootballAddTargetCall, RPC)

class FootballKickCall : public FootballTargetCall {
    OVX_DECLARE_CLASS();

public:
    void execute() override { static_cast<Football*>(target)->local_kick(static_cast<Enemy*>(object)); }
};
OVX_DEFINE_CLASS(FootballKickCall, RPC)

} // namespace

Football::Football()
{
    // It can never be killed, so counting it as spawned would make a clean
    // sweep of its wave impossible; it stays essential.
    bCounts = false;
    if (Skin* sprite = skinOrNull(L"football:0"))
        setQuad(sprite);
}

bool Football::isTarget(const OvxBase* object)
{
    const auto* enemy = dynamic_cast<const Enemy*>(object);
    return enemy && enemy->getMoverController();
}

bool Football::isTargetClass(const OvxBase* object)
{
    return dynamic_cast<const Enemy*>(object) != nullptr;
}

int Football::countTargets() const
{
    return targets.countChildren();
}

Enemy* Football::currentTarget() const
{
    // Null when the first entry does not cast to Enemy.
    return dynamic_cast<Enemy*>(targets.first());
}

void Football::construct(const Vector3& newOffset, double newFirstDelay, double newRestTime, double newFlightTime)
{
    FootballConstructCall m;
    m.firstDelay = wireFloat(m, static_cast<float>(newFirstDelay));
    m.restTime = wireFloat(m, static_cast<float>(newRestTime));
    m.flightTime = wireFloat(m, static_cast<float>(newFlightTime));
    m.x = wireFloat(m, newOffset.x);
    m.y = wireFloat(m, newOffset.y);
    m.call(this);
}

void Football::local_construct(const Vector3& newOffset, double newFirstDelay, double newRestTime,
                               double newFlightTime)
{
    Enemy::local_init();
    firstDelay = newFirstDelay;
    restTime = newRestTime;
    flightTime = newFlightTime;
    offset = newOffset;
    addShape(Vector3(), RADIUS);
}

void Football::addTarget(Enemy* object)
{
    FootballAddTargetCall m;
    m.object = object;
    m.call(this);
}

void Football::local_addTarget(Enemy* object)
{
    targets.append(object);
    // Only the first target added starts the state chain, with no delay; later additions just join
    // the ring.
    if (countTargets() == 1)
        setState(STATE_PLACED, 0.0);
}

void Football::kick(Enemy* target)
{
    FootballKickCall m;
    m.object = target;
    m.call(this);
}

void Football::local_kick(Enemy* target)
{
    MoverController* mc = getMoverController();
    if (!mc || !target)
        return;
    // Old movers are dropped and the ball is pinned where it is, so the new flight starts from its
    // current position.
    mc->clear();
    mc->placeAt(mc->position.x, mc->position.y, mc->position.z, mc->heading, nullptr);
    auto* point = new MoverPoint;
    THEROLE->registerObject(point, 0);
    point->setPoint(offset, 0.0f);
    point->setTarget(target);
    // A flight of no time is a jump: nothing to blend over.
    if (flightTime > 0.0)
        point->setBlendIn(BLEND_EASE, static_cast<float>(1.0 / flightTime));
    point->setDuration(flightTime);
    point->netPostReplicateAll();
    point->netPostSpawnAll();
    mc->queueMover(point);
    if (ClientOnlyBlock block; !block.bSkip) {
        // Spin only turns the sprite, so only clients set it.
        spin = kickSpin(position, target->position);
        playNamedSoundAt(L"footballKick", position, 0.0f, 0.25f);
    }
}

void Football::dropGoneTargets()
{
    for (BasicLink* link = targets.firstChild; link;) {
        // next is saved before the holder may be removed and deleted.
        BasicLink* following = link->next;
        ObjectRefHolder* holder = holderOf(link);
        if (!holder->ref.target) {
            targets.removeChild(holder);
            delete holder;
        }
        link = following;
    }
}

bool Football::passOn()
{
    // The caller ensures the list is not empty. Rotating A, B, C gives B, C, A and kicks B. With a
    // single target, that target is moved and kicked again.
    ObjectRefHolder* holder = holderOf(targets.firstChild);
    targets.removeChild(holder);
    targets.addChild(holder);
    auto* next = dynamic_cast<Enemy*>(holderOf(targets.firstChild)->ref.target);
    // If the new first entry is not an Enemy, no kick is sent and the caller schedules no landing.
    if (!next)
        return false;
    kick(next);
    return true;
}

void Football::local_onStateChange()
{
    Enemy::local_onStateChange();
    // Each state schedules the next. With firstDelay 1, flightTime 0.5 and restTime 2, kicks come
    // at 1, 3.5 and 6 seconds, each landing 0.5 s after its kick.
    switch (state) {
    case STATE_PLACED:
        if (MoverController* mc = getMoverController())
            mc->placeAt(offset.x, offset.y, offset.z, 0.0f, currentTarget());
        setState(STATE_KICK, firstDelay);
        break;
    case STATE_KICK:
        dropGoneTargets();
        if (!targets.firstChild) {
            // The server pops the ball long before its ring runs dry; a
            // state change from the wire that finds it dry is not obeyed.
            if (ServerOnlyBlock block; !block.bSkip)
                OVX_ASSERT_TEXT(targets.firstChild != nullptr, L"p!=NULL");
            OVX_LOG(L"A football kicked with no target left.");
            break;
        }
        // When passOn fails, no further state is scheduled from here.
        if (passOn())
            setState(STATE_LANDED, flightTime);
        break;
    case STATE_LANDED:
        spin = 0.0f;
        setState(STATE_RESTING, 0.0);
        break;
    case STATE_RESTING:
        setState(STATE_KICK, restTime);
        break;
    default:
        break;
    }
}

void Football::tick(double time, double dt)
{
    // Fewer than two targets leaves nothing to pass between, so the server ends the ball.
    if (ServerOnlyBlock block; !block.bSkip && !bDead && (!currentTarget() || countTargets() < 2)) {
        vanish();
        bDead = true;
    }
    if (bDead)
        return;
    // The timed states first: a kick the server's countdown starts reaches
    // the clients before their controllers run this frame, so it must come
    // before the server's too.
    Enemy::tick(time, dt);
    // Without a mover controller the ball neither moves nor spins.
    if (MoverController* mc = getMoverController()) {
        mc->tick(time, dt);
        rotation.z += spin * static_cast<float>(dt);
        position = mc->position;
        update();
    }
}

void Football::local_vanish()
{
    Enemy::local_vanish();
    // Everything below is the clients' smoke and pop.
    ClientOnlyBlock block;
    if (block.bSkip)
        return;
    GameControllerFace* gc = currentGameController();
    OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_EFFECT) : nullptr;
    // Smoke needs the effect layer and a smoke sheet with at least one frame.
    if (Texture* smoke = sheetOrNull(L"smoke"); layer && pickups::frameCount(smoke) > 0)
        layer->addChild(new ParticleGroup(SMOKE_COUNT, position, 0.5f * radius, 1.5f * radius, 0.0f, TWO_PI,
                                          SMOKE_SIZE_MIN, SMOKE_SIZE_MAX, 0xFFFFFFFFu, smoke, 2.0, 4.0));
    if (Sound* sound = soundOrNull(L"pop"))
        playSound(sound, 1.0f);
}

void Football::netReplicate(Packet& packet)
{
    Enemy::netReplicate(packet);
    int s = state;
    float inState = static_cast<float>(timeInState);
    packet.doInt(s);
    packet.doFloat(inState);
    // On a read, the old entries are deleted before the target list is read from the packet.
    if (!packet.bWriting && !packet.bError)
        targets.deleteAllChildren();
    targets.netReplicate(packet);
    float first = static_cast<float>(firstDelay);
    float rest = static_cast<float>(restTime);
    float flight = static_cast<float>(flightTime);
    Vector3 o = offset;
    packet.doFloat(first);
    packet.doFloat(rest);
    packet.doFloat(flight);
    // Only the offset's x and y travel.
    pickups::replicateXY(packet, o);
    if (packet.bWriting || packet.bError)
        return;
    bool bTargetsOk = true;
    for (ChildIterator it(&targets); !it.done; it.step()) {
        const OvxBase* object = static_cast<ObjectRefHolder*>(it.current)->ref.target;
        // A joining client may copy a target after the ball (by id): only its
        // class is known here.
        if (object && !isTargetClass(object))
            bTargetsOk = false;
    }
    // The state must lie from 0 to STATE_RESTING. A failed read also empties targets and leaves
    // the timings and offset as they were.
    if (s < 0 || s > STATE_RESTING || !std::isfinite(inState) || !std::isfinite(first) || !std::isfinite(rest) ||
        !std::isfinite(flight) || !bTargetsOk) {
        targets.deleteAllChildren();
        packet.fail();
        return;
    }
    state = s;
    timeInState = inState;
    firstDelay = first;
    restTime = rest;
    flightTime = flight;
    offset = o;
}
