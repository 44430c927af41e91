#pragma once
// The base of every engine and game object: a node of the object tree that
// owns its children, a timed state, a network id, the target of weak
// references that clear themselves, an entry of the engine's live-object list,
// and the virtual operations through which the engine ticks, draws, notifies,
// serialises and routes events to objects.
//
// Children of an OvxBase are OvxBase objects: the inserting operations here
// take nothing else, and the passes over the children rely on it.
#include "engine/core/BasicLink.h"
#include "engine/core/StateBase.h"

#include <cstdint>

struct Event;
class NetRoleBase;
class Packet;
class PropertyContainer;
class RuntimeClass;

class OvxBase : public BasicLink, public StateBase {
    OVX_DECLARE_CLASS();

public:
    // Links the object into the engine's live-object list (none without an
    // engine).
    OvxBase();
    // Ends the children last first, leaves the live list, clears every
    // reference that points here (telling their holders), then leaves the
    // parent. A registered object deleted while a network role is current is
    // fatal: registered objects end through destroy(). Deleted while no role
    // is current, it leaves every registry that lists it.
    ~OvxBase() override;

    // The way every object is ended: a registered object through the current
    // role's networked delete, any other object at once.
    void destroy() override;
    // The state tick, then the tick of every child; dead children are
    // destroyed on the way. Within a role's turn a registered child that has
    // had its tick in this turn already is not ticked again, and after each
    // child's tick the objects that missed theirs take them (takeMissedTurns).
    void tick(double time, double dt) override;
    // Every registered object that joined a list in this turn after that
    // list's pass began, where no pass will reach it, gets its tick now, as
    // its parent gave its children: right after the tick that linked it,
    // before the objects after that one tick (those the client's copy sees
    // unticked too), or once the tick it is in ends where its list's pass is
    // still going on further out. One that ends there is destroyed at once.
    // A client's copy joins before its turn: every object gets one tick in
    // each turn on every machine. Also the end of a role's turn.
    static void takeMissedTurns(NetRoleBase& role);
    // The render of every child; dead children are destroyed on the way.
    virtual void render();
    // The skip-th object under the pointer counting from the top, in this
    // subtree; hits on the way down count against skip.
    virtual OvxBase* findHit(int& skip);
    virtual bool isHit();
    // A disabled object swallows every preview below it.
    virtual bool previewEvent(Event& e);
    // A disabled object stops the bubble.
    virtual bool bubbleEvent(Event& e);
    // The three handlers forward to pEventHandler; false without one.
    virtual bool onPreviewEvent(Event& e);
    virtual bool onEvent(Event& e);
    virtual bool onBubbleEvent(Event& e);
    virtual void onOVXmodeChange(int oldMode, int newMode);
    virtual void onInputModeChange();
    // Resource classes free reloadable data left unused since the last frame.
    virtual void purgeIfUnused();
    virtual void onPresentationChange();
    // The whole object as one record: its properties' values, under
    // Packet::PERSISTENT the marker 0xfefdfcfb, then its children. Reading a
    // wrong marker is a packet error.
    virtual void netSerialize(Packet& packet);
    // The part a network copy carries: the has-children bit, then every
    // registered child by reference and a null reference. Subclasses call
    // their base first and append their own values.
    virtual void netReplicate(Packet& packet);
    virtual void netPostReplicate();
    virtual void netPostSpawn();
    // destroy() of the last child until there is none.
    virtual void deleteChildren();
    virtual OvxBase* addChild(OvxBase* child);
    virtual void removeChild(OvxBase* child);

    // "objectUID" (never serialised), then the group "StateBase" of the
    // timed state. Subclasses call their base first and append their own.
    void addPropertiesTo(PropertyContainer* container) override;
    // A new container (the caller deletes it) named after the class and the
    // object's address, filled by addPropertiesTo.
    PropertyContainer* createProperties();

    // A new object of `cls` when it is a registered class derived from
    // OvxBase that has a factory; null for any other class (or none). What
    // a spawn read from outside may create.
    static OvxBase* createOfClass(const RuntimeClass* cls);

    // Whether `child` may be linked under this object: it is in no list, is
    // neither this object nor one of its ancestors, and the tree stays within
    // MAX_ADOPTED_DEPTH levels (every pass over the tree recurses by depth).
    bool canAdopt(const OvxBase* child) const;
    static constexpr int MAX_ADOPTED_DEPTH = 256;

    // The remote methods: each runs on every machine (a network role must be
    // current; a client may call them only inside code that runs on every
    // machine). Objects and messages are checked where they run: a child
    // that may not be linked or removed is refused, never linked twice.
    void netDeleteChildren();
    void netAddChild(OvxBase* child);
    void netRemoveChild(OvxBase* child);
    void netPostReplicateAll();
    void netPostSpawnAll();
    // Sets `state` and nothing else; classes that replicate their state send
    // it from their onStateChange.
    void netSetStateValue(int newState);
    // The duration (seconds) travels as a 16-bit float; the sender's own run
    // uses its 32-bit float.
    void setState(int newState, double duration);
    // duration 0: the state is entered at once on every machine (unless it is
    // already the state asked for). Otherwise the server counts the duration
    // down (a negative one enters at once there) while clients wait 999999 s
    // for the server's change.
    void local_setState(int newState, double duration);

    void addChildFirst(OvxBase* child);
    void insertChildBefore(OvxBase* child, OvxBase* before);

    // The parent when it is an object, else null (a plain list head).
    OvxBase* getParentObject() const;
    // This object or the nearest ancestor whose class is `kind` or derives
    // from it; null when there is none.
    OvxBase* findAncestorOfKind(const RuntimeClass* kind);

    // Routes `e` to e.target in three steps: the parent's preview may consume
    // it; else the target, unless disabled, may take it in onEvent; else it
    // bubbles from the parent up. True when someone consumed it.
    static bool routeEvent(Event& e);

    bool bVisible = true;
    bool bSkipVisibility = false;
    bool bDisabled = false;     // no part in event routing and hit tests
    int32_t objectUID = -1;     // network id; above 0 once registered
    OvxBase* pEventHandler = nullptr;
    // Its children are the ObjectRefs that point here now.
    BasicLink references;

    // An entry of the engine's live-object list that leads back to its object.
    struct LiveLink : BasicLink {
        OvxBase* object = nullptr;
    };
    LiveLink liveLink;

    static constexpr uint32_t SERIALIZE_MARKER = 0xfefdfcfb;

    // The current role's turn in which this object last had its tick from
    // its parent (0: none yet).
    uint32_t turnTaken = 0;
    // The turn in which this object's pass over its children last began, and
    // the time and step (seconds) it gave them.
    uint32_t childrenTurn = 0;
    double childrenTime = 0.0;
    double childrenDt = 0.0;

private:
    // Notes `child`, just linked here, as a late joiner of the current turn
    // when this object's pass over its children has begun in it.
    void noteJoined(OvxBase* child);
    // The has-children bit and the children by reference; reading links each
    // child read that canAdopt allows and fails the packet on any other.
    void serializeChildren(Packet& packet, bool bRegisteredOnly);
};
