#pragma once
// Turns the first pointer and the keyboard into events for the object tree.
// Once per frame, after the tree has ticked, it finds the object under the
// pointer (hot), moves the focus on a press, and sends click, move, drag and
// key events to the focused object along the tree's preview and bubble path
// (OvxBase::routeEvent). Without a focus the events go to the root itself,
// whose pEventHandler may take them.
//
// The engine owns one; weak references it holds clear themselves. Its class
// record is OvxBase's.
#include "engine/core/ObjectRef.h"
#include "engine/core/OvxBase.h"
#include "engine/present/Math3D.h"

class BasicLink;

// Event types of pointer and key input (type 0 belongs to weak references).
constexpr int EVENT_FOCUS_LOST = 2;     // to the old focus; object2 is the new one
constexpr int EVENT_FOCUS_GAINED = 3;   // to the new focus
constexpr int EVENT_CLICK = 4;          // the first pointer released near its press
constexpr int EVENT_DRAG = 5;           // the virtual pointer moved while held
constexpr int EVENT_KEY = 6;            // a control (with repeat) or a character typed
constexpr int EVENT_POINTER_MOVED = 7;  // the virtual pointer moved

class InputEventRoot : public OvxBase {
public:
    // A release counts as a click within this distance of the press, in
    // logical units; dragging (InputPointer::DRAG_DISTANCE) is measured in
    // window pixels and decides the pointer's own bClick instead.
    static constexpr float CLICK_DISTANCE = 2.0f;
    static constexpr int KEY_TAB = 15; // held: the second object under the pointer is hot

    InputEventRoot();

    using OvxBase::tick;
    // The frame's dispatch over the screen tree below `root` (may be null).
    void tick(OvxBase* root);
    // Tells the old focus it lost the focus and the new one it gained it.
    void setFocus(OvxBase* object);
    // Routes an event of `type` from `sender` to `target` (this root when
    // null); true when some object consumed it.
    bool sendEvent(int type, BasicLink* sender, OvxBase* target, OvxBase* object2 = nullptr);

    ObjectRef hot{this};   // the object under the pointer
    ObjectRef focus{this}; // the focused object
    Vector3 pressPos;      // the virtual pointer at the last press, logical units

private:
    // True when the press at the pointer lands on a disabled object, that is
    // when the topmost object under the pointer, disabled ones included, is
    // disabled or lies inside a disabled subtree.
    bool pressLandsOnDisabled(OvxBase* root, int skip);
};
