#pragma once
// Between two planets: the galaxy map with the whole journey as one route of
// twenty knots from the first planet to the Solar System, cut into eleven
// legs. The visited places are marked and named, the travelled route is
// drawn as a trail, and the hero's ship flies the scene's leg while the
// camera pans after it; then the screen fades and the scene closes.
//
// Phases run on the scene's own timed state, counted down locally (never
// the networked state change): 0 parked (4 s), 1 the flight of 8 s and the
// arrival, 2 the fade (from 14 s), 3 closed (16 s).
#include "engine/present/InterpolatedValue.h"
#include "game/objects/BezierPath.h"
#include "game/scenes/GalaxyScene.h"

#include <array>

class LadderProp;
class SoundStream;

class CutsceneStarMap : public GalaxyScene {
    OVX_DECLARE_CLASS();

public:
    static constexpr int NUM_LEGS = 11;
    static constexpr int NUM_KNOTS = 20;
    static constexpr double WAIT = 4.0;    // seconds parked before the flight
    static constexpr double FLIGHT = 10.0; // seconds from the start of the flight to the fade
    static constexpr double FADE = 2.0;    // seconds of fade before the close
    static constexpr float TRAVEL_RATE = 0.125f; // progress per second: an 8 s flight
    static constexpr double PAN_TIME = 8.0;      // seconds
    static constexpr int PAN_EASING = 6;
    static constexpr float SPIN_RATE = 8.0f; // radians per second
    static constexpr float SHIP_SCALE = 0.75f;
    static constexpr uint32_t PLACE_COLOUR = 0xffffcc00u;

    // Only the galaxy: the overlay stack's setupScene (or build) adds the rest.
    CutsceneStarMap();
    // The scene of `leg` (0 to 10), as the overlay stack makes it.
    CutsceneStarMap(int leg, bool bSpinning, SoundStream* music);

    // Builds the leg, spin and music of the queue's entry.
    void setupScene(const StoryScene& scene) override;
    // A leg outside 0 to 10 is fatal.
    void build(int leg, bool bSpinning, SoundStream* music);

    void tickContents(double time, double dt) override;
    void onStateChange() override;

    // Where leg `k` starts (k = 0 to 10); 11 is the route's end.
    float legStartAt(int k) const { return legStart[static_cast<size_t>(k)]; }

    BezierPath route;
    std::array<float, NUM_LEGS + 1> legStart{};
    LadderProp* ladder = nullptr; // child of backgroundLayer
    InterpolatedValue travel{TRAVEL_RATE, 5, true, false};
    bool bSpinning = false;
    int leg = -1;
};
