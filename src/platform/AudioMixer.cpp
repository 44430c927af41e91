/*
 * Mixes 16-bit PCM from whole decoded samples and from streaming sources into a stereo float or
 * 16-bit output buffer, with the public methods locking one mutex. Callers hold 64-bit handles
 * checked against slot generations: a sample handle names stored PCM, and a channel handle names a
 * voice slot that either plays a sample or owns a source refilled into a fixed buffer. mix and
 * mixS16 go through mixLocked, which renders each playing voice in short blocks with linearly
 * ramped gains, sliding volume, pan and frequency, and linear interpolation at a 32.32 fixed-point
 * step. Freed slots return through free lists with a new generation so that older handles fail,
 * and failures are kept in lastError.
 */
#include "platform/AudioMixer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

// Sample handles carry this bit in their low word, so that a sample handle
// never names a channel and the other way round.
constexpr uint32_t SAMPLE_TAG = 0x80000000u;
// Attributes are computed once per block; gains ramp linearly inside it.
constexpr int BLOCK_FRAMES = 64;
// Frames per stream buffer; createStream allocates this many frames times the channel count.
constexpr int STREAM_BUFFER_FRAMES = 4096;
constexpr float MAX_FREQUENCY = 1000000.0f; // Hz
constexpr int MAX_PLAYBACKS = 65535;
// 2^32. A frequency ratio times this gives the per-output-frame step in 32.32 fixed point.
constexpr double FRACTION_ONE = 4294967296.0; // positions are 32.32 fixed point

// The low word is index + 1, so an index never encodes as 0 and the 0 that failing calls return
// never names a slot. For example, index 0, generation 1, sample gives 0x0000000180000001.
AudioHandle makeHandle(uint32_t index, uint32_t generation, bool bSample)
{
    uint32_t low = (index + 1) | (bSample ? SAMPLE_TAG : 0u);
    return (static_cast<uint64_t>(generation) << 32) | low;
}

// Rejects a handle whose tag marks the other kind and any handle whose index part is 0, such as
// the 0 that failing calls return. The generation is taken from the high word.
bool splitHandle(AudioHandle handle, bool bSample, uint32_t& index, uint32_t& generation)
{
    uint32_t low = static_cast<uint32_t>(handle);
    if (((low & SAMPLE_TAG) != 0) != bSample)
        return false;
    low &= ~SAMPLE_TAG;
    if (low == 0)
        return false;
    index = low - 1;
    generation = static_cast<uint32_t>(handle >> 32);
    return true;
}

// Skips 0 on wrap-around, so a slot's generation is never 0 once set.
uint32_t nextGeneration(uint32_t generation)
{
    ++generation;
    return generation == 0 ? 1 : generation;
}

// A channel attribute with its running slide.
struct Param {
    // The current value, which the renderer reads at block boundaries.
    double value = 0.0;
    double target = 0.0;
    double step = 0.0;      // per output frame
    int64_t framesLeft = 0; // 0: no slide runs
    // Also cancels any running slide.
    void set(double v)
    {
        value = target = v;
        step = 0.0;
        framesLeft = 0;
    }
    // The step reaches the target after exactly frames output frames. For example, 1.0 to 0.0 over
    // 48000 frames gives a step of about -2.08e-5.
    void slide(double to, int64_t frames)
    {
        if (frames <= 0) {
            set(to);
            return;
        }
        target = to;
        step = (to - value) / static_cast<double>(frames);
        framesLeft = frames;
    }
    // A remainder that reaches or passes the slide's end snaps to the target instead of adding the
    // step, so rounding cannot leave the value short. For example, with 10 frames left, advancing
    // 64 sets value = target.
    void advance(int64_t frames)
    {
        if (framesLeft <= 0)
            return;
        if (frames >= framesLeft) {
            value = target;
            framesLeft = 0;
        } else {
            value += step * static_cast<double>(frames);
            framesLeft -= frames;
        }
    }
};

// NaN becomes 0 before clamping. Frequency is kept in 0 to MAX_FREQUENCY and pan in -1 to 1.
float clampAttribute(AudioAttribute attribute, float value, bool bSlideTarget)
{
    if (std::isnan(value))
        value = 0.0f;
    switch (attribute) {
    case AudioAttribute::FREQUENCY: return std::clamp(value, 0.0f, MAX_FREQUENCY);
    case AudioAttribute::PAN: return std::clamp(value, -1.0f, 1.0f);
    case AudioAttribute::VOLUME:
        // A negative slide target means "fade out, then stop"; keep its sign.
        return bSlideTarget ? std::min(value, 1.0f) : std::clamp(value, 0.0f, 1.0f);
    }
    // Reached only for an attribute value outside the three handled cases.
    return value;
}

// Linear balance: a positive pan lowers only the left side and a negative pan only the right. For
// example, volume 0.8, global 0.5 and pan -0.25 give left 0.4 and right 0.3. A volume below zero,
// from a fade-out slide, counts as silence.
void channelGains(double volume, double pan, float global, float& left, float& right)
{
    float v = static_cast<float>(std::max(volume, 0.0)) * global;
    float p = static_cast<float>(pan);
    left = v * (p > 0.0f ? 1.0f - p : 1.0f);
    right = v * (p < 0.0f ? 1.0f + p : 1.0f);
}

} // namespace

