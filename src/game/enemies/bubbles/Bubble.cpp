/*
 * A bubble enemy tied to one or two anchors that alternates between shown and popped on set times.
 * It is hidden while popped, and its single collision circle is active only while shown. That
 * circle has a damage factor of 0, so hits only wobble it. A construct call sets the bubble up on
 * every machine. Each tick it follows its flight controller and its wobble, and the server either
 * copies the first anchor's intangibility or bursts the bubble once an anchor it needs is gone.
 * Replication carries the state, the time left, the anchors, the times and the scale.
 */
#include "game/enemies/bubbles/Bubble.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Packet.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/present/Skin.h"
#include "game/enemies/bubbles/BubbleLooks.h"
#include "game/flow/MyRootObject.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/EnemyGroup.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MachineRole.h"
#include "game/objects/MoverController.h"
#include "game/objects/NamedResources.h"
#include "game/objects/ObjectSounds.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"

#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_ID(Bubble, Enemy, classIdOf(L"Bubble"))

namespace {

// The collision radius as a share of the sprite's width; a 64-wide sprite gives 28.8.
constexpr float SHAPE_SHARE = 0.45f; // of the sprite's width

bool isPlayfieldObjectOrNull(const OvxBase* object)
{
    return !object || object->getClass()->isKindOf(&GameObject::classRecord);
}

// anchor, second anchor (references), radius, first shown, shown, popped
// (16-bit floats).
class BubbleConstructCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    BubbleConstructCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &Bubble::classRecord; }
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doPointer2(anchor);
        p.doPointer2(secondAnchor);
        p.doFloat(radius);
        p.doFloat(firstShown);
        p.doFloat(shown);
        p.doFloat(popped);
    }
    // Refuses anchors that are not play-field objects and any non-finite float. execute passes the
    // fields unchanged to local_construct.
    bool isAcceptable() const override
    {
        return RPC::isAcceptable() && isPlayfieldObjectOrNull(anchor) && isPlayfieldObjectOrNull(secondAnchor) &&
               std::isfinite(radius) && std::isfinite(firstShown) && std::isfinite(shown) && std::isfinite(popped);
    }
    void execute() override
    {
        static_cast<Bubble*>(target)->local_construct(anchor, secondAnchor, radius, firstShown, shown, popped);
    }
    OvxBase* anchor = nullptr;
    OvxBase* secondAnchor = nullptr;
    float radius = 0.0f, firstShown = 0.0f, shown = 0.0f, popped = 0.0f;
};
OVX_DEFINE_CLASS(BubbleConstructCall, RPC)

float spriteWidth(const Renderable& bubble)
{
    // Falls back to 64 when there is no skin or the skin reports no width, so the scale division
    // in local_construct never divides by zero.
    return bubble.pSkin && bubble.pSkin->skinWidth > 0.0f ? bubble.pSkin->skinWidth : 64.0f;
}

} // namespace

Bubble::Bubble()
{
    bCounts = false;
    if (Skin* sprite = skinOrNull(L"bubble:0"))
        setQuad(sprite);
}

// Packs both anchors and the four floats into the construct call, passing each float through
// wireFloat, and sends it. local_construct runs through the call's execute.
void Bubble::construct(OvxBase* first, OvxBase* second, float radius, float firstShown, float shown, float popped)
{
    BubbleConstructCall m;
    m.anchor = first;
    m.secondAnchor = second;
    m.radius = wireFloat(m, radius);
    m.firstShown = wireFloat(m, firstShown);
    m.shown = wireFloat(m, shown);
    m.popped = wireFloat(m, popped);
    m.call(this);
}

void Bubble::local_construct(OvxBase* first, OvxBase* second, float radius, float firstShown, float shown,
                             float popped)
{
    Enemy::local_init();
    anchor.set(first);
    secondAnchor.set(second);
    // A second anchor matters only when one was given; tick checks it only then.
    bHasSecondAnchor = second != nullptr;
    shownTime = shown;
    poppedTime = popped;
    // One point of health and a zero damage factor on the circle, so shots hit the bubble without
    // hurting it.
    setHealth(1, 0);
    const float width = spriteWidth(*this);
    addShape(Vector3(), SHAPE_SHARE * width)->setDamageFactor(0.0f);
    // Converts the wanted radius into a sprite scale; radius 40 on a 64-wide sprite gives 80 / 64
    // = 1.25.
    bubbleScale = 2.0f * radius / width;
    // The cycle begins at STATE_POPPED with firstShown as its time, not poppedTime.
    setState(STATE_POPPED, firstShown);
}

