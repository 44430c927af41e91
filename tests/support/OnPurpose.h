#pragma once
// What the machines of a game hold differently on purpose, by class and
// field, with the reason: the one table the lockstep comparison of the game
// suites leaves out. Every other replicated field of every object is
// compared through its copy (ObjectView::copy).
#include "engine/present/Math3D.h"
#include "support/NetTestWorld.h"

#include <cstdint>
#include <map>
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

// The hits' pushes a joining client lacks. A copy carries no flinch or
// knock-back, so a client shows a chicken, chick or astronaut unpushed for
// the rest of a push that was under way on the server as it joined (a
// quarter second at most), and with it what stands on the enemy, rides on
// its frame or runs from it; and a hit that lands while the two machines
// have the enemy in different places kicks it from each machine's place,
// so their kicks part again until one lands where they agree or the kicks
// have eased out. Kept for each joined client; while a Held lives, the
// table holds these pushes out of the copies of that client and of the
// server, and every other client compares the pushes exactly.
class JoinPushes {
public:
    // In the client's first frame compared, after the turns: the enemies
    // whose kick the client has otherwise than the server, or whose place
    // shows a push on the server.
    void joined(NetRole& server, NetRole& client);
    // In every later frame, after the turns: drops the enemies whose kicks
    // have come together and whose places show it.
    void frame(NetRole& server, NetRole& client);
    bool empty() const { return pushes.empty(); }

    // While one lives, the table holds these pushes out of the copies. One
    // at a time.
    class Held {
    public:
        explicit Held(const JoinPushes& pushes);
        ~Held();
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;
    };
    // While one lives, the table holds every push out of the copies, on
    // every machine: for a machine that cannot tell which pushes its peer
    // lacks (the two-process runs, each writing its own copies).
    class EveryPushHeld {
    public:
        EveryPushHeld();
        ~EveryPushHeld();
        EveryPushHeld(const EveryPushHeld&) = delete;
        EveryPushHeld& operator=(const EveryPushHeld&) = delete;
    };

    struct Push {
        // After this frame's turns the two machines' kicks differ. The
        // enemy places itself before its kick eases on: its place shows
        // the kicks as they were after the frame before (bShown), what
        // rides on its frame with a turn before the enemy's those of the
        // frame before that (bShownBefore).
        bool bApart = true;
        bool bShown = true;
        bool bShownBefore = false;
        // The enemy's transform without the push, after this frame's turns
        // and the frame before's.
        Matrix now = Matrix::identity();
        Matrix before = Matrix::identity();
    };
    // By the pushed enemy's id.
    std::map<int, Push> pushes;
};

// The state requests a joining client lacks. A copy carries the state but
// not the request the server has pending or made last (stateGoto): the
// joiner holds the copy's, and a request made while the two differ may be
// taken on one machine alone (a request for the state already asked for
// changes nothing). The super chick A, the infinite chick A and the wingman
// ask at once for the re-arm state 0 after each timed shot but the last: a
// client that joined while such a shot was asked for passes over it, its
// request being the copy's 0, and shows the shot's state until the next shot
// (a quarter second at most; a shot that ends the burst asks for nothing at
// once). The infinite chick B asks at once, every frame it waits, for the
// attack the server has asked for half a second ahead: a client that joined
// while it waited attacks at once and counts the attack twice, showing the
// attack until the server's and the count one ahead until the wander that
// ends the round. Kept for each joined client, by object; while a Held
// lives, the table holds those objects' state (and the infinite chick B's
// count) at the server's, in the views and the copies of that client and of
// the server; every other client compares them exactly.
class JoinRequests {
public:
    // In the client's first frame compared, after the turns: the objects of
    // those classes whose request on the server as it wrote the client's
    // world differed from the client's as it read it.
    void joined(NetRole& server, PipeClient& client);
    // In every later frame, after the turns: drops the objects whose
    // requests, states and counts agree.
    void frame(NetRole& server, NetRole& client);
    bool empty() const { return apart.empty(); }

    // While one lives, the table holds these objects' states. One at a time.
    class Held {
    public:
        explicit Held(const JoinRequests& requests);
        ~Held();
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;
    };

    // The server's values, after this frame's turns.
    struct Apart {
        int state = 0;
        int32_t attacks = 0; // the infinite chick B's count
    };
    // By the object's id.
    std::map<int, Apart> apart;
};

// The copy writer of the game suites (copyWriter): the object's
// netReplicate with every field of the table held, then given back.
void writeAgreedCopy(NetRole& role, OvxBase& object, Packet& packet);
// The view with the positions the table names held as it holds them.
void leaveOutOnPurpose(OvxBase& object, ObjectView& view);
// An object that draws a squash of its own on each machine, over a base size
// every machine agrees on (a chick, a bubble, a chick boss): its scale and
// its shapes' radii are compared as the base size alone.
bool drawsOwnSquash(OvxBase& object);
// An egg shell (EggShell or a variant) of the real class, whose angle
// NearlyAgreed compares (a suite below its library may register a stand-in
// under its id).
bool isEggShell(OvxBase& object);
