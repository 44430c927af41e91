/*
 * Moves a weak reference between the reference lists of its targets. When a set reference becomes
 * null, set routes EVENT_REFERENCE_CLEARED to its holder, with the engine's input root when there
 * is one.
 */
#include "engine/core/ObjectRef.h"

#include "engine/core/Event.h"
#include "engine/core/OvxBase.h"
#include "engine/core/Ovx.h"

ObjectRef::~ObjectRef()
{
    if (target)
        target->references.removeChild(this);
    target = nullptr;
}

void ObjectRef::set(OvxBase* newTarget)
{
    OvxBase* old = target;
    if (old)
        old->references.removeChild(this);
    target = newTarget;
    if (newTarget) {
        newTarget->references.addChild(this);
        return;
    }
    // Only a reference that had a target and is now null notifies; clearing one that was already
    // null sends nothing.
    if (old && holder) {
        Event e;
        e.type = EVENT_REFERENCE_CLEARED;
        e.source = this;
        e.target = holder;
        e.eventRoot = ovx ? ovx->pInputEventRoot : nullptr;
        OvxBase::routeEvent(e);
    }
}
