/*
 * Maps a droid-planet wave, given by its registered class id and variant, to its galaxy line from
 * a fixed table.
 */
#include "game/waves/droids/DroidPlanetSpeech.h"

#include "game/waves/WaveIndex.h"

namespace {

struct GalaxyLine {
    const wchar_t* waveClass;
    int variant;
    int text;
};

// Waves 90 to 97 in order; the texts are BUBBLEGALAXY1 to 8.
constexpr GalaxyLine LINES[] = {
    {L"WaveDroidHorizontal", 0, 1589}, {L"WaveDroidSurround", 0, 1590}, {L"WaveDroidAttack", 1, 1591},
    {L"WaveDroidsPath", 0, 1592},      {L"WaveDroidRows", 0, 1593},     {L"WaveDroidHorizontal", 1, 1594},
    {L"WaveDroidSurround", 1, 1595},   {L"WaveDroidsPath", 1, 1596},
};

} // namespace

// Scans the table in order and looks each class name up through WaveIndex on every call; the first
// row matching both id and variant wins, otherwise 0.
int DroidPlanetSpeech::galaxyText(uint32_t classId, int variant)
{
    for (const GalaxyLine& line : LINES) {
        const WaveClassInfo* row = WaveIndex::find(line.waveClass);
        if (row && row->classId == classId && line.variant == variant)
            return line.text;
    }
    return 0;
}