// The buffer of one stream channel: frames are read from source into buffer, and consumed frames
// are shifted out by refillStream.
struct StreamState {
    std::unique_ptr<PcmSource> source;
    int channels = 0;
    int64_t length = 0;
    std::vector<int16_t> buffer; // STREAM_BUFFER_FRAMES frames
    int64_t bufferFrames = 0;    // valid frames in the buffer
    // Frames consumed before the buffer's first frame, counting on across
    // loops; the position is this plus the voice's, modulo the length.
    int64_t bufferStart = 0;
    // Set when a read gives nothing and no loop rewind applies. Once set, no further reads happen
    // until seekStream clears it.
    bool bSourceEnded = false;
};

// A slot of stored PCM. Its generation changes on each free, so sample handles from before the
// free fail in findSample.
struct AudioMixer::Sample {
    uint32_t generation = 1;
    bool bUsed = false;
    PcmData pcm;
    // The limit on channels of this sample that are playing or paused together, which startVoice
    // enforces.
    int maxPlaybacks = 1;
    // Only AUDIO_LOOP is kept, and getSampleChannel copies it to each new channel.
    unsigned flags = 0;
};

struct AudioMixer::Voice {
    enum Kind { FREE, SAMPLE, STREAM };
    // IDLE: a sample channel not played yet, or a stopped stream.
    enum State { IDLE, PLAYING, PAUSED };
    uint32_t generation = 1;
    Kind kind = FREE;
    State state = IDLE;
    // Meaningful only for SAMPLE voices, and used to find the sample's PCM and playback limit.
    uint32_t sampleIndex = 0;
    std::unique_ptr<StreamState> stream;
    unsigned flags = 0;
    // 32.32 fixed-point frames: into the sample, or into the stream's buffer.
    uint64_t position = 0;
    uint64_t playedFrames = 0; // output frames since it started
    // The smallest order picks the never-played sample channel that allocateVoice reclaims, and
    // breaks ties in startVoice.
    uint64_t order = 0;        // stamp of its preparation, then of its start
    Param volume, pan, frequency;
    // Set by a volume slide towards a negative target; renderVoice stops the voice when that slide
    // completes.
    bool bStopAtSlideEnd = false;
    // Tells play to seek back to frame 0 before starting again.
    bool bAtEnd = false; // a stream that played to its end
};

