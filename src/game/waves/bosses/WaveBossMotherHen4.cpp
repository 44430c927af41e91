/*
 * Runs a timed three-step boss intro. local_createWave taunts, sends in the egg cannon and books
 * STATE_MOTHER_HEN. From then on, each entry in local_onStateChange does its effects and books the
 * next state through setState with a delay. netReplicate appends the timed state to Wave's part,
 * and isFinished leaves the base end check closed until STATE_FIGHT is reached.
 */
#include "game/waves/bosses/WaveBossMotherHen4.h"

#include "engine/core/Packet.h"
#include "game/bosses/cannon/BossEggCannonA.h"
#include "game/bosses/motherhen/BossMotherHen4A.h"
#include "game/flow/GameController.h"
#include "game/objects/GameFaces.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"
#include "game/waves/WaveStarts.h"

#include <cmath>
#include <string>

DEFINE_WAVE_CLASS(WaveBossMotherHen4)
DEFINE_WAVE_MESSAGE(WaveBossMotherHen4, Start, 0x37501d19u)
DEFINE_WAVE_MESSAGE(WaveBossMotherHen4, CreateWave, 0x02c61cd2u)
DEFINE_WAVE_MESSAGE(WaveBossMotherHen4, OnStateChange, 0x6714c5cfu)

namespace {

constexpr int TEXT_TAUNT = 1567;      // "Hah! Prepare to die!"
constexpr int TEXT_COME_BACK = 1569;  // "Hey! Come back here!"
constexpr int TEXT_ESCAPE = 1467;     // banner line 1
constexpr int TEXT_MOTHER_HEN = 1468; // banner line 2
constexpr float REVEAL_SECONDS = 3.0f;
constexpr float ZOOM_RATE = 1.0f; // per second: scale 3 to 2 in 1 s

} // namespace

WaveBossMotherHen4::WaveBossMotherHen4()
{
    applyIndexedSettings(*this);
}

void WaveBossMotherHen4::start()
{
    runIndexedStart(*this);
}

void WaveBossMotherHen4::local_createWave()
{
    WaveScript s;
    s.speech(TEXT_TAUNT);
    s.spawnEnemy<BossEggCannonA>();
    // Counted from here whatever becomes of the cannon meanwhile.
    setState(STATE_MOTHER_HEN, CANNON_TO_MOTHER_HEN);
}

void WaveBossMotherHen4::local_onStateChange()
{
    // With no GameController this returns before any setState, so no later state gets booked from
    // this entry.
    auto* gc = dynamic_cast<GameController*>(currentGameController());
    if (!gc)
        return;
    switch (state) {
    case STATE_MOTHER_HEN: {
        gc->showPlayerSpeech(TEXT_COME_BACK, std::wstring(), 0.0f);
        WaveScript s;
        s.spawnEnemy<BossMotherHen4A>();
        // The reveal is booked from here, so its 3 s count from the mother hen's arrival, 12.5 s
        // after the formation call.
        setState(STATE_REVEAL, MOTHER_HEN_TO_REVEAL);
        break;
    }
    case STATE_REVEAL:
        gc->setMessage(1, TEXT_ESCAPE, REVEAL_SECONDS, std::wstring());
        gc->setMessage(2, TEXT_MOTHER_HEN, REVEAL_SECONDS, std::wstring());
        gc->setPlayfieldScale(FIGHT_SCALE, ZOOM_RATE);
        // A delay of 0 moves straight on; STATE_FIGHT has no case, so the chain stops there.
        setState(STATE_FIGHT, 0.0);
        break;
    default:
        break;
    }
}

void WaveBossMotherHen4::netReplicate(Packet& packet)
{
    Wave::netReplicate(packet);
    // STATE_FIGHT is passed as the highest state, so the 0..3 range the copy accepts follows the
    // enum.
    replicateTimedState(packet, STATE_FIGHT);
}

bool WaveBossMotherHen4::isFinished()
{
    // Before the fight the base check is never consulted, so a field emptied during the cannon's
    // pass cannot end the wave.
    return state == STATE_FIGHT && Wave::isFinished();
}
