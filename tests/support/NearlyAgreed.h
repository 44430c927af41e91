#pragma once
// Fields the table of OnPurpose.h holds out of the copies that the machines
// still agree on within a bound, checked once per frame after the roles'
// turns (GameSessionFixture::frame), each client against the server:
//
// - A key carrier's glow (KeyCarrierGlow::sizeFactor). Every machine sizes
//   it from its own carrier's size times the carrier's x scale as the
//   carrier stands when that machine makes the glow: the server inside the
//   carrier's tick, after the carrier's squash of this frame (a chicken's
//   flap), a client before its turn, with the squash of the frame before (or,
//   for a carrier made in the same frame, the scale 1 it was made with: its
//   first tick sets its size and squash); and each with its own squash where
//   the carrier draws one of its own (a chick's flap from the private
//   generator). With that x scale taken out,
//   each client's glow is the server's within GLOW_BOUND; a glow a client
//   received in its copy is the server's within the same bound.
// - The base radius of a circle whose owner draws a squash of its own
//   (drawsOwnSquash): every machine reads back its own copy as a player
//   joins (the lossy values every machine then computes on), and a copy
//   carries no base radius: the reader derives it from the copy's radius and
//   the owner's scale, each with that machine's own squash. Each client's is
//   the server's within BASE_RADIUS_BOUND.
// - A key carrier's glow's fade (KeyCarrierGlow::fade.t), which the clients
//   step and the server never does. A client that saw the glow's state begin
//   (shown: growing in; shrinking: out) starts the fade as the change
//   arrives, before its turn steps it, where the server counts its time in
//   a state it timed from the end of the tick that entered it: the client's
//   progress is min(1, the fade's rate x the server's time in the state)
//   within one frame's step (the rate x the frame step). A client that
//   joined while the glow was in that state took the server's fade as it was
//   set (progress 0) and steps it from its arrival, as much as the whole
//   fade behind the server's time: its progress is min(1, the rate x its own
//   time since the arrival), within the same step.
// - A scroll turn the controller's state machine starts (a wave's start, a
//   chapter's, hyperspace), and the headings that follow the scroll
//   direction. The server advances the turn before its state machine runs,
//   so it takes the turn's first advance a frame after its clients, which
//   take the turn's call before their frame; a client that joined in the
//   turn took its progress from its copy and stands with the server. While
//   such a turn is under way on the server or on the client, each client's
//   progress is the server's or one frame's advance past it, its target
//   the server's (wrapped into [0, 2 pi) once its turn has ended), and the
//   headings of its satellites and weapon outlets the server's within the
//   turn's next advance (headingLead) and HEADING_ROUNDING. The ships'
//   headings are checked with the ships as drawn (DrawnShips.h). Outside
//   such a turn the copies compare all of these exactly.
// - An egg shell's angle (the copies carry it to 16 bits). The server's spin
//   message, sent after its hit, sets a client's angle before the shell's
//   turn of that frame, so a client's angle is the server's or the
//   server's and a frame's turn at the shell's spin, bit for bit. As a
//   client joins, every machine takes its own copies again (the copy's 16
//   bits of each angle), a client a frame's turn ahead from its own angle:
//   until the next spin message sets the angles alike, a client's angle is
//   the server's within a frame's turn, what the copies' 16 bits dropped
//   (COPIED_ANGLE_BOUND of the angle) and what the float sums of the turn
//   make of that since (TURN_ROUNDING of the angle a frame).
#include "support/NetTestWorld.h"

#include <map>
#include <set>
#include <vector>

class GameController;

