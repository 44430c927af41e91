/*
 * Keeps each reference in its own ObjectRefHolder child, so entry order is child order, and
 * replicates the entries as a run of references ended by a null.
 */
#include "game/objects/effects/ObjectRefList.h"

#include "engine/core/ChildIterator.h"
#include "engine/core/ObjectRefHolder.h"
#include "engine/core/Packet.h"

ObjectRefList::ObjectRefList() = default;
ObjectRefList::~ObjectRefList() = default;

void ObjectRefList::append(OvxBase* object)
{
    addChild(new ObjectRefHolder(object));
}

OvxBase* ObjectRefList::first() const
{
    // Only the first child is read, so an entry whose object is null gives null here even when
    // later entries are live.
    return firstChild ? static_cast<const ObjectRefHolder*>(firstChild)->ref.target : nullptr;
}

void ObjectRefList::netReplicate(Packet& packet)
{
    bool bHasEntries = firstChild != nullptr;
    packet.doBool(bHasEntries);
    if (!bHasEntries)
        return;
    if (packet.bWriting) {
        for (ChildIterator it(this); !it.done; it.step()) {
            OvxBase* object = static_cast<ObjectRefHolder*>(it.current)->ref.target;
            // Entries whose object is null or lacks a positive UID are left out; the null written
            // after the loop tells the reader where the list ends.
            if (object && object->objectUID > 0)
                packet.doPointer2(object);
        }
        OvxBase* none = nullptr;
        packet.doPointer2(none);
        return;
    }
    // Reading: until the terminating null. A reference this machine cannot
    // resolve reads as null too, but sets bUnresolved: skip it and go on.
    while (!packet.bError) {
        // bUnresolved is cleared before each read so this entry's outcome can be told apart, then
        // OR-ed back so an earlier unresolved state stays set.
        const bool bWasUnresolved = packet.bUnresolved;
        packet.bUnresolved = false;
        OvxBase* object = nullptr;
        const bool bFound = packet.doPointer2(object);
        const bool bUnresolvedHere = packet.bUnresolved;
        packet.bUnresolved = bWasUnresolved || bUnresolvedHere;
        // A null that is not unresolved is the terminator; a packet error also ends the loop.
        if (bFound)
            append(object);
        else if (!bUnresolvedHere)
            break;
    }
}
