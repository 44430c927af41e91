#pragma once
// One spark of a SparkBurst: a streak whose head shoots out along `heading`
// and whose tail follows a quarter of its life later and ends a quarter
// beyond the head; the spark ends when the tail passes the head (0.75 / rate
// seconds). Placed in world coordinates, never culled.
#include "engine/present/Renderable.h"

class BurstSpark : public Renderable {
public:
    // `skin` is shared and must have a width (the streak is stretched by
    // 1 / skinWidth): one without is a resource error. `angle` in radians is
    // both the direction and the roll; `length` the distance the head
    // travels; `rate` life per second.
    BurstSpark(Skin* skin, const Vector3& position, float angle, float length, uint32_t colour, double rate);
    ~BurstSpark() override;

    void tick(double time, double dt) override;

    Vector3 start;
    float angle = 0.0f;  // radians
    float length = 0.0f; // units
    double rate = 0.0;   // 1/s
    Vector3 heading;     // (cos angle, sin angle, 0)
};
