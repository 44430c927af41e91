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

namespace {

// The third group's scripts build from the variant (box counts, speeds): a
// copy or call naming one the table never makes for the class is refused.
bool acceptsIndexedVariant(const Wave& wave, int variant)
{
    const WaveClassInfo* row = WaveIndex::findById(wave.getClass()->id);
    if (!row || row->group != 3)
        return true;
    if (row->numUses == 0)
        return variant == 0;
    for (int i = 0; i < row->numUses; ++i)
        if (row->uses[i].variant == variant)
            return true;
    return false;
}

const bool variantCheckInstalled = (Wave::acceptsVariant = &acceptsIndexedVariant, true);

} // namespace
