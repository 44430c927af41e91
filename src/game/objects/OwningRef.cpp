#include "game/objects/OwningRef.h"

#include "engine/core/OvxBase.h"

// Walks the target's list of incoming references and reports any OwningRef other than this one. A
// null target counts as owned by no other reference.
bool OwningRef::isOwnedElsewhere(const OvxBase* object) const
{
    if (!object)
        return false;
    for (const BasicLink* r = object->references.firstChild; r; r = r->next) {
        const auto* owning = dynamic_cast<const OwningRef*>(r);
        if (owning && owning != this)
            return true;
    }
    return false;
}
