/*
 * Synthesises a written tune into stereo samples. Instruments are functions from a pitch and a
 * held time to one note's samples; a name-keyed table holds them, built from ADSR-shaped
 * oscillator banks, additive partials and a dedicated brass voice. renderTune plays the melody and
 * bass through playLine, voices each chord in a fixed octave, lays drum hits from per-bar pattern
 * strings, then scales both channels by one shared gain to a fixed peak. The noise source is
 * seeded from the tune's name, so the same tune always renders the same samples.
 */
#include "Music.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace assetgen {

namespace {

constexpr float PI = 3.14159265358979f;
constexpr float RING_OUT = 1.5f; // seconds after the last bar of a tune played once

// Attack, decay to a sustain level, held until `held`, then an exponential
// release.
struct Adsr {
    float attack, decayTime, sustain, release;
    // Level rises linearly to 1 over attack, then falls exponentially toward sustain with time
    // constant decayTime. After held, the level reached at held decays with time constant release.
    // For example, with attack 0.01 the level at t=0.005 is 0.5.
    float at(float t, float held) const
    {
        auto level = [&](float u) {
            if (u < attack)
                return u / attack;
            return sustain + (1.0f - sustain) * std::exp(-(u - attack) / decayTime);
        };
        if (t < held)
            return level(t);
        return level(held) * std::exp(-(t - held) / release);
    }
    // After five release time constants the level is exp(-5), about 0.7% of its value at release,
    // so cutting the note there is inaudible.
    float length(float held) const { return held + release * 5.0f; }
};

// One note of `held` seconds at `hz`, with its release.
using Instrument = std::function<Samples(float hz, float held)>;

// Sums oscillators of the given waves and detunings through a lowpass.
Samples oscillators(float hz, float held, const Adsr& env, Wave wave, const std::vector<float>& detune, float cutoff,
                    float vibratoDepth)
{
    Samples s(framesOf(env.length(held)));
    std::vector<Osc> oscs;
    for (size_t k = 0; k < detune.size(); ++k)
        oscs.emplace_back(wave, 0.37f * static_cast<float>(k));
    Osc vib;
    Biquad lp(Biquad::LOWPASS);
    lp.set(cutoff, 0.7f);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = secondsOf(i);
        // Vibrato sets in after the note has started.
        const float v = 1.0f + vibratoDepth * std::min(1.0f, std::max(0.0f, t - 0.2f) * 4.0f) * vib.next(5.5f);
        float x = 0.0f;
        for (size_t k = 0; k < oscs.size(); ++k)
            x += oscs[k].next(hz * detune[k] * v);
        // Dividing by the oscillator count keeps a note's loudness the same however many detuned
        // copies it sums.
        s[i] = lp.process(x / static_cast<float>(oscs.size())) * env.at(t, held);
    }
    return s;
}

Samples additive(float hz, float held, const Adsr& env, const std::vector<float>& ratios, const std::vector<float>& weights,
                 const std::vector<float>& decays)
{
    Samples s(framesOf(env.length(held)));
    std::vector<Osc> oscs(ratios.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = secondsOf(i);
        float x = 0.0f;
        for (size_t k = 0; k < oscs.size(); ++k) {
            const float hk = hz * ratios[k];
            // Partials near the Nyquist frequency would alias, so any partial above 0.45 of the
            // sample rate is skipped.
            if (hk < 0.45f * SAMPLE_RATE)
                x += weights[k] * oscs[k].next(hk) * (decays.empty() ? 1.0f : decay(t, decays[k]));
        }
        s[i] = x * env.at(t, held);
    }
    return s;
}

Samples brass(float hz, float held)
{
    const Adsr env{0.03f, 0.2f, 0.75f, 0.08f};
    Samples s(framesOf(env.length(held)));
    Osc o(Wave::SAW), vib;
    Biquad lp(Biquad::LOWPASS);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = secondsOf(i);
        // The tone brightens as the note speaks, then settles.
        lp.set(t < 0.06f ? glide(500.0f, 3200.0f, t / 0.06f) : glide(3200.0f, 1800.0f, (t - 0.06f) / 0.3f), 0.9f);
        const float v = 1.0f + 0.006f * std::min(1.0f, std::max(0.0f, t - 0.25f) * 3.0f) * vib.next(5.0f);
        s[i] = lp.process(o.next(hz * v)) * env.at(t, held);
    }
    return s;
}

