// Ogg Vorbis decoding for the mixer, from files held in memory.
#include "platform/AudioMixer.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <cstring>
#include <limits>

namespace platform {

namespace {

// A sample decoded whole may hold at most this many 16-bit values (128 MiB):
// a small hostile file must not claim the memory of the machine.
constexpr int64_t MAX_DECODED_VALUES = int64_t(64) * 1024 * 1024;
// Sampling rates above this, like rates below 1, make openFile refuse the file with
// AUDIO_ERROR_FORMAT.
constexpr int MAX_RATE = 1000000;
// ov_read reports a gap in the data once per gap; a file of nothing else
// is not worth reading on.
constexpr int MAX_HOLES = 1024;

// A read cursor over bytes the caller keeps alive. Only the pointer is stored, and offset stays
// within 0..size because seeks past either end are refused.
struct MemoryReader {
    const unsigned char* data = nullptr;
    size_t size = 0;
    size_t offset = 0;
};

// Behaves like fread for vorbisfile: it copies only whole items and returns their count. Example:
// size 4 and count 3 with 10 bytes left copy 8 bytes and return 2. A byte total that would
// overflow is capped at the largest size_t.
size_t readMemory(void* out, size_t size, size_t count, void* source)
{
    auto* r = static_cast<MemoryReader*>(source);
    if (size == 0 || count == 0)
        return 0;
    size_t wanted = count > std::numeric_limits<size_t>::max() / size ? std::numeric_limits<size_t>::max() : size * count;
    size_t n = std::min(wanted, r->size - r->offset);
    n -= n % size;
    std::memcpy(out, r->data + r->offset, n);
    r->offset += n;
    return n / size;
}

// Returns 0 after moving. An unknown origin, or a target before the start or past the end, gives
// -1 and leaves the offset unchanged; seeking exactly to the end is allowed.
int seekMemory(void* source, ogg_int64_t offset, int whence)
{
    auto* r = static_cast<MemoryReader*>(source);
    ogg_int64_t base = 0;
    switch (whence) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = static_cast<ogg_int64_t>(r->offset); break;
    case SEEK_END: base = static_cast<ogg_int64_t>(r->size); break;
    default: return -1;
    }
    if ((offset < 0 && -offset > base) || (offset > 0 && offset > static_cast<ogg_int64_t>(r->size) - base))
        return -1;
    r->offset = static_cast<size_t>(base + offset);
    return 0;
}

long tellMemory(void* source)
{
    return static_cast<long>(static_cast<MemoryReader*>(source)->offset);
}

// No close callback: the reader owns no file, so ov_clear has nothing to close.
const ov_callbacks memoryCallbacks = {readMemory, seekMemory, nullptr, tellMemory};

// Not Vorbis data and a read failure get their own codes; every other open error counts as a bad
// format.
int openError(int code)
{
    switch (code) {
    case OV_ENOTVORBIS: return AUDIO_ERROR_FILEFORM;
    case OV_EREAD: return AUDIO_ERROR_FILEOPEN;
    default: return AUDIO_ERROR_FORMAT;
    }
}

// Opens the file and checks the format of its first logical stream.
int openFile(MemoryReader& reader, OggVorbis_File& file, int& channels, int& rate)
{
    // Rejects null or empty input, and input too large for tellMemory to report as a long.
    if (!reader.data || reader.size == 0 || reader.size > static_cast<size_t>(std::numeric_limits<long>::max()))
        return AUDIO_ERROR_FILEFORM;
    int rc = ov_open_callbacks(&reader, &file, nullptr, 0, memoryCallbacks);
    if (rc < 0)
        return openError(rc);
    vorbis_info* info = ov_info(&file, -1);
    // Only mono and stereo pass. On this failure the file is cleared here, so after any error the
    // caller has nothing to release.
    if (!info || info->channels < 1 || info->channels > 2 || info->rate < 1 || info->rate > MAX_RATE) {
        ov_clear(&file);
        return AUDIO_ERROR_FORMAT;
    }
    channels = info->channels;
    rate = static_cast<int>(info->rate);
    return AUDIO_OK;
}

// True while the logical stream just read keeps the format of the first one.
bool sameFormat(OggVorbis_File& file, int bitstream, int channels, int rate)
{
    vorbis_info* info = ov_info(&file, bitstream);
    return info && info->channels == channels && info->rate == rate;
}

// Decodes on demand for the mixer. open must succeed before read or seek, and the bytes given to
// the constructor must stay valid for the source's whole life.
class OggVorbisSource : public PcmSource {
public:
    OggVorbisSource(const void* data, size_t size)
    {
        reader.data = static_cast<const unsigned char*>(data);
        reader.size = size;
    }
    ~OggVorbisSource() override
    {
        if (bOpen)
            ov_clear(&file);
    }

