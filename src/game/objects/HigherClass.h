#pragma once
// Creating a class of a higher library from a lower one (a pick-up from a
// drop, the wingman, the power-up top-up, a wave by number): by its
// registered class id, checked to derive from the expected kind and to offer
// the construct entry that the lower library declares (PickupSpawnEntry and
// the entries of later libraries). The higher class derives from its engine
// base and from the entry, and fills it.
//
//     auto made = createHigher<PickupSpawnEntry>(COIN_ID, OBJECT_KIND_ID);
//     if (made.entry) { register made.object, then made.entry->spawnPickup(...) }
//
// A class that is not registered (as in a lower library's own suite), is not
// of the kind or lacks the entry makes nothing and logs one line.
#include <cstdint>

class OvxBase;
class RuntimeClass;

// The new object, or null (logged) when `classId` names no registered class
// with a factory that derives from `kind` (any class when null).
OvxBase* createHigherObject(uint32_t classId, const RuntimeClass* kind);
// Deletes an object that createHigherObject made and that turned out to
// lack the expected entry (logged).
void discardHigherObject(OvxBase* object, uint32_t classId);

template <class Entry>
struct HigherObject {
    OvxBase* object = nullptr; // owned by the caller
    Entry* entry = nullptr;    // the same object's construct entry
};

template <class Entry>
HigherObject<Entry> createHigher(uint32_t classId, const RuntimeClass* kind)
{
    HigherObject<Entry> made;
    OvxBase* object = createHigherObject(classId, kind);
    if (!object)
        return made;
    Entry* entry = dynamic_cast<Entry*>(object);
    if (!entry) {
        discardHigherObject(object, classId);
        return made;
    }
    made.object = object;
    made.entry = entry;
    return made;
}
