#pragma once
// Where each machine draws the ships and what rides on them, against where
// the server has them: the comparison of the places the copy comparison
// leaves out (the table of OnPurpose.h holds them there), run every frame
// in the game suites (DrawnShips::check) and on the digests of a
// two-process run (FrameDigest).
//
// A ship is compared by its target, the point it is drawn at before its
// recoil; the recoil on its own, as an ease every machine runs from the same
// kicks; what rides on the ship (its satellite docks, a docked satellite and
// its glide to the mount, the warp-in ring, the orbiters) by its offset from
// the ship where the same machine draws it.
//
// A kick the server's weapon makes in the ship's turn lands after that
// turn's advance of the ease, where the clients take it before their turn
// and advance it in it: from then until the ease ends, the server's ease
// stands exactly one advance (one frame step at its rate) behind the
// clients', and equal again at its end. The ship is drawn at its target
// plus the eased value along its heading, so its drawn place on a client
// may stand off the server's by the two values' difference: for a kick k
// at rate r and a frame step dt at most |k| (2 r dt - (r dt)^2), the most
// in the kick's first frame (the weapons' largest kick, 16 units at rate 4,
// gives 2.06 units at 60 frames a second, 1.94 at 64), shrinking to none
// as the ease ends. The comparison asks for exactly that one advance and
// nothing else (RecoilSight::shipEaseAdvanced); no screen draws the server's
// ship.
//
// The server's warp-in ring never moves and is drawn nowhere: its sight
// stands at the server's ship (offset 0), so each client's ring is
// compared against where the server has the ship. A joiner's ring takes
// its ship's place in its first tick, before it is drawn.
#include "engine/present/Math3D.h"
#include "game/objects/PlayfieldRect.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

class NetRole;
class PipeClient;

// A kick along the heading as one machine eases it (InterpolatedValue).
struct RecoilSight {
    float value = 0.0f;
    float from = 0.0f;
    float rate = 0.0f;
    float t = 0.0f;

    // Eased out, or never kicked: the next kick starts afresh.
    bool atRest() const { return value == 0.0f && (t >= 1.0f || from == 0.0f); }
    // The same ease: at rest on both, or the same kick at the same point of
    // its ease.
    bool sameAs(const RecoilSight& other) const;
    // A ship's ease (PlayerObject::recoilOffset, eased to 0) one advance of
    // `frameStep` seconds further, computed as the ship computes it.
    RecoilSight shipEaseAdvanced(double frameStep) const;
};

struct ShipSight {
    int32_t id = 0;
    uint32_t ownerHost = 0; // the machine of the owning player (0: none)
    int32_t state = 0;
    // Where the machine has the ship before its recoil: the server its
    // target, a client where it draws it (its place less the recoil along
    // the heading).
    Vector3 at;
    // On the owner's machine: the target of the newest input message it
    // sent (one in every frame that is a network tick), not its local
    // target where that moved after the message went out.
    Vector3 input;
    RecoilSight recoil;
    // Radians: the heading it flies, which turns its mounts. A client's is
    // the server's within the server's headingLead (the scroll turns the
    // controller's state starts run a frame's advance behind on the server,
    // and the ships' headings with them), and NearlyAgreed's rounding.
    float heading = 0.0f;
};

struct RiderSight {
    enum Kind { DOCK = 1, SATELLITE = 2, ATTACHMENT = 3 };
    int32_t id = 0;
    int32_t shipId = 0;
    int32_t kind = 0;
    // Its place less the share of its ship's place it carries and less its
    // own kick: a dock, a satellite on its mount, the ring and an orbiter
    // carry the whole ship (a dock and a satellite its target, the others
    // its place with the recoil); a satellite gliding to its mount carries
    // the share of its glide done and keeps the rest at the point where it
    // was caught.
    Vector3 offset;
    // What the offset may differ by on purpose: a gliding satellite starts
    // where each machine had it when it took the catch (the server after the
    // satellite's drift of that frame, a client before it), one frame's drift
    // apart, of which the share still to glide is left.
    float slack = 0.0f;
    RecoilSight recoil; // a docked satellite's own kick
    // World units: the length of the part of the offset that does not turn
    // with the ship's heading (the rest - a mount, the share of a glide to
    // it - turns with it): 0 for a dock; for a gliding satellite the share
    // still at its start; the whole offset of the ring and an orbiter.
    float unturned = 0.0f;
};

