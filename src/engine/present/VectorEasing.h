#pragma once
// Easing of whole vectors for the blending camera's moves and the movers, a
// cubic Bezier evaluator and a normaliser.
#include "engine/present/Math3D.h"

// A point between `from` and `to` at t (clamped to [0, 1]) along a curve
// numbered one above InterpolatedValue's: 0 and 1 linear, 2 quadratic in,
// 3 quadratic out, 4 sine out, 5 sine in, 6 sine in-out, 7 sine there and
// back, 8 linear there and back, 9 quadratic-out there and back. Any other
// type eases linearly.
Vector3 interpolateVector(const Vector3& from, const Vector3& to, float t, int type);

// The point at t (clamped to [0, 1]) of the cubic Bezier curve through p0 and
// p1 whose inner control points are p0 + h0 and p1 - h1.
Vector3 evaluateCubicBezier(const Vector3& p0, const Vector3& h0, const Vector3& p1, const Vector3& h1, float t);

// v divided by its length; the zero vector gives the zero vector.
Vector3 normalizeVector(const Vector3& v);

// The progress of a move of `duration` seconds after `elapsed` seconds, in
// [0, 1]. A move of no duration (or of a duration that is not a number) is
// complete at once; an elapsed time that is not a number counts as none.
float easeProgress(double elapsed, double duration);
