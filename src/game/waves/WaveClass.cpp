#include "game/waves/WaveClass.h"

void applyIndexedSettings(Wave& wave)
{
    const WaveClassInfo* row = WaveIndex::findById(wave.getClass()->id);
    if (!row)
        return;
    wave.preTitleText = row->preTitleText;
    wave.titleText = row->titleText;
    wave.subtitleText = row->subtitleText;
    wave.bCleanSweepOffered = row->bCleanSweepOffered;
}
