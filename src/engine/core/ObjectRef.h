#pragma once
// A weak reference to an object: it becomes null when its target dies, and
// then its holder is sent an EVENT_REFERENCE_CLEARED event. References are
// members of their holders; while set, a reference is a child of its target's
// `references` list.
#include "engine/core/BasicLink.h"

class OvxBase;

class ObjectRef : public BasicLink {
public:
    explicit ObjectRef(OvxBase* holder) : holder(holder) {}
    // Leaves the target's list without telling the holder: the holder is
    // being destroyed (or its member is), and its handlers must not run on a
    // half-destroyed object.
    ~ObjectRef() override;

    // Setting the same target again moves the reference to the end of the
    // target's list and sends nothing; a set reference that becomes null
    // tells its holder.
    void set(OvxBase* newTarget);

    OvxBase* target = nullptr;
    OvxBase* const holder;
};
