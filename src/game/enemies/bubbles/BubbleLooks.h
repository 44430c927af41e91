#pragma once
// What both bubbles share: the wobble's squash and the hit's wobble.
#include "engine/present/InterpolatedValue.h"
#include "engine/present/Math3D.h"

namespace bubbles {

// The scale of a bubble of `scale` wobbling with amplitude w.
Vector3 wobbleScale(float scale, float w);
// A hit: the wobble jumps to 1 and eases back; the clients' "glop".
void wobbleFromHit(InterpolatedValue& wobble, const Vector3& hitPosition);

} // namespace bubbles
