#pragma once
// A pair of angles (radians) that its owner eases between with a progress of
// its own: `set` keeps the pair so that `to` is reached from `from` the
// shorter way round, and keeps successive pairs continuous. Its class record
// is OvxBase's.
#include "engine/core/OvxBase.h"

class InterpolatedAngle : public OvxBase {
public:
    InterpolatedAngle() = default;

    // Stores a new pair. With `reset` both are brought into [0, 2 pi) and a
    // is moved by a turn when that makes the way to b shorter; otherwise a
    // and b are moved by whole turns to lie within pi of the stored from and
    // to. Refused (false, nothing changes) when a or b is not finite.
    bool set(float a, float b, bool reset);
    // The eased angle at `progress` (clamped to [0, 1] when bClamp is set),
    // in [0, 2 pi).
    float getAt(float progress) const;

    // What a network copy carries; values that are not finite are refused
    // with a log line and change nothing.
    [[nodiscard]] bool acceptReplicated(float newFrom, float newTo);

    // These objects have no property view: calling it is a fatal error.
    void addPropertiesTo(PropertyContainer* container) override;

    int type = 0;
    uint8_t bClamp = 1;
    float from = 0.0f;
    float to = 0.0f;
};