void Bubble::local_onStateChange()
{
    Enemy::local_onStateChange();
    bHidden = state == STATE_POPPED;
    // The only shape is the one local_construct added. With no shape the cast yields null and the
    // step is skipped.
    if (auto* shape = static_cast<CollisionShape*>(static_cast<OvxBase*>(shapes.firstChild)))
        shape->setActive(state == STATE_SHOWN);
    // Each state asks for the other state with its own time, shown for shownTime and popped for
    // poppedTime, which keeps the bubble cycling. The pop sound plays only on clients.
    if (state == STATE_SHOWN) {
        setState(STATE_POPPED, shownTime);
    } else if (state == STATE_POPPED) {
        if (ClientOnlyBlock block; !block.bSkip)
            playNamedSoundAt(L"bubblePop", position, 0.0f, 0.5f);
        setState(STATE_SHOWN, poppedTime);
    }
}

void Bubble::netPostReplicate()
{
    Enemy::netPostReplicate();
    // Recomputes bHidden from the state just read, because netReplicate sets state directly.
    bHidden = state == STATE_POPPED;
}

void Bubble::tick(double time, double dt)
{
    MoverController* mc = getMoverController();
    if (mc)
        mc->tick(time, dt);
    wobble.tick(time, dt);
    // The wobble is applied on top of the base scale each tick, so hits distort the bubble without
    // changing bubbleScale.
    scale = bubbles::wobbleScale(bubbleScale, wobble.value);
    if (mc)
        position = mc->position;
    update();
    if (ServerOnlyBlock block; !block.bSkip && !bDead) {
        auto* first = dynamic_cast<GameObject*>(anchor.target);
        // A first anchor that is not a GameObject, or a missing second anchor when one was given,
        // bursts the bubble. Otherwise its intangibility follows the first anchor, and
        // setIntangible is called only on a change.
        if (first && (!bHasSecondAnchor || secondAnchor.target)) {
            if (bIntangible != first->bIntangible)
                setIntangible(first->bIntangible);
        } else {
            // A random player's ship bursts it; without one, nobody does.
            auto* root = dynamic_cast<MyRootObject*>(currentGameRoot());
            PlayerInfo* player = root ? root->findRandomPlayerInfo_local() : nullptr;
            kill(player ? player->getShip() : nullptr);
        }
    }
    Enemy::tick(time, dt);
}

void Bubble::netReplicate(Packet& packet)
{
    Enemy::netReplicate(packet);
    int s = state;
    // The time left is narrowed to a float for the wire.
    float left = static_cast<float>(stateLeft);
    OvxBase* first = anchor.target;
    OvxBase* second = secondAnchor.target;
    uint8_t bits = bHasSecondAnchor ? 1 : 0;
    float shown = static_cast<float>(shownTime);
    float popped = static_cast<float>(poppedTime);
    float s2 = bubbleScale;
    packet.doInt(s);
    packet.doFloat(left);
    packet.doPointer2(first);
    packet.doPointer2(second);
    packet.doBit(bits, 0);
    packet.doFloat(shown);
    packet.doFloat(popped);
    packet.doFloat(s2);
    if (packet.bWriting || packet.bError)
        return;
    // Only the two known states are accepted. On any failure the packet fails and the members keep
    // their old values.
    if ((s != STATE_SHOWN && s != STATE_POPPED) || !isPlayfieldObjectOrNull(first) ||
        !isPlayfieldObjectOrNull(second) || !std::isfinite(shown) || !std::isfinite(popped) || !std::isfinite(s2)) {
        packet.fail();
        return;
    }
    state = s;
    anchor.set(first);
    secondAnchor.set(second);
    bHasSecondAnchor = (bits & 1) != 0;
    shownTime = shown;
    poppedTime = popped;
    bubbleScale = s2;
}

void Bubble::local_onHitNoDamage(GameObject* source, const Vector3& hitPosition)
{
    Enemy::local_onHitNoDamage(source, hitPosition);
    // Hits that do no damage still push the wobble from the hit point.
    bubbles::wobbleFromHit(wobble, hitPosition);
}

void Bubble::local_onKilled(GameObject* killer)
{
    Enemy::local_onKilled(killer);
    // The pop sound plays only if the bubble was showing when it was killed.
    if (ClientOnlyBlock block; !block.bSkip && state == STATE_SHOWN)
        playNamedSoundAt(L"bubblePop", position, 0.0f, 0.5f);
}

bool Bubble::isAnchorWaiting() const
{
    // True when the first anchor is an Enemy whose group is an EnemyGroup with a queue, and the
    // anchor's parent is that queue.
    auto* first = dynamic_cast<Enemy*>(anchor.target);
    auto* queued = first ? dynamic_cast<EnemyGroup*>(first->group.target) : nullptr;
    return queued && queued->getQueue() && first->parent == queued->getQueue();
}

void Bubble::render()
{
    // The bubble is not drawn while its anchor waits in its group's queue.
    if (isAnchorWaiting())
        return;
    Enemy::render();
}
