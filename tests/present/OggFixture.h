#pragma once
// Small Ogg Vorbis files made in the test, from PCM the test chooses.
#include <string>
#include <vector>

// Encodes interleaved samples (-1..1) of `channels` channels at `rate` Hz.
// Empty when the encoder refuses the format.
std::string encodeOggVorbis(const std::vector<float>& interleaved, int channels, int rate, float quality = 0.4f);

// `seconds` of a sine of `hz` at `amplitude`, the same on every channel.
std::vector<float> sineWave(double seconds, int channels, int rate, double hz, double amplitude);