class NearlyAgreed {
public:
    // Relative: a copy's 16-bit float keeps 10 bits of the value and drops
    // the rest (up to 2^-10 of it); the size a glow's call carries is cut so
    // on each machine, and a copied glow's size once.
    static constexpr float GLOW_BOUND = 1.0f / 512.0f;
    // Relative: the copy's radius and the owner's x scale, each cut by up to
    // 2^-10, on the machine that read the copy and on the server.
    static constexpr float BASE_RADIUS_BOUND = 1.0f / 256.0f;
    // Beside the frame's step: a fade's progress is a float sum of its
    // steps, the server's time in the state a double one.
    static constexpr float FADE_SLACK = 1e-4f;
    // Radians: a heading taken from a turn's end is eased to the target
    // wrapped into [0, 2 pi), where the server's next advance is measured
    // to the target as it stands (2 pi apart, in the last bits of 2 pi),
    // and an outlet adds its offset to its ship's heading (a bit of 2 pi).
    static constexpr float HEADING_ROUNDING = 1e-5f;
    // Relative: a 16-bit float keeps 10 bits of the angle and drops the
    // rest (up to 2^-10 of it), on each machine from its own angle; the two
    // drop the same way, so they part by one such cut at most.
    static constexpr float COPIED_ANGLE_BOUND = 1.0f / 1024.0f;
    // Relative, per frame: each machine's sum of the angle and a frame's
    // turn rounds by half the angle's last bit (2^-24 of it), the two apart.
    static constexpr float TURN_ROUNDING = 1.0f / 8388608.0f;

    // A scroll turn the controller's state machine started (by its rate),
    // under way: its progress below 1.
    static bool isStateMachineTurnUnderWay(const GameController& gc);
    // Radians: how far the heading moves in the next advance of
    // `frameStep` seconds of the server's scroll turn, while one its state
    // machine started is under way; 0 outside one.
    static float headingLead(const GameController& server, double frameStep);
    // Radians: a - b, brought into [-pi, pi].
    static float angleApart(float a, float b);

    // Once per frame, after the roles' turns: the clients compared in this
    // frame (connected, with their first payload) against the server.
    void check(NetRole& server, const std::vector<PipeClient*>& compared);
    void forget(PipeClient& client);

    // Comparisons so far of a client's glow with a server's glow larger than
    // nothing (a sweep checks that its carriers were compared).
    int glowsCompared = 0;
    // Comparisons so far of a client's fade with the server's time.
    int fadesCompared = 0;

private:
    // What each machine sized each glow from, by the glow's id: the
    // carrier's x scale, or 0 for a glow that came in the machine's copy.
    using Sizes = std::map<int, float>;
    void sizeNewGlows(NetRole& role, bool bMadeBeforeTurn, Sizes& sized);
    // A glow a client took in the copy it joined with: the state it was in
    // then and the client's frames since.
    struct Arrival {
        int state = 0;
        int frames = 0;
    };
    using Arrivals = std::map<int, Arrival>;
    void checkFade(const OvxBase& glow, const OvxBase& serverGlow, Arrivals& arrivals);

    // The scroll turn and the headings that follow it, while a turn the
    // state machine started is under way on either machine.
    void checkScrollTurn(NetRole& server, PipeClient& client);
    // The egg shells' angles; bCopiesTaken in a frame in which a client
    // joined (every machine took its own copies).
    void checkEggShells(NetRole& server, PipeClient& client, bool bCopiesTaken);

    // Per machine: the x scale of every enemy that may carry a key, after
    // the last frame's turns.
    std::map<NetRole*, std::map<int, float>> carriersBefore;
    std::map<NetRole*, Sizes> sizedFrom;
    std::map<NetRole*, Arrivals> arrived;
    std::set<NetRole*> comparedBefore;
    // Per client: the egg shells whose angles took their copies' rounding
    // apart from the server's and have had no spin message since, by id:
    // the radians they may stand apart by that rounding, and the frames
    // the two have turned since.
    struct CopiedShell {
        float rounding = 0.0f;
        int frames = 0;
    };
    std::map<NetRole*, std::map<int, CopiedShell>> copiedShells;
    // The server's links to its clients connected after the last frame.
    std::set<const void*> linksBefore;
};
