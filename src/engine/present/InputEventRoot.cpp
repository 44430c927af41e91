#include "engine/present/InputEventRoot.h"

#include "engine/core/ChildIterator.h"
#include "engine/core/Event.h"
#include "engine/core/Ovx.h"
#include "engine/present/InputPointer.h"
#include "engine/present/OvxInput.h"

#include <cmath>

namespace {

OvxInput* input()
{
    return ovx ? ovx->pOvxInput : nullptr;
}

bool disabledInTree(OvxBase* o)
{
    for (; o; o = o->getParentObject())
        if (o->bDisabled)
            return true;
    return false;
}

// OvxBase::findHit as if no object were disabled.
OvxBase* findHitIncludingDisabled(OvxBase* o, int& skip)
{
    OvxBase* found = nullptr;
    for (ChildIterator it(o, ChildIterator::BACKWARDS); !it.done; it.step()) {
        if (OvxBase* r = findHitIncludingDisabled(static_cast<OvxBase*>(it.current), skip)) {
            found = r;
            if (--skip < 0)
                return r;
        }
    }
    if (o->isHit() && --skip < 0)
        return o;
    return found;
}

} // namespace

InputEventRoot::InputEventRoot() = default;

void InputEventRoot::tick(OvxBase* root)
{
    OvxInput* in = input();
    const int skip = in && in->isHeld(KEY_TAB) ? 1 : 0;
    int left = skip;
    hot.set(root ? root->findHit(left) : nullptr);

    if (OvxBase* f = focus.target; f && (f->bInactive || disabledInTree(f)))
        setFocus(nullptr);

    // The flags of this frame, read before any handler runs.
    const InputPointer* first = in ? in->getPointer(0) : nullptr;
    const bool bDown = first && first->bDown;
    const bool bUp = first && first->bUp;
    const bool bPressed = first && first->bPressed;

    if (bDown) {
        pressPos = in->pointer;
        OvxBase* h = hot.target;
        // A press on a disabled widget leaves the focus where it was, though
        // the hit search looks through disabled objects.
        if (h != focus.target && !pressLandsOnDisabled(root, skip)) {
            if (!h)
                setFocus(nullptr);
            else if (!disabledInTree(h))
                setFocus(h);
        }
    }

    if (bUp) {
        // Measured on the screen: the wheel (z in mouse mode) is no movement.
        const float dx = in->pointer.x - pressPos.x;
        const float dy = in->pointer.y - pressPos.y;
        if (std::sqrt(dx * dx + dy * dy) < CLICK_DISTANCE)
            sendEvent(EVENT_CLICK, this, focus.target);
    }

    if (in && !(in->pointerDelta == Vector3())) {
        sendEvent(EVENT_POINTER_MOVED, this, focus.target);
        if (bPressed)
            sendEvent(EVENT_DRAG, this, focus.target);
    }

    if (in && (in->getRepeatedControl() != 0 || in->typedChar != 0))
        sendEvent(EVENT_KEY, this, focus.target);

    // Dispatch runs outside any network role: once roles exist, the engine's
    // current role is cleared here.
}

void InputEventRoot::setFocus(OvxBase* object)
{
    if (object == focus.target)
        return;
    // Follows the new object in case the old focus's handler ends it.
    ObjectRef next(nullptr);
    next.set(object);
    if (OvxBase* old = focus.target)
        sendEvent(EVENT_FOCUS_LOST, this, old, object);
    focus.set(next.target);
    if (next.target)
        sendEvent(EVENT_FOCUS_GAINED, this, next.target);
}

bool InputEventRoot::sendEvent(int type, BasicLink* sender, OvxBase* target, OvxBase* object2)
{
    Event e;
    e.type = type;
    e.source = sender;
    e.target = target ? target : this;
    e.eventRoot = this;
    e.object2 = object2;
    return OvxBase::routeEvent(e);
}

bool InputEventRoot::pressLandsOnDisabled(OvxBase* root, int skip)
{
    if (!root)
        return false;
    OvxBase* top = findHitIncludingDisabled(root, skip);
    return top && disabledInTree(top);
}
