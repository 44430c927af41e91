#pragma once
// The software mixer behind the audio service: decoded samples played on
// channels, streams decoded while they play, per-channel volume, pan and
// frequency that are set at once or slid, global volumes, and a pause of the
// whole output. Whoever owns the output (a device callback, or a test) pulls
// mixed frames with mix(); nothing here knows about devices.
//
// Handles: samples and channels are named by 64-bit handles, 0 being none. A
// handle carries its slot's generation, so it stays harmless after its slot
// was reused: calls on an ended, overridden or freed channel fail with
// AUDIO_ERROR_HANDLE and touch nothing.
//
// Sample channels: getSampleChannel() gives a channel that does not play yet
// and takes no playback of the sample; play() starts it. When the sample
// already has its maximum of playbacks (playing or paused), play() ends the
// one that has played longest first. A sample channel is freed when it ends,
// is stopped or its sample is freed.
//
// Streams: created from a file in memory that must stay alive and unchanged
// until the stream is freed. A stream keeps its handle until freeStream();
// when it ends or is stopped it keeps its position.
//
// Lengths and positions are in frames of the channel's own data (one frame
// is one value per source channel), not in bytes.
//
// Threads: every call may come from the main thread while another thread
// pulls mix(); one lock guards the whole state. Decoding a sample happens
// outside the lock.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

using AudioHandle = uint64_t;

// Error codes of the audio layer. The values are those of the interface the
// engine was written against, which prints them and names them.
enum : int {
    AUDIO_OK = 0,
    AUDIO_ERROR_MEM = 1,      // out of memory, or decoded data above the size limit
    AUDIO_ERROR_FILEOPEN = 2, // the data cannot be read
    AUDIO_ERROR_DRIVER = 3,   // the output device does not open
    AUDIO_ERROR_HANDLE = 5,   // no such sample or channel (any more)
    AUDIO_ERROR_FORMAT = 6,   // channels or rate not supported
    AUDIO_ERROR_POSITION = 7, // position outside the data
    AUDIO_ERROR_INIT = 8,     // the system's audio is not available
    AUDIO_ERROR_NOCHAN = 18,  // every channel is in use
    AUDIO_ERROR_ILLPARAM = 20,
    AUDIO_ERROR_NOPLAY = 24,   // the channel is not playing
    AUDIO_ERROR_DEVICE = 23,   // no such device number
    AUDIO_ERROR_FILEFORM = 41, // not an Ogg Vorbis file
    AUDIO_ERROR_UNKNOWN = -1,
};

// The level of the sample, channel and stream interface this layer provides,
// as 0xMMmmRRBB; the engine refuses a layer older than the one it expects.
inline constexpr uint32_t AUDIO_INTERFACE_VERSION = 0x02040A08;

// Sample and stream flags.
inline constexpr unsigned AUDIO_LOOP = 4;

enum class AudioAttribute { FREQUENCY = 1, VOLUME = 2, PAN = 3 };

// Answers of isActive().
enum : int { AUDIO_STOPPED = 0, AUDIO_PLAYING = 1, AUDIO_PAUSED = 3 };

enum class AudioVolume { SAMPLES, STREAMS, MUSIC };

// Decoded 16-bit PCM, interleaved.
struct PcmData {
    int frequency = 0; // Hz
    int channels = 0;  // 1 or 2
    std::vector<int16_t> values;
    int64_t frames() const { return channels > 0 ? static_cast<int64_t>(values.size()) / channels : 0; }
};

// A stream's decoder: gives frames of interleaved 16-bit PCM on demand.
class PcmSource {
public:
    virtual ~PcmSource() = default;
    virtual int channels() const = 0;  // 1 or 2
    virtual int frequency() const = 0; // Hz
    virtual int64_t lengthFrames() const = 0;
    // Up to `frames` frames into `out`; 0 at the end (or on damaged data,
    // which ends the stream there).
    virtual int read(int16_t* out, int frames) = 0;
    // False when the frame cannot be reached; the read position is then
    // undefined until the next successful seek.
    virtual bool seek(int64_t frame) = 0;
};

// Ogg Vorbis decoding. Both return AUDIO_OK or an error code; damaged or
// hostile data is refused, never trusted.
int decodeOggVorbis(const void* data, size_t size, PcmData& out);
// The source reads from `data` while it lives.
int openOggVorbisSource(const void* data, size_t size, std::unique_ptr<PcmSource>& out);

struct AudioSampleInfo {
    int frequency = 0; // Hz, the default frequency of its channels
    int channels = 0;
    int64_t lengthFrames = 0;
    int64_t lengthBytes = 0; // decoded bytes held by the mixer
    int maxPlaybacks = 0;
    unsigned flags = 0;
};

class AudioMixer {
public:
    // `outputFrequency`: frames per second that mix() is pulled at.
    // `maxChannels`: sample channels and streams together.
    explicit AudioMixer(int outputFrequency, int maxChannels = 256);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    int getOutputFrequency() const { return outputFrequency; }
    // The error of the last call that can fail (AUDIO_OK after a success).
    int getLastError() const;

