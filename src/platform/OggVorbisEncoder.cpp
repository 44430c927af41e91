/*
 * Turns planar float samples into a complete Ogg Vorbis stream, returned as a string of page
 * bytes. The encoder state is set up in the order libvorbis needs and the three header packets go
 * out first. Samples then go in CHUNK frames at a time. After each slice, drain moves every
 * finished block through analysis and bit-rate management into packets and writes out each full
 * Ogg page. A zero-length write ends the stream, a final drain and flush emit what remains, and
 * all state is cleared.
 */
#include "platform/OggVorbisEncoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace {

void appendPage(std::string& out, const ogg_page& page)
{
    out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

// Frames handed to the analysis per call.
constexpr int CHUNK = 1024;

} // namespace

std::string encodeOggVorbisChannels(std::span<const float* const> channels, size_t frames, int rate, float quality,
                                    int serial)
{
    const int numChannels = static_cast<int>(channels.size());
    vorbis_info info;
    vorbis_info_init(&info);
    // When the codec refuses the format only info has been initialised, so only info is cleared.
    if (vorbis_encode_init_vbr(&info, numChannels, rate, quality) != 0) {
        vorbis_info_clear(&info);
        return {};
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    std::string out;
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // The headers stand on pages of their own, as decoders expect.
    while (ogg_stream_flush(&stream, &page))
        appendPage(out, page);

    // Must run after every vorbis_analysis_wrote. pageout emits only full pages, so any partial
    // page waits for the final flush.
    auto drain = [&] {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page))
                    appendPage(out, page);
            }
        }
    };
    for (size_t done = 0; done < frames;) {
        // Example: 2500 frames go in as slices of 1024, 1024 and 452.
        const int n = static_cast<int>(std::min<size_t>(CHUNK, frames - done));
        float** buffer = vorbis_analysis_buffer(&dsp, n);
        for (int c = 0; c < numChannels; ++c)
            for (int i = 0; i < n; ++i)
                buffer[c][i] = std::clamp(channels[static_cast<size_t>(c)][done + static_cast<size_t>(i)], -1.0f, 1.0f);
        vorbis_analysis_wrote(&dsp, n);
        drain();
        done += static_cast<size_t>(n);
    }
    // End of stream: the last page's granule position gives the exact length.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page))
        appendPage(out, page);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}
