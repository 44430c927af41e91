/*
 * Base of the engine's object tree: each object joins the engine's live list, owns its children,
 * ticks and renders them in passes, routes events through its ancestors and serializes its child
 * list. Ticks of registered objects are stamped with the current role's turn, so each gets at most
 * one per turn. A registered object linked after its list's pass began is queued as a late joiner,
 * and takeMissedTurns gives it that tick. destroy picks between a networked delete and a plain
 * one, and the destructor clears every weak reference to the object.
 */
#include "engine/core/OvxBase.h"

#include "engine/core/ChildIterator.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Event.h"
#include "engine/core/Logger.h"
#include "engine/core/NetRoleBase.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"
#include "engine/core/PropertyContainer.h"
#include "engine/core/PropertyInt.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"

#include <cstdint>
#include <utility>
#include <vector>

OVX_DEFINE_CLASS(OvxBase, BasicLink)

OvxBase::OvxBase()
{
    // The back pointer lets walks over ovx->liveObjects reach the object; with no engine, the
    // object joins no live list.
    liveLink.object = this;
    if (ovx)
        ovx->liveObjects.addChild(&liveLink);
}

OvxBase::~OvxBase()
{
    // Deleting a registered object while a role is current is reported through OVX_FAIL. In every
    // case the live roles drop it from their registries, and the id becomes -1.
    if (objectUID > 0) {
        if (NetRoleBase::current)
            OVX_FAIL(format(L"Deletion of registered object %d is not allowed (use NETDELETE instead).", objectUID));
        NetRoleBase::forgetObject(this);
        objectUID = -1;
    }
    while (lastChild)
        lastChild->destroy();
    // The list the link joined, even if the engine has changed since.
    if (liveLink.parent)
        liveLink.parent->removeChild(&liveLink);
    // set(nullptr) unlinks the reference, so firstChild moves on, and each holder is sent
    // EVENT_REFERENCE_CLEARED.
    while (references.firstChild)
        static_cast<ObjectRef*>(references.firstChild)->set(nullptr);
}

void OvxBase::destroy()
{
    NetRoleBase* role = NetRoleBase::current;
    // A registered object under a current role goes through the role's networked delete; any other
    // object is deleted here.
    if (objectUID > 0 && role)
        role->netDeleteObject(this);
    else
        delete this;
}

namespace {

// The passes over children in progress in the current role's turn, the
// innermost last, each with its walk: an object that joins a list the walk
// will still reach gets its tick there.
struct Pass {
    const OvxBase* list;
    const ChildIterator* walk;
};
std::vector<Pass> passes;

// Pushes on construction and pops at scope end, so passes mirrors the nesting of running tick
// loops even when they exit early.
struct PassScope {
    PassScope(const OvxBase* list, const ChildIterator* walk) { passes.push_back({list, walk}); }
    ~PassScope() { passes.pop_back(); }
    PassScope(const PassScope&) = delete;
    PassScope& operator=(const PassScope&) = delete;
};

// Inside takeMissedTurns: the passes of the ticks it gives leave the rest of
// the joiners to it.
bool bTakingMissedTurns = false;

// Searches the links after the walk's next one onward, which are the ones the walk has yet to
// visit.
bool walkReaches(const ChildIterator& walk, const BasicLink* link)
{
    for (const BasicLink* l = walk.next; l; l = l->next)
        if (l == link)
            return true;
    return false;
}

} // namespace

void OvxBase::tick(double time, double dt)
{
    StateBase::tick(time, dt);
    NetRoleBase* role = NetRoleBase::current;
    const uint32_t turn = role ? role->turn : 0;
    // Stored so a late joiner is ticked with the same turn, time and step its siblings got.
    childrenTurn = turn;
    childrenTime = time;
    childrenDt = dt;
    ChildIterator it(this, ChildIterator::DESTROY_DEAD);
    const PassScope pass(this, &it);
    for (; !it.done; it.step()) {
        auto* child = static_cast<OvxBase*>(it.current);
        // Only registered children are stamped, and one already ticked this turn (a late joiner
        // ticked early) is skipped. With turn 0, every child ticks.
        if (turn != 0 && child->objectUID > 0) {
            if (child->turnTaken == turn)
                continue;
            child->turnTaken = turn;
        }
        child->tick(time, dt);
        // Joiners noted during this child's tick are handled right after it, while this pass's
        // walk still shows which of them it will reach.
        if (turn != 0 && !role->lateJoiners.empty())
            takeMissedTurns(*role);
    }
}

