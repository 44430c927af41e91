/*
 * Holds one move's destination and advances its eased progress, which the blending camera reads
 * each late tick.
 */
#include "engine/present/CameraKeyframe.h"

#include "engine/present/VectorEasing.h"

#include <cmath>

CameraKeyframe::CameraKeyframe(float x, float y, float z)
{
    position = Vector3(x, y, z);
    target.x = x;
    target.y = y;
}

void CameraKeyframe::tick(double, double dt)
{
    if (progress >= 1.0f || !std::isfinite(dt))
        return;
    elapsed += dt;
    progress = easeProgress(elapsed, duration);
}
