/*
 * Keeps each node's children in a doubly linked list bounded by firstChild and lastChild, with
 * each child pointing back to its parent. Insertions set the child's prev, next and parent, and
 * removal patches its neighbours and the parent's ends. Deleting a node first unlinks it from its
 * parent, then deletes its children from the last one back.
 */
#include "engine/core/BasicLink.h"

#include "engine/core/PrivateRandom.h"
#include "engine/core/RuntimeClass.h"

OVX_DEFINE_CLASS(BasicLink, BasicLink)

BasicLink::~BasicLink()
{
    // Unlinking first keeps the parent's list from pointing at freed memory.
    if (parent)
        parent->removeChild(this);
    deleteAllChildren();
}

void BasicLink::destroy()
{
    delete this;
}

BasicLink* BasicLink::addChild(BasicLink* child)
{
    child->prev = lastChild;
    child->next = nullptr;
    if (lastChild)
        lastChild->next = child;
    else
        firstChild = child;
    lastChild = child;
    child->parent = this;
    return child;
}

void BasicLink::addChildFirst(BasicLink* child)
{
    child->prev = nullptr;
    child->next = firstChild;
    if (firstChild)
        firstChild->prev = child;
    else
        lastChild = child;
    firstChild = child;
    child->parent = this;
}

void BasicLink::insertChildBefore(BasicLink* child, BasicLink* before)
{
    if (before == firstChild) {
        // Also the empty list with a null `before`.
        addChildFirst(child);
        return;
    }
    if (!before) {
        addChild(child);
        return;
    }
    child->prev = before->prev;
    child->next = before;
    before->prev->next = child; // `before` is not first, so it has a prev
    before->prev = child;
    child->parent = this;
}

void BasicLink::removeChild(BasicLink* child)
{
    // With a single child the list simply empties; this assumes the child is that one, since only
    // this node's own children may be removed.
    if (firstChild == lastChild) {
        firstChild = nullptr;
        lastChild = nullptr;
    } else if (child == firstChild) {
        firstChild = child->next;
    } else if (child == lastChild) {
        lastChild = child->prev;
    }
    if (child->prev)
        child->prev->next = child->next;
    if (child->next)
        child->next->prev = child->prev;
    child->parent = nullptr;
}

void BasicLink::deleteAllChildren()
{
    while (BasicLink* child = lastChild) {
        // Removing before deleting clears the child's parent, so the child's destructor does not
        // unlink it a second time.
        removeChild(child);
        delete child;
    }
}

int BasicLink::countChildren() const
{
    int n = 0;
    for (const BasicLink* c = firstChild; c; c = c->next)
        ++n;
    return n;
}

BasicLink* BasicLink::getRandomChild() const
{
    int count = countChildren();
    if (count == 0)
        return nullptr;
    if (count == 1)
        return firstChild;
    // All 16 upper bits, not the 15 most draws take.
    int n = static_cast<int>((privateRandomStep() >> 16) % static_cast<uint32_t>(count));
    BasicLink* c = firstChild;
    while (n-- > 0)
        c = c->next;
    return c;
}
