#pragma once
// The base of every story scene: a full-screen context with a blending camera
// over a background layer (props, effects, speech bubbles), a foreground
// context with its own fixed camera holding the caption, slots for the two
// speaking ships and the scene's music.
//
// A concrete scene builds its props into backgroundLayer in its constructor
// and overrides tickContents as its timeline: events tested with firesAt in
// increasing time, then Scene::tickContents (the children). The context tick
// runs the camera's queued moves and shake after the timeline, so a move
// queued by an event advances in the same tick.
//
// Scenes exist on clients only, are never registered with a role and never
// draw the replicated generator; their effects use the private one.
#include "engine/present/ContextBlender.h"
#include "game/objects/StoryScene.h"

#include <string>

class BlenderCamera;
class CutsceneShip;
class ScreenFader;
class SoundStream;
class TypewriterText;

class Scene : public ContextBlender, public StorySceneEntry {
    OVX_DECLARE_CLASS();

public:
    static constexpr float CAPTION_WRAP_FRACTION = 0.9f; // of the screen width
    // The thrusts most scenes give their ships, and the rate at which they
    // ease from one to the next (a change takes 2 s).
    static constexpr float EASED_THRUST_RATE = 0.5f; // progress per second
    static constexpr float SLOW_THRUST = 0.25f;
    static constexpr float COMPANION_THRUST = 0.5f; // the companion's cruise

    Scene();
    ~Scene() override;

    // Nothing by default; the star map takes its leg, spin and music.
    void setupScene(const StoryScene& scene) override;
    // Switches to the scene's music unless it is already the current music;
    // without music of its own the scene keeps what plays.
    void onActivate(bool bFirst) override;

    // Whether an event at `at` seconds fires in the tick that brought the
    // clock to `time` with step `dt`: at <= time and time - dt < at. An event
    // at 0 never fires.
    static bool firesAt(double at, double time, double dt);
    // Whether a window of the timeline, [start, end), holds the clock, all
    // three in single precision as the window's formulas take them, so its
    // progress stays below 1 in its last tick. A window writes its props in
    // every tick it holds and leaves them there.
    static bool inWindow(double time, double start, double end);
    // The clock since a window's start in single precision: both are
    // converted to floats before the subtraction.
    static float windowTime(double time, double start);

    // The language text of `id` in the language current now.
    static std::wstring text(int id);

    void showCaption(const std::wstring& text, double duration);
    // The first (second) speaker says the text in a bubble, with a beep;
    // nothing at all without that speaker.
    void sayFirst(bool bubbleLeft, const std::wstring& text, double duration);
    void saySecond(bool bubbleLeft, const std::wstring& text, double duration);
    void showSpeechBubble(CutsceneShip* speaker, bool bubbleLeft, const std::wstring& text, double duration);
    // A bubble of its own at `at` in the background layer, opening to the
    // left, with the first (second) speaker's beep; it follows nobody and
    // stays until its time runs out.
    void showStandingBubble(const Vector3& at, bool bSecondSpeaker, const std::wstring& text, double duration);
    // The first speaker leaves the background layer and is destroyed; its
    // slot is cleared, so later lines for it say nothing. Nothing without one.
    void destroyFirstSpeaker();

    // Queues a move to (x, y) at the camera's present depth.
    void moveCamera(float x, float y, int easing, double duration);
    // Stands the camera over (x, y) at `depth` at once, dropping every
    // queued move.
    void jumpCamera(float x, float y, float depth);
    // The roll swings with amplitude x (duration - elapsed) and dies at the end.
    void shakeCamera(double amplitude, double duration);
    // The screen fader heads for black (1) or clear (0).
    static void fadeScreen(float target);
    // The last two events of many timelines: at `fadeAt` the screen fades to
    // black and the music fades out; at `closeAt` the scene is finished.
    void fadeOutAndClose(double fadeAt, double closeAt, double time, double dt);
    // Makes `stream` the current music from its beginning, unless it is the
    // current music already.
    static void switchMusic(SoundStream* stream);
    // The current music slides to silence over `seconds` and stops being the
    // current music, so the next stream asked for starts from its beginning.
    static void endMusic(double seconds = 1.0);
    // The current music slides to `volume` over `seconds` and plays on;
    // nothing without current music.
    static void slideMusic(float volume, double seconds);

    BlenderCamera* sceneCamera() const;

    // The application's screen fader, or null. By default the one of the
    // application's screen tree.
    static ScreenFader* (*screenFader)();

    SoundStream* musicStream = nullptr;   // not owned; null keeps the playing music
    OvxBase* backgroundLayer = nullptr;   // child of the scene
    Context* foregroundContext = nullptr; // child of the scene, after backgroundLayer
    CutsceneShip* firstSpeaker = nullptr;  // a prop of backgroundLayer, or null
    CutsceneShip* secondSpeaker = nullptr; // a prop of backgroundLayer, or null
    TypewriterText* caption = nullptr;     // the only child of foregroundContext
};
