// The software mixer's cost per voice: each iteration mixes one second of
// 44.1 kHz stereo output in device-sized pulls of 1024 frames, with N voices
// playing. "per_voice_second" is the time one voice costs per second of
// audio; "percent_per_voice" the same as a share of one processor's time.
// Both include the voice's share of the fixed cost of a pull (clearing and
// converting the output), which is why few voices cost more each.
#include "present/OggFixture.h"
#include "platform/AudioMixer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr int OUTPUT_RATE = 44100;
constexpr int PULL_FRAMES = 1024;

using Clock = std::chrono::steady_clock;

// `spent`: seconds the loop took, every iteration being one second of audio.
void report(benchmark::State& state, int voices, Clock::time_point start)
{
    const double spent = std::chrono::duration<double>(Clock::now() - start).count();
    const double voiceSeconds = static_cast<double>(voices) * static_cast<double>(state.iterations());
    state.counters["per_voice_second"] = benchmark::Counter(
        static_cast<double>(voices), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["percent_per_voice"] = voiceSeconds > 0 ? spent / voiceSeconds * 100.0 : 0.0;
}

void mixOneSecond(AudioMixer& mixer, std::vector<int16_t>& out)
{
    for (int done = 0; done < OUTPUT_RATE; done += PULL_FRAMES)
        mixer.mixS16(out.data(), PULL_FRAMES);
}

PcmData noise(int seconds, int rate, int channels)
{
    PcmData pcm;
    pcm.frequency = rate;
    pcm.channels = channels;
    pcm.values.resize(static_cast<size_t>(seconds) * rate * channels);
    uint32_t seed = 1;
    for (int16_t& v : pcm.values) {
        seed = seed * 214013u + 2531011u;
        v = static_cast<int16_t>((seed >> 16) & 0x3FFF) - 0x2000;
    }
    return pcm;
}

// Looping mono 22.05 kHz samples at slightly different pitches: every voice
// resamples.
void BM_Samples(benchmark::State& state)
{
    const int voices = static_cast<int>(state.range(0));
    AudioMixer mixer(OUTPUT_RATE, voices + 1);
    AudioHandle sample = mixer.loadSamplePcm(noise(2, 22050, 1), voices, AUDIO_LOOP);
    for (int i = 0; i < voices; ++i) {
        AudioHandle ch = mixer.getSampleChannel(sample);
        mixer.setAttribute(ch, AudioAttribute::FREQUENCY, 22050.0f * (0.9f + 0.2f * i / voices));
        mixer.setAttribute(ch, AudioAttribute::PAN, -1.0f + 2.0f * i / voices);
        mixer.play(ch, false);
    }
    std::vector<int16_t> out(2 * PULL_FRAMES);
    const Clock::time_point start = Clock::now();
    for (auto _ : state)
        mixOneSecond(mixer, out);
    report(state, voices, start);
}
BENCHMARK(BM_Samples)->Arg(1)->Arg(8)->Arg(32)->Arg(128)->Unit(benchmark::kMillisecond);

// The same with every voice's volume and pan sliding all the time.
void BM_SlidingSamples(benchmark::State& state)
{
    const int voices = static_cast<int>(state.range(0));
    AudioMixer mixer(OUTPUT_RATE, voices + 1);
    AudioHandle sample = mixer.loadSamplePcm(noise(2, 22050, 1), voices, AUDIO_LOOP);
    std::vector<AudioHandle> channels;
    for (int i = 0; i < voices; ++i) {
        AudioHandle ch = mixer.getSampleChannel(sample);
        mixer.play(ch, false);
        channels.push_back(ch);
    }
    std::vector<int16_t> out(2 * PULL_FRAMES);
    bool bUp = false;
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        bUp = !bUp;
        for (AudioHandle ch : channels) {
            mixer.slideAttribute(ch, AudioAttribute::VOLUME, bUp ? 1.0f : 0.1f, 1000);
            mixer.slideAttribute(ch, AudioAttribute::PAN, bUp ? 0.8f : -0.8f, 1000);
        }
        mixOneSecond(mixer, out);
    }
    report(state, voices, start);
}
BENCHMARK(BM_SlidingSamples)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);

// Looping stereo 44.1 kHz Ogg Vorbis streams decoded while they play.
void BM_OggStreams(benchmark::State& state)
{
    const int voices = static_cast<int>(state.range(0));
    static const std::string file =
        encodeOggVorbis(sineWave(3.0, 2, OUTPUT_RATE, 220.0, 0.4), 2, OUTPUT_RATE, 0.4f);
    AudioMixer mixer(OUTPUT_RATE, voices + 1);
    for (int i = 0; i < voices; ++i) {
        AudioHandle stream = mixer.createStream(file.data(), file.size(), AUDIO_LOOP);
        mixer.setPosition(stream, i * 1000);
        mixer.play(stream, false);
    }
    std::vector<int16_t> out(2 * PULL_FRAMES);
    const Clock::time_point start = Clock::now();
    for (auto _ : state)
        mixOneSecond(mixer, out);
    report(state, voices, start);
}
BENCHMARK(BM_OggStreams)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

} // namespace
