/*
 * Moves a cutscene ship into or out of a portal, one timeline window per call. Each function
 * returns at once for a null ship or a clock outside its window. Otherwise it takes progress from
 * Scene::windowTime and writes the ship's position, scale or heading.
 */
#include "game/scenes/PortalFlight.h"

#include "engine/present/InterpolatedValue.h"
#include "game/scenes/CutsceneShip.h"
#include "game/scenes/Scene.h"
#include "game/scenes/SceneMotion.h"

namespace {

// Six turns, radians.
constexpr float SIX_TURNS = 12.0f * InterpolatedValue::PI;

// Linear interpolation between two points: c = 0 gives from, 1 gives to, 0.5 the midpoint.
Vector3 along(const Vector3& from, const Vector3& to, float c)
{
    return Vector3(from.x + c * (to.x - from.x), from.y + c * (to.y - from.y), from.z + c * (to.z - from.z));
}

} // namespace

void PortalFlight::flyStraight(CutsceneShip* ship, double time, double start, double end, float rate,
                               const Vector3& from, const Vector3& to)
{
    if (!ship || !Scene::inWindow(time, start, end))
        return;
    ship->position = along(from, to, SceneWindow::clamp01(Scene::windowTime(time, start) * rate));
    ship->update();
}

void PortalFlight::shrinkInto(CutsceneShip* ship, double time, double start, double end, float length)
{
    if (!ship || !Scene::inWindow(time, start, end))
        return;
    // With length 3 and 1.5 s into the window: q = 0.5 and u = 0.25, so the scale is 0.75 and the
    // heading is -3 pi.
    const float q = Scene::windowTime(time, start) / length;
    const float u = q * q;
    ship->setScaleUniform(1.0f - u);
    ship->heading = -SIX_TURNS * u;
}

void PortalFlight::growOutOf(CutsceneShip* ship, double time, double start, double end, float length,
                             const Vector3& from, const Vector3& to, SpinOut spin)
{
    if (!ship || !Scene::inWindow(time, start, end))
        return;
    const float p = Scene::windowTime(time, start) / length;
    // Only the position's easing is clamped, while scale and unwind use p unclamped. At p = 0.5
    // the position is 0.75 of the way, the scale is 0.75, and the heading is -6 pi for LINEAR or
    // -3 pi for SQUARED.
    const float left = 1.0f - SceneWindow::clamp01(p);
    ship->position = along(from, to, 1.0f - left * left);
    ship->setScaleUniform(1.0f - (1.0f - p) * (1.0f - p)); // updates the position too
    const float unwind = spin == SpinOut::LINEAR ? 1.0f - p : (1.0f - p) * (1.0f - p);
    ship->heading = -SIX_TURNS * unwind;
}
