#pragma once
// Ogg Vorbis encoding of generated sounds, through the platform layer's
// encoder.
#include "Synth.h"

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// Encodes one channel (mono) or two (left, right; equal lengths) at
// SAMPLE_RATE with variable bit rate `quality` (-0.1 .. 1). `serial` is the
// logical stream's serial number: fixed, so the same samples always give the
// same bytes. Empty when the codec refuses.
std::string encodeVorbis(const std::vector<const Samples*>& channels, float quality, uint32_t serial);

} // namespace assetgen