namespace {

// Makes the frame at the voice's position, and the one after it, available
// in the buffer unless the source has ended. Frames before the position are
// dropped.
void refillStream(StreamState& s, uint64_t& position, bool bLoop)
{
    const int ch = s.channels;
    for (;;) {
        auto index = static_cast<int64_t>(position >> 32);
        // Frames before the position are shifted out and the position is rebased. For example,
        // with 4096 buffered frames and position 4095.5, 4095 frames are dropped and the position
        // becomes 0.5, keeping its fraction.
        int64_t drop = std::min(index, s.bufferFrames);
        if (drop > 0) {
            std::memmove(s.buffer.data(), s.buffer.data() + drop * ch,
                         static_cast<size_t>((s.bufferFrames - drop) * ch) * sizeof(int16_t));
            s.bufferFrames -= drop;
            s.bufferStart += drop;
            position -= static_cast<uint64_t>(drop) << 32;
            index -= drop;
        }
        bool bWrapped = false;
        while (s.bufferFrames < STREAM_BUFFER_FRAMES && !s.bSourceEnded) {
            int got = s.source->read(s.buffer.data() + s.bufferFrames * ch,
                                     static_cast<int>(STREAM_BUFFER_FRAMES - s.bufferFrames));
            if (got > 0) {
                // The min keeps bufferFrames within the buffer even if a source reports more
                // frames than requested.
                s.bufferFrames += std::min<int64_t>(got, STREAM_BUFFER_FRAMES - s.bufferFrames);
                bWrapped = false;
            } else if (bLoop && !bWrapped && s.length > 0 && s.source->seek(0)) {
                bWrapped = true; // an empty read right after this ends the stream
            } else {
                s.bSourceEnded = true;
            }
        }
        // When a large step leaves the position still past a full buffer, the loop drops that
        // whole buffer and reads on.
        if (index < s.bufferFrames || s.bSourceEnded)
            return;
    }
}

// The left and right gains at the current output frame, and the amount each changes per frame.
struct Ramp {
    float left, right, dLeft, dRight;
};

// Adds one output frame to out[0] and out[1] at the ramp's gains and steps
// the ramp: the source frame at i of interleaved 16-bit data (ch 1 or 2;
// mono plays on both sides) blended by frac towards the frame at j, or
// towards silence when there is no next frame (!bNext).
inline void mixFrame(const int16_t* data, int ch, int64_t i, int64_t j, bool bNext, float frac, float* out, Ramp& g)
{
    constexpr float scale = 1.0f / 32768.0f;
    float a0 = data[i * ch], b0 = bNext ? data[j * ch] : 0.0f;
    // The sample value is linearly interpolated: with a0 = 1000, b0 = 2000 and frac 0.25, the
    // result is 1250 before scaling to about 0.038.
    float left = (a0 + (b0 - a0) * frac) * scale, right = left;
    if (ch == 2) {
        float a1 = data[i * ch + 1], b1 = bNext ? data[j * ch + 1] : 0.0f;
        right = (a1 + (b1 - a1) * frac) * scale;
    }
    out[0] += left * g.left;
    out[1] += right * g.right;
    g.left += g.dLeft;
    g.right += g.dRight;
}

// Renders up to n frames of a sample voice; true when the sample ended.
bool renderSampleBlock(AudioMixer::Voice& v, const PcmData& pcm, float* out, int n, uint64_t step, Ramp g)
{
    // An empty sample ends at once without mixing anything.
    const int64_t frames = pcm.frames();
    if (frames == 0)
        return true;
    const bool bLoop = (v.flags & AUDIO_LOOP) != 0;
    const uint64_t end = static_cast<uint64_t>(frames) << 32;
    const int16_t* data = pcm.values.data();
    const int ch = pcm.channels;
    uint64_t pos = v.position;
    for (int k = 0; k < n; ++k) {
        // A non-looping voice stores its position and reports the end. A looping one wraps with
        // modulo: with 1000 frames, position 1000.5 becomes 0.5.
        if (pos >= end) {
            if (!bLoop) {
                v.position = pos;
                return true;
            }
            pos %= end;
        }
        auto i = static_cast<int64_t>(pos >> 32);
        float frac = static_cast<float>(static_cast<uint32_t>(pos)) * (1.0f / 4294967296.0f);
        int64_t j = i + 1;
        bool bNext = true;
        // The last frame blends towards frame 0 when looping, and towards silence otherwise.
        if (j >= frames) {
            j = 0;
            bNext = bLoop;
        }
        mixFrame(data, ch, i, j, bNext, frac, out + 2 * k, g);
        pos += step;
    }
    // Checking again after the loop ends a sample that runs out exactly at the block's end now,
    // not one block later.
    if (pos >= end) {
        if (!bLoop) {
            v.position = pos;
            return true;
        }
        pos %= end;
    }
    v.position = pos;
    return false;
}

// Renders up to n frames of a stream voice; true when the stream ended.
bool renderStreamBlock(AudioMixer::Voice& v, float* out, int n, uint64_t step, Ramp g)
{
    StreamState& s = *v.stream;
    const bool bLoop = (v.flags & AUDIO_LOOP) != 0;
    const int ch = s.channels;
    uint64_t pos = v.position;
    for (int k = 0; k < n; ++k) {
        auto i = static_cast<int64_t>(pos >> 32);
        // A refill is needed when the next frame is missing. It may drop frames and lower pos, so
        // i is read again afterwards.
        if (i + 1 >= s.bufferFrames && !s.bSourceEnded) {
            refillStream(s, pos, bLoop);
            i = static_cast<int64_t>(pos >> 32);
        }
        // The position can only stay past the buffer when the source has ended, which means the
        // stream is finished.
        if (i >= s.bufferFrames) {
            v.position = pos;
            return true;
        }
        const int16_t* data = s.buffer.data();
        float frac = static_cast<float>(static_cast<uint32_t>(pos)) * (1.0f / 4294967296.0f);
        // At the last buffered frame, j stays on i so that no read goes past the buffer, and bNext
        // = false fades towards silence.
        bool bNext = i + 1 < s.bufferFrames;
        int64_t j = bNext ? i + 1 : i;
        mixFrame(data, ch, i, j, bNext, frac, out + 2 * k, g);
        pos += step;
    }
    v.position = pos;
    return false;
}

// Moves a stream to a frame in 0 to length, returning false outside that range or when the source
// cannot seek. The buffer is emptied so that the next render reads from the new source position.
bool seekStream(AudioMixer::Voice& v, int64_t frame)
{
    StreamState& s = *v.stream;
    if (frame < 0 || frame > s.length)
        return false;
    const bool bLoop = (v.flags & AUDIO_LOOP) != 0;
    bool bEnded = false;
    if (frame == s.length) {
        // At the very end: a loop goes on from the start, anything else has
        // nothing left to play.
        if (bLoop) {
            if (!s.source->seek(0))
                return false;
        } else {
            bEnded = true;
        }
    } else if (!s.source->seek(frame)) {
        return false;
    }
    s.bufferFrames = 0;
    // With bufferStart = frame, streamPosition reports the frame asked for. A looping seek to the
    // end stores length and reports length % length = 0.
    s.bufferStart = frame;
    s.bSourceEnded = bEnded;
    v.position = 0;
    v.bAtEnd = false;
    return true;
}

// Returns the stream frame at the playing position. For example, length 1000, bufferStart 2300 and
// position 50 give 350 when looping; without a loop the value is capped at the length. Length 0
// gives 0.
int64_t streamPosition(const AudioMixer::Voice& v)
{
    const StreamState& s = *v.stream;
    int64_t virtualFrame = s.bufferStart + static_cast<int64_t>(v.position >> 32);
    if (s.length <= 0)
        return 0;
    if (v.flags & AUDIO_LOOP)
        return virtualFrame % s.length;
    return std::min(virtualFrame, s.length);
}

} // namespace

// The output rate is clamped to 1 through MAX_FREQUENCY, and at least one channel slot is allowed.
AudioMixer::AudioMixer(int frequency, int channels)
    : outputFrequency(std::clamp(frequency, 1, static_cast<int>(MAX_FREQUENCY))), maxChannels(std::max(channels, 1))
{
}

