#pragma once
// What the object model needs of the network role: the current role, which
// machine this is, the two flags that tell what kind of code is running, and
// the registry of networked objects. The network role (engine/net/NetRole.h)
// is the one implementation in the program; game code reaches it through
// THEROLE, declared there.
#include <cstdint>
#include <vector>

class OvxBase;
class RPC;

class NetRoleBase {
public:
    NetRoleBase(const NetRoleBase&) = delete;
    NetRoleBase& operator=(const NetRoleBase&) = delete;

    // The role being serviced: a role makes itself current in its
    // constructor and for the length of its tick and its render pass, and
    // clears it at their end. Null while no role is serviced.
    static NetRoleBase* current;

    // The registered object with this id, or null.
    virtual OvxBase* lookupObject(int id) const = 0;
    // id 0 gives the object the role's next id.
    virtual void registerObject(OvxBase* object, int id) = 0;
    virtual void unregisterObject(OvxBase* object) = 0;
    // Appends a remote call to the commands the role sends next.
    virtual void sendRPC(RPC& message) = 0;
    // The networked delete of a registered object, on every machine that
    // runs it.
    virtual void netDeleteObject(OvxBase* object) = 0;

    // Called by a registered object deleted while no role is current: every
    // live role that lists it lets go of it, so that no registry keeps a
    // pointer to a deleted object.
    static void forgetObject(OvxBase* object);

    const bool isServer;
    // Both false in ordinary per-frame code; while a remote call runs here
    // they are its bOnServer and bOnClient.
    bool bExecutesOnServer = false;
    bool bExecutesOnClient = false;

    // The role's own count of its ticks: each tick is one turn of its tree,
    // in which every object in the tree gets one tick (OvxBase::tick). 0
    // before the first.
    uint32_t turn = 0;
    // True from the start of a turn to its end; `turn` names the last one
    // between turns.
    bool bInTurn = false;
    // Ids of registered objects linked during this turn under a parent whose
    // pass over its children had already begun, waiting for the tick they
    // may have missed (OvxBase::takeMissedTurns, after each child's tick).
    std::vector<int32_t> lateJoiners;

protected:
    explicit NetRoleBase(bool isServer);
    virtual ~NetRoleBase();
    // Drops the object from the registry when it is listed under its id.
    virtual void forget(OvxBase* object) = 0;

private:
    NetRoleBase* nextLive = nullptr;
    static NetRoleBase* firstLive;
};

// One step an object takes in each of its turns (a weapon's tick, a tween's
// advance), marked when it runs. A remote call applies on a client before
// the client's turn, so the step then takes in what the call set; on the
// server the same call may run later in that turn, after the step, and the
// thing it set would start a turn behind. Such a call asks
// passedInThisTurn() and takes the step at once, with the time and step
// (seconds) the turn gave.
struct TurnStep {
    uint32_t turn = 0; // the current role's turn when the step last ran
    double time = 0.0;
    double dt = 0.0;

    void taken(double stepTime, double stepDt);
    // The current role is in a turn and this step has run in it.
    bool passedInThisTurn() const;
};

// Sets aside, for its length, the flags of the remote call that is running,
// so that the code inside runs as the turn's own per-frame code does: a step
// taken at once from inside an every-machine call (TurnStep) sends what it
// makes and calls on the server as the step would have sent them in its
// place, where the call's flags would have had every client make it alone,
// which none does.
class TurnCodeScope {
public:
    TurnCodeScope();
    ~TurnCodeScope();
    TurnCodeScope(const TurnCodeScope&) = delete;
    TurnCodeScope& operator=(const TurnCodeScope&) = delete;

private:
    NetRoleBase* role;
    bool bSavedOnServer = false;
    bool bSavedOnClient = false;
};
