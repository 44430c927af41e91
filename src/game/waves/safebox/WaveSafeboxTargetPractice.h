#pragma once
// Wave 8, target practice: a safebox glides to the centre (state 1); once it
// is cracked the player docks its satellite (state 2); two seconds after the
// satellite is gone (3), eight chickens drop in as targets (4) and the wave
// ends when they are dead (5). The server alone watches the containers and
// moves the states on; every machine runs each state's entry.
#include "game/flow/Wave.h"

class WaveSafeboxTargetPractice : public Wave {
    OVX_DECLARE_CLASS();

public:
    static constexpr int LAST_STATE = 5;

    WaveSafeboxTargetPractice();
    void tick(double time, double dt) override;
    // Wave's part, then the state (signed varint) and the time in it (16-bit
    // float). A joiner only stores them; a state outside 0..5 or a time that
    // is not finite fails the copy.
    void netReplicate(Packet& packet) override;
    bool isFinished() override;
    void local_onStateChange() override;
    // Enters state 1.
    void local_createWave() override;

private:
    void enterBox();
    void enterTargets();
};
