#pragma once
// The arguments of the calls that name a collision shape and a point on it
// (a hit, a zap, a crash): the shape (reference), then the point's x and y
// as 16-bit floats; the receiver's z is 0.
#include "engine/core/Packet.h"

#include <cmath>

class OvxBase;

inline void serializeShapePoint(Packet& packet, OvxBase*& shape, float& x, float& y)
{
    packet.doPointer2(shape);
    packet.doFloat(x);
    packet.doFloat(y);
}

inline bool isFinitePoint(float x, float y)
{
    return std::isfinite(x) && std::isfinite(y);
}
