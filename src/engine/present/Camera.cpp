/*
 * Turns position and target into eye and lookAt, and these into the device's transforms. The
 * constructor stands the camera half the logical width back, so the 90-degree horizontal view
 * spans the logical width at z = 0. tick truncates x and y and adds the texel offset.
 */
#include "engine/present/Camera.h"

#include "engine/core/Ovx.h"
#include "engine/core/RuntimeClass.h"
#include "engine/present/OvxGraphics.h"

#include <cmath>

OVX_DEFINE_CLASS(Camera, OvxBase)

namespace {

const OvxGraphics* graphics()
{
    return ovx ? ovx->pOvxGraphics : nullptr;
}

} // namespace

Camera::Camera()
{
    const OvxGraphics* g = graphics();
    const float logicalWidth = g ? static_cast<float>(g->logicalWidth) : 800.0f;
    const float logicalHeight = g ? static_cast<float>(g->logicalHeight) : 480.0f;
    // With width 800 the camera stands at z -400, where the half-width in view is 400 units, one
    // per logical pixel.
    position = {0.0f, 0.0f, -logicalWidth / 2};
    target = {0.0f, 0.0f, 0.0f};
    // With 800 x 480, fovFactor is 0.6: a half-height of 240 at depth 400.
    fovFactor = logicalHeight / logicalWidth;
    roll = 0.0f;
    tick(0.0, 0.0);
}

Vector3 Camera::texelOffset()
{
    Vector3 t;
    if (const OvxGraphics* g = graphics(); g && g->viewportWidth > 0 && g->viewportHeight > 0) {
        // For example, a logical width of 800 on a 1600-pixel viewport gives kx 0.5.
        const float kx = static_cast<float>(g->logicalWidth) / static_cast<float>(g->viewportWidth);
        const float ky = static_cast<float>(g->logicalHeight) / static_cast<float>(g->viewportHeight);
        t.x = kx * g->texelAlignment.x;
        t.y = ky * g->texelAlignment.y;
    }
    return t;
}

void Camera::tick(double, double)
{
    const Vector3 t = texelOffset();
    // std::trunc rounds toward zero, so -3.7 becomes -3.
    eye = {std::trunc(position.x) + t.x, std::trunc(position.y) + t.y, position.z};
    lookAt = {std::trunc(target.x) + t.x, std::trunc(target.y) + t.y, target.z};
}

void Camera::render()
{
    const OvxGraphics* g = graphics();
    if (!g || !g->dxDevice)
        return;
    const Matrix projection = matrixPerspectiveLH(2.0f, 2.0f * fovFactor, 1.0f, 1048576.0f);
    // The up vector is (0, 1, 0) turned by roll about the view axis.
    const Matrix view = matrixLookAtLH(eye, lookAt, {std::sin(roll), std::cos(roll), 0.0f});
    g->dxDevice->setTransform(platform::TransformKind::PROJECTION, &projection.m[0][0]);
    g->dxDevice->setTransform(platform::TransformKind::VIEW, &view.m[0][0]);
}

void Camera::lateTick(double, double) {}