AudioMixer::~AudioMixer() = default;

int AudioMixer::getLastError() const
{
    std::lock_guard<std::mutex> guard(lock);
    return lastError;
}

// Records the error for getLastError. The caller must already hold lock.
int AudioMixer::fail(int error)
{
    lastError = error;
    return error;
}

// Returns null for a sample-tagged handle, an index past the slots, a free slot or an old
// generation.
AudioMixer::Voice* AudioMixer::findVoice(AudioHandle channel)
{
    uint32_t index, generation;
    if (!splitHandle(channel, false, index, generation) || index >= voices.size())
        return nullptr;
    Voice* v = voices[index].get();
    if (v->kind == Voice::FREE || v->generation != generation)
        return nullptr;
    return v;
}

AudioMixer::Sample* AudioMixer::findSample(AudioHandle sample)
{
    uint32_t index, generation;
    if (!splitHandle(sample, true, index, generation) || index >= samples.size())
        return nullptr;
    Sample* s = samples[index].get();
    if (!s->bUsed || s->generation != generation)
        return nullptr;
    return s;
}

// Freeing an already free slot does nothing, so a slot never enters freeVoices twice. The slot
// object stays in voices, and the new generation invalidates its old handles.
void AudioMixer::freeVoice(uint32_t index)
{
    Voice& v = *voices[index];
    if (v.kind == Voice::FREE)
        return;
    v.kind = Voice::FREE;
    v.state = Voice::IDLE;
    v.stream.reset();
    v.generation = nextGeneration(v.generation);
    freeVoices.push_back(index);
}

// The index of a free voice slot, or UINT32_MAX when every slot holds a
// playing, paused or stream channel. A sample channel that was never played
// gives up its slot before the call fails.
uint32_t AudioMixer::allocateVoice()
{
    if (freeVoices.empty()) {
        if (static_cast<int>(voices.size()) < maxChannels) {
            voices.push_back(std::make_unique<Voice>());
            freeVoices.push_back(static_cast<uint32_t>(voices.size() - 1));
        } else {
            // Only never-played sample channels can be reclaimed. Playing, paused and stream
            // channels are never taken away here.
            uint32_t oldest = UINT32_MAX;
            for (uint32_t i = 0; i < voices.size(); ++i) {
                const Voice& v = *voices[i];
                if (v.kind == Voice::SAMPLE && v.state == Voice::IDLE &&
                    (oldest == UINT32_MAX || v.order < voices[oldest]->order))
                    oldest = i;
            }
            if (oldest == UINT32_MAX)
                return UINT32_MAX;
            freeVoice(oldest);
        }
    }
    uint32_t index = freeVoices.back();
    freeVoices.pop_back();
    return index;
}

// Decoding runs without the lock. On failure the error is recorded and 0 is returned.
AudioHandle AudioMixer::loadSample(const void* data, size_t size, int maxPlaybacks, unsigned flags)
{
    PcmData pcm;
    int result = decodeOggVorbis(data, size, pcm);
    if (result != AUDIO_OK) {
        std::lock_guard<std::mutex> guard(lock);
        fail(result);
        return 0;
    }
    return loadSamplePcm(std::move(pcm), maxPlaybacks, flags);
}

AudioHandle AudioMixer::loadSamplePcm(PcmData pcm, int maxPlaybacks, unsigned flags)
{
    std::lock_guard<std::mutex> guard(lock);
    if (pcm.channels < 1 || pcm.channels > 2 || pcm.frequency < 1 || pcm.frequency > MAX_FREQUENCY ||
        pcm.values.size() % static_cast<size_t>(pcm.channels) != 0) {
        fail(AUDIO_ERROR_FORMAT);
        return 0;
    }
    if (maxPlaybacks < 1 || maxPlaybacks > MAX_PLAYBACKS) {
        fail(AUDIO_ERROR_ILLPARAM);
        return 0;
    }
    uint32_t index;
    // A reused slot already has a new generation from freeSample, so handles to its previous
    // sample stay invalid.
    if (!freeSamples.empty()) {
        index = freeSamples.back();
        freeSamples.pop_back();
    } else {
        samples.push_back(std::make_unique<Sample>());
        index = static_cast<uint32_t>(samples.size() - 1);
    }
    Sample& s = *samples[index];
    s.bUsed = true;
    s.pcm = std::move(pcm);
    s.maxPlaybacks = maxPlaybacks;
    s.flags = flags & AUDIO_LOOP;
    lastError = AUDIO_OK;
    return makeHandle(index, s.generation, true);
}

bool AudioMixer::getSampleInfo(AudioHandle sample, AudioSampleInfo& out)
{
    std::lock_guard<std::mutex> guard(lock);
    Sample* s = findSample(sample);
    if (!s)
        return fail(AUDIO_ERROR_HANDLE), false;
    out.frequency = s->pcm.frequency;
    out.channels = s->pcm.channels;
    out.lengthFrames = s->pcm.frames();
    out.lengthBytes = static_cast<int64_t>(s->pcm.values.size() * sizeof(int16_t));
    out.maxPlaybacks = s->maxPlaybacks;
    out.flags = s->flags;
    lastError = AUDIO_OK;
    return true;
}

