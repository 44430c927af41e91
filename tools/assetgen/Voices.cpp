/*
 * Synthesizes named sound effects into sample buffers. A static table maps each voice name to a
 * recipe: a render function, a default length and a relative loudness. renderVoice looks the name
 * up, allocates a zeroed buffer (longer for loops), seeds a generator from the request's seed name
 * and hands both to the recipe through a V context. Most recipes are built from shared helpers
 * that add a tone or noise layer into that buffer from a start time. After rendering, renderVoice
 * subtracts the mean, then either folds the tail into a loop or fades the edges, and scales to a
 * peak derived from the recipe's loudness.
 */
#include "Voices.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace assetgen {

namespace {

constexpr float PI = 3.14159265358979f;
constexpr float TWO_PI = 2.0f * PI;
// Seconds of extra signal a loop is rendered with and then folded into its head.
constexpr float LOOP_CROSSFADE = 0.12f;

// What a recipe works on: the buffer (already sized), its generator, the
// pitch factor, the length in seconds and whether it must loop.
struct V {
    // The buffer and the generator are held by reference, so every helper called with the same V
    // writes into the caller's buffer and advances one shared random sequence; the order of draws
    // therefore fixes the output for a given seed.
    Samples& s;
    Rng& rng;
    // Most recipes multiply their frequencies by this factor; the ones written as bare constants
    // stay fixed whatever pitch is asked for.
    float p;
    // renderVoice sets this from the whole buffer, so for a loop it includes the crossfade tail as
    // well as the period.
    float T;
    bool loop;
    size_t n() const { return s.size(); }
    // Converts a frame index into seconds from the buffer start; recipes subtract their own start
    // time from it to get local time.
    static float t(size_t i) { return secondsOf(i); }
    // The overall envelope of a one-shot sound; a loop holds steady.
    float shape(float t, float attack, float tau) const { return loop ? 1.0f : attackDecay(t, attack, tau); }
};

// ---- Shared pieces ----

// Noise through a lowpass whose cutoff glides from `from` to `to` Hz.
void noiseSweep(V& v, float from, float to, float sweepSeconds, float attack, float tau, float gain)
{
    Biquad lp(Biquad::LOWPASS);
    for (size_t i = 0; i < v.n(); ++i) {
        const float t = V::t(i);
        // The cutoff is recomputed every sample because it moves; sweepSeconds only sets how fast
        // it moves, while tau sets how long the noise is heard.
        lp.set(glide(from, to, t / sweepSeconds), 0.8f);
        // Every helper adds rather than assigns, so layers from several calls stack in the same
        // buffer.
        v.s[i] += gain * lp.process(v.rng.noise()) * attackDecay(t, attack, tau);
    }
}

// A falling sine thump from `from` to `to` Hz, starting at `start` seconds.
void thump(V& v, float start, float from, float to, float sweepSeconds, float tau, float gain)
{
    Osc o;
    // The loop starts at the onset frame, so a start beyond the buffer end adds nothing.
    for (size_t i = framesOf(start); i < v.n(); ++i) {
        // Local time restarts at zero at the onset, so the sweep and the envelope begin there
        // wherever the thump is placed.
        const float t = V::t(i) - start;
        v.s[i] += gain * o.next(glide(from, to, t / sweepSeconds)) * attackDecay(t, 0.002f, tau);
    }
}

// A decaying sine at `hz` from `start`.
void ping(V& v, float start, float hz, float tau, float gain)
{
    Osc o;
    for (size_t i = framesOf(start); i < v.n(); ++i) {
        const float t = V::t(i) - start;
        v.s[i] += gain * o.next(hz) * attackDecay(t, 0.002f, tau);
        // Stops once the tone is eight time constants old, so later samples are left untouched;
        // with tau 0.004 it ends after about 32 ms.
        if (t > tau * 8.0f)
            break;
    }
}

// A short band-passed noise burst at `start`.
void burst(V& v, float start, float hz, float q, float tau, float gain)
{
    Biquad bp(Biquad::BANDPASS);
    // The centre is fixed, so the filter is set once, unlike noiseSweep, which retunes every
    // sample.
    bp.set(hz, q);
    for (size_t i = framesOf(start); i < v.n(); ++i) {
        const float t = V::t(i) - start;
        v.s[i] += gain * bp.process(v.rng.noise()) * attackDecay(t, 0.001f, tau);
        if (t > tau * 8.0f)
            break;
    }
}

// A tone sliding from `from` to `to` Hz between `start` and `start + length`.
void slide(V& v, Wave w, float start, float length, float from, float to, float gain, float release = 0.02f)
{
    Osc o(w);
    OnePole smooth;
    smooth.set(6000.0f);
    for (size_t i = framesOf(start); i < v.n(); ++i) {
        const float t = V::t(i) - start;
        // Rendering ends six release constants after the held part; for length 0.05 and release
        // 0.015 that is 0.14 s after the start.
        if (t > length + release * 6.0f)
            break;
        // The envelope ramps up linearly over 4 ms, holds at 1 until length, then decays from the
        // end of the hold with the release constant.
        const float env = t < 0.004f ? t / 0.004f : (t < length ? 1.0f : decay(t - length, release));
        // The oscillator passes through a one-pole set to 6000 before it is scaled, and the glide
        // reaches `to` when t equals length.
        v.s[i] += gain * smooth.process(o.next(glide(from, to, t / length))) * env;
    }
}

// A bird's voiced syllable: a buzzy tone through two formants.
void syllable(V& v, float start, float length, float f0, float f1, float f2, float vibrato, float gain)
{
    Osc o(Wave::SAW);
    Osc lfo;
    Biquad fa(Biquad::BANDPASS), fb(Biquad::BANDPASS);
    // Both band centres scale with the pitch factor, so a higher pitch moves the formants along
    // with the tone.
    fa.set(900.0f * v.p, 2.5f);
    fb.set(1900.0f * v.p, 3.0f);
    for (size_t i = framesOf(start); i < v.n(); ++i) {
        const float t = V::t(i) - start;
        // The tail is allowed to run to 1.6 times the length so the decay after the held part is
        // heard.
        if (t > length * 1.6f)
            break;
        const float u = t / length;
        // The first 30% of the syllable glides f0 to f1 and the rest glides f1 to f2; for length
        // 0.06 the turn comes at 18 ms. A 19 Hz oscillator scales the pitch by the vibrato depth.
        const float hz = (u < 0.3f ? glide(f0, f1, u / 0.3f) : glide(f1, f2, (u - 0.3f) / 0.7f)) *
                         (1.0f + vibrato * lfo.next(19.0f));
        // A little noise is mixed into the saw before the formant filters, which gives the buzz.
        const float x = o.next(hz) + 0.15f * v.rng.noise();
        // After an 8 ms ramp the level falls linearly from 1 to 0.6 across the syllable, then
        // decays from 0.6 with a 20 ms constant.
        const float env = t < 0.008f ? t / 0.008f : (t < length ? 1.0f - 0.4f * u : decay(t - length, 0.02f) * 0.6f);
        v.s[i] += gain * env * (fa.process(x) + 0.7f * fb.process(x));
    }
}

// ---- Recipes ----

void vSilence(V&) {}

void vClick(V& v)
{
    burst(v, 0.0f, 3500.0f * v.p, 1.0f, 0.0015f, 1.0f);
    ping(v, 0.0f, 2400.0f * v.p, 0.004f, 0.6f);
}

void vPop(V& v)
{
    slide(v, Wave::SINE, 0.0f, 0.05f, 900.0f * v.p, 250.0f * v.p, 1.0f, 0.015f);
    burst(v, 0.0f, 2000.0f, 1.0f, 0.004f, 0.3f);
}

void vExplosion(V& v)
{
    // Bigger blasts last longer and sit lower.
    const float size = v.T;
    noiseSweep(v, 3200.0f * v.p, 120.0f * v.p, v.T * 0.8f, 0.004f, v.T * 0.28f, 1.0f);
    thump(v, 0.0f, 110.0f * v.p, 32.0f, 0.4f * size, 0.18f * size, 0.9f);
    // Debris crackle.
    const int grains = static_cast<int>(12 * size);
    // Grains start at random times between 20 ms and 0.6 T; each later grain is quieter, because
    // its gain is scaled by a decay of its index over the count.
    for (int g = 0; g < grains; ++g)
        burst(v, v.rng.range(0.02f, v.T * 0.6f), v.rng.range(800.0f, 3000.0f), 1.5f, 0.006f,
              v.rng.range(0.2f, 0.5f) * decay(static_cast<float>(g) / grains, 0.5f));
}

void vFeatherBurst(V& v)
{
    noiseSweep(v, 1800.0f * v.p, 200.0f, v.T * 0.5f, 0.004f, 0.12f, 0.8f);
    thump(v, 0.0f, 90.0f, 40.0f, 0.2f, 0.08f, 0.5f);
    // Feathers flutter away.
    Biquad bp(Biquad::BANDPASS);
    bp.set(2200.0f * v.p, 1.2f);
    Osc flap(Wave::TRIANGLE);
    for (size_t i = 0; i < v.n(); ++i) {
        const float t = V::t(i);
        // Only the positive half of the triangle passes, so the noise comes in flaps whose rate
        // starts at 22 Hz and rises by 10 Hz each second.
        const float gate = std::max(0.0f, flap.next(22.0f + 10.0f * t));
        v.s[i] += 0.6f * bp.process(v.rng.noise()) * gate * attackDecay(t, 0.05f, v.T * 0.35f);
    }
}

void vShatter(V& v)
{
    Biquad hp(Biquad::HIGHPASS);
    hp.set(2500.0f, 0.7f);
    for (size_t i = 0; i < v.n(); ++i)
        v.s[i] += 0.7f * hp.process(v.rng.noise()) * attackDecay(V::t(i), 0.002f, 0.05f * v.T);
    // The shard count grows with length: T = 0.8 gives 22 + 6 = 28 pings.
    const int shards = static_cast<int>(28 * v.T) + 6;
    for (int k = 0; k < shards; ++k)
        ping(v, v.rng.range(0.0f, v.T * 0.65f) * v.rng.uniform(), v.rng.range(2400.0f, 6500.0f) * v.p,
             v.rng.range(0.02f, 0.09f), v.rng.range(0.15f, 0.45f));
}

void vInvaderBoom(V& v)
{
    // Sample-and-hold noise at a falling rate, in four levels: an 8-bit blast.
    // Its steps are rounded off: noise above the codec's band would come back
    // as louder noise.
    float held = 0.0f, clock = 0.0f;
    Biquad soften(Biquad::LOWPASS);
    soften.set(3500.0f, 0.7f);
    for (size_t i = 0; i < v.n(); ++i) {
        const float t = V::t(i);
        // The clock advances by the current hold rate divided by the sample rate; the rate glides
        // from 5000 to 250 Hz (times p) over the buffer, so a new value is taken less and less
        // often.
        clock += glide(5000.0f * v.p, 250.0f * v.p, t / v.T) / SAMPLE_RATE;
        if (clock >= 1.0f) {
            // Keeping only the fractional part carries the overshoot into the next period instead
            // of dropping it.
            clock -= std::floor(clock);
            // Rounding noise times 1.5 and dividing back snaps the held value to multiples of 2/3;
            // for example a noise value of 0.4 becomes 0.6, rounds to 1 and is held as 0.667.
            held = std::round(v.rng.noise() * 1.5f) / 1.5f;
        }
        v.s[i] += soften.process(held) * attackDecay(t, 0.002f, v.T * 0.35f);
    }
}

void vMetalBoom(V& v)
{
    // The full explosion is rendered first, which uses the shared generator; the bell partials are
    // then added over it.
    vExplosion(v);
    const float ratios[] = {1.0f, 2.76f, 5.40f, 8.93f};
    const float base = v.rng.range(140.0f, 190.0f) * v.p;
    for (float r : ratios)
        ping(v, 0.0f, base * r, v.T * 0.25f / std::sqrt(r), 0.35f);
}

void vPuff(V& v)
{
    noiseSweep(v, 1400.0f * v.p, 500.0f, v.T, 0.01f, 0.05f, 1.0f);
}

void vCluck(V& v)
{
    // Gives one to three syllables.
    const int syllables = 1 + static_cast<int>(v.rng.next() % 3);
    float at = 0.0f;
    for (int k = 0; k < syllables; ++k) {
        // The last syllable is pitched 25% higher than the others.
        const float f = v.rng.range(420.0f, 560.0f) * v.p * (k == syllables - 1 ? 1.25f : 1.0f);
        const float len = v.rng.range(0.05f, 0.08f);
        syllable(v, at, len, f * 0.8f, f * 1.3f, f * 0.75f, 0.02f, 1.0f);
        // The next syllable starts after this one plus a gap of 40 to 70 ms.
        at += len + v.rng.range(0.04f, 0.07f);
    }
}

void vSquawk(V& v)
{
    const float f = v.rng.range(480.0f, 620.0f) * v.p;
    syllable(v, 0.0f, 0.06f, f * 0.9f, f * 1.3f, f, 0.03f, 0.7f);
    // The second syllable fills the buffer after its 90 ms start, leaving 70 ms for its tail; with
    // the default 0.55 s it lasts 0.39 s.
    syllable(v, 0.09f, v.T - 0.16f, f * 1.1f, f * 1.8f, f * 0.55f, 0.06f, 1.0f);
    noiseSweep(v, 3000.0f, 1500.0f, v.T, 0.02f, v.T * 0.3f, 0.15f);
}

void vPeep(V& v)
{
    // One or two peeps, 130 ms apart, each falling to 62% of its start pitch, with a quieter copy
    // an octave above.
    const int peeps = 1 + static_cast<int>(v.rng.next() % 2);
    for (int k = 0; k < peeps; ++k) {
        const float f = v.rng.range(2600.0f, 3300.0f) * v.p;
        const float at = 0.13f * static_cast<float>(k);
        slide(v, Wave::SINE, at, 0.09f, f, f * 0.62f, 1.0f, 0.015f);
        slide(v, Wave::SINE, at, 0.09f, f * 2.0f, f * 1.24f, 0.15f, 0.015f);
    }
}

void vThud(V& v)
{
    thump(v, 0.0f, v.rng.range(120.0f, 160.0f) * v.p, 48.0f, 0.12f, 0.07f, 1.0f);
    noiseSweep(v, 700.0f, 200.0f, 0.1f, 0.001f, 0.025f, 0.6f);
}

void vRicochet(V& v)
{
    const float f = v.rng.range(2800.0f, 3800.0f) * v.p;
    Osc o, lfo;
    for (size_t i = 0; i < v.n(); ++i) {
        const float t = V::t(i);
        // The pitch falls to 30% of its start over the buffer, with a 1% wobble at 35 Hz.
        const float hz = glide(f, f * 0.3f, t / v.T) * (1.0f + 0.01f * lfo.next(35.0f));
        v.s[i] += o.next(hz) * attackDecay(t, 0.003f, v.T * 0.35f);
    }
    burst(v, 0.0f, 3000.0f, 0.8f, 0.004f, 0.8f);
}

void vRock(V& v)
{
    thump(v, 0.0f, 95.0f * v.p, 45.0f, 0.1f, 0.07f, 0.7f);
    for (int g = 0; g < 7; ++g)
        burst(v, v.rng.range(0.0f, 0.12f), v.rng.range(400.0f, 1400.0f) * v.p, 1.0f, v.rng.range(0.008f, 0.02f),
              v.rng.range(0.4f, 0.9f));
}

void vCrack(V& v)
{
    const int clicks = 3 + static_cast<int>(v.rng.next() % 4);
    for (int k = 0; k < clicks; ++k)
        burst(v, v.rng.range(0.0f, v.T * 0.45f) * (k == 0 ? 0.0f : 1.0f), v.rng.range(2500.0f, 4500.0f) * v.p, 1.2f,
              0.003f, v.rng.range(0.6f, 1.0f));
    ping(v, 0.0f, 1500.0f * v.p, 0.02f, 0.3f);
}

void vClang(V& v)
{
    const float base = v.rng.range(520.0f, 700.0f) * v.p;
    const float ratios[] = {1.0f, 1.47f, 2.09f, 2.56f, 3.91f, 5.30f};
    for (float r : ratios)
        ping(v, 0.0f, base * r, v.rng.range(0.12f, 0.4f) * v.T / r, v.rng.range(0.3f, 0.6f));
    burst(v, 0.0f, 4000.0f, 0.8f, 0.003f, 0.8f);
}

void vMunch(V& v)
{
    float at = 0.0f;
    // Bites repeat every 90 to 140 ms and stop once fewer than 80 ms are left, so the last bite
    // has room to decay.
    while (at < v.T - 0.08f) {
        burst(v, at, v.rng.range(900.0f, 1600.0f) * v.p, 1.5f, 0.03f, 1.0f);
        ping(v, at, 220.0f * v.p, 0.02f, 0.4f);
        at += v.rng.range(0.09f, 0.14f);
    }
}

void vBubble(V& v)
{
    slide(v, Wave::SINE, 0.0f, 0.07f, 420.0f * v.p, 1500.0f * v.p, 1.0f, 0.02f);
}

void vGlop(V& v)
{
    slide(v, Wave::SINE, 0.0f, 0.09f, 160.0f * v.p, 520.0f * v.p, 1.0f, 0.03f);
    slide(v, Wave::SINE, 0.08f, 0.07f, 260.0f * v.p, 700.0f * v.p, 0.7f, 0.03f);
    noiseSweep(v, 900.0f, 300.0f, 0.2f, 0.005f, 0.04f, 0.3f);
}

void vFall(V& v)
{
    // The slide ends 50 ms before the buffer end, leaving room for its release.
    slide(v, Wave::SINE, 0.0f, v.T - 0.05f, 1500.0f * v.p, 380.0f * v.p, 0.8f, 0.02f);
}

void vSplat(V& v)
{
    noiseSweep(v, 2200.0f * v.p, 250.0f, v.T * 0.6f, 0.002f, 0.07f, 1.0f);
    thump(v, 0.0f, 110.0f * v.p, 55.0f, 0.08f, 0.05f, 0.7f);
    Biquad bp(Biquad::BANDPASS);
    Osc wobble;
    for (size_t i = 0; i < v.n(); ++i) {
        const float t = V::t(i);
        // The band centre wobbles by 30% either way at 30 Hz, giving the wet texture.
        bp.set(650.0f * v.p * (1.0f + 0.3f * wobble.next(30.0f)), 4.0f);
        v.s[i] += 0.8f * bp.process(v.rng.noise()) * attackDecay(t, 0.01f, v.T * 0.25f);
    }
}

void vEngine(V& v)
{
    Osc a(Wave::SAW), b(Wave::SAW, 0.3f), am;
    Biquad lp(Biquad::LOWPASS);
    lp.set(700.0f * v.p, 0.9f);
    const float f = 58.0f * v.p;
    for (size_t i = 0; i < v.n(); ++i) {
        const float t = V::t(i);
        // The second saw runs 0.7% sharp of the first, which beats against it.
        const float x = a.next(f) + b.next(f * 1.007f) + 0.2f * v.rng.noise();
        // shape() returns 1 for a loop, so a looping engine holds steady; a one-shot gets a 50 ms
        // attack and a 10 s decay constant.
        v.s[i] += lp.process(x) * (0.75f + 0.25f * am.next(6.0f)) * v.shape(t, 0.05f, 10.0f);
    }
}

void vEngineBroken(V& v)
{
    // The steady hum is rendered in full first; the loop below then only scales it.
    vEngine(v);
    // Misfires: the hum drops out in irregular beats, with pops.
    float gate = 1.0f, until = 0.0f;
    OnePole smooth;
    smooth.set(60.0f);
    for (size_t i = 0; i < v.n(); ++i) {
        const float t = V::t(i);
        if (t >= until) {
            // Each segment lasts 40 to 120 ms; a segment has a 30% chance of dropping the level to
            // 0.15, and each drop adds a pop.
            gate = v.rng.uniform() < 0.3f ? 0.15f : 1.0f;
            until = t + v.rng.range(0.04f, 0.12f);
            if (gate < 1.0f)
                burst(v, t, 1200.0f, 1.0f, 0.006f, 0.6f);
        }
        // The gate passes through a one-pole set to 60, so each drop and return is smoothed rather
        // than a jump.
        v.s[i] *= smooth.process(gate);
    }
}

void vSputter(V& v)
{
    vEngineBroken(v);
    for (size_t i = 0; i < v.n(); ++i)
        v.s[i] *= decay(V::t(i), v.T * 0.35f);
}

void vBeam(V& v)
{
    Osc sq(Wave::SQUARE), saw(Wave::SAW), shimmer, lfo, vib;
    Biquad bp(Biquad::BANDPASS);
    const float f = 110.0f * v.p;
    for (size_t i = 0; i < v.n(); ++i) {
        const float t = V::t(i);
        // A 3 Hz oscillator sweeps the band centre by half its value either way.
        bp.set(900.0f * v.p * (1.0f + 0.5f * lfo.next(3.0f)), 1.5f);
        const float x = 0.6f * sq.next(f) + 0.6f * saw.next(f * 2.004f);
        // A quiet sine three octaves above the base, with a 7 Hz wobble, adds shimmer on top of
        // the filtered square and saw.
        v.s[i] += (bp.process(x) + 0.25f * shimmer.next(f * 8.0f * (1.0f + 0.01f * vib.next(7.0f)))) *
                  v.shape(t, 0.02f, 10.0f);
    }
}

void vZap(V& v)
{
    Osc o(Wave::SQUARE);
    Biquad lp(Biquad::LOWPASS);
    lp.set(5000.0f, 0.7f);
    const float f = v.rng.range(1600.0f, 2000.0f) * v.p;
    for (size_t i = 0; i < v.n(); ++i) {
        const float t = V::t(i);
        v.s[i] += lp.process(o.next(glide(f, f * 0.12f, t / v.T))) * attackDecay(t, 0.002f, v.T * 0.35f);
    }
}

void vInvaderZap(V& v)
{
    Osc o(Wave::PULSE);
    for (size_t i = 0; i < v.n(); ++i) {
        const float t = V::t(i);
        // The pitch falls in steps of 12 ms.
        const float step = std::floor(t / 0.012f) * 0.012f;
        v.s[i] += o.next(glide(900.0f * v.p, 110.0f * v.p, step / v.T)) * attackDecay(t, 0.002f, v.T * 0.5f);
    }
}

void vCharge(V& v)
{
    Osc a, b(Wave::SQUARE), trem;
    for (size_t i = 0; i < v.n(); ++i) {
        const float t = V::t(i);
        const float hz = glide(200.0f * v.p, 1600.0f * v.p, t / v.T);
        // The tremolo speeds up from 6 to 24 Hz over the buffer and the level fades in over the
        // first 50 ms.
        const float env = (0.6f + 0.4f * trem.next(lerp(6.0f, 24.0f, t / v.T))) * std::min(1.0f, t / 0.05f);
        v.s[i] += (a.next(hz) + 0.25f * b.next(hz * 0.5f)) * env;
    }
}

void vSpark(V& v)
{
    Biquad hp(Biquad::HIGHPASS);
    hp.set(2500.0f * v.p, 0.7f);
    float impulse = 0.0f;
    Osc hum(Wave::SAW);
    for (size_t i = 0; i < v.n(); ++i) {
        const float t = V::t(i);
        // Each sample has a 0.6% chance of a new impulse. The multiply by 0.93 below shrinks it
        // every sample, so each impulse is a brief tick of filtered noise.
        if (v.rng.uniform() < 0.006f)
            impulse = v.rng.range(0.5f, 1.0f);
        impulse *= 0.93f;
        v.s[i] += (hp.process(impulse * v.rng.noise()) + 0.08f * hum.next(120.0f)) * v.shape(t, 0.002f, v.T * 0.4f);
    }
}

void vSqueak(V& v)
{
    Osc o, vib;
    const float f = v.rng.range(1300.0f, 1700.0f) * v.p;
    for (size_t i = 0; i < v.n(); ++i) {
        const float t = V::t(i);
        const float u = t / v.T;
        const float hz = f * (1.0f + 0.35f * std::sin(PI * u)) * (1.0f + 0.06f * vib.next(11.0f));
        v.s[i] += o.next(hz) * attackDecay(t, 0.02f, v.T * 0.4f);
    }
}

void vKick(V& v)
{
    thump(v, 0.0f, 190.0f * v.p, 60.0f, 0.1f, 0.1f, 1.0f);
    burst(v, 0.0f, 1200.0f, 1.0f, 0.015f, 0.9f);
}

void vSwish(V& v)
{
    Biquad bp(Biquad::BANDPASS);
    for (size_t i = 0; i < v.n(); ++i) {
        const float u = V::t(i) / v.T;
        // The same half-sine arch drives the band centre and the level, so the swish is brightest
        // and loudest at its middle and silent at both ends.
        bp.set(lerp(500.0f, 3600.0f, std::sin(PI * u)) * v.p, 1.2f);
        const float env = std::sin(PI * u);
        v.s[i] += bp.process(v.rng.noise()) * env * env;
    }
}

void vGunshot(V& v)
{
    burst(v, 0.0f, 3000.0f * v.p, 0.6f, 0.012f, 1.0f);
    noiseSweep(v, 2500.0f * v.p, 300.0f, v.T, 0.001f, v.T * 0.3f, 0.8f);
    thump(v, 0.0f, 130.0f * v.p, 50.0f, 0.06f, 0.04f, 0.8f);
}

void vBlaster(V& v)
{
    Osc saw(Wave::SAW), ring;
    for (size_t i = 0; i < v.n(); ++i) {
        const float t = V::t(i);
        const float hz = glide(1300.0f * v.p, 280.0f * v.p, t / v.T);
        // The saw is scaled by a second tone at 1.5 times its pitch, which adds sidebands as both
        // glide down.
        v.s[i] += saw.next(hz) * (0.6f + 0.4f * ring.next(hz * 1.5f)) * attackDecay(t, 0.002f, v.T * 0.35f);
    }
}

void vPew(V& v)
{
    slide(v, Wave::SQUARE, 0.0f, v.T * 0.6f, 1500.0f * v.p, 480.0f * v.p, 0.7f, 0.03f);
    burst(v, 0.0f, 4000.0f, 1.0f, 0.003f, 0.5f);
}

void vLaser(V& v)
{
    Osc a, b(Wave::SAW), vib;
    for (size_t i = 0; i < v.n(); ++i) {
        const float t = V::t(i);
        const float hz = glide(2200.0f * v.p, 300.0f * v.p, t / v.T) * (1.0f + 0.03f * vib.next(40.0f));
        v.s[i] += (a.next(hz) + 0.3f * b.next(hz * 0.5f)) * attackDecay(t, 0.002f, v.T * 0.4f);
    }
}

void vShing(V& v)
{
    Biquad hp(Biquad::HIGHPASS);
    hp.set(3000.0f, 0.7f);
    for (size_t i = 0; i < v.n(); ++i) {
        const float t = V::t(i);
        v.s[i] += 0.6f * hp.process(v.rng.noise()) * attackDecay(t, 0.03f, 0.05f);
    }
    const float partials[] = {3100.0f, 4420.0f, 6150.0f};
    // The three high partials begin 20 ms in, after the hiss has started.
    for (float hz : partials)
        ping(v, 0.02f, hz * v.p, v.T * 0.3f, 0.35f);
}

void vLaunch(V& v)
{
    Biquad lp(Biquad::LOWPASS);
    for (size_t i = 0; i < v.n(); ++i) {
        const float t = V::t(i);
        // The cutoff glides from 300 to 4500 Hz (times p) and reaches the top at 70% of the
        // length.
        lp.set(glide(300.0f * v.p, 4500.0f * v.p, t / (v.T * 0.7f)), 0.9f);
        v.s[i] += lp.process(v.rng.noise()) * attackDecay(t, 0.05f, v.T * 0.35f);
    }
    thump(v, 0.0f, 80.0f, 40.0f, 0.2f, 0.15f, 0.6f);
}

void vRobot(V& v)
{
    const float steps[] = {300.0f, 450.0f, 375.0f};
    // Three square tones 65 ms apart, each rising 5%, then six high clicks 30 ms apart.
    for (int k = 0; k < 3; ++k)
        slide(v, Wave::SQUARE, 0.065f * static_cast<float>(k), 0.055f, steps[k] * v.p, steps[k] * v.p * 1.05f, 0.6f,
              0.01f);
    for (int k = 0; k < 6; ++k)
        burst(v, 0.03f * static_cast<float>(k), 5000.0f, 2.0f, 0.002f, 0.4f);
}

// Notes of a rising arpeggio, in semitones above the base.
void arpeggio(V& v, Wave w, float baseHz, const std::vector<int>& semitones, float step, float lastHold)
{
    for (size_t k = 0; k < semitones.size(); ++k) {
        // Semitones become a frequency ratio: 7 semitones gives 2^(7/12), about 1.498.
        const float hz = baseHz * std::pow(2.0f, static_cast<float>(semitones[k]) / 12.0f);
        const bool bLast = k + 1 == semitones.size();
        // Each note but the last is held for 90% of the step with a 10 ms release; the last is
        // held for lastHold with a 100 ms release.
        slide(v, w, step * static_cast<float>(k), bLast ? lastHold : step * 0.9f, hz, hz, 0.6f, bLast ? 0.1f : 0.01f);
    }
}

void vPowerup(V& v) { arpeggio(v, Wave::SQUARE, 523.25f * v.p, {0, 4, 7, 12, 16}, 0.05f, 0.08f); }

void vFanfare(V& v)
{
    arpeggio(v, Wave::SQUARE, 392.0f * v.p, {0, 5, 9, 12, 17, 21, 24}, 0.06f, 0.3f);
    // The same arpeggio an octave lower on a triangle wave doubles the first.
    arpeggio(v, Wave::TRIANGLE, 196.0f * v.p, {0, 5, 9, 12, 17, 21, 24}, 0.06f, 0.3f);
}

void vCrackle(V& v)
{
    // Electric arcing: dense filtered impulses over a mains-like buzz.
    Biquad bp(Biquad::BANDPASS);
    bp.set(2400.0f * v.p, 0.9f);
    Osc hum(Wave::SAW), am;
    float impulse = 0.0f;
    for (size_t i = 0; i < v.n(); ++i) {
        const float t = V::t(i);
        // The impulse rate scales with the pitch factor, so a higher pitch crackles more densely.
        if (v.rng.uniform() < 0.02f * v.p)
            impulse = v.rng.range(0.3f, 1.0f);
        impulse *= 0.9f;
        v.s[i] += (bp.process(impulse * v.rng.noise()) * 3.0f + 0.25f * hum.next(100.0f * v.p) * (0.7f + 0.3f * am.next(9.0f))) *
                  v.shape(t, 0.01f, v.T * 0.4f);
    }
}

void vPlasma(V& v)
{
    Osc a, b, c, lfo;
    Biquad bp(Biquad::BANDPASS);
    const float f = 200.0f * v.p;
    for (size_t i = 0; i < v.n(); ++i) {
        const float t = V::t(i);
        const float swirl = lfo.next(4.0f);
        bp.set(1200.0f * v.p * (1.0f + 0.4f * swirl), 2.0f);
        // Three sines at f, 1.2% above f and about a fifth above f sit under band-passed noise
        // whose centre moves with a 4 Hz oscillator.
        v.s[i] += (0.4f * (a.next(f) + b.next(f * 1.012f) + c.next(f * 1.498f)) + 0.8f * bp.process(v.rng.noise())) *
                  v.shape(t, 0.02f, v.T * 0.4f);
    }
}

void vWobble(V& v)
{
    Osc o(Wave::SQUARE), lfo;
    Biquad lp(Biquad::LOWPASS);
    lp.set(1500.0f * v.p, 1.5f);
    for (size_t i = 0; i < v.n(); ++i) {
        const float t = V::t(i);
        v.s[i] += lp.process(o.next(150.0f * v.p * (1.0f + 0.3f * lfo.next(7.0f)))) * v.shape(t, 0.02f, v.T * 0.4f);
    }
}

void vInstall(V& v)
{
    burst(v, 0.0f, 3000.0f, 1.5f, 0.004f, 0.8f);
    slide(v, Wave::SQUARE, 0.06f, 0.07f, 600.0f * v.p, 600.0f * v.p, 0.5f, 0.01f);
    slide(v, Wave::SQUARE, 0.15f, 0.12f, 900.0f * v.p, 900.0f * v.p, 0.5f, 0.05f);
}

void vSpin(V& v, float from, float to)
{
    Osc saw(Wave::SAW);
    Biquad lp(Biquad::LOWPASS);
    lp.set(3000.0f, 0.8f);
    for (size_t i = 0; i < v.n(); ++i) {
        const float u = V::t(i) / v.T;
        const float hz = glide(from * v.p, to * v.p, u);
        // After a 20 ms ramp, a rising spin grows from 0.4 to full level while a falling one fades
        // from full to silence.
        const float env = std::min(1.0f, V::t(i) / 0.02f) * (to > from ? lerp(0.4f, 1.0f, u) : lerp(1.0f, 0.0f, u));
        // The hiss is scaled by pitch over 1400, so it is loudest when the spin is fastest.
        v.s[i] += (lp.process(saw.next(hz)) * 0.5f + 0.2f * v.rng.noise() * (hz / 1400.0f)) * env;
    }
}
void vSpinUp(V& v) { vSpin(v, 90.0f, 1400.0f); }
void vSpinDown(V& v) { vSpin(v, 1400.0f, 90.0f); }

// Shots at a fixed interval through the whole buffer: the loop length is a
// whole number of intervals, so the repeat keeps the beat.
void repeatedShots(V& v, float interval, const std::function<void(V&, float)>& one)
{
    // The end time is the whole buffer including a loop's crossfade tail, so shots continue into
    // the part that makenLoop folds back.
    for (float at = 0.0f; at < V::t(v.n()); at += interval)
        one(v, at);
}

void vGunLoop(V& v)
{
    // With the default 0.6 s period and 0.05 s interval, twelve shots fall in the period.
    repeatedShots(v, 0.05f, [](V& w, float at) {
        burst(w, at, 2800.0f * w.p, 0.6f, 0.008f, 1.0f);
        ping(w, at, 110.0f * w.p, 0.02f, 0.6f);
    });
}

void vFlame(V& v)
{
    Biquad lp(Biquad::LOWPASS), bp(Biquad::BANDPASS);
    lp.set(900.0f * v.p, 0.7f);
    OnePole wander;
    wander.set(3.0f);
    for (size_t i = 0; i < v.n(); ++i) {
        const float t = V::t(i);
        // Noise through a one-pole set to 3 gives a slowly wandering value that moves both the
        // band centre and the loudness of the flame.
        const float w = wander.process(v.rng.noise());
        bp.set(320.0f * v.p * (1.0f + 2.0f * w), 1.0f);
        const float x = v.rng.noise();
        v.s[i] += (lp.process(x) + 0.8f * bp.process(x)) * (0.8f + 4.0f * w) * v.shape(t, 0.06f, v.T * 0.5f);
    }
}

void vGlopLoop(V& v)
{
    // Four glops fall in the default 0.6 s period at 0.15 s spacing.
    repeatedShots(v, 0.15f, [](V& w, float at) {
        slide(w, Wave::SINE, at, 0.06f, 170.0f * w.p, 520.0f * w.p, 0.8f, 0.02f);
    });
}

void vMine(V& v)
{
    // Two short beeps 90 ms apart arm the mine before the blast of noise and thump.
    slide(v, Wave::SQUARE, 0.0f, 0.05f, 1760.0f * v.p, 1760.0f * v.p, 0.3f, 0.01f);
    slide(v, Wave::SQUARE, 0.09f, 0.05f, 1760.0f * v.p, 1760.0f * v.p, 0.3f, 0.01f);
    noiseSweep(v, 1500.0f * v.p, 100.0f, v.T, 0.01f, v.T * 0.25f, 0.8f);
    thump(v, 0.0f, 90.0f * v.p, 30.0f, 0.5f, 0.25f, 1.0f);
}

void vJingle(V& v)
{
    const float notes[] = {1567.98f, 2093.0f};
    // Two bell strikes 90 ms apart, each with a quieter, faster-dying partial at 2.76 times its
    // pitch.
    for (int k = 0; k < 2; ++k) {
        const float at = 0.09f * static_cast<float>(k);
        ping(v, at, notes[k] * v.p, 0.22f, 0.7f);
        ping(v, at, notes[k] * v.p * 2.76f, 0.06f, 0.2f);
    }
}

void vCoin(V& v)
{
    slide(v, Wave::SQUARE, 0.0f, 0.07f, 987.77f * v.p, 987.77f * v.p, 0.5f, 0.005f);
    Osc o(Wave::SQUARE);
    // The second, higher note starts at 70 ms as the first slide ends and rings to the buffer end.
    for (size_t i = framesOf(0.07f); i < v.n(); ++i) {
        const float t = V::t(i) - 0.07f;
        v.s[i] += 0.5f * o.next(1318.51f * v.p) * attackDecay(t, 0.002f, 0.12f);
    }
}

void vVanish(V& v)
{
    slide(v, Wave::SINE, 0.0f, v.T * 0.8f, 400.0f * v.p, 2600.0f * v.p, 0.6f, 0.05f);
    Biquad hp(Biquad::HIGHPASS);
    hp.set(4000.0f, 0.7f);
    for (size_t i = 0; i < v.n(); ++i) {
        const float u = V::t(i) / v.T;
        // The hiss follows a half-sine arch, silent at both ends and loudest mid-way.
        v.s[i] += 0.5f * hp.process(v.rng.noise()) * std::sin(PI * u);
    }
}

void vBeep(V& v)
{
    slide(v, Wave::SINE, 0.0f, 0.08f, 880.0f * v.p, 880.0f * v.p, 0.7f, 0.01f);
    // Each beep layers a quiet square over a sine at the same pitch.
    slide(v, Wave::SQUARE, 0.0f, 0.08f, 880.0f * v.p, 880.0f * v.p, 0.15f, 0.01f);
    slide(v, Wave::SINE, 0.1f, 0.1f, 1320.0f * v.p, 1320.0f * v.p, 0.7f, 0.02f);
    slide(v, Wave::SQUARE, 0.1f, 0.1f, 1320.0f * v.p, 1320.0f * v.p, 0.15f, 0.02f);
}

void vBlip(V& v)
{
    // The blip lasts 60% of the length, the rest left for its release.
    slide(v, Wave::SQUARE, 0.0f, v.T * 0.6f, 1200.0f * v.p, 1250.0f * v.p, 0.5f, 0.01f);
}

void vAlarm(V& v)
{
    for (int k = 0; k < 2; ++k)
        slide(v, Wave::SQUARE, 0.13f * static_cast<float>(k), 0.08f, 1000.0f * v.p, 1000.0f * v.p, 0.5f, 0.005f);
}

void vBuzz(V& v)
{
    Biquad lp(Biquad::LOWPASS);
    lp.set(1800.0f, 0.7f);
    Osc o(Wave::SAW);
    for (size_t i = 0; i < v.n(); ++i) {
        const float t = V::t(i);
        // The pitch drops at 0.45 T, inside the silent gap from 0.4 T to 0.5 T, so the change
        // itself is never heard; with T = 0.35 the gap runs from 140 to 175 ms.
        const float hz = (t < v.T * 0.45f ? 220.0f : 165.0f) * v.p;
        const float env = (t < v.T * 0.4f || t > v.T * 0.5f) ? 1.0f : 0.0f;
        v.s[i] += lp.process(o.next(hz)) * env;
    }
    // Soften the gap's edges.
    OnePole smooth;
    smooth.set(400.0f);
    // The smoothing runs once over the finished buffer, after all the signal has been written.
    for (float& x : v.s)
        x = smooth.process(x);
}

void vSteam(V& v)
{
    Biquad hp(Biquad::HIGHPASS);
    hp.set(3000.0f * v.p, 0.7f);
    for (size_t i = 0; i < v.n(); ++i) {
        const float t = V::t(i);
        v.s[i] += hp.process(v.rng.noise()) * attackDecay(t, 0.05f, v.T * 0.45f);
    }
    // A falling triangle tone under the hiss.
    slide(v, Wave::TRIANGLE, 0.0f, v.T * 0.6f, 600.0f * v.p, 200.0f * v.p, 0.3f, 0.1f);
}

void vHyperspace(V& v, bool bRising)
{
    Osc a(Wave::SAW), b(Wave::SAW, 0.5f);
    Biquad lp(Biquad::LOWPASS), nl(Biquad::LOWPASS);
    for (size_t i = 0; i < v.n(); ++i) {
        const float u = V::t(i) / v.T;
        // Stopping runs the same sweep backwards, from the high end to the low.
        const float k = bRising ? u : 1.0f - u;
        const float hz = glide(55.0f * v.p, 220.0f * v.p, k);
        lp.set(glide(300.0f, 3000.0f, k), 0.9f);
        nl.set(glide(200.0f, 5000.0f, k), 0.7f);
        // Rising reaches full level a third of the way in; stopping decays from the start.
        const float env = bRising ? std::min(1.0f, u * 3.0f) : decay(u, 0.35f);
        v.s[i] += (lp.process(a.next(hz) + b.next(hz * 1.01f)) + 0.6f * nl.process(v.rng.noise())) * env;
    }
}
void vHyperspaceUp(V& v) { vHyperspace(v, true); }
void vHyperspaceStop(V& v) { vHyperspace(v, false); }

void vPortal(V& v, bool bUp)
{
    const float ratios[] = {1.0f, 1.5f, 2.0f, 3.0f};
    Osc oscs[4];
    Osc trem;
    for (size_t i = 0; i < v.n(); ++i) {
        const float u = V::t(i) / v.T;
        const float k = bUp ? u : 1.0f - u;
        float x = 0.0f;
        for (int j = 0; j < 4; ++j)
            x += oscs[j].next(glide(300.0f, 1200.0f, k) * ratios[j] * v.p) / static_cast<float>(j + 1);
        // The half-sine arch makes the portal start and end in silence.
        v.s[i] += x * (0.7f + 0.3f * trem.next(20.0f)) * std::sin(PI * u);
    }
}
void vPortalUp(V& v) { vPortal(v, true); }
void vPortalDown(V& v) { vPortal(v, false); }

void vSkid(V& v)
{
    Biquad bp(Biquad::BANDPASS);
    bp.set(1800.0f * v.p, 8.0f);
    Osc o;
    for (size_t i = 0; i < v.n(); ++i) {
        const float t = V::t(i);
        const float env = attackDecay(t, 0.02f, v.T * 0.4f);
        // A narrow band of noise plus a tone whose pitch jitters by 2% each sample.
        v.s[i] += (3.0f * bp.process(v.rng.noise()) + 0.4f * o.next(1400.0f * v.p * (1.0f + 0.02f * v.rng.noise()))) *
                  env;
    }
}

void vRumble(V& v)
{
    Biquad lp(Biquad::LOWPASS);
    lp.set(140.0f * v.p, 0.7f);
    Osc sub, am;
    for (size_t i = 0; i < v.n(); ++i) {
        const float t = V::t(i);
        // The sub tone and the low-passed noise are scaled by a slow 1.5 Hz swell, and a one-shot
        // gets a 0.3 s attack.
        v.s[i] += (3.0f * lp.process(v.rng.noise()) + 0.4f * sub.next(41.0f * v.p)) * (0.8f + 0.2f * am.next(1.5f)) *
                  v.shape(t, 0.3f, 10.0f);
    }
}

void vCannon(V& v)
{
    // A deep thump under a noise sweep that falls to 100 Hz.
    thump(v, 0.0f, 130.0f * v.p, 30.0f, 0.5f, 0.3f, 1.0f);
    noiseSweep(v, 1800.0f * v.p, 100.0f, v.T * 0.6f, 0.002f, v.T * 0.25f, 0.9f);
}

void vSlideWhistle(V& v)
{
    Osc o, vib;
    for (size_t i = 0; i < v.n(); ++i) {
        const float u = V::t(i) / v.T;
        // The pitch arches from 600 up to 1900 Hz at the middle and back (times p); the level
        // reaches full after 5% of the length.
        const float hz = (600.0f + 1300.0f * std::sin(PI * u)) * v.p * (1.0f + 0.01f * vib.next(6.0f));
        v.s[i] += (o.next(hz) + 0.05f * v.rng.noise()) * std::min(1.0f, u * 20.0f);
    }
}

void vSupernova(V& v)
{
    // A rising swell into a long blast.
    const float swell = 0.5f;
    Biquad lp(Biquad::LOWPASS);
    // The swell covers the first 0.5 s, or less when the buffer is shorter.
    for (size_t i = 0; i < framesOf(swell) && i < v.n(); ++i) {
        const float u = V::t(i) / swell;
        lp.set(glide(200.0f, 6000.0f, u), 0.7f);
        // The level rises with the square of progress while the cutoff opens.
        v.s[i] += lp.process(v.rng.noise()) * u * u;
    }
    // The blast buffer holds the rest of the buffer; the min keeps the size at zero, not a wrapped
    // value, when the buffer is shorter than the swell.
    Samples blast(v.n() - std::min(v.n(), framesOf(swell)));
    // The blast shares the generator, sits at 80% of the pitch and is never treated as a loop. Its
    // length grows the explosion: for T = 3 it is 2.5, giving 30 debris grains.
    V b{blast, v.rng, v.p * 0.8f, v.T - swell, false};
    vExplosion(b);
    // The blast is added into the main buffer starting where the swell ends.
    mixInto(v.s, blast, framesOf(swell), 1.0f, false);
}

void vDroid(V& v)
{
    Osc o;
    OnePole glideSmooth;
    glideSmooth.set(40.0f);
    float target = 1500.0f, until = 0.0f;
    for (size_t i = 0; i < v.n(); ++i) {
        const float t = V::t(i);
        // Every 30 to 70 ms a new pitch target is drawn; the one-pole set to 40 glides toward it
        // instead of jumping.
        if (t >= until) {
            target = v.rng.range(900.0f, 3000.0f) * v.p;
            until = t + v.rng.range(0.03f, 0.07f);
        }
        v.s[i] += o.next(glideSmooth.process(target)) * attackDecay(t, 0.01f, v.T * 0.5f);
    }
}

struct Recipe {
    std::function<void(V&)> render;
    // Used when the request gives no positive length.
    float seconds; // default length (of a loop: its period)
    // Mapped to the file's peak by filePeak.
    float peak;    // relative loudness, 0.35 (quiet) to 0.85 (loudest)
};

// The recipes' loudness range mapped onto the peaks the files get: the game
// plays many effects at once at full volume over the music, and their sum
// must stay below full scale (the mixer saturates).
constexpr float RECIPE_QUIET = 0.35f, RECIPE_LOUD = 0.85f;
// Every file's peak lands in this narrow band, whatever the recipe's loudness.
constexpr float PEAK_QUIET = 0.23f, PEAK_LOUD = 0.26f;

float filePeak(float recipePeak)
{
    // Zero loudness gives a zero peak, which is the silence recipe's value.
    if (recipePeak <= 0.0f)
        return 0.0f;
    // The recipe loudness is placed in its range and clamped: 0.6 gives (0.6 − 0.35) / 0.5 = 0.5,
    // so the file peak is 0.23 + 0.5 × 0.03 = 0.245.
    const float t = std::clamp((recipePeak - RECIPE_QUIET) / (RECIPE_LOUD - RECIPE_QUIET), 0.0f, 1.0f);
    return PEAK_QUIET + t * (PEAK_LOUD - PEAK_QUIET);
}

const std::map<std::string, Recipe>& recipes()
{
    // Built once on first use. A std::map keeps the names in sorted order.
    static const std::map<std::string, Recipe> table = {
        {"silence", {vSilence, 0.1f, 0.0f}},
        {"click", {vClick, 0.04f, 0.5f}},
        {"pop", {vPop, 0.12f, 0.7f}},
        {"explosion", {vExplosion, 1.0f, 0.8f}},
        {"featherburst", {vFeatherBurst, 0.8f, 0.8f}},
        {"shatter", {vShatter, 0.8f, 0.7f}},
        {"invaderboom", {vInvaderBoom, 0.6f, 0.5f}},
        {"metalboom", {vMetalBoom, 1.1f, 0.85f}},
        {"puff", {vPuff, 0.2f, 0.6f}},
        {"cluck", {vCluck, 0.4f, 0.75f}},
        {"squawk", {vSquawk, 0.55f, 0.8f}},
        {"peep", {vPeep, 0.3f, 0.6f}},
        {"thud", {vThud, 0.25f, 0.8f}},
        {"ricochet", {vRicochet, 0.45f, 0.55f}},
        {"rock", {vRock, 0.35f, 0.75f}},
        {"crack", {vCrack, 0.2f, 0.7f}},
        {"clang", {vClang, 0.6f, 0.7f}},
        {"munch", {vMunch, 0.3f, 0.7f}},
        {"bubble", {vBubble, 0.15f, 0.6f}},
        {"glop", {vGlop, 0.3f, 0.7f}},
        {"fall", {vFall, 0.5f, 0.5f}},
        {"splat", {vSplat, 0.35f, 0.8f}},
        {"engine", {vEngine, 1.0f, 0.6f}},
        {"enginebroken", {vEngineBroken, 1.2f, 0.6f}},
        {"sputter", {vSputter, 1.2f, 0.6f}},
        {"beam", {vBeam, 1.0f, 0.55f}},
        {"zap", {vZap, 0.25f, 0.55f}},
        {"invaderzap", {vInvaderZap, 0.3f, 0.5f}},
        {"charge", {vCharge, 1.0f, 0.55f}},
        {"spark", {vSpark, 0.35f, 0.6f}},
        {"squeak", {vSqueak, 0.3f, 0.6f}},
        {"kick", {vKick, 0.3f, 0.8f}},
        {"swish", {vSwish, 0.35f, 0.6f}},
        {"gunshot", {vGunshot, 0.18f, 0.7f}},
        {"blaster", {vBlaster, 0.3f, 0.55f}},
        {"pew", {vPew, 0.15f, 0.5f}},
        {"laser", {vLaser, 0.3f, 0.55f}},
        {"shing", {vShing, 0.4f, 0.6f}},
        {"launch", {vLaunch, 0.6f, 0.7f}},
        {"robot", {vRobot, 0.25f, 0.5f}},
        {"powerup", {vPowerup, 0.4f, 0.5f}},
        {"fanfare", {vFanfare, 0.9f, 0.5f}},
        {"crackle", {vCrackle, 1.0f, 0.6f}},
        {"plasma", {vPlasma, 1.0f, 0.55f}},
        {"wobble", {vWobble, 1.0f, 0.5f}},
        {"install", {vInstall, 0.4f, 0.55f}},
        {"spinup", {vSpinUp, 0.8f, 0.5f}},
        {"spindown", {vSpinDown, 0.8f, 0.5f}},
        {"gunloop", {vGunLoop, 0.6f, 0.6f}},
        {"flame", {vFlame, 0.8f, 0.6f}},
        {"gloploop", {vGlopLoop, 0.6f, 0.6f}},
        {"mine", {vMine, 0.9f, 0.8f}},
        {"jingle", {vJingle, 0.5f, 0.55f}},
        {"coin", {vCoin, 0.45f, 0.45f}},
        {"vanish", {vVanish, 0.5f, 0.5f}},
        {"beep", {vBeep, 0.25f, 0.45f}},
        {"blip", {vBlip, 0.06f, 0.35f}},
        {"alarm", {vAlarm, 0.25f, 0.45f}},
        {"buzz", {vBuzz, 0.35f, 0.45f}},
        {"steam", {vSteam, 1.0f, 0.5f}},
        {"hyperspace", {vHyperspaceUp, 3.0f, 0.7f}},
        {"hyperstop", {vHyperspaceStop, 1.5f, 0.7f}},
        {"portalup", {vPortalUp, 1.0f, 0.5f}},
        {"portaldown", {vPortalDown, 1.0f, 0.5f}},
        {"skid", {vSkid, 0.6f, 0.55f}},
        {"rumble", {vRumble, 2.0f, 0.7f}},
        {"cannon", {vCannon, 1.5f, 0.85f}},
        {"slidewhistle", {vSlideWhistle, 0.8f, 0.5f}},
        {"supernova", {vSupernova, 3.0f, 0.85f}},
        {"droid", {vDroid, 0.5f, 0.45f}},
    };
    return table;
}

} // namespace

