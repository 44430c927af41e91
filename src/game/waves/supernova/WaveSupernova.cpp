/*
 * Supernova debris waves. The variant sets the chunk speed and release interval passed to the
 * shared stream builder. start picks banner texts and, with a controller, the player's speech by
 * the wave's index within the planet. With no controller, the index falls back to the variant.
 */
#include "game/waves/supernova/WaveSupernova.h"

#include "game/flow/GameController.h"
#include "game/objects/GameFaces.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"
#include "game/waves/supernova/SupernovaStream.h"

#include <string>

DEFINE_WAVE_CLASS(WaveSupernova)
DEFINE_WAVE_MESSAGE(WaveSupernova, CreateWave, 0x0f1d5a80u)
DEFINE_WAVE_MESSAGE(WaveSupernova, Start, 0x9a19a407u)

namespace {

constexpr int TEXT_INCOMING = 1540;
constexpr int TEXT_CLEAR_A_PATH = 1542;
constexpr int TEXT_FASTER = 1543;
constexpr int TEXT_NEARLY_AT_THE_CORE = 1544;
constexpr int TEXT_OPEN_FIRE = 1584;
constexpr int TEXT_FLAMING_DEATH = 1585;
constexpr int TEXT_KEEP_HER_STEADY = 1586;
constexpr int TEXT_ALMOST_THERE = 1587;

constexpr int CHUNKS = 32;
constexpr float SLOWEST = 700.0f;      // units a second at variant 0
constexpr float SPEED_GAIN = 300.0f;   // more at variant 7
constexpr double LONGEST_SPAN = 10.0;  // seconds for the whole stream at variant 0
constexpr double SPAN_CUT = 3.0;       // less at variant 7
constexpr int LAST_VARIANT = 7;

GameController* controller()
{
    return dynamic_cast<GameController*>(currentGameController());
}

} // namespace

WaveSupernova::WaveSupernova()
{
    applyIndexedSettings(*this);
}

float WaveSupernova::chunkSpeed(int v)
{
    // Linear in the variant: 700 at v = 0, up to 700 + 300 = 1000 at v = 7.
    return SLOWEST + SPEED_GAIN * static_cast<float>(v) / static_cast<float>(LAST_VARIANT);
}

double WaveSupernova::releaseInterval(int v)
{
    // The whole stream's span spread over 32 chunks. v = 0 gives 10 / 32 = 0.3125 s, and v = 7
    // gives 7 / 32 = 0.21875 s.
    return (LONGEST_SPAN - SPAN_CUT * static_cast<double>(v) / LAST_VARIANT) / CHUNKS;
}

void WaveSupernova::start()
{
    GameController* gc = controller();
    const int inPlanet = gc ? gc->waveInPlanet : variant;
    // The banner fields are assigned ahead of Wave::start. Indexes other than 0, 3 and 6 leave
    // them as they were.
    if (inPlanet == 0) {
        preTitleText = TEXT_INCOMING;
        subtitleText = TEXT_CLEAR_A_PATH;
    } else if (inPlanet == 3) {
        subtitleText = TEXT_FASTER;
    } else if (inPlanet == 6) {
        subtitleText = TEXT_NEARLY_AT_THE_CORE;
    }
    Wave::start();
    supernovaView(*this);
    // Without a controller there is nowhere to show speech, so the view is the last step.
    if (!gc)
        return;
    if (inPlanet == 2)
        gc->showPlayerSpeech(TEXT_FLAMING_DEATH, std::wstring(), 0.0f);
    else if (inPlanet == 5)
        gc->showPlayerSpeech(TEXT_KEEP_HER_STEADY, std::wstring(), 0.0f);
    else if (inPlanet == 7)
        gc->showPlayerSpeech(TEXT_ALMOST_THERE, std::wstring(), 0.0f);
}

void WaveSupernova::local_createWave()
{
    WaveScript s;
    // Only the first supernova wave of the planet opens with the speech.
    if (s.controller.waveInPlanet == 0)
        s.speech(TEXT_OPEN_FIRE);
    buildSupernovaStream(s, CHUNKS, chunkSpeed(variant), releaseInterval(variant));
}