// Every channel of the sample is freed first, because renderVoice reads the sample's PCM through
// sampleIndex.
bool AudioMixer::freeSample(AudioHandle sample)
{
    std::lock_guard<std::mutex> guard(lock);
    Sample* s = findSample(sample);
    if (!s)
        return fail(AUDIO_ERROR_HANDLE), false;
    uint32_t index = static_cast<uint32_t>(sample & ~SAMPLE_TAG) - 1;
    for (uint32_t i = 0; i < voices.size(); ++i) {
        const Voice& v = *voices[i];
        if (v.kind == Voice::SAMPLE && v.sampleIndex == index)
            freeVoice(i);
    }
    s->bUsed = false;
    s->pcm = PcmData(); // gives the memory back now
    s->generation = nextGeneration(s->generation);
    freeSamples.push_back(index);
    lastError = AUDIO_OK;
    return true;
}

// out is cleared even when the handle is bad. The count includes idle channels that were never
// played.
int AudioMixer::getSampleChannels(AudioHandle sample, std::vector<AudioHandle>* out)
{
    std::lock_guard<std::mutex> guard(lock);
    if (out)
        out->clear();
    if (!findSample(sample))
        return fail(AUDIO_ERROR_HANDLE), -1;
    uint32_t index = static_cast<uint32_t>(sample & ~SAMPLE_TAG) - 1;
    int count = 0;
    for (uint32_t i = 0; i < voices.size(); ++i) {
        const Voice& v = *voices[i];
        if (v.kind == Voice::SAMPLE && v.sampleIndex == index) {
            ++count;
            if (out)
                out->push_back(makeHandle(i, v.generation, false));
        }
    }
    lastError = AUDIO_OK;
    return count;
}

// Creates an idle channel at full volume, centred, at the sample's own rate; play starts it. With
// maxChannels slots already holding playing, paused or stream channels, this fails with
// AUDIO_ERROR_NOCHAN.
AudioHandle AudioMixer::getSampleChannel(AudioHandle sample)
{
    std::lock_guard<std::mutex> guard(lock);
    Sample* s = findSample(sample);
    if (!s)
        return fail(AUDIO_ERROR_HANDLE), 0;
    uint32_t sampleIndex = static_cast<uint32_t>(sample & ~SAMPLE_TAG) - 1;
    uint32_t index = allocateVoice();
    if (index == UINT32_MAX)
        return fail(AUDIO_ERROR_NOCHAN), 0;
    Voice& v = *voices[index];
    v.kind = Voice::SAMPLE;
    v.state = Voice::IDLE;
    v.sampleIndex = sampleIndex;
    v.flags = s->flags;
    v.position = 0;
    v.playedFrames = 0;
    v.order = ++orderCounter;
    v.volume.set(1.0);
    v.pan.set(0.0);
    v.frequency.set(s->pcm.frequency);
    v.bStopAtSlideEnd = false;
    v.bAtEnd = false;
    lastError = AUDIO_OK;
    return makeHandle(index, v.generation, false);
}

AudioHandle AudioMixer::createStream(const void* data, size_t size, unsigned flags)
{
    std::unique_ptr<PcmSource> source;
    int result = openOggVorbisSource(data, size, source);
    if (result != AUDIO_OK) {
        std::lock_guard<std::mutex> guard(lock);
        fail(result);
        return 0;
    }
    return createStream(std::move(source), flags);
}

// A stream takes a voice slot at once, even before it plays. A length of 0 turns off loop
// rewinding in refillStream, and streamPosition then reports 0.
AudioHandle AudioMixer::createStream(std::unique_ptr<PcmSource> source, unsigned flags)
{
    std::lock_guard<std::mutex> guard(lock);
    if (!source)
        return fail(AUDIO_ERROR_ILLPARAM), 0;
    const int ch = source->channels();
    const int rate = source->frequency();
    const int64_t length = source->lengthFrames();
    if (ch < 1 || ch > 2 || rate < 1 || rate > MAX_FREQUENCY || length < 0)
        return fail(AUDIO_ERROR_FORMAT), 0;
    uint32_t index = allocateVoice();
    if (index == UINT32_MAX)
        return fail(AUDIO_ERROR_NOCHAN), 0;
    Voice& v = *voices[index];
    v.kind = Voice::STREAM;
    v.state = Voice::IDLE;
    v.flags = flags & AUDIO_LOOP;
    v.stream = std::make_unique<StreamState>();
    StreamState& s = *v.stream;
    s.source = std::move(source);
    s.channels = ch;
    s.length = length;
    s.buffer.assign(static_cast<size_t>(STREAM_BUFFER_FRAMES) * ch, 0);
    v.position = 0;
    v.playedFrames = 0;
    v.order = ++orderCounter;
    v.volume.set(1.0);
    v.pan.set(0.0);
    v.frequency.set(rate);
    v.bStopAtSlideEnd = false;
    v.bAtEnd = false;
    lastError = AUDIO_OK;
    return makeHandle(index, v.generation, false);
}

