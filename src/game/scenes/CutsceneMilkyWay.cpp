/*
 * Builds the chapter on PortalArrivalScene. The constructor adds a starfield and a glowing sun,
 * and points the camera at the portal three half-widths to the left. Each tick advances the
 * arrival, plays the whistles at their times, and sets the ship's heading inside each half-turn
 * window. It then runs the speech table and the fade.
 */
#include "game/scenes/CutsceneMilkyWay.h"

#include "engine/core/RuntimeClass.h"
#include "engine/present/BlenderCamera.h"
#include "engine/present/InterpolatedValue.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/effects/Starfield.h"
#include "game/scenes/CutsceneShip.h"
#include "game/scenes/SceneAngles.h"
#include "game/scenes/SceneEvent.h"
#include "game/scenes/SceneResource.h"
#include "game/scenes/SceneTexts.h"
#include "game/scenes/props/PortalProp.h"
#include "game/scenes/props/Sun.h"

#include <array>
#include <cstdint>

OVX_DEFINE_CLASS_ID(CutsceneMilkyWay, Scene, 0x35de3351u)

namespace {

using namespace sceneangle;

// Event and window times, scene seconds.
constexpr double FADE_OUT = 62.1;
constexpr double CLOSE = 64.1;

// The hero's lines, bubble to the right, and the captions.
constexpr SceneLines LINES{scenetext::CUTSCENEMILKYWAY1};
constexpr std::array SPEECH{
    LINES.first(10.1, 1, 3.0),   LINES.first(14.1, 2, 3.0),   LINES.caption(18.1, 3, 3.0), LINES.caption(22.1, 4, 4.0),
    LINES.caption(27.1, 5, 4.0), LINES.caption(32.1, 6, 3.0), LINES.first(36.1, 7, 2.0),   LINES.first(39.1, 8, 2.0),
    LINES.first(42.1, 9, 3.0),   LINES.first(46.1, 10, 3.0),  LINES.first(55.1, 11, 2.0),  LINES.first(58.1, 12, 3.0),
};

// Half turns of half a second each: from heading 0 to pi, or back.
struct HalfTurn {
    double start, end;
    bool bBack;
};
// Some turns are back to back: the one ending at 50.6 s is followed at once by one starting there.
constexpr HalfTurn TURNS[] = {{8.1, 8.6, false},   {9.1, 9.6, true},    {50.1, 50.6, false},
                              {50.6, 51.1, true},  {51.6, 52.1, false}, {53.1, 53.6, true}};
constexpr float TURN_RATE = 2.0f; // progress per second
// The whistles fall at the starts of four of the half turns.
constexpr double WHISTLES[] = {50.1, 50.6, 51.6, 53.1};

constexpr float SUN_SCALE = 2.0f;
constexpr float GLOW_SCALE = 4.0f;
constexpr uint32_t GLOW_COLOUR = 0xffffff00u;

const Vector3 PORTAL_AT(halfWidths(-3), 0.0f, 0.0f);

} // namespace

CutsceneMilkyWay::CutsceneMilkyWay()
    : PortalArrivalScene({PORTAL_AT, PortalProp::PLAIN_BLUE, Vector3(), PortalFlight::SpinOut::LINEAR, 0.0f})
{
    backgroundLayer->addChild(new Starfield(false));
    backgroundLayer->addChild(new Sun(Vector3(halfWidths(-1), halfHeights(1), 0.0f),
                                      0xffffffffu, L"godcorona2:0", GLOW_SCALE, GLOW_COLOUR, SUN_SCALE));
    jumpCamera(PORTAL_AT.x, PORTAL_AT.y, sceneCamera()->position.z);
}

void CutsceneMilkyWay::tickContents(double time_, double dt_)
{
    // The arrival runs first, so the turn headings written below override any heading it sets in
    // the same tick.
    tickArrival(time_, dt_);
    CutsceneShip* ship = firstSpeaker;
    for (double at : WHISTLES)
        if (firesAt(at, time_, dt_))
            playSound(findSceneSound(L"whistle"), 1.0f);
    // Each turn takes its heading afresh from its own formula.
    for (const HalfTurn& turn : TURNS) {
        if (!ship || !inWindow(time_, turn.start, turn.end))
            continue;
        // f goes from 0 to 1 over the half-second window. At 0.25 s in, f = 0.5, and either kind
        // of turn gives heading pi/2.
        const float f = TURN_RATE * windowTime(time_, turn.start);
        // A back turn goes from pi down to 0; a forward turn goes from 0 up to pi.
        ship->heading = turn.bBack ? PI + (0.0f - PI) * f : PI * f;
    }
    runSceneLines(*this, SPEECH, time_, dt_);
    // The screen fades from 62.1 s and the scene closes at 64.1 s.
    fadeOutAndClose(FADE_OUT, CLOSE, time_, dt_);
    Scene::tickContents(time_, dt_);
}
