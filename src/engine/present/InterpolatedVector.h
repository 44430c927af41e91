#pragma once
// Three floats eased together from `from` to `to` along one of the curves of
// InterpolatedValue. Owners start an ease by setting from, to, t and rate
// directly; the value is recomputed on every tick. Its class record is
// OvxBase's.
#include "engine/core/OvxBase.h"
#include "engine/present/Math3D.h"

class InterpolatedVector : public OvxBase {
public:
    InterpolatedVector(int type, float rate);

    // Advances t (which keeps growing past 1) and evaluates each component
    // at t, clamped to [0, 1] when bClamp is set.
    void tick(double time, double dt) override;

    // What a network copy carries: the x and y of from and to, and t; the
    // z of both arrives as 0. Values that are not finite are refused with a
    // log line and change nothing.
    [[nodiscard]] bool acceptReplicated(float fromX, float fromY, float toX, float toY, float newT);

    // These objects have no property view: calling it is a fatal error.
    void addPropertiesTo(PropertyContainer* container) override;

    Vector3 value;
    float rate;
    int type;
    uint8_t bClamp = 1;
    Vector3 from;
    Vector3 to;
    float t = 0.0f;
};
