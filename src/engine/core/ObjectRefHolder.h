#pragma once
// An entry for lists of objects that may die: it holds one weak reference
// and is told (EVENT_REFERENCE_CLEARED) when its object dies. It answers
// OvxBase's class record.
#include "engine/core/ObjectRef.h"
#include "engine/core/OvxBase.h"

class ObjectRefHolder : public OvxBase {
public:
    explicit ObjectRefHolder(OvxBase* target) : ref(this) { ref.set(target); }

    ObjectRef ref;
};
