/*
 * Makes test audio: sineWave fills interleaved PCM with one sine copied to every channel, and
 * encodeOggVorbis splits such samples into one plane per channel and hands pointers to those
 * planes, with the frame count, rate and quality, to encodeOggVorbisChannels.
 */
#include "OggFixture.h"

#include "platform/OggVorbisEncoder.h"

#include <cmath>

std::string encodeOggVorbis(const std::vector<float>& interleaved, int channels, int rate, float quality)
{
    // Fewer than one channel gives an empty file and keeps the division below from dividing by
    // zero.
    if (channels < 1)
        return {};
    const size_t count = static_cast<size_t>(channels);
    // Samples left after the last whole frame are dropped: 7 samples of 2 channels make 3 frames.
    const size_t frames = interleaved.size() / count;
    std::vector<std::vector<float>> planes(count, std::vector<float>(frames));
    std::vector<const float*> pointers;
    for (size_t c = 0; c < count; ++c) {
        for (size_t i = 0; i < frames; ++i)
            planes[c][i] = interleaved[i * count + c];
        pointers.push_back(planes[c].data());
    }
    return encodeOggVorbisChannels(pointers, frames, rate, quality, 20261212);
}

std::vector<float> sineWave(double seconds, int channels, int rate, double hz, double amplitude)
{
    // Truncated: 0.25 s at 22050 Hz is 5512.5, so 5512 frames.
    const auto frames = static_cast<size_t>(seconds * rate);
    std::vector<float> out(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < frames; ++i) {
        auto v = static_cast<float>(amplitude * std::sin(2.0 * M_PI * hz * static_cast<double>(i) / rate));
        for (int c = 0; c < channels; ++c)
            out[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] = v;
    }
    return out;
}
