#pragma once
// What the machines of a game hold differently on purpose, by class and
// field, with the reason: the one table the lockstep comparison of the game
// suites leaves out. Every other replicated field of every object is
// compared through its copy (ObjectView::copy).
#include "engine/present/Math3D.h"
#include "game/objects/PlayfieldRect.h"
#include "support/NetTestWorld.h"

#include <cstdint>
#include <deque>
#include <map>
#include <vector>

class BasicLink;
class GameObject;
class PlayerObject;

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

// Where each client draws the ships against where the server has them:
// another player's ship, gliding between the server's updates, within
// BOUND of the server's target in the same frame; the owner's own ship,
// drawn where its input puts the ship one round trip later, within BOUND
// of the server's target a frame later (the frame of delivery; the pipe
// has no round trip), both held inside the play fields of both frames.
// Only ships drawn (warp-in, alive) on both machines.
class DrawnShips {
public:
    // World units: the 16-bit rounding of the target in the position
    // updates and the inputs (0.5 from 1024 to 2048), with room.
    static constexpr float BOUND = 2.0f;

    // Once per frame, after the roles' turns: the clients' ships against
    // the server's.
    void check(NetRole& server, PipeClient& client);
    void forget(PipeClient& client) { drawn.erase(&client); }

private:
    struct Drawn {
        std::map<int, Vector3> ships; // its own ships' drawn targets by id
        PlayfieldRect field;          // the client's play field then
    };
    // Per client, the last frame's.
    std::map<PipeClient*, std::deque<Drawn>> drawn;
};
// Where the ship is drawn before its recoil: its position less the recoil
// along its heading.
Vector3 drawnTarget(const PlayerObject& ship);