    // ---- Samples ----
    // Decodes an Ogg Vorbis file whole; 0 on failure.
    AudioHandle loadSample(const void* data, size_t size, int maxPlaybacks, unsigned flags);
    AudioHandle loadSamplePcm(PcmData pcm, int maxPlaybacks, unsigned flags);
    bool getSampleInfo(AudioHandle sample, AudioSampleInfo& out);
    // Ends every channel of the sample.
    bool freeSample(AudioHandle sample);
    // The sample's channels that exist (not yet played, playing or paused);
    // fills `out` when given. -1 for an unknown sample.
    int getSampleChannels(AudioHandle sample, std::vector<AudioHandle>* out = nullptr);
    // A new channel of the sample at its default frequency, full volume,
    // centred, not playing; 0 when none is free.
    AudioHandle getSampleChannel(AudioHandle sample);

    // ---- Streams ----
    AudioHandle createStream(const void* data, size_t size, unsigned flags);
    AudioHandle createStream(std::unique_ptr<PcmSource> source, unsigned flags);
    bool freeStream(AudioHandle stream);

    // ---- Channels (sample channels and streams) ----
    // Starts or resumes. `restart` starts from the beginning; a stream that
    // played to its end starts from the beginning anyway.
    bool play(AudioHandle channel, bool restart);
    bool stop(AudioHandle channel);
    bool pause(AudioHandle channel);
    int isActive(AudioHandle channel);
    // FREQUENCY in Hz (0 stands still and is silent), VOLUME 0..1, PAN -1
    // (left) .. 1 (right). Setting ends a slide of the attribute.
    bool setAttribute(AudioHandle channel, AudioAttribute attribute, float value);
    bool getAttribute(AudioHandle channel, AudioAttribute attribute, float& value);
    // Moves the attribute linearly to `target` over `ms` milliseconds of
    // output. A volume slide to a negative target stops the channel when it
    // ends; the volume heard never goes below 0.
    bool slideAttribute(AudioHandle channel, AudioAttribute attribute, float target, int ms);
    // The target and the milliseconds left of a running slide; false when
    // none runs.
    bool getSlide(AudioHandle channel, AudioAttribute attribute, float& target, int& msLeft);
    int64_t getLength(AudioHandle channel);   // frames; -1 on error
    int64_t getPosition(AudioHandle channel); // frames; -1 on error
    // 0 .. length; a stream at its length ends (or loops) at once.
    bool setPosition(AudioHandle channel, int64_t frame);

    // ---- The whole output ----
    void setGlobalVolume(AudioVolume which, float volume); // 0..1
    float getGlobalVolume(AudioVolume which);
    // While paused, mix() gives silence and nothing advances.
    void pauseOutput();
    void startOutput();
    bool isOutputPaused();
    // Channels playing now.
    int countPlaying();
    // Time spent mixing, in percent of the time the mixed audio lasts
    // (smoothed over recent pulls).
    double getCpuLoad();

    // Mixes `frames` stereo frames, interleaved left and right.
    void mix(float* out, int frames);
    void mixS16(int16_t* out, int frames); // clipped to 16 bits

    struct Voice;
    struct Sample;

private:
    int fail(int error);
    Voice* findVoice(AudioHandle channel);
    Sample* findSample(AudioHandle sample);
    uint32_t allocateVoice();
    void freeVoice(uint32_t index);
    void startVoice(uint32_t index);
    // A stopped sample channel is freed; a stream keeps its channel, idle.
    void stopVoice(AudioHandle channel, Voice& v);
    // Runs `body` on the voice of a live channel under the lock and keeps
    // what it returns (AUDIO_OK or an error) as the last error; a dead
    // channel is AUDIO_ERROR_HANDLE and runs nothing. True on AUDIO_OK.
    template <class Body>
    bool onChannel(AudioHandle channel, Body&& body);
    // onChannel for a channel attribute: an unknown attribute is
    // AUDIO_ERROR_ILLPARAM; `body` gets the voice and the attribute's value.
    template <class Body>
    bool onAttribute(AudioHandle channel, AudioAttribute attribute, Body&& body);
    void mixLocked(float* out, int frames);
    void renderVoice(uint32_t index, float* out, int frames);

    const int outputFrequency;
    const int maxChannels;
    mutable std::mutex lock;
    int lastError = AUDIO_OK;
    std::vector<std::unique_ptr<Voice>> voices;
    std::vector<uint32_t> freeVoices;
    std::vector<std::unique_ptr<Sample>> samples;
    std::vector<uint32_t> freeSamples;
    uint64_t orderCounter = 0; // stamps preparations and starts
    float sampleVolume = 1.0f, streamVolume = 1.0f, musicVolume = 1.0f;
    bool bOutputPaused = false;
    double cpuLoad = 0.0;
    std::vector<float> mixBuffer; // for mixS16
};

} // namespace platform
