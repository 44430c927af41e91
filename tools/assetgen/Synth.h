#pragma once
// The small kit the sounds and the music are made of: a seeded generator,
// band-limited oscillators, filters, envelopes and buffer operations. All of
// it is plain arithmetic on floats, so the same inputs give the same samples
// on every run.
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// Samples per second of every generated sound and piece of music: the audio
// service's default output rate, so nothing is resampled.
inline constexpr int SAMPLE_RATE = 22050;

using Samples = std::vector<float>; // mono, -1..1

// A fixed-seed generator (xorshift64*), never the C library's.
class Rng {
public:
    explicit Rng(uint64_t seed);
    static Rng fromName(const std::string& name);
    uint32_t next();
    float uniform();                  // [0, 1)
    float range(float lo, float hi);  // [lo, hi)
    float noise() { return range(-1.0f, 1.0f); }

private:
    uint64_t state;
};

enum class Wave { SINE, TRIANGLE, SQUARE, PULSE, SAW };

// A phase-accumulating oscillator. Square, pulse and saw are smoothed at
// their steps (polyBLEP), so high notes do not alias into noise.
class Osc {
public:
    explicit Osc(Wave w = Wave::SINE, float phase = 0.0f) : wave(w), phase(phase) {}
    // One sample at `hz`.
    float next(float hz);
    Wave wave;
    float phase; // 0..1
    float pulseWidth = 0.25f;

private:
    float triangleState = -1.0f;
};

// Two-pole filter (RBJ cookbook biquad); the coefficients may change every
// sample for sweeps.
class Biquad {
public:
    enum Type { LOWPASS, HIGHPASS, BANDPASS };
    explicit Biquad(Type t) : type(t) {}
    void set(float hz, float q);
    float process(float x);

private:
    Type type;
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// A one-pole lowpass for smoothing noise and control values.
class OnePole {
public:
    void set(float hz);
    float process(float x)
    {
        y += a * (x - y);
        return y;
    }

private:
    float a = 1.0f;
    float y = 0.0f;
};

inline float secondsOf(size_t frame) { return static_cast<float>(frame) / SAMPLE_RATE; }
inline size_t framesOf(float seconds) { return static_cast<size_t>(seconds * SAMPLE_RATE + 0.5f); }

// exp(-t / tau).
float decay(float t, float tau);
// Attack-decay: a linear rise over `attack` then exp(-(t - attack) / tau).
float attackDecay(float t, float attack, float tau);
// Linear interpolation from a to b as t runs over 0..1 (clamped).
float lerp(float a, float b, float t);
// Exponential glide from a to b as t runs over 0..1 (clamped): pitch sweeps.
float glide(float a, float b, float t);
// A note's frequency: MIDI note 69 is A at 440 Hz.
float noteHz(float midiNote);

// Scales so the largest magnitude is `peak` (silence stays silence).
void normalize(Samples& s, float peak);
// Short ramps at both ends so a one-shot sound starts and stops without a
// click.
void fadeEdges(Samples& s, float inSeconds, float outSeconds);
// Makes `s` (loop length plus `crossfadeFrames` spare frames at its end)
// repeat seamlessly: the spare tail is crossfaded into the head, so the last
// frame leads into the first as the next frame of the signal would. The
// result has the loop length.
void makeLoop(Samples& s, size_t crossfadeFrames);
// Adds `src` into `dst` at `offset`, scaled; frames past dst's end wrap to its
// start when `bWrap`, else are dropped.
void mixInto(Samples& dst, const Samples& src, size_t offset, float gain, bool bWrap);

} // namespace assetgen