void OvxBase::takeMissedTurns(NetRoleBase& role)
{
    if (bTakingMissedTurns)
        return;
    struct Taking {
        Taking() { bTakingMissedTurns = true; }
        ~Taking() { bTakingMissedTurns = false; }
    } taking;
    // Ids whose list's pass is further out are kept for that pass; every other id leaves the queue
    // in this call.
    std::vector<int32_t> waiting;
    // Index, not iterator: the ticks may note further joiners.
    for (size_t i = 0; i < role.lateJoiners.size(); ++i) {
        const int32_t id = role.lateJoiners[i];
        OvxBase* object = role.lookupObject(id);
        if (!object || object->bDead || object->bInactive || object->turnTaken == role.turn)
            continue;
        const OvxBase* parent = object->getParentObject();
        // If the parent has not begun its pass this turn, that pass will tick the object itself.
        if (!parent || parent->bDead || parent->childrenTurn != role.turn)
            continue;
        const Pass* open = nullptr;
        for (auto p = passes.rbegin(); p != passes.rend() && !open; ++p)
            if (p->list == parent)
                open = &*p;
        if (open && open != &passes.back()) {
            // Its list's pass is still going on further out: that pass
            // decides once the tick it is in ends.
            waiting.push_back(id);
            continue;
        }
        // If the parent's pass is innermost and its walk has yet to reach the object, it stays
        // there. If the pass is innermost but already past it, or the parent's pass has ended, the
        // object is ticked now with the parent's time and step.
        if (open && walkReaches(*open->walk, object))
            continue; // the pass ticks it in its place
        object->turnTaken = role.turn;
        object->tick(parent->childrenTime, parent->childrenDt);
        // As a pass destroys a child that ended in its tick.
        if (object->bDead)
            object->destroy();
    }
    // The index loop also visits ids appended during its own ticks, so only the waiting ids
    // remain.
    role.lateJoiners = std::move(waiting);
}

void OvxBase::noteJoined(OvxBase* child)
{
    NetRoleBase* role = NetRoleBase::current;
    // Queued only when the parent's pass has begun this turn and the child has not yet ticked in
    // it; a list not yet passed ticks its own children.
    if (role && role->turn != 0 && childrenTurn == role->turn && child->objectUID > 0 &&
        child->turnTaken != role->turn)
        role->lateJoiners.push_back(child->objectUID);
}

void OvxBase::render()
{
    for (ChildIterator it(this, ChildIterator::DESTROY_DEAD); !it.done; it.step())
        static_cast<OvxBase*>(it.current)->render();
}

OvxBase* OvxBase::findHit(int& skip)
{
    if (bDisabled)
        return nullptr;
    OvxBase* found = nullptr;
    // Children are searched last to first, before this object. Each hit counts skip down, and the
    // hit that takes it below zero is returned: with skip 0, the first hit found wins.
    for (ChildIterator it(this, ChildIterator::BACKWARDS); !it.done; it.step()) {
        if (OvxBase* r = static_cast<OvxBase*>(it.current)->findHit(skip)) {
            found = r;
            if (--skip < 0)
                return r;
        }
    }
    if (isHit() && --skip < 0)
        return this;
    return found;
}

bool OvxBase::isHit()
{
    return false;
}

bool OvxBase::previewEvent(Event& e)
{
    // Ancestors preview first, from the top down, and any one that consumes the event stops the
    // rest. A disabled object consumes it, so nothing in its subtree sees it.
    if (bDisabled)
        return true;
    OvxBase* p = getParentObject();
    if (p && p->previewEvent(e))
        return true;
    return onPreviewEvent(e);
}

bool OvxBase::bubbleEvent(Event& e)
{
    // A disabled object neither handles the event nor passes it further up.
    if (bDisabled)
        return false;
    if (onBubbleEvent(e))
        return true;
    OvxBase* p = getParentObject();
    return p ? p->bubbleEvent(e) : false;
}

bool OvxBase::onPreviewEvent(Event& e)
{
    return pEventHandler ? pEventHandler->onPreviewEvent(e) : false;
}

bool OvxBase::onEvent(Event& e)
{
    return pEventHandler ? pEventHandler->onEvent(e) : false;
}

bool OvxBase::onBubbleEvent(Event& e)
{
    return pEventHandler ? pEventHandler->onBubbleEvent(e) : false;
}

void OvxBase::onOVXmodeChange(int, int) {}
void OvxBase::onInputModeChange() {}
void OvxBase::purgeIfUnused() {}
void OvxBase::onPresentationChange() {}

void OvxBase::netSerialize(Packet& packet)
{
    PropertyContainer* properties = createProperties();
    properties->serializeValue(packet);
    delete properties;
    // Persistent packets carry a marker after the properties, so a reader that consumed a
    // different length than was written fails the packet.
    if (packet.flags & Packet::PERSISTENT) {
        uint32_t marker = SERIALIZE_MARKER;
        packet.doInt32(marker);
        if (!packet.bWriting && marker != SERIALIZE_MARKER)
            packet.fail();
    }
    serializeChildren(packet, (packet.flags & Packet::NETWORK) != 0);
}

void OvxBase::netReplicate(Packet& packet)
{
    serializeChildren(packet, true);
}