// Only stream channels are accepted here; sample channels go away through stop or freeSample.
bool AudioMixer::freeStream(AudioHandle stream)
{
    std::lock_guard<std::mutex> guard(lock);
    Voice* v = findVoice(stream);
    if (!v || v->kind != Voice::STREAM)
        return fail(AUDIO_ERROR_HANDLE), false;
    freeVoice(static_cast<uint32_t>(stream) - 1);
    lastError = AUDIO_OK;
    return true;
}

// For a sample voice, repeatedly frees the busy channel of the same sample that has played
// longest, ties going to the older start, until fewer than maxPlaybacks remain. For example, with
// a limit of 2 and two playing, the one with more playedFrames is freed.
void AudioMixer::startVoice(uint32_t index)
{
    Voice& v = *voices[index];
    if (v.kind == Voice::SAMPLE) {
        const int limit = samples[v.sampleIndex]->maxPlaybacks;
        for (;;) {
            int busy = 0;
            uint32_t longest = UINT32_MAX;
            for (uint32_t i = 0; i < voices.size(); ++i) {
                const Voice& o = *voices[i];
                if (i == index || o.kind != Voice::SAMPLE || o.sampleIndex != v.sampleIndex || o.state == Voice::IDLE)
                    continue;
                ++busy;
                if (longest == UINT32_MAX || o.playedFrames > voices[longest]->playedFrames ||
                    (o.playedFrames == voices[longest]->playedFrames && o.order < voices[longest]->order))
                    longest = i;
            }
            if (busy < limit)
                break;
            freeVoice(longest);
        }
    }
    // playedFrames restarts at 0, so the new voice ranks as the shortest-played for later limit
    // checks.
    v.state = Voice::PLAYING;
    v.playedFrames = 0;
    v.order = ++orderCounter;
}

namespace {
Param& attributeParam(AudioMixer::Voice& v, AudioAttribute attribute)
{
    switch (attribute) {
    case AudioAttribute::FREQUENCY: return v.frequency;
    case AudioAttribute::PAN: return v.pan;
    // Any attribute other than frequency or pan maps to volume; onAttribute has already rejected
    // unknown values.
    default: return v.volume;
    }
}
bool validAttribute(AudioAttribute attribute)
{
    return attribute == AudioAttribute::FREQUENCY || attribute == AudioAttribute::VOLUME ||
           attribute == AudioAttribute::PAN;
}
} // namespace

// Runs body under the lock on a live channel. body's result becomes lastError, and a stale handle
// gives AUDIO_ERROR_HANDLE without running body.
template <class Body>
bool AudioMixer::onChannel(AudioHandle channel, Body&& body)
{
    std::lock_guard<std::mutex> guard(lock);
    Voice* v = findVoice(channel);
    lastError = v ? body(*v) : AUDIO_ERROR_HANDLE;
    return lastError == AUDIO_OK;
}

template <class Body>
bool AudioMixer::onAttribute(AudioHandle channel, AudioAttribute attribute, Body&& body)
{
    return onChannel(channel, [&](Voice& v) -> int {
        if (!validAttribute(attribute))
            return AUDIO_ERROR_ILLPARAM;
        return body(v, attributeParam(v, attribute));
    });
}

// Stopping a sample channel frees it and kills its handle. A stream channel only goes idle and
// keeps its slot and position.
void AudioMixer::stopVoice(AudioHandle channel, Voice& v)
{
    if (v.kind == Voice::SAMPLE)
        freeVoice(static_cast<uint32_t>(channel) - 1);
    else
        v.state = Voice::IDLE;
}

bool AudioMixer::play(AudioHandle channel, bool restart)
{
    return onChannel(channel, [&](Voice& v) -> int {
        if (v.kind == Voice::STREAM) {
            // A stream that played to its end, or is restarted, seeks to frame 0 first. A failed
            // seek leaves the state unchanged.
            if ((restart || v.bAtEnd) && !seekStream(v, 0))
                return AUDIO_ERROR_POSITION;
        } else if (restart) {
            v.position = 0;
        }
        // A paused voice resumes without startVoice, so its playedFrames and order are kept.
        if (v.state == Voice::IDLE)
            startVoice(static_cast<uint32_t>(channel) - 1);
        v.state = Voice::PLAYING;
        return AUDIO_OK;
    });
}

bool AudioMixer::stop(AudioHandle channel)
{
    return onChannel(channel, [&](Voice& v) -> int {
        stopVoice(channel, v);
        return AUDIO_OK;
    });
}

bool AudioMixer::pause(AudioHandle channel)
{
    return onChannel(channel, [&](Voice& v) -> int {
        if (v.state != Voice::PLAYING)
            return AUDIO_ERROR_NOPLAY;
        v.state = Voice::PAUSED;
        return AUDIO_OK;
    });
}

// A bad handle reads as AUDIO_STOPPED and also sets lastError to AUDIO_ERROR_HANDLE.
int AudioMixer::isActive(AudioHandle channel)
{
    int active = AUDIO_STOPPED;
    onChannel(channel, [&](Voice& v) -> int {
        if (v.state == Voice::PLAYING)
            active = AUDIO_PLAYING;
        else if (v.state == Voice::PAUSED)
            active = AUDIO_PAUSED;
        return AUDIO_OK;
    });
    return active;
}

