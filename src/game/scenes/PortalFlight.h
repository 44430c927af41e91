#pragma once
// The hero's ship passing through a portal, as the scenes with portals move
// it: into one (along a straight line, then turning six times, faster and
// faster, while it shrinks to nothing) and out of one (six turns while it
// grows and eases away from the portal). Each call is one time window of a
// timeline: it writes the ship only in ticks with start <= time < end, so
// the ship keeps the values of the window's last tick; nothing snaps it to
// the end values. The formulas run in single precision: the clock and the
// window's start are converted to floats before they are subtracted. A null
// ship (not made yet, or gone) is left alone.
#include "engine/present/Math3D.h"

class CutsceneShip;

class PortalFlight {
public:
    // How the heading unwinds on the way out: with 1 - p, or (1 - p)^2 (the
    // turning slows as the ship comes to rest).
    enum class SpinOut { LINEAR, SQUARED };

    // Position from + c (to - from) with c = clamp01((time - start) x rate).
    static void flyStraight(CutsceneShip* ship, double time, double start, double end, float rate,
                            const Vector3& from, const Vector3& to);
    // u = ((time - start) / length)^2: uniform scale 1 - u, heading
    // -12 pi u. `length` is the window's length as the scene states it.
    static void shrinkInto(CutsceneShip* ship, double time, double start, double end, float length);
    // p = (time - start) / length and e = 1 - (1 - clamp01(p))^2: position
    // from + e (to - from), uniform scale 1 - (1 - p)^2, heading -12 pi (1 - p)
    // or -12 pi (1 - p)^2.
    static void growOutOf(CutsceneShip* ship, double time, double start, double end, float length,
                          const Vector3& from, const Vector3& to, SpinOut spin);
};
