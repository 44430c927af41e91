/*
 * Checks that one or two equal-length channels were given, collects their sample pointers, and
 * passes them to the platform Ogg Vorbis encoder.
 */
#include "VorbisEncoder.h"

#include "platform/OggVorbisEncoder.h"

namespace assetgen {

std::string encodeVorbis(const std::vector<const Samples*>& channels, float quality, uint32_t serial)
{
    const int numChannels = static_cast<int>(channels.size());
    if (numChannels < 1 || numChannels > 2)
        return {};
    const size_t frames = channels[0]->size();
    std::vector<const float*> pointers;
    for (const Samples* c : channels) {
        if (c->size() != frames)
            return {};
        pointers.push_back(c->data());
    }
    // The mask keeps the serial nonnegative as an int; for example, 0xFFFFFFFF becomes 0x7FFFFFFF.
    return encodeOggVorbisChannels(pointers, frames, SAMPLE_RATE, quality, static_cast<int>(serial & 0x7FFFFFFF));
}

} // namespace assetgen