bool AudioMixer::setAttribute(AudioHandle channel, AudioAttribute attribute, float value)
{
    return onAttribute(channel, attribute, [&](Voice& v, Param& p) -> int {
        // Setting a value cancels a running slide. For volume it also cancels a pending stop.
        p.set(clampAttribute(attribute, value, false));
        if (attribute == AudioAttribute::VOLUME)
            v.bStopAtSlideEnd = false;
        return AUDIO_OK;
    });
}

bool AudioMixer::getAttribute(AudioHandle channel, AudioAttribute attribute, float& value)
{
    return onAttribute(channel, attribute, [&](Voice&, Param& p) -> int {
        value = static_cast<float>(p.value);
        return AUDIO_OK;
    });
}

// Milliseconds become output frames, e.g. 500 ms at 48000 Hz is 24000 frames. A negative volume
// target slides the volume below zero, so gains reach silence partway and the voice stops when the
// slide completes; with no duration it stops at once.
bool AudioMixer::slideAttribute(AudioHandle channel, AudioAttribute attribute, float target, int ms)
{
    return onAttribute(channel, attribute, [&](Voice& v, Param& p) -> int {
        target = clampAttribute(attribute, target, true);
        const bool bStop = attribute == AudioAttribute::VOLUME && target < 0.0f;
        const int64_t frames =
            ms > 0 ? static_cast<int64_t>(std::llround(static_cast<double>(ms) * outputFrequency / 1000.0)) : 0;
        if (frames <= 0) {
            p.set(bStop ? 0.0f : target);
            if (bStop)
                stopVoice(channel, v);
            return AUDIO_OK;
        }
        p.slide(target, frames);
        if (attribute == AudioAttribute::VOLUME)
            v.bStopAtSlideEnd = bStop;
        return AUDIO_OK;
    });
}

// Returns false, leaving target and msLeft untouched, when no slide runs or the handle or
// attribute is bad.
bool AudioMixer::getSlide(AudioHandle channel, AudioAttribute attribute, float& target, int& msLeft)
{
    bool bSliding = false;
    onAttribute(channel, attribute, [&](Voice&, Param& p) -> int {
        if (p.framesLeft > 0) {
            target = static_cast<float>(p.target);
            msLeft = static_cast<int>(std::llround(static_cast<double>(p.framesLeft) * 1000.0 / outputFrequency));
            bSliding = true;
        }
        return AUDIO_OK;
    });
    return bSliding;
}

// Returns -1 for a bad handle. Lengths are in source frames.
int64_t AudioMixer::getLength(AudioHandle channel)
{
    int64_t length = -1;
    onChannel(channel, [&](Voice& v) -> int {
        length = v.kind == Voice::STREAM ? v.stream->length : samples[v.sampleIndex]->pcm.frames();
        return AUDIO_OK;
    });
    return length;
}

int64_t AudioMixer::getPosition(AudioHandle channel)
{
    int64_t position = -1;
    onChannel(channel, [&](Voice& v) -> int {
        // For a sample this is the whole frame under the fixed-point position, with the fraction
        // dropped.
        position = v.kind == Voice::STREAM ? streamPosition(v) : static_cast<int64_t>(v.position >> 32);
        return AUDIO_OK;
    });
    return position;
}

bool AudioMixer::setPosition(AudioHandle channel, int64_t frame)
{
    return onChannel(channel, [&](Voice& v) -> int {
        if (v.kind == Voice::STREAM) {
            if (!seekStream(v, frame))
                return AUDIO_ERROR_POSITION;
        } else {
            // A sample accepts frame == length. A non-looping voice then ends on its next render,
            // while a looping one wraps to 0.
            if (frame < 0 || frame > samples[v.sampleIndex]->pcm.frames())
                return AUDIO_ERROR_POSITION;
            v.position = static_cast<uint64_t>(frame) << 32;
        }
        return AUDIO_OK;
    });
}

void AudioMixer::setGlobalVolume(AudioVolume which, float volume)
{
    std::lock_guard<std::mutex> guard(lock);
    // NaN becomes 0 and other values are clamped to 0 through 1. sampleVolume and streamVolume are
    // read per voice in renderVoice.
    volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    switch (which) {
    case AudioVolume::SAMPLES: sampleVolume = volume; break;
    case AudioVolume::STREAMS: streamVolume = volume; break;
    case AudioVolume::MUSIC: musicVolume = volume; break;
    }
}

float AudioMixer::getGlobalVolume(AudioVolume which)
{
    std::lock_guard<std::mutex> guard(lock);
    switch (which) {
    case AudioVolume::SAMPLES: return sampleVolume;
    case AudioVolume::STREAMS: return streamVolume;
    case AudioVolume::MUSIC: return musicVolume;
    }
    return 0.0f;
}

// While paused, mix writes silence and no voice advances, so positions and slides hold still.
void AudioMixer::pauseOutput()
{
    std::lock_guard<std::mutex> guard(lock);
    bOutputPaused = true;
}

void AudioMixer::startOutput()
{
    std::lock_guard<std::mutex> guard(lock);
    bOutputPaused = false;
}

bool AudioMixer::isOutputPaused()
{
    std::lock_guard<std::mutex> guard(lock);
    return bOutputPaused;
}

