#pragma once
// A number eased from a start to a target along one of nine curves as its own
// progress runs. Embedded in the objects that animate (movers, backdrops,
// scenes, menus, effects) and ticked by them; its class record is OvxBase's.
//
// In wrap mode the value is an angle in radians: targets are kept in
// [0, 2 pi) and reached the shorter way round.
#include "engine/core/OvxBase.h"

class InterpolatedValue : public OvxBase {
public:
    // Easing curves, f(t) for t in [0, 1]:
    //   0 linear, 1 quadratic in, 2 quadratic out, 3 sine out, 4 sine in,
    //   5 sine in-out, 6 sine there and back (0, 1, 0), 7 linear there and
    //   back, 8 quadratic-out there and back.
    static constexpr int NUM_EASING_TYPES = 9;
    // The float constants every machine uses, so that eased positions agree.
    static constexpr float HALF_PI = 1.5707964f;
    static constexpr float PI = 3.1415927f;
    static constexpr float THREE_HALF_PI = 4.712389f;
    static constexpr float TWO_PI = 6.2831855f;

    InterpolatedValue(float rate, int type, bool bClamp, bool bWrap);

    // a + (b - a) * f(t); t is not clamped here. A type outside 0-8 is a
    // fatal error: callers pass constants, and a type read from outside is
    // checked with isEasingType where it is read.
    static float interpolate(int type, float a, float b, float t);
    static bool isEasingType(int type) { return type >= 0 && type < NUM_EASING_TYPES; }
    // The angle brought into [0, 2 pi). Only finite angles are meaningful.
    static float wrapAngle(float a);

    // Advances the progress by rate * dt and evaluates; no timed state and no
    // children. An infinite rate (an ease of no duration) ends the ease at
    // once; a step that is not a finite number is ignored.
    void tick(double time, double dt) override;
    // Starts an ease from the current value; a rate above 0 replaces `rate`.
    // A target that is not finite is refused (false) and nothing changes.
    bool setTarget(float target, float newRate = 0.0f);
    // Jumps to v; refused (false) when v is not finite.
    bool setValue(float v);

    // What a network copy carries: rate, from, to and t (and the type for the
    // owners that send it). The packet hands the numbers it read here; values
    // that are not finite, and unknown types, are refused with a log line and
    // change nothing, so that the caller can drop the packet. Accepted
    // numbers set the value they give at once: a call that arrives with the
    // copy, before the owner's next tick, starts from there.
    [[nodiscard]] bool acceptReplicated(float newRate, float newFrom, float newTo, float newT);
    [[nodiscard]] bool acceptReplicatedType(int newType);

    // These objects have no property view: calling it is a fatal error.
    void addPropertiesTo(PropertyContainer* container) override;
    // The value at the progress (held within [0, 1] when clamped).
    void evaluate();

    float value = 0.0f;
    float rate;         // progress per second (1 / duration)
    int type;           // easing curve 0-8
    uint8_t bClamp;     // keep the progress within [0, 1]
    uint8_t bWrap;      // angle mode
    float from = 0.0f;
    float to = 0.0f;
    float t = 0.0f;     // progress
};

// The progress after `dt` seconds at `rate` per second from `t`: an infinite
// rate jumps to 1; a result that is not finite leaves `t` as it was.
float advanceProgress(float t, float rate, double dt);
