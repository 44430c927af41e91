/*
 * Maps each WaveStart kind to a fixed order of steps. Fields are set first where a kind needs them
 * (the boss flag, the music), then Wave::start runs, then the scroll angle, play-field scale or
 * zone label is applied after it. runIndexedStart finds the wave's row in WaveIndex by class id
 * and runs the kind that row names.
 */
#include "game/waves/WaveStarts.h"

#include "engine/core/RuntimeClass.h"
#include "game/flow/Wave.h"

namespace {

constexpr int MUSIC_EGG_CANNON = 6;
constexpr float EGG_CANNON_SCALE = 3.0f;
constexpr float WIDE_BOSS_SCALE = 2.0f;
constexpr float WIDE_SCALE = 1.5f;
constexpr float SAFE_LABEL_RADIUS = 100.0f;   // units
constexpr float CIRCUS_LABEL_RADIUS = 250.0f; // units at scale 1

// The label shows on the clients only; on the server the call does nothing.
void safeLabel(Wave& wave)
{
    wave.showZoneLabel(0.0f, 0.0f, 0.0f, SAFE_LABEL_RADIUS, true);
}

void wideForVariantOne(Wave& wave)
{
    // Only variant 1 widens to 1.5; any other variant keeps the scale that Wave::start left.
    if (wave.variant == 1)
        wave.playfieldScale = WIDE_SCALE;
}

} // namespace

void runWaveStart(Wave& wave, WaveStart kind)
{
    switch (kind) {
    case WaveStart::Boss:
        wave.bBoss = true;
        wave.Wave::start();
        break;
    case WaveStart::EggCannon:
        wave.bBoss = true;
        wave.music = MUSIC_EGG_CANNON;
        wave.Wave::start();
        wave.scrollAngle = 0.0f;
        wave.playfieldScale = EGG_CANNON_SCALE;
        break;
    case WaveStart::WideBoss:
        wave.bBoss = true;
        wave.Wave::start();
        wave.playfieldScale = WIDE_BOSS_SCALE;
        break;
    case WaveStart::WideVariant:
    // Both kinds share one path, and nothing here tells them apart.
    case WaveStart::WiderSecondVariant:
        wave.Wave::start();
        wideForVariantOne(wave);
        break;
    case WaveStart::Wide:
        wave.Wave::start();
        wave.playfieldScale = WIDE_SCALE;
        break;
    case WaveStart::SafeZone:
        wave.Wave::start();
        safeLabel(wave);
        break;
    case WaveStart::WiderSecondVariantSafeZone:
        wave.Wave::start();
        wideForVariantOne(wave);
        safeLabel(wave);
        break;
    case WaveStart::Circus:
        wave.Wave::start();
        wave.playfieldScale = WIDE_SCALE;
        // The radius uses the scale set one line up, so 250 times 1.5 gives a 375-unit label,
        // while the safe label keeps a fixed 100.
        wave.showZoneLabel(0.0f, 0.0f, 0.0f, CIRCUS_LABEL_RADIUS * wave.playfieldScale, false);
        break;
    case WaveStart::Unlisted:
    case WaveStart::Base:
    case WaveStart::PlainOwn:
    case WaveStart::Supernova:
        wave.Wave::start();
        break;
    }
}

void runIndexedStart(Wave& wave)
{
    const WaveClassInfo* row = WaveIndex::findById(wave.getClass()->id);
    // A class id with no row falls back to Base, which runs Wave::start alone.
    runWaveStart(wave, row ? row->start : WaveStart::Base);
}
