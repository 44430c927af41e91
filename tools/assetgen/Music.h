#pragma once
// Plays a written tune into stereo samples: a lead melody, a bass line,
// soft chords and drums, each on a small synthesised instrument.
#include "Synth.h"
#include "Tunes.h"

#include <string>

namespace assetgen {

struct Stereo {
    Samples left, right;
};

bool isInstrument(const std::string& name);

// A looping tune is exactly its bars long, and notes that ring past its end
// sound at its start, so it repeats without a seam. A tune played once gets
// a short ring-out after its last bar.
Stereo renderTune(const Tune& tune, bool bLoop);

} // namespace assetgen
