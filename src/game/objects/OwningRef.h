#pragma once
// A weak reference through which its holder owns the target (an enemy's
// controller, carry container or queue): the holder destroys the target with
// itself. A reference read from a copy is refused when another holder's
// owning reference already names the target, or the target would be
// destroyed twice.
#include "engine/core/ObjectRef.h"

class OwningRef : public ObjectRef {
public:
    using ObjectRef::ObjectRef;

    // Whether an owning reference other than this one points at `object`.
    bool isOwnedElsewhere(const OvxBase* object) const;
};