const std::map<std::string, Instrument>& instruments()
{
    // Built once. renderTune looks voices up with at(), which throws std::out_of_range for a name
    // not listed here, so voice names should be checked with isInstrument first.
    static const std::map<std::string, Instrument> table = {
        {"square",
         [](float hz, float held) {
             return oscillators(hz, held, {0.005f, 0.15f, 0.6f, 0.06f}, Wave::SQUARE, {1.0f}, 3500.0f, 0.004f);
         }},
        {"pulse",
         [](float hz, float held) {
             return oscillators(hz, held, {0.004f, 0.12f, 0.55f, 0.05f}, Wave::PULSE, {1.0f}, 4500.0f, 0.0f);
         }},
        {"saw",
         [](float hz, float held) {
             return oscillators(hz, held, {0.008f, 0.2f, 0.65f, 0.08f}, Wave::SAW, {1.0f, 1.004f}, 2600.0f, 0.005f);
         }},
        {"triangle",
         [](float hz, float held) {
             return oscillators(hz, held, {0.005f, 0.2f, 0.8f, 0.05f}, Wave::TRIANGLE, {1.0f}, 5000.0f, 0.0f);
         }},
        {"sine",
         [](float hz, float held) {
             return oscillators(hz, held, {0.01f, 0.3f, 0.8f, 0.1f}, Wave::SINE, {1.0f}, 8000.0f, 0.004f);
         }},
        {"organ",
         [](float hz, float held) {
             return additive(hz, held, {0.01f, 0.3f, 0.85f, 0.1f}, {1.0f, 2.0f, 3.0f, 4.0f, 6.0f},
                             {1.0f, 0.5f, 0.3f, 0.2f, 0.1f}, {});
         }},
        {"bell",
         [](float hz, float held) {
             return additive(hz, held, {0.002f, 0.5f, 0.4f, 0.4f}, {1.0f, 2.76f, 5.4f}, {1.0f, 0.4f, 0.2f},
                             {0.9f, 0.35f, 0.15f});
         }},
        {"brass", brass},
        {"choir",
         [](float hz, float held) {
             return oscillators(hz, held, {0.12f, 0.4f, 0.85f, 0.35f}, Wave::SAW, {1.0f, 0.994f, 1.006f}, 1400.0f,
                                0.006f);
         }},
        {"pad",
         [](float hz, float held) {
             return oscillators(hz, held, {0.08f, 0.5f, 0.8f, 0.25f}, Wave::SAW, {1.0f, 1.005f}, 1200.0f, 0.0f);
         }},
        {"strings",
         [](float hz, float held) {
             return oscillators(hz, held, {0.1f, 0.4f, 0.85f, 0.2f}, Wave::SAW, {1.0f, 0.997f, 1.003f}, 2200.0f,
                                0.006f);
         }},
        {"sawbass",
         [](float hz, float held) {
             return oscillators(hz, held, {0.004f, 0.15f, 0.6f, 0.04f}, Wave::SAW, {1.0f}, 800.0f, 0.0f);
         }},
        {"squarebass",
         [](float hz, float held) {
             return oscillators(hz, held, {0.004f, 0.15f, 0.7f, 0.04f}, Wave::SQUARE, {1.0f}, 1000.0f, 0.0f);
         }},
    };
    return table;
}

// ---- Drums ----

Samples kick()
{
    Samples s(framesOf(0.3f));
    Osc o;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = secondsOf(i);
        // The pitch drops from 150 Hz toward 45 Hz over 0.12 s, shaped by a 0.12 s decay inside a
        // 0.3 s buffer.
        s[i] = o.next(glide(150.0f, 45.0f, t / 0.12f)) * attackDecay(t, 0.001f, 0.12f);
    }
    return s;
}

Samples noiseHit(Rng& rng, Biquad::Type type, float hz, float q, float tau, float toneHz, float toneGain)
{
    // Seven time constants long, so the noise has decayed to almost nothing before the buffer
    // ends. A toneGain of 0 leaves pure filtered noise.
    Samples s(framesOf(tau * 7.0f));
    Biquad f(type);
    f.set(hz, q);
    Osc tone;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = secondsOf(i);
        s[i] = f.process(rng.noise()) * attackDecay(t, 0.001f, tau) +
               toneGain * tone.next(toneHz) * attackDecay(t, 0.001f, 0.04f);
    }
    return s;
}

// Pan -1 (left) .. 1 (right), at equal power.
void place(Stereo& out, const Samples& s, size_t at, float gain, float pan, bool bWrap)
{
    // Pan -1 gives a=0 (left only), pan 0 gives a=π/4 (0.707 each side), and pan 1 gives right
    // only. cos²+sin²=1 keeps the total power constant.
    const float a = (pan + 1.0f) * PI / 4.0f;
    mixInto(out.left, s, at, gain * std::cos(a), bWrap);
    mixInto(out.right, s, at, gain * std::sin(a), bWrap);
}

void playLine(Stereo& out, const std::vector<Note>& notes, const Instrument& instrument, double beatSeconds, float gain,
              float pan, float articulation, bool bWrap)
{
    double beat = 0.0;
    for (const Note& n : notes) {
        // A negative midi value is a rest: nothing is placed, but the beat still advances.
        if (n.midi >= 0) {
            // At 120 bpm (0.5 s a beat), a one-beat note with articulation 0.92 is held 0.46 s.
            // Its release rings on past that point.
            const float held = static_cast<float>(n.beats * beatSeconds) * articulation;
            place(out, instrument(noteHz(static_cast<float>(n.midi)), held),
                  framesOf(static_cast<float>(beat * beatSeconds)), gain, pan, bWrap);
        }
        beat += n.beats;
    }
}

} // namespace

