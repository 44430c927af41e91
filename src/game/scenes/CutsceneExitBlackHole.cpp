#include "game/scenes/CutsceneExitBlackHole.h"

#include "engine/core/RuntimeClass.h"
#include "engine/present/BlenderCamera.h"
#include "engine/present/InterpolatedValue.h"
#include "engine/present/Renderable.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/effects/Starfield.h"
#include "game/objects/glow/EnergyPull.h"
#include "game/scenes/HeroShip.h"
#include "game/scenes/SceneResource.h"
#include "game/scenes/SceneTexts.h"

OVX_DEFINE_CLASS_ID(CutsceneExitBlackHole, Scene, 0x6b4d6619u)

namespace {

constexpr int HALF_W = LOGICAL_WIDTH / 2;
constexpr int HALF_H = LOGICAL_HEIGHT / 2;
constexpr float PI = InterpolatedValue::PI;

constexpr int GREEN_STARS = 2;
constexpr float THRUST_RATE = 0.5f; // a change takes 2 s
constexpr float SLOW_THRUST = 0.25f;
constexpr double RUMBLE_FADE_IN = 1.0;  // seconds
constexpr double RUMBLE_FADE_OUT = 3.0; // seconds
constexpr float THROWN_OUT_TURNS = 20.0f * PI; // radians, ten turns
constexpr int CAMERA_EASING = 6;               // sine in-out

// Event and window times, scene seconds.
constexpr double RUMBLE = 0.1;
constexpr double THROWN_START = 3.1, THROWN_END = 8.1;
constexpr float THROWN_LENGTH = 5.0f;
constexpr double SLOWS = 4.1;
constexpr double LOOK_BACK = 12.1, LOOK_BACK_END = 12.6;
constexpr double LOOK_FORWARD = 13.1, LOOK_FORWARD_END = 13.6;
constexpr double PAN_ON = 28.1;
constexpr double DRIFT_START = 28.1, DRIFT_END = 43.1;
constexpr float DRIFT_LENGTH = 15.0f;
constexpr double FADE_OUT = 45.1;
constexpr double CLOSE = 47.1;

struct Line {
    double at;
    int n; // CUTSCENEEXITBLACKHOLEn
    double duration;
    bool bCaption;
};
constexpr Line HERO_LINES[] = {{9.1, 1, 2.0, false}, {15.1, 2, 2.0, false}, {18.1, 3, 2.0, false},
                               {21.1, 4, 3.0, false}, {26.1, 5, 2.0, false}};
constexpr Line CAPTIONS[] = {{36.1, 6, 2.0, true}, {39.1, 7, 4.0, true}};

float clamp01(float x)
{
    return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
}

} // namespace

CutsceneExitBlackHole::CutsceneExitBlackHole()
{
    auto* stars = new Starfield(false);
    stars->setStyle(GREEN_STARS);
    backgroundLayer->addChild(stars);
    // The black hole.
    backgroundLayer->addChild(new EnergyPull(Vector3(0.0f, 0.0f, 0.0f), 2, 1.0, 10.0, 6.0f));

    auto* ship = new HeroShip();
    ship->thrust.setValue(1.0f);
    ship->thrust.rate = THRUST_RATE;
    ship->position = Vector3(static_cast<float>(-4 * HALF_W), 0.0f, 0.0f);
    ship->update();
    backgroundLayer->addChild(ship);
    firstSpeaker = ship;

    sputnik = new Renderable();
    sputnik->setQuad(findSceneSkin(L"sputnik:0"));
    sputnik->position = Vector3(static_cast<float>(-4 * HALF_W), 0.0f, 0.0f);
    sputnik->update();
    backgroundLayer->addChild(sputnik);

    // The black hole at the view's left edge.
    jumpCamera(static_cast<float>(HALF_W), 0.0f, sceneCamera()->position.z);
}

// The emitter, a member, fades the rumble as it goes.
CutsceneExitBlackHole::~CutsceneExitBlackHole() = default;

void CutsceneExitBlackHole::tickContents(double time_, double dt_)
{
    CutsceneShip* ship = firstSpeaker;
    auto say = [&](const Line& l) {
        if (!firesAt(l.at, time_, dt_))
            return;
        const std::wstring line = text(scenetext::CUTSCENEEXITBLACKHOLE1 + l.n - 1);
        if (l.bCaption)
            showCaption(line, l.duration);
        else
            sayFirst(false, line, l.duration);
    };

    if (firesAt(RUMBLE, time_, dt_))
        rumble.play(findSceneSound(L"rumble"), Vector3(0.0f, 0.0f, 0.0f), 1.0f, 1.0f, RUMBLE_FADE_IN);
    if (inWindow(time_, THROWN_START, THROWN_END)) {
        const float u = windowTime(time_, THROWN_START) / THROWN_LENGTH;
        const float left = 1.0f - clamp01(u);
        ship->position = Vector3(static_cast<float>(3 * HALF_W) * (1.0f - left * left), 0.0f, 0.0f);
        ship->setScaleUniform(1.0f - (1.0f - u) * (1.0f - u)); // updates the position too
        ship->heading = -THROWN_OUT_TURNS * (1.0f - u);
    }
    if (firesAt(SLOWS, time_, dt_)) {
        ship->thrust.setTarget(SLOW_THRUST); // at the rate it has: a linear fall over 2 s
        moveCamera(static_cast<float>(3 * HALF_W), 0.0f, CAMERA_EASING, 3.0);
        rumble.stop(RUMBLE_FADE_OUT);
    }
    say(HERO_LINES[0]);
    if (firesAt(LOOK_BACK, time_, dt_))
        playSound(findSceneSound(L"whistle"), 1.0f);
    if (inWindow(time_, LOOK_BACK, LOOK_BACK_END))
        ship->heading = PI * (2.0f * windowTime(time_, LOOK_BACK));
    if (firesAt(LOOK_FORWARD, time_, dt_))
        playSound(findSceneSound(L"whistle"), 1.0f);
    if (inWindow(time_, LOOK_FORWARD, LOOK_FORWARD_END))
        ship->heading = PI - PI * (2.0f * windowTime(time_, LOOK_FORWARD));
    for (int i = 1; i < 5; ++i)
        say(HERO_LINES[i]);
    if (firesAt(PAN_ON, time_, dt_))
        moveCamera(static_cast<float>(3.5 * HALF_W), 0.0f, CAMERA_EASING, 3.0);
    if (inWindow(time_, DRIFT_START, DRIFT_END)) {
        const float u = windowTime(time_, DRIFT_START) / DRIFT_LENGTH;
        const float c = clamp01(u);
        const auto fromX = static_cast<float>(4.5 * HALF_W);
        const auto toX = static_cast<float>(3 * HALF_W);
        const auto fromY = static_cast<float>(-HALF_H);
        const auto toY = static_cast<float>(1.2 * HALF_H);
        sputnik->position = Vector3(fromX + (toX - fromX) * c, fromY + (toY - fromY) * c, 0.0f);
        sputnik->rotation.z = PI * u;
        sputnik->setScaleUniform(1.0f - 0.5f * u); // updates the rest too
    }
    for (const Line& l : CAPTIONS)
        say(l);
    if (firesAt(FADE_OUT, time_, dt_)) {
        fadeScreen(1.0f);
        endMusic();
    }
    if (firesAt(CLOSE, time_, dt_))
        bFinished = 1;
    Scene::tickContents(time_, dt_);
}
