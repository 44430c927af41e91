/*
 * Flies the hero along a Bézier route built from ROUTE on the galaxy map, then hands on to
 * GalaxyScene's tick. The constructor turns each knot into a world point and a handle offset. Each
 * tick derives one eased fraction p from the time and uses it for both the ship's place on the
 * path and its size, while the spin follows raw time. Two captions, one camera move and the fade
 * and close happen at fixed times.
 */
#include "game/scenes/CutsceneIntro3.h"

#include "engine/core/RuntimeClass.h"
#include "engine/present/BlenderCamera.h"
#include "engine/present/InterpolatedValue.h"
#include "game/objects/LogicalScreen.h"
#include "game/scenes/HeroShip.h"
#include "game/scenes/SceneTexts.h"

#include <algorithm>
#include <cmath>

OVX_DEFINE_CLASS_ID(CutsceneIntro3, GalaxyScene, 0xf9acfbf9u)

namespace {

// The route in galaxy-map pixels: each knot's point and the handle after
// it (the handle before it mirrors that one through the point).
struct Knot {
    float px, py, qx, qy;
};
constexpr Knot ROUTE[] = {
    {128, 44, 92, 0},      {8, -70, -24, -71},    {-13, 19, 1, 56},       {63, 64, 84, 51},
    {29, -11, 6, -28},     {-60, -32, -97, -10},  {-94, 52, -78, 82},     {-20, 68, -16, 51},
    {-68, 27, -102, 26},   {-156, 75, -178, 91},  {-219, 60, -208, 33},   {-150, 56, -198, 86},
    {-241, -17, -285, -23}, {-249, 50, -191, 58}, {-209, -21, -239, -32}, {-266, -43, -289, -12},
    {-356, 10, -370, 70},  {-310, 32, -349, -3},  {-267, 63, -218, 31},   {-318, -8, -328, 26},
    {-245, 13, -204, 2},   {-185, 18, -156, -3},  {-174, -57, -202, -24}, {-260, -68, -279, -25},
    {-306, -83, -267, -85}, {-335, -50, -367, -90},
};
constexpr float MAP_SCALE = 3.125f; // world units per map pixel

constexpr int SINE_IN_OUT = 5;         // InterpolatedValue's curve
constexpr int CAMERA_SINE_IN_OUT = 6;  // the same for a camera move
constexpr float FLIGHT_START = 3.0f;   // seconds
constexpr float FLIGHT_TIME = 10.0f;   // seconds
constexpr float SPIN = 4.0f;           // radians per second
constexpr float SMALL_SCALE = 0.25f;   // at both ends of the flight
constexpr float GROWTH = 0.75f;        // added half-way

constexpr double FIRST_CAPTION = 6.0;
constexpr double SECOND_CAPTION = 14.0;
constexpr double FADE_OUT = 20.0;

} // namespace

CutsceneIntro3::CutsceneIntro3()
{
    // Handles are stored as offsets from their point. For example, the first knot becomes point
    // (400, 137.5) with handle offset (-112.5, -137.5).
    for (const Knot& k : ROUTE)
        flightPath.addKnot(Vector3(k.px, k.py, 0.0f) * MAP_SCALE,
                           Vector3(k.qx - k.px, k.qy - k.py, 0.0f) * MAP_SCALE);

    // The heading, scale and position set here are replaced on every tick while the hero exists.
    auto* hero = new HeroShip();
    hero->heading = InterpolatedValue::PI;
    hero->position = Vector3(static_cast<float>(LOGICAL_HALF_WIDTH * 0.5), 70.0f, 0.0f);
    hero->thrust.setValue(0.25f);
    hero->scale = Vector3(0.75f, 0.75f, 0.75f);
    hero->update();
    backgroundLayer->addChild(hero);
    firstSpeaker = hero;

    jumpCamera(halfWidths(-2), 0.0f, sceneCamera()->position.z);
}

void CutsceneIntro3::tickContents(double time_, double dt_)
{
    if (CutsceneShip* hero = firstSpeaker) {
        const float t = static_cast<float>(time_);
        // Until 3 s p is 0, which puts the ship at the route's far end; from 13 s p is 1 and the
        // ship rests at the first knot.
        const float c = std::clamp((t - FLIGHT_START) / FLIGHT_TIME, 0.0f, 1.0f);
        const float p = InterpolatedValue::interpolate(SINE_IN_OUT, 0.0f, 1.0f, c);
        hero->heading = t * SPIN;
        // The scale is 0.25 at p = 0 and at p = 1, and peaks at 1.0 at p = 0.5.
        const float s = std::sin(p * InterpolatedValue::PI) * GROWTH + SMALL_SCALE;
        hero->scale = Vector3(s, s, s);
        // Backwards: from the route's end to its start.
        hero->position = flightPath.evaluate((1.0f - p) * flightPath.length, nullptr, false, false);
        hero->update();
    }
    if (firesAt(FIRST_CAPTION, time_, dt_)) {
        showCaption(text(scenetext::CUTSCENEINTRO3X1), 4.0);
        // The camera pans from -2 to +1 half-widths over 7 s, starting with the first caption.
        moveCamera(halfWidths(1), 0.0f, CAMERA_SINE_IN_OUT, 7.0);
    }
    if (firesAt(SECOND_CAPTION, time_, dt_))
        showCaption(text(scenetext::CUTSCENEINTRO3X2), 5.0);
    fadeOutAndClose(FADE_OUT, DURATION, time_, dt_);
    GalaxyScene::tickContents(time_, dt_);
}
