#pragma once
// A ship that acts and talks in the story scenes, seen from a fixed oblique
// angle. Scenes write its position, rotation, scale, heading and thrust; its
// kinds (HeroShip, HenSoloShip) turn those into the hull frame of a set of
// pre-rendered headings, the exhaust behind it and the bubble placement every
// tick. The ship node itself draws nothing: the exhaust, then the hull.
//
// The bubble link empties itself when the bubble goes; each tick the bubble
// follows the ship in whole units.
#include "engine/core/ObjectRef.h"
#include "engine/present/InterpolatedValue.h"
#include "engine/present/Renderable.h"
#include "game/objects/effects/ExhaustSpaceship.h"

class SpeechBubble;
class Texture;

class CutsceneShip : public Renderable {
public:
    static constexpr float THRUST_RATE = 4.0f;      // progress per second
    static constexpr float EXHAUST_BEHIND = 16.0f;  // units behind the ship at scale 1
    static constexpr float OBLIQUE_SQUASH = 0.75f;  // vertical parts in the oblique view
    static constexpr float PARTICLE_REACH = 100.0f; // units at full power

    CutsceneShip();
    // Lets go of the bubble, which belongs to the scene's layer.
    ~CutsceneShip() override;

    // The bubble follow only; kinds run the whole ship tick.
    void tick(double time, double dt) override;
    // The exhaust, then the hull: the flame is always under the hull.
    void render() override;

    // From now on `bubble` follows the ship at `offset`; an earlier bubble
    // stays where it is until its time runs out.
    void linkBubble(SpeechBubble* bubble, const Vector3& offset);
    SpeechBubble* getBubble() const;

    // Frames of the hull set (0 without a set).
    int countFrames() const;
    // The frame the hull shows and whether it is drawn mirrored.
    int hullFrame = -1;
    bool bHullMirrored = false;

    InterpolatedValue thrust{THRUST_RATE, 0, true, false};
    float heading = 0.0f; // radians, counter-clockwise from +x; kept in [0, 2 pi)
    Renderable hullSprite;
    ExhaustSpaceship exhaust;
    ObjectRef bubbleLink{this};
    Vector3 bubbleOffset;
    Texture* frameSet = nullptr; // not owned

protected:
    // Thrust, heading, hull (frame from pickFrame), exhaust, bubble.
    void shipTick(double time, double dt, float flameBase);
    // The frame for the normalised heading; sets bMirrored.
    // None in the base: the hull stays as it is.
    virtual int pickFrame(float normalisedHeading, int frames, bool& bMirrored) const;
    void followWithBubble();
    // Fatal, naming frame `index` of "exhaustSpaceship", when the exhaust's
    // flame has no height.
    void checkFlame(int index) const;
};
