#pragma once
// Wave 29, "Egg Cannon Confrontation": the egg cannon flies past (the ship
// taunts it), and 9.5 s after the formation call the mother-hen ship comes
// in its place (1); 3 s later two banner lines tell the change while the
// view closes in from scale 3 to 2 (2); then the fight runs until nothing
// counted is left (3). The server counts the delays; every machine runs
// each state's entry.
#include "game/flow/Wave.h"

class WaveBossMotherHen4 : public Wave {
    OVX_DECLARE_CLASS();

public:
    enum : int32_t {
        STATE_MOTHER_HEN = 1,
        STATE_REVEAL = 2,
        STATE_FIGHT = 3,
    };
    static constexpr double CANNON_TO_MOTHER_HEN = 9.5; // seconds after the formation call
    static constexpr double MOTHER_HEN_TO_REVEAL = 3.0;
    static constexpr float FIGHT_SCALE = 2.0f;

    WaveBossMotherHen4();
    // The egg cannon's start: boss flag, music 6, scroll angle 0, scale 3.
    void start() override;
    // Wave's part, then the state (signed varint) and the time in it (16-bit
    // float). A joiner only stores them; a state outside 0..3 or a time that
    // is no number fails the copy.
    void netReplicate(Packet& packet) override;
    // Only in the fight state, with both enemy counters at 0.
    bool isFinished() override;
    void local_onStateChange() override;
    // The taunt and the passing egg cannon; the mother hen's state is set
    // for 9.5 s later.
    void local_createWave() override;
};
