/*
 * Shows one leg of the galaxy journey. build lays the KNOTS into a Bezier route, scales the
 * nominal leg starts to its measured length, and adds the trail prop, place markers, hero ship and
 * names for the chosen leg. Each tick redraws the trail and puts the ship at travel's point on the
 * route, but travel itself advances only in state 1. The phases chain through makePending: build
 * queues state 1, then onStateChange queues 2 and then 3, which marks the scene finished. With the
 * default constructor leg stays -1, so the map part of tickContents is skipped until build runs.
 */
#include "game/scenes/CutsceneStarMap.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/BlenderCamera.h"
#include "engine/present/FadingText.h"
#include "engine/present/FontQuad.h"
#include "game/objects/LogicalScreen.h"
#include "game/scenes/HeroShip.h"
#include "game/scenes/LadderProp.h"
#include "game/scenes/SceneResource.h"
#include "game/scenes/SceneTexts.h"

#include <algorithm>
#include <cmath>

OVX_DEFINE_CLASS_ID(CutsceneStarMap, GalaxyScene, 0x3db97292u)

namespace {

// Each knot holds a point and the absolute position of its outgoing handle. build turns the handle
// into an offset from the point, so the first knot becomes world (400, 134.375) with handle offset
// (−84.375, −106.25).
struct Knot {
    float x, y;   // map units
    float hx, hy; // the outgoing handle, map units
};

// Map units; the world is 3.125 times larger.
constexpr float MAP_TO_WORLD = 3.125f;
constexpr std::array<Knot, CutsceneStarMap::NUM_KNOTS> KNOTS = {{
    {128, 43, 101, 9},     {87, -69, 107, -86},   {185, -18, 220, 19},   {126, -3, 36, -82},
    {-10, 1, 29, 71},      {115, 83, 161, 83},    {251, 69, 298, 102},   {309, -25, 269, -66},
    {233, -25, 277, 49},   {349, 34, 321, -39},   {340, -75, 308, -97},  {267, 3, 231, 7},
    {158, -67, 103, -115}, {39, -28, 55, 21},     {54, 59, 36, 84},      {-67, 60, -111, 30},
    {-171, 28, -210, 33},  {-265, 5, -218, -47},  {-303, -17, -292, -47}, {-335, -50, -349, -65},
}};

// Where each leg starts on a route of NOMINAL_LENGTH units; scaled to the
// length measured.
constexpr double NOMINAL_LENGTH = 7867.0;
// These starts are multiplied by route.length / NOMINAL_LENGTH; a route measured at 15734 would
// put leg 1 at 396. legStart[11] is set to the real length, so leg 10 always ends at the route's
// end.
constexpr std::array<int, CutsceneStarMap::NUM_LEGS> LEG_STARTS = {0,    198,  458,  729,  1108, 1207,
                                                                   1862, 4340, 5916, 6664, 7440};

constexpr int CAMERA_LIMIT = 2 * (LOGICAL_WIDTH / 2); // the camera keeps within +-800
constexpr float NAME_RAISE = 10.0f;                   // units above the place
constexpr int NAME_FLAGS = FontQuad::FLAG_CENTER | FontQuad::FLAG_RAISE_HEIGHT;
constexpr float PARKED_THRUST = 0.25f;
constexpr float FULL_THRUST = 1.0f;
constexpr int THRUST_CURVE = 8; // there and back: small, full at mid-leg, small

// Clamps first, then truncates towards zero: −1000.7 gives −800, and 123.9 gives 123.
float cameraX(float x)
{
    const float limit = static_cast<float>(CAMERA_LIMIT);
    return std::trunc(std::clamp(x, -limit, limit));
}

// A countdown already pending for the same state is left alone, so a repeated call does not
// restart its timer. Any other pending target is replaced.
void makePending(StateBase& s, int next, double after)
{
    if (s.stateLeft > 0 && s.stateGoto == next)
        return;
    s.stateGoto = next;
    s.stateLeft = after;
}

} // namespace

CutsceneStarMap::CutsceneStarMap() = default;

CutsceneStarMap::CutsceneStarMap(int leg_, bool bSpinning_, SoundStream* music)
{
    build(leg_, bSpinning_, music);
}

void CutsceneStarMap::setupScene(const StoryScene& scene)
{
    build(scene.mapLeg, scene.bSpin, scene.music ? findSceneMusic(scene.music) : nullptr);
}

