#pragma once
// A remote procedure call: one message class per remote method, derived from
// RPC and registered with RPC as its parent, whose object carries the target
// and the arguments. The public method (the stub) fills a message on the
// stack and calls `call`; the message travels when this machine must send it
// and runs here (execute -> the target's local_ method) when this machine is
// one that runs it. A receiving machine rebuilds the message from the command
// stream and runs it through executeLocally as well.
//
// The kinds in use (flags fixed per message class):
//   every machine   bOnServer, bOnClient     the server runs it and sends it on
//   clients only    bOnClient                the server sends it, clients run it
//   client request  bOnServer, bClientCallable   a client sends it, the server runs it
//
// A client request is refused unless its message class declares whose it is
// to make (getCallOwner): the server runs it only when the rule, checked
// against the connection that sent it, passes, and ends the session of a
// client that sends a call it may not make. A game's request class declares
// its rule and nothing else:
//
//   CallOwner getCallOwner() const override { return CallOwner::TargetPlayer; }
//
// The server records which connection owns which object (NetRole::setOwner)
// and which player object another object belongs to (NetRole::playerObjectOf).
#include "engine/core/RuntimeObject.h"

class OvxBase;
class Packet;
class PropertyContainer;
class RuntimeClass;

class RPC : public RuntimeObject {
    OVX_DECLARE_CLASS();

public:
    // Whose a client request is to make, checked on the server against the
    // connection that sent it.
    enum class CallOwner {
        Undeclared,   // no client may make it
        Target,       // the connection that owns the target
        TargetPlayer, // the connection that owns the player object the target belongs to
        AnyPeer,      // any connection with a session: a request the server checks itself
    };

    RPC() = default;
    RPC(bool bOnServer, bool bOnClient, bool bClientCallable)
        : bOnServer(bOnServer), bOnClient(bOnClient), bClientCallable(bClientCallable)
    {
    }

    // The target (doPointer2), then each argument in parameter order.
    virtual void serialize(Packet& packet);
    // One unnamed property per argument, for showing a message's contents.
    virtual void addPropertiesTo(PropertyContainer* container);
    // Calls the target's local_ method with the arguments.
    virtual void execute();
    // The class the target must be of (OvxBase here): a message class whose
    // target is of a narrower class says so, and its execute may then cast.
    virtual const RuntimeClass* getTargetClass() const;
    // Whether the call can run: a target of the target class, and arguments
    // the method takes (message classes with object arguments check them).
    // A message that is not acceptable is refused, never run.
    virtual bool isAcceptable() const;
    // The rule of a client request; Undeclared here, so a request class that
    // declares none is refused from every client.
    virtual CallOwner getCallOwner() const { return CallOwner::Undeclared; }

    // Whether the message must be sent from this machine. An every-machine
    // call from a client's own code is fatal: "Can't call '%s::%s' client-side."
    static bool executeRemotely(RPC& message);
    // Runs the message when this machine is one that runs it, with the
    // role's two flags set to the message's for the length of the call.
    static void executeLocally(RPC& message);

    // The stub's steps: target = object; send when it must travel; run here.
    // A network role must be current. A call that is not acceptable is
    // logged and goes nowhere.
    void call(OvxBase* object);

    bool bOnServer = false;
    bool bOnClient = false;
    bool bClientCallable = false;
    OvxBase* target = nullptr;
    bool bSavedExecutesOnServer = false;
    bool bSavedExecutesOnClient = false;
};
