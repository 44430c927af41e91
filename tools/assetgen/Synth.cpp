/*
 * Implements the synthesis kit. Rng turns a seed or a name hash into a xorshift sequence. Osc
 * advances a 0..1 phase by hz/SAMPLE_RATE per sample and corrects its steps with polyBLEP. Biquad
 * and OnePole compute coefficients in set and apply them in process. Free helpers shape envelopes
 * and edit buffers. Osc, Biquad and OnePole each carry running state, so one instance serves one
 * voice and its samples must be asked for in order; set may be called between process calls to
 * sweep a filter.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

constexpr float PI = 3.14159265358979f;

// The step correction of polyBLEP at phase t for a phase step dt.
float polyBlep(float t, float dt)
{
    // Just after a step the correction is a parabola from -1 at t=0 to 0 at t=dt: with dt 0.1 and
    // t 0.05, t becomes 0.5 and the result is 0.5+0.5-0.25-1 = -0.25.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    // The mirror parabola before the wrap runs from 0 up to 1 at t=1: with dt 0.1 and t 0.95, t
    // becomes -0.5 and the result is 0.25-0.5-0.5+1 = 0.25.
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

} // namespace

// A zero state would stay zero under xorshift for ever, so a zero seed is replaced by a fixed
// nonzero value.
Rng::Rng(uint64_t seed) : state(seed ? seed : 0x9E3779B97F4A7C15ull) {}

// Equal names hash to equal seeds, so a sound named the same way comes out the same on every run.
Rng Rng::fromName(const std::string& name)
{
    uint64_t h = 14695981039346656037ull; // FNV-1a
    for (unsigned char c : name) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return Rng(h);
}

uint32_t Rng::next()
{
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return static_cast<uint32_t>((state * 2685821657736338717ull) >> 32);
}

// Keeps the top 24 of the 32 bits, which a float holds exactly, and divides by 2^24, so the
// largest result is 16777215/16777216 and never 1.
float Rng::uniform() { return static_cast<float>(next() >> 8) / 16777216.0f; }

float Rng::range(float lo, float hi) { return lo + (hi - lo) * uniform(); }

float Osc::next(float hz)
{
    // The phase step per sample: 441 Hz gives 0.02. Clamping at 0.5 keeps polyBLEP's two windows
    // apart, and clamping at 0 keeps the phase from running backwards.
    const float dt = std::clamp(hz / SAMPLE_RATE, 0.0f, 0.5f);
    const float t = phase;
    float v = 0.0f;
    switch (wave) {
    case Wave::SINE: v = std::sin(2.0f * PI * t); break;
    case Wave::SAW: v = 2.0f * t - 1.0f - polyBlep(t, dt); break;
    case Wave::SQUARE:
    case Wave::PULSE: {
        // The rising step at phase 0 is corrected with t, and the falling step with the phase
        // measured from the width, wrapped into 0..1.
        const float width = wave == Wave::SQUARE ? 0.5f : pulseWidth;
        v = t < width ? 1.0f : -1.0f;
        v += polyBlep(t, dt);
        float t2 = t - width;
        if (t2 < 0.0f)
            t2 += 1.0f;
        v -= polyBlep(t2, dt);
        break;
    }
    case Wave::TRIANGLE:
        // The integral of a band-limited square, kept from drifting.
        {
            float sq = t < 0.5f ? 1.0f : -1.0f;
            sq += polyBlep(t, dt);
            float t2 = t + 0.5f;
            if (t2 >= 1.0f)
                t2 -= 1.0f;
            sq -= polyBlep(t2, dt);
            // Leaky integration: half a period of +1 lasts 0.5/dt samples and adds 4*dt each, a
            // rise of 2 from -1 to 1. The 0.999 factor bleeds off any offset that builds up.
            triangleState = 0.999f * triangleState + 4.0f * dt * sq;
            v = triangleState;
        }
        break;
    }
    // Wrapping by subtraction carries the fractional remainder into the next cycle.
    phase += dt;
    if (phase >= 1.0f)
        phase -= 1.0f;
    return v;
}

void Biquad::set(float hz, float q)
{
    // The cutoff range is 10 Hz to about 9922 Hz, which keeps w between 0 and 0.9 pi; Q is floored
    // at 0.05 below so alpha stays finite.
    hz = std::clamp(hz, 10.0f, 0.45f * SAMPLE_RATE);
    const float w = 2.0f * PI * hz / SAMPLE_RATE;
    const float cw = std::cos(w);
    const float alpha = std::sin(w) / (2.0f * std::max(q, 0.05f));
    const float a0 = 1.0f + alpha;
    switch (type) {
    case LOWPASS:
        b0 = (1.0f - cw) / 2.0f;
        b1 = 1.0f - cw;
        b2 = b0;
        break;
    case HIGHPASS:
        b0 = (1.0f + cw) / 2.0f;
        b1 = -(1.0f + cw);
        b2 = b0;
        break;
    case BANDPASS:
        b0 = alpha;
        b1 = 0.0f;
        b2 = -alpha;
        break;
    }
    // Dividing by a0 lets process use the normalised difference equation with no a0 term.
    b0 /= a0;
    b1 /= a0;
    b2 /= a0;
    a1 = -2.0f * cw / a0;
    a2 = (1.0f - alpha) / a0;
}

float Biquad::process(float x)
{
    const float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
}

void OnePole::set(float hz)
{
    // With a cutoff of 3509 Hz the exponent is about -1, so a is about 0.63 of the remaining
    // distance per sample.
    a = 1.0f - std::exp(-2.0f * PI * std::max(hz, 1.0f) / SAMPLE_RATE);
}

// Zero for negative t, so an envelope of an event scheduled later stays silent until it starts.
float decay(float t, float tau) { return t < 0.0f ? 0.0f : std::exp(-t / tau); }

float attackDecay(float t, float attack, float tau)
{
    if (t < 0.0f)
        return 0.0f;
    if (t < attack)
        return t / attack;
    return std::exp(-(t - attack) / tau);
}

float lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

// Geometric, not linear: halfway from 100 to 400 Hz gives 200, not 250.
float glide(float a, float b, float t) { return a * std::pow(b / a, std::clamp(t, 0.0f, 1.0f)); }

// Twelve semitones double the frequency: note 81 gives 880 Hz and note 60 about 261.6 Hz.
float noteHz(float midiNote) { return 440.0f * std::pow(2.0f, (midiNote - 69.0f) / 12.0f); }

void normalize(Samples& s, float peak)
{
    float m = 0.0f;
    for (float v : s)
        m = std::max(m, std::fabs(v));
    // An empty or near-silent buffer is left as it is rather than scaled by a huge factor.
    if (m < 1e-9f)
        return;
    const float k = peak / m;
    for (float& v : s)
        v *= k;
}

void fadeEdges(Samples& s, float inSeconds, float outSeconds)
{
    // Lengths are rounded to frames and capped at the buffer size; on a short buffer both ramps
    // may cover the same frames and both apply.
    const size_t in = std::min(framesOf(inSeconds), s.size());
    const size_t out = std::min(framesOf(outSeconds), s.size());
    for (size_t i = 0; i < in; ++i)
        s[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (size_t i = 0; i < out; ++i)
        s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

void makeLoop(Samples& s, size_t crossfadeFrames)
{
    // The buffer must be longer than twice the crossfade, otherwise it is left unchanged.
    if (s.size() <= crossfadeFrames * 2)
        return;
    const size_t length = s.size() - crossfadeFrames;
    for (size_t i = 0; i < crossfadeFrames; ++i) {
        // Equal power: the head and tail are unrelated where noise is involved.
        const float a = static_cast<float>(i) / static_cast<float>(crossfadeFrames) * (PI / 2.0f);
        // The head fades in by sin while the spare tail fades out by cos. At i=0 frame 0 takes
        // tail frame `length`, the frame that followed the kept loop's end.
        s[i] = s[i] * std::sin(a) + s[length + i] * std::cos(a);
    }
    s.resize(length);
}

void mixInto(Samples& dst, const Samples& src, size_t offset, float gain, bool bWrap)
{
    // Also keeps the modulo below from dividing by zero.
    if (dst.empty())
        return;
    for (size_t i = 0; i < src.size(); ++i) {
        size_t at = offset + i;
        if (at >= dst.size()) {
            if (!bWrap)
                break;
            // The modulo folds any offset, so a source longer than dst wraps around more than
            // once.
            at %= dst.size();
        }
        dst[at] += src[i] * gain;
    }
}

} // namespace assetgen
