#pragma once
// Wave 9, "Show 'em who's boss!", the first boss fight, as a timed state
// machine of the wave: a lone astronaut wanders the upper field (1); once
// the play layer is empty the music fades (2), the ship quips (3), the
// camera jolts, the view widens to scale 2 and the boss cries, with a
// satellite tip (4); the super chick drops in (5) and 12.5 s later the
// boss-fight music starts (6) and the wave may end (7). The server alone
// watches the play layer and counts the delays; every machine runs each
// state's entry.
#include "game/flow/Wave.h"

class PlayerObject;

class WaveBossSuperchickA : public Wave {
    OVX_DECLARE_CLASS();

public:
    enum : int32_t {
        STATE_ASTRONAUT = 1,
        STATE_FADE = 2,
        STATE_QUIP = 3,
        STATE_CRY = 4,
        STATE_BOSS = 5,
        STATE_MUSIC = 6,
        STATE_FIGHT = 7,
    };
    static constexpr int TEXT_SATELLITE_TIP = 1614; // the mouse button, the key

    WaveBossSuperchickA();
    // Boss flag, music 6, Wave::start (which keeps a music already chosen).
    void start() override;
    // Server: the astronaut's state ends on the first tick with an empty
    // play layer.
    void tick(double time, double dt) override;
    // Wave's part, then the state (signed varint) and the time in it (16-bit
    // float). A joiner only stores them; a state outside 0..7 fails the copy.
    void netReplicate(Packet& packet) override;
    // Only in the fight state, with both enemy counters at 0.
    bool isFinished() override;
    void local_onStateChange() override;
    // Enters the astronaut's state at once, on every machine.
    void local_createWave() override;

    // The ship the tip is about: the only player's in a local game; null in
    // a network game or between lives.
    static PlayerObject* tipShip();

private:
    void enterAstronaut();
    void enterCry();
};