// True only for a name in the table.
bool isVoice(const std::string& name) { return recipes().count(name) != 0; }

std::vector<std::string> voiceNames()
{
    std::vector<std::string> out;
    for (const auto& [name, recipe] : recipes())
        out.push_back(name);
    return out;
}

Samples renderVoice(const VoiceRequest& request)
{
    const auto it = recipes().find(request.voice);
    // An unknown voice gives an empty buffer.
    if (it == recipes().end())
        return {};
    const Recipe& recipe = it->second;
    // A length of zero or less falls back to the recipe's default.
    const float seconds = request.seconds > 0.0f ? request.seconds : recipe.seconds;
    // A loop gets 0.12 s of extra signal that makeLoop folds into its head; a one-shot gets none.
    const size_t crossfade = request.bLoop ? framesOf(LOOP_CROSSFADE) : 0;
    Samples s(framesOf(seconds) + crossfade, 0.0f);
    // The seed depends only on the name, so the same request renders the same samples each time.
    Rng rng = Rng::fromName(request.seedName);
    // The recipe sees the whole buffer's length, crossfade included, as T.
    V v{s, rng, request.pitch, secondsOf(s.size()), request.bLoop};
    recipe.render(v);
    // Remove any offset so a loop's seam and a sound's ends sit at zero.
    double mean = 0.0;
    for (float x : s)
        mean += x;
    // The max keeps the divisor at least 1, so an empty buffer does not divide by zero.
    mean /= static_cast<double>(std::max<size_t>(s.size(), 1));
    for (float& x : s)
        x -= static_cast<float>(mean);
    if (request.bLoop)
        makeLoop(s, crossfade);
    else
        fadeEdges(s, 0.001f, std::min(0.03f, seconds / 4.0f));
    // Scaling to the mapped peak is the last step, after the offset removal and the edge work.
    normalize(s, filePeak(recipe.peak));
    return s;
}

} // namespace assetgen
