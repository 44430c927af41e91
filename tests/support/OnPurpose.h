#pragma once
// What the machines of a game hold differently on purpose, by class and
// field, with the reason: the one table the lockstep comparison of the game
// suites leaves out. Every other replicated field of every object is
// compared through its copy (ObjectView::copy).
#include "engine/present/Math3D.h"
#include "support/NetTestWorld.h"

#include <cstdint>
#include <vector>

class BasicLink;
class GameObject;

// The values an entry holds while a copy is written, to give back after.
struct HeldValues {
    Vector3 position;
    float target[2] = {};
    double times[3] = {};
    BasicLink* children[2] = {}; // first and last
    std::vector<uint8_t> bytes;  // a larger field in its stored form
};

struct OnPurpose {
    const char* what; // the C++ class (and case) and the field
    const char* why;
    bool (*applies)(OvxBase& object);
    // While the copy is written: the field at the value every machine
    // agrees on (the server's, where a client keeps it; else a fixed one),
    // the values it had kept in `held`; then `giveBack` restores them.
    void (*hold)(OvxBase& object, HeldValues& held);
    void (*giveBack)(OvxBase& object, const HeldValues& held);
    // The field is the position: the view's position is held at the same
    // value (a GameObject's).
    bool bPosition;
};
extern const OnPurpose ON_PURPOSE[];
// Set by a suite whose server code runs between two frames (the waves
// suite's onServer), where what it makes is stamped with the frame before.
extern bool bServerCodeBetweenFrames;
extern const size_t ON_PURPOSE_COUNT;

// The copy writer of the game suites (copyWriter): the object's
// netReplicate with every field of the table held, then given back.
void writeAgreedCopy(NetRole& role, OvxBase& object, Packet& packet);
// The view with the positions the table names held as it holds them.
void leaveOutOnPurpose(OvxBase& object, ObjectView& view);
// An object that draws a squash of its own on each machine, over a base size
// every machine agrees on (a chick, a bubble, a chick boss): its scale and
// its shapes' radii are compared as the base size alone.
bool drawsOwnSquash(OvxBase& object);