// What one machine draws after a frame.
struct DrawnSights {
    uint32_t hostUID = 0; // the machine's own player's host (0 on the server)
    PlayfieldRect field;
    double roundTrip = -1.0; // seconds to the server and back; -1 without one
    double frameStep = 0.0;  // seconds
    // Radians, on the server: how far its scroll turn moves the heading in
    // its next frame while a turn its state machine started is under way
    // (NearlyAgreed::headingLead); 0 outside one.
    float headingLead = 0.0f;
    std::vector<ShipSight> ships;   // by ascending id
    std::vector<RiderSight> riders; // by ascending id
};
// `frameStep` in seconds: a frame's drift of a gliding satellite's start.
DrawnSights drawnSightsOf(NetRole& role, double frameStep);

// One client's comparison with the server, frame by frame: what it
// remembers between frames (the owner's last drawing, the kicks in step,
// the inputs sent).
class DrawnComparison {
public:
    // World units: the 16-bit rounding of the target in the position
    // updates and the inputs (0.5 from 1024 to 2048), with room.
    static constexpr float BOUND = 2.0f;
    // World units: a rider's offset from its ship is computed on every
    // machine from the same numbers (the mount, the orbit, the glide's
    // progress); its sums at play-field magnitudes round in the fourth
    // decimal. A rider is drawn within BOUND + RIDER_BOUND of the server's.
    static constexpr float RIDER_BOUND = 0.01f;
    // Seconds a ship's or a docked satellite's kick may stay out of step
    // where the design lets it part - at a ship's warp-in, whose kick each
    // machine computes for itself; on a joiner, whose copies carry no kick -
    // before it counts as a fault: the longest ease a kick starts is the
    // warp-in's second, which smaller kicks under fire restart from where
    // it stands, for a few seconds at most.
    static constexpr double REJOIN = 5.0;

    // Over the in-process pipe the owner's input reaches the server in the
    // next frame, over UDP whenever it arrives (bPipe false).
    explicit DrawnComparison(bool bPipe) : bPipe(bPipe) {}

    // The server's and the client's sights after the same frame (a
    // two-process run pairs the client's n-th frame with the server's n-th
    // since the join); appends what differs, one line each.
    void frame(const DrawnSights& server, const DrawnSights& client, std::vector<std::string>& faults);

private:
    struct Kick {
        bool bInStep = false;
        // A ship's: the server's ease one advance behind the client's, from
        // a kick made in the server ship's turn until the ease ends.
        bool bServerBehind = false;
        double outFor = 0.0; // seconds out of step
        int32_t state = 0;   // the ship's last frame's state on the client
    };
    // `bShip`: a ship's kick, which the server may ease one advance behind.
    void compareKick(const char* what, int32_t id, const RecoilSight& server, const RecoilSight& client,
                     bool bMayLeave, bool bShip, double frameStep, Kick& kick, std::vector<std::string>& faults);
    void compareOwnShip(const ShipSight& client, const DrawnSights& server, const DrawnSights& clientSights,
                        std::vector<std::string>& faults);

    bool bPipe;
    std::map<int32_t, Kick> shipKicks;
    std::map<int32_t, Kick> riderKicks;
    int clientFrames = 0; // frames compared
    // The pipe: the owner's ships as drawn in the last frame.
    std::map<int32_t, Vector3> ownDrawn;
    // UDP: the inputs the client sent per own ship, by its frame (the oldest
    // first); per own ship the earliest of them the server may still be
    // following, and where the server had it in the last frame.
    std::deque<std::map<int32_t, Vector3>> sent;
    int sentBase = 1; // the client frame of sent.front()
    std::map<int32_t, int> following;
    std::map<int32_t, Vector3> previousServerAt;
};

// The comparison of the game suites: each client against the server after
// every frame.
class DrawnShips {
public:
    // Once per frame, after the roles' turns: the client's ships and riders
    // against the server's.
    void check(NetRole& server, PipeClient& client, double frameStep);
    void forget(PipeClient& client) { pairings.erase(&client); }

private:
    std::map<PipeClient*, DrawnComparison> pairings;
};