bool isInstrument(const std::string& name) { return instruments().count(name) != 0; }

Stereo renderTune(const Tune& tune, bool bLoop)
{
    const double beatSeconds = 60.0 / tune.tempo;
    const double beats = tune.beats();
    // A looping tune is exactly its beats long, and a tune played once gets RING_OUT seconds more.
    const size_t frames = framesOf(static_cast<float>(beats * beatSeconds)) + (bLoop ? 0 : framesOf(RING_OUT));
    Stereo out{Samples(frames, 0.0f), Samples(frames, 0.0f)};
    // Seeded from the name, so each render of the same tune draws the same noise. The drum samples
    // below consume the generator in a fixed order.
    Rng rng = Rng::fromName(tune.name);

    playLine(out, tune.melody, instruments().at(tune.leadVoice), beatSeconds, 0.30f, 0.15f, 0.92f, bLoop);
    playLine(out, tune.bass, instruments().at(tune.bassVoice), beatSeconds, 0.40f, 0.0f, 0.85f, bLoop);

    // Chords sit in the octave from G3, under the melody.
    const Instrument& pad = instruments().at(tune.chordVoice);
    double beat = 0.0;
    for (const Chord& c : tune.chords) {
        if (c.root >= 0) {
            // Maps the chord root into 55..66. Root 7 gives 55, root 0 gives 60, and root 6 gives
            // 66. A negative root is a chordless span that only advances the beat.
            const int root = 55 + (c.root - 7 + 12) % 12;
            const float held = static_cast<float>(c.beats * beatSeconds) * 0.97f;
            for (int interval : c.intervals)
                place(out, pad(noteHz(static_cast<float>(root + interval)), held),
                      framesOf(static_cast<float>(beat * beatSeconds)), 0.10f, -0.3f, bLoop);
        }
        beat += c.beats;
    }

    if (!tune.drumBars.empty()) {
        const Samples k = kick();
        const Samples sn = noiseHit(rng, Biquad::BANDPASS, 1800.0f, 0.8f, 0.06f, 190.0f, 0.5f);
        const Samples hat = noiseHit(rng, Biquad::HIGHPASS, 7000.0f, 0.7f, 0.015f, 0.0f, 0.0f);
        const Samples open = noiseHit(rng, Biquad::HIGHPASS, 6500.0f, 0.7f, 0.1f, 0.0f, 0.0f);
        const Samples crash = noiseHit(rng, Biquad::HIGHPASS, 4500.0f, 0.6f, 0.45f, 0.0f, 0.0f);
        // Rounding absorbs float error when the tune's beats divide evenly into bars of meter
        // beats.
        const int bars = static_cast<int>(std::lround(beats / tune.meter));
        for (int b = 0; b < bars; ++b) {
            // Patterns repeat cyclically. With three patterns, bar 4 uses pattern 1.
            const std::string& pattern = tune.drumBars[static_cast<size_t>(b) % tune.drumBars.size()];
            // Each character takes an equal share of the bar. With meter 4 at 120 bpm, an
            // 8-character pattern steps every 0.25 s.
            const double step = tune.meter * beatSeconds / static_cast<double>(pattern.size());
            for (size_t i = 0; i < pattern.size(); ++i) {
                const size_t at = framesOf(static_cast<float>((b * tune.meter) * beatSeconds + static_cast<double>(i) * step));
                switch (pattern[i]) {
                // 'x' is a hat together with a kick: it places the hat, then falls through to the
                // kick case.
                case 'x': place(out, hat, at, 0.10f, 0.3f, bLoop); [[fallthrough]];
                case 'k': place(out, k, at, 0.55f, 0.0f, bLoop); break;
                case 's': place(out, sn, at, 0.30f, -0.05f, bLoop); break;
                case 'h': place(out, hat, at, 0.10f, 0.3f, bLoop); break;
                case 'o': place(out, open, at, 0.10f, 0.3f, bLoop); break;
                case 'c': place(out, crash, at, 0.14f, -0.2f, bLoop); break;
                // Any other character, '.' for instance, is a silent step.
                default: break;
                }
            }
        }
    }

    // One gain for both sides keeps the stereo picture. The peak leaves room
    // for the effects the game plays over the music (music plays at 15/24 of
    // full by default, effects at full).
    constexpr float MUSIC_PEAK = 0.36f;
    float peak = 0.0f;
    for (const Samples* side : {&out.left, &out.right})
        for (float v : *side)
            peak = std::max(peak, std::fabs(v));
    // A silent render is left unscaled rather than divided by a near-zero peak.
    if (peak > 1e-9f)
        for (Samples* side : {&out.left, &out.right})
            for (float& v : *side)
                v *= MUSIC_PEAK / peak;
    // Only a tune played once has its edges faded; a loop's ends must join without a dip.
    if (!bLoop) {
        fadeEdges(out.left, 0.0f, 0.3f);
        fadeEdges(out.right, 0.0f, 0.3f);
    }
    return out;
}

} // namespace assetgen