    int open()
    {
        int rc = openFile(reader, file, numChannels, rate);
        if (rc != AUDIO_OK)
            return rc;
        bOpen = true;
        // A negative total (unknown length) becomes 0, after which seek accepts only frame 0.
        ogg_int64_t total = ov_pcm_total(&file, -1);
        length = total > 0 ? total : 0;
        return AUDIO_OK;
    }

    int channels() const override { return numChannels; }
    int frequency() const override { return rate; }
    int64_t lengthFrames() const override { return length; }

    // Fills interleaved signed 16-bit little-endian frames by calling ov_read until the request is
    // met, the data ends, an error occurs or the format changes. It returns the frames written,
    // and the hole count starts over on each call.
    int read(int16_t* out, int frames) override
    {
        int total = 0;
        int holes = 0;
        const int frameBytes = 2 * numChannels;
        while (total < frames && !bDamaged) {
            int bitstream = 0;
            long got = ov_read(&file, reinterpret_cast<char*>(out + static_cast<size_t>(total) * numChannels),
                               (frames - total) * frameBytes, 0, 2, 1, &bitstream);
            if (got == OV_HOLE && ++holes < MAX_HOLES)
                continue;
            if (got <= 0)
                break;
            if (!sameFormat(file, bitstream, numChannels, rate)) {
                bDamaged = true; // what follows would be read in the wrong layout
                break;
            }
            // Example: 4096 bytes of stereo make 1024 frames.
            total += static_cast<int>(got / frameBytes);
        }
        return total;
    }

    // Clearing bDamaged lets reading resume after a format change. frame may equal length, which
    // positions at the end.
    bool seek(int64_t frame) override
    {
        if (frame < 0 || frame > length)
            return false;
        bDamaged = false;
        return ov_pcm_seek(&file, frame) == 0;
    }

private:
    MemoryReader reader;
    OggVorbis_File file{};
    bool bOpen = false;
    bool bDamaged = false;
    int numChannels = 0;
    int rate = 0;
    int64_t length = 0;
};

} // namespace

// Decodes the whole file into one buffer. `out` is replaced only on success, and the file is
// cleared on every path once it has opened.
int decodeOggVorbis(const void* data, size_t size, PcmData& out)
{
    MemoryReader reader;
    reader.data = static_cast<const unsigned char*>(data);
    reader.size = size;
    OggVorbis_File file{};
    int channels = 0, rate = 0;
    int rc = openFile(reader, file, channels, rate);
    if (rc != AUDIO_OK)
        return rc;

    PcmData pcm;
    pcm.channels = channels;
    pcm.frequency = rate;
    ogg_int64_t total = ov_pcm_total(&file, -1);
    // The reservation is only a hint from the header and is skipped when it would pass the cap;
    // the cap is still checked while appending.
    if (total > 0 && total * channels <= MAX_DECODED_VALUES)
        pcm.values.reserve(static_cast<size_t>(total * channels));

    int16_t buffer[4096];
    int holes = 0;
    rc = AUDIO_OK;
    for (;;) {
        int bitstream = 0;
        long got = ov_read(&file, reinterpret_cast<char*>(buffer), sizeof buffer, 0, 2, 1, &bitstream);
        if (got == 0)
            break;
        if (got == OV_HOLE && ++holes < MAX_HOLES)
            continue;
        // A hole beyond MAX_HOLES reaches here as a negative value and ends decoding as a format
        // error.
        if (got < 0 || !sameFormat(file, bitstream, channels, rate)) {
            rc = AUDIO_ERROR_FORMAT;
            break;
        }
        size_t values = static_cast<size_t>(got) / sizeof(int16_t);
        if (static_cast<int64_t>(pcm.values.size() + values) > MAX_DECODED_VALUES) {
            rc = AUDIO_ERROR_MEM;
            break;
        }
        pcm.values.insert(pcm.values.end(), buffer, buffer + values);
    }
    ov_clear(&file);
    if (rc != AUDIO_OK)
        return rc;
    // A whole number of frames, whatever the last packet held.
    pcm.values.resize(pcm.values.size() - pcm.values.size() % static_cast<size_t>(channels));
    out = std::move(pcm);
    return AUDIO_OK;
}

int openOggVorbisSource(const void* data, size_t size, std::unique_ptr<PcmSource>& out)
{
    auto source = std::make_unique<OggVorbisSource>(data, size);
    int rc = source->open();
    if (rc != AUDIO_OK)
        return rc;
    out = std::move(source);
    return AUDIO_OK;
}

} // namespace platform
