#pragma once
// Ogg Vorbis encoding, for the tools and tests that make sound files: the
// game itself only decodes (OggVorbis.h) and never links this.
#include <cstddef>
#include <span>
#include <string>

// Encodes `frames` frames given as one array of samples a channel, at
// `rate` Hz with variable bit rate `quality` (-0.1 .. 1). Samples beyond
// -1..1 are clamped. `serial` is the logical stream's serial number: fixed,
// so the same samples always give the same bytes. Empty when the codec
// refuses the format.
std::string encodeOggVorbisChannels(std::span<const float* const> channels, size_t frames, int rate, float quality,
                                    int serial);
