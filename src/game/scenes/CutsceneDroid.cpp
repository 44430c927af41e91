/*
 * Runs the droid cutscene from the scene clock. A lead droid glides in, flashes between pose
 * changes and drifts away. A beeping swarm is built at 8.1 s and drifts left. The music fades at 1
 * s, and the screen fades at 10.1 s. The lead droid and the empty swarm node are made in the
 * constructor; each tick then moves them with firesAt events and inWindow ranges.
 */
#include "game/scenes/CutsceneDroid.h"

#include "engine/core/RuntimeClass.h"
#include "engine/present/BlenderCamera.h"
#include "engine/present/EffectSupport.h"
#include "engine/present/FlashSprite.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/SoundEmitter.h"
#include "game/objects/effects/Starfield.h"
#include "game/scenes/SceneResource.h"
#include "game/scenes/props/DroidEngineProp.h"

#include <algorithm>
#include <cmath>

OVX_DEFINE_CLASS_ID(CutsceneDroid, Scene, 0xaa213b8cu)

namespace {

// Event and window times, scene seconds.
constexpr double MUSIC_FADES = 1.0;
constexpr double MUSIC_FADE_TIME = 3.0; // seconds
// The 3 s window matches the division by 3 in tickContents.
constexpr double GLIDE_START = 1.0, GLIDE_END = 4.0;
// The flash comes between the poses at 4.0 and 4.05 and those at 5.05 and 5.1.
constexpr double FLASH = 4.55;
constexpr double LEAVE_START = 5.1, LEAVE_END = 15.1;
constexpr double BEEPS_START = 6.1, BEEPS_END = 11.1;
constexpr double SWARM = 8.1;
constexpr double FADE_OUT = 10.1;

// The droid waits out of view here until the glide starts at 1.0 s and puts it at 5.2 half widths.
constexpr float OFF_VIEW_X = halfWidths(10);
constexpr float GLIDE_FROM_X = halfWidths(5.2);
constexpr float REST_X = halfWidths(4.5);
constexpr float LEAVE_TO_X = halfWidths(2.9);

// The poses of "droidCutscene" and when the droid takes them.
constexpr struct {
    double at;
    const wchar_t* frame;
} POSES_BEFORE_FLASH[] = {{4.0, L"droidCutscene:4"}, {4.05, L"droidCutscene:5"}},
  POSES_AFTER_FLASH[] = {{5.05, L"droidCutscene:4"}, {5.1, L"droidCutscene:3"}};
constexpr const wchar_t* REST_POSE = L"droidCutscene:3";

constexpr float FLASH_RISE = 30.0f; // units over the droid
constexpr uint32_t FLASH_COLOUR = 0xffff2000u;
constexpr double FLASH_RATE = 2.0; // progress per second: gone in 0.5 s

// Successive beeps come 0.05 to 0.25 s apart.
constexpr double BEEP_GAP = 0.05, BEEP_GAP_SPREAD = 0.2; // seconds

// The swarm's depth q from 0 (far) to 1 (near) sets scale, start, grey and
// speed.
constexpr float FAR_SCALE = 0.25f, SCALE_GROWTH = 0.75f;
constexpr float FAR_SPEED = 20.0f, SPEED_GROWTH = 80.0f; // units per second, leftwards
constexpr double START_LOW = 5.1, START_HIGH = 5.5, HIGH_GROWTH = 0.5; // halves of the screen
constexpr double LOW_GROWTH = 0.40000009536743164; // 5.5 - 5.1 as floats

// For each i, f = i / SWARM_SIZE and q = f². Halfway through, q = 0.25: the scale is 0.4375, the
// grey is trunc(128 + 31.75) = 159, and x is drawn between 5.2 and 5.625 half widths.
OvxBase* makeSwarm(OvxBase* swarm)
{
    for (int i = 0; i < CutsceneDroid::SWARM_SIZE; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(CutsceneDroid::SWARM_SIZE);
        const float q = f * f;
        const float s = FAR_SCALE + SCALE_GROWTH * q;
        const double lo = START_LOW + LOW_GROWTH * q;
        const double hi = START_HIGH + HIGH_GROWTH * q;
        // The random draw order is fixed: the prop's constructor draws first, then r1, then r2, so
        // every run gives the same swarm.
        auto* droid = new DroidEngineProp(); // its own two draws first
        droid->setQuad(findSceneSkin(REST_POSE));
        const double r1 = effectRandomFraction();
        const double r2 = effectRandomFraction();
        // r2 places x between lo and hi half widths; r1 places y over the full screen height.
        droid->home = Vector3(static_cast<float>(LOGICAL_HALF_WIDTH * (lo + r2 * (hi - lo))),
                              static_cast<float>((2.0 * r1 - 1.0) * LOGICAL_HALF_HEIGHT), 0.0f);
        // scaleFactor also sets the droid's drift speed in tickContents.
        droid->scaleFactor = s;
        droid->setScaleUniform(s);
        droid->flame.setScaleUniform(s);
        const auto grey = static_cast<uint32_t>(std::trunc(128.0f + 127.0f * q));
        // The grey value goes into the red, green and blue bytes under full alpha.
        droid->color = 0xff000000u | grey << 16 | grey << 8 | grey;
        droid->position = droid->home;
        droid->update();
        swarm->addChild(droid);
    }
    return swarm;
}

// One swarm beep: from the centre towards the right edge and from full
// volume to silence as u runs from 0 to 1; it plays out.
void swarmBeep(float u)
{
    // The emitter lets go of the sound so it plays out after the emitter is gone.
    SoundEmitter emitter;
    emitter.play(findSceneSound(L"droidBeep"), Vector3(halfWidths(1) * u, 0.0f, 0.0f), 1.0f, 1.0f - u,
                 0.0);
    emitter.release();
}

} // namespace

