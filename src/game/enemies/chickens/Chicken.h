#pragma once
// The standard enemy: it flaps, bobs and squashes in time with its wings,
// glances about (its face is a frame of a grid of gaze directions), flinches
// from each hit, lays eggs at random intervals and dies in smoke and
// feathers, dropping food and now and then an atom or a gift. The shooter
// and the boss's minion shooter fire bolts instead (ChickenShooter.h).
//
// Health and points grow with the planet; looks (skin, look mode) change by
// their own calls. Flapping and the flinch run on every role from the same
// numbers; gaze, face and wings are each client's own show.
#include "engine/present/InterpolatedVector.h"
#include "engine/present/Renderable.h"
#include "game/objects/Enemy.h"
#include "game/objects/HitKick.h"
#include "game/objects/MoverController.h"
#include "game/objects/SplitSpawnEntry.h"

#include <cmath>
#include <cstdint>

class SoundGroup;
class Texture;

class Chicken : public Enemy, public SplitSpawnEntry {
    OVX_DECLARE_CLASS();

public:
    enum LookMode { LOOK_AHEAD = 0, LOOK_GLANCING = 1, LOOK_AT_PLAYER = 2 };
    enum BodySkin { SKIN_STRIPES = 0, SKIN_METAL = 1 };
    static constexpr int UNLOCKABLE_LEOTARDS = 15;
    static constexpr int FACE_GRID = 15; // gaze steps per axis
    static constexpr float BOB = 4.0f;   // units up and down per flap
    // A skin frame is wrapped into its sequence; the waves pass small
    // numbers of either sign, and nothing beyond this bound arrives.
    static constexpr int MAX_SKIN_FRAME = 0x10000;
    static bool isSkinFrame(int frame) { return frame > -MAX_SKIN_FRAME && frame < MAX_SKIN_FRAME; }

    Chicken();

    // The flight program, the flap, squash and bob, the pose from the
    // controller plus the flinch and bob; on clients the gaze, face and
    // wings; the flinch (a hit's kick starts where this turn ends); then
    // Enemy's tick.
    void tick(double time, double dt) override;
    // The body (Enemy's render), then the wings, then the face.
    void render() override;
    // The body's sheet, the wings' and the face's beside the skin.
    void appendTextures(std::vector<Texture*>& out) override;
    // Enemy's part, then body skin, skin frame and look mode (varints) and
    // the flap phase (raw float); the flinch is not carried, a joiner's
    // chicken stands unpushed until its next hit. A body skin other than 0
    // or 1, a skin frame out of range or a phase outside [0, 1) fails the
    // packet; any look mode is taken (one the chicken does not know leaves
    // its gaze as it is).
    void netReplicate(Packet& packet) override;
    // Crash targets, points for the planet, the planet's drop chances, the
    // body's look.
    void netPostReplicate() override;
    // Enemy's init, health for the planet, the treasure roll, the flap
    // phase, the collision circle (all from the replicated generator).
    void local_init() override;
    void local_onHit(GameObject* source, const Vector3& hitPoint, bool bKilled) override;
    void local_onKilled(GameObject* killer) override;
    // Lays an egg below the given position.
    void local_attack(const Vector3& at, int param) override;

    // The splitting group's entry: init, then skin and look mode.
    void initSplitSpawn(int colourIndex) override;
    void setSplitLook(int skin, int frame, int lookMode) override;

    // Senders; every machine runs the body. The machine's own skin call
    // with a skin other than 0 or 1 is fatal ("Unknown body skin.").
    void setSkin(int skin, int frame);
    void local_setSkin(int skin, int frame);
    void setLookMode(int mode);
    void local_setLookMode(int mode);

    // Where the chicken stands with `push` added to its flight, at the flap
    // phase it has: the controller's point plus the push, then the bob along
    // the body's up. The tick stands it with the flinch; with no push this
    // is where a machine that missed the hit shows it.
    Vector3 standingWith(const MoverController& mc, const Vector3& push) const;

    // The body sequence of the skin on the frame (wrapped into it).
    void updateSkinStyle();
    // The face frame of a gaze (x, y in [-1, 1]), limited to `numFrames`.
    static int faceFrameOf(const Vector3& gaze, int numFrames);
    // The firing direction of a shooter at `at` aiming at `target` with the
    // scroll angle `scroll`: straight back against the scroll, turned
    // towards the target by at most pi/8.
    static float shooterAngle(const Vector3& at, const Vector3& target, float scroll);

    int32_t healthBase = 100;
    int32_t healthStep = 100;
    int32_t pointsBase = 1000;
    int32_t pointsStep = 100;
    float bodyScale = 1.0f;
    float flapRate = 1.0f; // cycles per second
    const wchar_t* hitSoundGroup = L"chickenPlucks";
    Texture* wingSequence = nullptr;
    Texture* faceSheet = nullptr;
    Texture* bodySequence = nullptr;
    int32_t lookMode = LOOK_AHEAD;
    InterpolatedVector gaze{0, 2.0f};
    double nextGlanceTime = 0.0; // seconds of game time
    int32_t bodySkin = SKIN_STRIPES;
    int32_t skinFrame = 0;
    float flapPhase = 0.0f; // [0, 1)
    // The push away from a hit, added to the position: 8 units, eased back.
    HitKick flinch{4.0f};
    Renderable wings;
    Renderable face;
    int32_t wingFrame = 0;

protected:

private:
    void glance(double time);
    // The flinch's push from where the chicken stands.
    Vector3 flinchFrom(const Vector3& hitPoint) const;
};

inline Vector3 Chicken::standingWith(const MoverController& mc, const Vector3& push) const
{
    const float c = std::cos(6.2831855f * flapPhase);
    const float up = mc.bodyHeading() + 1.5707964f;
    return mc.position + push + Vector3(std::cos(up), std::sin(up), 0.0f) * (-BOB * c);
}
