#pragma once
// What the enemies' timed beams (the electricity arcs and the tapering beams)
// share: their launch message, the received shares of their life clamped into
// [0, 1], fade times that are never infinite, their looping sound and its
// end, and the sprite they are built from.
#include "engine/core/Packet.h"
#include "engine/core/RPC.h"
#include "engine/present/Math3D.h"

#include <array>
#include <cstddef>

class Quad;
class Sound;
class SoundEmitter;
class RuntimeClass;

namespace hostile {

// A share of a beam's life (growing, fading) as a launch or a copy carries
// it: clamped into [0, 1] (a NaN is 0), with a log line naming `what` when it
// had to be.
double clampFraction(double fraction, const wchar_t* what);
// The mixer takes a slide in whole milliseconds as an int: no fade is longer.
inline constexpr float LONGEST_FADE = 2.0e6f; // seconds
// (1 / rate) x fraction seconds in double precision, rounded to a float; 0
// (no fade) for a rate of 0 or below or a result that is not finite; at most
// LONGEST_FADE.
float fadeTime(double rate, double fraction);

// Client: the beam's looping sound at `at`, fading in over `fadeIn` seconds.
// Nothing without a sound.
void playBeamSound(SoundEmitter& emitter, Sound* sound, const Vector3& at, float pitch, float fadeIn);
// Client: the hold ended: the loop fades out over `fade` seconds and stops
// at its end; a fade of 0 stops it at once (a loop left at volume 0 would
// hold its voice for ever). The emitter lets go of it.
void endBeamSound(SoundEmitter& emitter, float fade);

// The sprite registered under `key`; null for none.
Quad* quadOrNull(const wchar_t* key);

// The launch message of a timed beam, run on every machine: the anchor (any
// object, or none), x, y, then `N` numbers (headings, spread, rate,
// fraction), each a 16-bit float; z is never carried. Each beam class
// registers its own message class derived from it and gives `execute`.
template <class Beam, size_t N>
class BeamLaunchCall : public RPC {
public:
    BeamLaunchCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &Beam::classRecord; }
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doPointer2(anchor);
        p.doFloat(x);
        p.doFloat(y);
        for (float& v : values)
            p.doFloat(v);
    }
    // The sender's numbers as the message carries them: the server launches
    // from the numbers its clients read.
    void fill(OvxBase* anchor_, const Vector3& at, const std::array<float, N>& numbers)
    {
        anchor = anchor_;
        x = Packet::quantizeFloat(at.x);
        y = Packet::quantizeFloat(at.y);
        for (size_t i = 0; i < N; ++i)
            values[i] = Packet::quantizeFloat(numbers[i]);
    }
    Beam* beam() const { return static_cast<Beam*>(target); }
    OvxBase* anchor = nullptr;
    float x = 0.0f;
    float y = 0.0f;
    std::array<float, N> values{};
};

} // namespace hostile
