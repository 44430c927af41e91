#pragma once
// An event routed through the object tree: preview from the root down to the
// addressee's parent, the addressee itself, then bubble from its parent up to
// the root (OvxBase::routeEvent).
class BasicLink;
class OvxBase;
class InputEventRoot;

// A weak reference (ObjectRef) became null; sent to its holder.
constexpr int EVENT_REFERENCE_CLEARED = 0;

struct Event {
    int type = 0;
    BasicLink* source = nullptr; // the sender
    OvxBase* target = nullptr;   // the addressee
    InputEventRoot* eventRoot = nullptr;
    OvxBase* object1 = nullptr;
    OvxBase* object2 = nullptr;
};