void CutsceneStarMap::build(int leg_, bool bSpinning_, SoundStream* music)
{
    // legStart[leg + 1] is read below.
    if (leg_ < 0 || leg_ >= NUM_LEGS)
        OVX_FAIL(format(L"Star map leg %d does not exist.", leg_));
    leg = leg_;
    bSpinning = bSpinning_;
    musicStream = music;

    route.clear();
    for (const Knot& k : KNOTS)
        route.addKnot(Vector3(MAP_TO_WORLD * k.x, MAP_TO_WORLD * k.y, 0.0f),
                      Vector3(MAP_TO_WORLD * (k.hx - k.x), MAP_TO_WORLD * (k.hy - k.y), 0.0f));
    const double factor = static_cast<double>(route.length) / NOMINAL_LENGTH;
    for (int k = 0; k < NUM_LEGS; ++k)
        legStart[static_cast<size_t>(k)] = static_cast<float>(LEG_STARTS[static_cast<size_t>(k)] * factor);
    legStart[NUM_LEGS] = route.length;

    // travel runs from this leg's start to the next one's, which is why a leg of 10 still needs
    // index 11.
    travel.setValue(legStartAt(leg));
    travel.to = legStartAt(leg + 1);

    float heading = 0.0f;
    const Vector3 start = route.evaluate(legStartAt(leg), &heading, false, false);
    jumpCamera(cameraX(start.x), 0.0f, sceneCamera()->position.z);

    ladder = new LadderProp();
    backgroundLayer->addChild(ladder);

    Skin* marker = findSceneSkin(L"mapMarker:0");
    // Markers stand at every leg start up to the destination, plus the route's end; for leg 3 that
    // is starts 0 to 4 and 11.
    for (int i = 0; i <= NUM_LEGS; ++i) {
        if (i > leg + 1 && i != NUM_LEGS)
            continue;
        auto* m = new Renderable();
        m->color = PLACE_COLOUR;
        m->position = route.evaluate(legStartAt(i), &heading, false, false);
        m->setQuad(marker);
        m->update();
        backgroundLayer->addChild(m);
    }

    auto* ship = new HeroShip();
    ship->setScaleUniform(SHIP_SCALE);
    backgroundLayer->addChild(ship);
    firstSpeaker = ship;

    // The names hang under the scene itself, after the foreground: over
    // everything, moving with the scene's camera.
    FontQuad* font = findSceneFont(L"fontSmallOutline");
    auto addName = [&](const Vector3& at, int textId) {
        const Vector3 p(std::trunc(at.x), std::trunc(at.y) + NAME_RAISE, at.z);
        auto* name = new FadingText(p, text(textId), font, PLACE_COLOUR);
        name->bShadow = 0;
        name->textFlags = NAME_FLAGS;
        addChild(name);
    };
    // Only places already reached and the Solar System get names, so the destination's marker
    // stays unnamed; for leg 3, names 0 to 3.
    for (int i = 0; i <= leg; ++i)
        addName(route.evaluate(legStartAt(i), &heading, false, false), scenetext::PLANETNAME0 + i);
    addName(route.evaluate(route.length, &heading, false, false), scenetext::SOLARSYSTEM);

    makePending(*this, 1, WAIT);
}

void CutsceneStarMap::tickContents(double time_, double dt_)
{
    if (leg >= 0) {
        // In state 0 the ship sits at the leg's start. From state 2 on it stays where the flight
        // left it.
        if (state == 1)
            travel.tick(time_, dt_);
        ladder->drawRouteTrail(route, travel.value);
        float along = 0.0f;
        firstSpeaker->position = route.evaluate(travel.value, &along, false, false);
        firstSpeaker->update();
        // When spinning, the ship turns at SPIN_RATE radians per second of scene time; otherwise
        // it takes the heading that evaluate returns for its point.
        firstSpeaker->heading = bSpinning ? static_cast<float>(time_ * SPIN_RATE) : along;
        const float p = std::clamp(travel.t, 0.0f, 1.0f);
        // The thrust is set directly each tick, not as a target, so it follows the curve over
        // travel.t with no lag.
        firstSpeaker->thrust.setValue(InterpolatedValue::interpolate(THRUST_CURVE, PARKED_THRUST, FULL_THRUST, p));
    }
    GalaxyScene::tickContents(time_, dt_);
}

void CutsceneStarMap::onStateChange()
{
    switch (state) {
    case 1: {
        float heading = 0.0f;
        const Vector3 q = route.evaluate(travel.to, &heading, false, false);
        moveCamera(cameraX(q.x), 0.0f, PAN_EASING, PAN_TIME);
        // The flight state lasts FLIGHT (10 s), while travel needs 8 s at 0.125 per second, so the
        // ship rests at the destination before the fade.
        makePending(*this, 2, FLIGHT);
        break;
    }
    case 2:
        fadeScreen(1.0f);
        makePending(*this, 3, FADE);
        break;
    case 3:
        bFinished = 1;
        break;
    default:
        break;
    }
}