CutsceneDroid::CutsceneDroid()
{
    backgroundLayer->addChild(new Starfield(false));
    leadDroid = new DroidEngineProp();
    leadDroid->setQuad(findSceneSkin(REST_POSE));
    backgroundLayer->addChild(leadDroid);
    leadDroid->home = Vector3(OFF_VIEW_X, 0.0f, 0.0f);
    // position is copied from home and update() is called, so the first frame already shows the
    // droid there.
    leadDroid->position = leadDroid->home;
    leadDroid->update();
    swarm = new OvxBase();
    backgroundLayer->addChild(swarm);
    // The camera starts 4 half widths right of the origin.
    jumpCamera(halfWidths(4), 0.0f, sceneCamera()->position.z);
}

void CutsceneDroid::tickContents(double time_, double dt_)
{
    if (firesAt(MUSIC_FADES, time_, dt_))
        endMusic(MUSIC_FADE_TIME);
    if (inWindow(time_, GLIDE_START, GLIDE_END)) {
        // k = 1 − (1 − u)² eases out. At u = 0.5, k = 0.75, three quarters of the way from 5.2 to
        // 4.5 half widths.
        const float u = std::clamp(windowTime(time_, GLIDE_START) / 3.0f, 0.0f, 1.0f);
        const float k = 1.0f - (1.0f - u) * (1.0f - u);
        leadDroid->home = Vector3(GLIDE_FROM_X + (REST_X - GLIDE_FROM_X) * k, 0.0f, 0.0f);
    }
    for (const auto& pose : POSES_BEFORE_FLASH)
        if (firesAt(pose.at, time_, dt_))
            leadDroid->setQuad(findSceneSkin(pose.frame));
    if (firesAt(FLASH, time_, dt_)) {
        backgroundLayer->addChild(new FlashSprite(findSceneSkin(L"flareMy:0"),
                                                  leadDroid->position + Vector3(0.0f, FLASH_RISE, 0.0f),
                                                  FLASH_COLOUR, 1.0f, FLASH_RATE));
        playSound(findSceneSound(L"droidBeep"), 1.0f);
    }
    for (const auto& pose : POSES_AFTER_FLASH)
        if (firesAt(pose.at, time_, dt_))
            leadDroid->setQuad(findSceneSkin(pose.frame));
    if (inWindow(time_, LEAVE_START, LEAVE_END)) {
        const float u = std::clamp(windowTime(time_, LEAVE_START) / 10.0f, 0.0f, 1.0f);
        // u² eases in over 10 s, from 4.5 to 2.9 half widths.
        leadDroid->home = Vector3(REST_X + (LEAVE_TO_X - REST_X) * (u * u), 0.0f, 0.0f);
    }
    // A beep plays only once the clock has passed nextBeepTime, so its random gap is drawn only
    // when a beep sounds.
    if (inWindow(time_, BEEPS_START, BEEPS_END) && time_ > nextBeepTime) {
        const float span = static_cast<float>(BEEPS_END) - static_cast<float>(BEEPS_START);
        // u is the elapsed time over 5 s. At 8.6 s, u = 0.5: the beep is half way to the right
        // edge at half volume.
        swarmBeep(windowTime(time_, BEEPS_START) / span);
        nextBeepTime = time_ + (BEEP_GAP + BEEP_GAP_SPREAD * effectRandomFraction());
    }
    if (firesAt(SWARM, time_, dt_))
        makeSwarm(swarm);
    // Far droids drift left at 20 units a second, the nearest at almost 100.
    const auto step = static_cast<float>(dt_);
    for (BasicLink* c = swarm->firstChild; c; c = c->next) {
        // Only makeSwarm adds children to this node, so each child is a DroidEngineProp.
        auto* droid = static_cast<DroidEngineProp*>(static_cast<OvxBase*>(c));
        // Example: a droid of scale 0.25 moves 20 + 80 × 0.25 = 40 units a second to the left.
        droid->home.x += (-FAR_SPEED - SPEED_GROWTH * droid->scaleFactor) * step;
    }
    if (firesAt(FADE_OUT, time_, dt_))
        fadeScreen(1.0f);
    // The scene reports finished at DURATION; the fade began at 10.1.
    if (firesAt(DURATION, time_, dt_))
        bFinished = 1;
    Scene::tickContents(time_, dt_);
}