void OvxBase::serializeChildren(Packet& packet, bool bRegisteredOnly)
{
    // On reading, the flag comes from the packet.
    uint8_t bHasChildren = firstChild ? 1 : 0;
    packet.doBit(bHasChildren, 0);
    if (packet.bWriting) {
        if (!bHasChildren)
            return;
        // Dead and inactive children too: the list as it is.
        for (BasicLink* c = firstChild; c; c = c->next) {
            OvxBase* child = static_cast<OvxBase*>(c);
            if (!bRegisteredOnly || child->objectUID > 0)
                packet.doPointer2(child);
        }
        OvxBase* none = nullptr;
        packet.doPointer2(none);
        return;
    }
    if (!(bHasChildren & 1))
        return;
    OvxBase* child = nullptr;
    while (packet.doPointer2(child)) {
        if (child->parent == this)
            continue; // already in place: a copy applied again links nothing twice
        // The whole packet fails on a child that already has another parent, on one that is this
        // object or one of its ancestors, or on a subtree too deep.
        if (!canAdopt(child)) {
            packet.fail();
            return;
        }
        // This goes through OvxBase::addChild, so a child joined mid-turn is noted as a late
        // joiner.
        addChild(child);
    }
}
void OvxBase::netPostReplicate() {}
void OvxBase::netPostSpawn() {}

void OvxBase::deleteChildren()
{
    // Each destroy() takes the child out of the list before it returns.
    while (lastChild)
        lastChild->destroy();
}

OvxBase* OvxBase::addChild(OvxBase* child)
{
    BasicLink::addChild(child);
    noteJoined(child);
    return child;
}

void OvxBase::addChildFirst(OvxBase* child)
{
    BasicLink::addChildFirst(child);
    noteJoined(child);
}

void OvxBase::insertChildBefore(OvxBase* child, OvxBase* before)
{
    BasicLink::insertChildBefore(child, before);
    noteJoined(child);
}

void OvxBase::removeChild(OvxBase* child)
{
    BasicLink::removeChild(child);
}

void OvxBase::addPropertiesTo(PropertyContainer* container)
{
    // objectUID is flagged out of both kinds of serialization; the StateBase properties sit in a
    // group of their own.
    container->addChild(
        new PropertyInt(L"objectUID", Property::NO_SERIALIZE | Property::NO_SERIALIZE_2, &objectUID));
    PropertyContainer* group = new PropertyContainer(L"StateBase", 0);
    StateBase::addPropertiesTo(group);
    container->addChild(group);
}

PropertyContainer* OvxBase::createProperties()
{
    PropertyContainer* container = new PropertyContainer(
        getClass()->name + format(L" (%08lx)", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(this))), 0);
    addPropertiesTo(container);
    return container;
}

OvxBase* OvxBase::createOfClass(const RuntimeClass* cls)
{
    // Only classes with a factory that derive from OvxBase are made; an object that does not cast
    // to OvxBase is deleted, and null is returned.
    if (!cls || !cls->factory || !cls->isKindOf(&OvxBase::classRecord))
        return nullptr;
    RuntimeObject* made = cls->create();
    OvxBase* object = dynamic_cast<OvxBase*>(made);
    if (!object)
        delete made;
    return object;
}

bool OvxBase::canAdopt(const OvxBase* child) const
{
    if (!child || child->parent)
        return false;
    int depth = 0; // levels from the top of the tree down to the child's place
    // The walk up counts this object's depth from the top, and meeting the child would mean a
    // cycle. A top object adopting a leaf gives depth 1, so the leaf sits at level 2.
    for (const BasicLink* a = this; a; a = a->parent) {
        if (a == child || ++depth > MAX_ADOPTED_DEPTH)
            return false;
    }
    if (!child->firstChild)
        return depth + 1 <= MAX_ADOPTED_DEPTH;
    // The child's own subtree must fit below, walked without recursion.
    std::vector<std::pair<const BasicLink*, int>> pending{{child, depth + 1}};
    // Each node pushes its children one level deeper, and any level beyond the limit rejects the
    // adoption.
    while (!pending.empty()) {
        auto [node, level] = pending.back();
        pending.pop_back();
        if (level > MAX_ADOPTED_DEPTH)
            return false;
        for (const BasicLink* c = node->firstChild; c; c = c->next)
            pending.emplace_back(c, level + 1);
    }
    return true;
}

OvxBase* OvxBase::getParentObject() const
{
    return dynamic_cast<OvxBase*>(parent);
}

OvxBase* OvxBase::findAncestorOfKind(const RuntimeClass* kind)
{
    for (OvxBase* o = this; o; o = o->getParentObject())
        if (o->getClass()->isKindOf(kind))
            return o;
    return nullptr;
}

bool OvxBase::routeEvent(Event& e)
{
    // The target's ancestors preview the event, then the target handles it, then the ancestors
    // bubble it. The target's own preview and bubble handlers are never called.
    OvxBase* x = e.target;
    if (!x)
        return false;
    OvxBase* p = x->getParentObject();
    if (p && p->previewEvent(e))
        return true;
    // A disabled target skips its handler, but the event still bubbles to its parent.
    if (!x->bDisabled && x->onEvent(e))
        return true;
    // The parent is read before onEvent: a handler may not delete it.
    return p ? p->bubbleEvent(e) : false;
}