// Paused, idle and free slots are not counted.
int AudioMixer::countPlaying()
{
    std::lock_guard<std::mutex> guard(lock);
    int count = 0;
    for (const auto& v : voices)
        if (v->kind != Voice::FREE && v->state == Voice::PLAYING)
            ++count;
    return count;
}

double AudioMixer::getCpuLoad()
{
    std::lock_guard<std::mutex> guard(lock);
    return cpuLoad;
}

// Renders one playing voice into out in blocks. Gains ramp between their start and end values
// across each block, and the step uses the block's mean frequency. For example, 24000 Hz at 48000
// Hz output gives a step of 0.5 * 2^32, so each output frame moves half a source frame.
void AudioMixer::renderVoice(uint32_t index, float* out, int frames)
{
    Voice& v = *voices[index];
    const float global = v.kind == Voice::SAMPLE ? sampleVolume : streamVolume;
    int done = 0;
    while (done < frames && v.state == Voice::PLAYING) {
        int n = std::min(frames - done, BLOCK_FRAMES);
        // A block ends where a slide ends, so that the end lands on its frame.
        for (const Param* p : {&v.volume, &v.pan, &v.frequency})
            if (p->framesLeft > 0 && p->framesLeft < n)
                n = static_cast<int>(p->framesLeft);
        Ramp g;
        channelGains(v.volume.value, v.pan.value, global, g.left, g.right);
        const double startHz = v.frequency.value;
        const bool bVolumeSliding = v.volume.framesLeft > 0;
        v.volume.advance(n);
        v.pan.advance(n);
        v.frequency.advance(n);
        // The mean of a linear slide over the block reads as far as the slide
        // itself would.
        const double hz = (startHz + v.frequency.value) * 0.5;
        float endLeft, endRight;
        channelGains(v.volume.value, v.pan.value, global, endLeft, endRight);
        g.dLeft = (endLeft - g.left) / static_cast<float>(n);
        g.dRight = (endRight - g.right) / static_cast<float>(n);

        // A step that rounds to 0 skips mixing, yet slides and playedFrames still advance, so a
        // voice at frequency 0 stays silent and keeps its place.
        const auto step = static_cast<uint64_t>(std::llround(hz / outputFrequency * FRACTION_ONE));
        bool bEnded = false;
        if (step > 0) {
            float* block = out + 2 * done;
            bEnded = v.kind == Voice::SAMPLE ? renderSampleBlock(v, samples[v.sampleIndex]->pcm, block, n, step, g)
                                             : renderStreamBlock(v, block, n, step, g);
        }
        v.playedFrames += static_cast<uint64_t>(n);
        done += n;
        // The fade-out stop fires only in the block where the volume slide finishes.
        const bool bFadedOut = bVolumeSliding && v.volume.framesLeft == 0 && v.bStopAtSlideEnd;
        if (bEnded || bFadedOut) {
            // An ended or faded sample channel is freed. A stream goes idle, and bAtEnd set only
            // by a real end makes play seek back to 0.
            if (v.kind == Voice::SAMPLE) {
                freeVoice(index);
            } else {
                v.state = Voice::IDLE;
                v.bAtEnd = bEnded;
                v.bStopAtSlideEnd = false;
            }
            return;
        }
    }
}

// The output is zero-filled first and each playing voice adds to it. Float output is not clipped.
void AudioMixer::mixLocked(float* out, int frames)
{
    std::fill(out, out + 2 * static_cast<size_t>(frames), 0.0f);
    if (bOutputPaused)
        return;
    for (uint32_t i = 0; i < voices.size(); ++i)
        if (voices[i]->kind != Voice::FREE && voices[i]->state == Voice::PLAYING)
            renderVoice(i, out, frames);
}

namespace {
double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
} // namespace

void AudioMixer::mix(float* out, int frames)
{
    if (frames <= 0)
        return;
    auto start = std::chrono::steady_clock::now();
    std::lock_guard<std::mutex> guard(lock);
    mixLocked(out, frames);
    // The load is the mixing time as a percentage of the buffer's duration, averaged with weight
    // 0.1. For example, 0.533 ms for 256 frames at 48000 Hz (5.33 ms) gives 10. The clock starts
    // before the lock, so waiting for it counts.
    double load = secondsSince(start) * outputFrequency / frames * 100.0;
    cpuLoad = cpuLoad * 0.9 + load * 0.1;
}

void AudioMixer::mixS16(int16_t* out, int frames)
{
    if (frames <= 0)
        return;
    auto start = std::chrono::steady_clock::now();
    std::lock_guard<std::mutex> guard(lock);
    // The scratch buffer is a member, so resizing it keeps its earlier capacity across calls.
    mixBuffer.resize(2 * static_cast<size_t>(frames));
    mixLocked(mixBuffer.data(), frames);
    for (size_t i = 0; i < mixBuffer.size(); ++i) {
        // Values are clamped to the 16-bit range before rounding, so a full-scale 1.0 (32768)
        // becomes 32767.
        float s = std::clamp(mixBuffer[i] * 32768.0f, -32768.0f, 32767.0f);
        out[i] = static_cast<int16_t>(std::lrint(s));
    }
    double load = secondsSince(start) * outputFrequency / frames * 100.0;
    cpuLoad = cpuLoad * 0.9 + load * 0.1;
}

} // namespace platform
