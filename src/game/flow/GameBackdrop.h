#pragma once
// The game's background: a blending-camera context holding the scrolling
// star field and, on a client with high detail, the hyperspace star field
// that fades in during a jump. The controller sets speed, direction and
// style through the calls below, so every machine shows the same sky.
#include "engine/present/ContextBlender.h"
#include "engine/present/InterpolatedValue.h"

class Starfield;

class GameBackdrop : public ContextBlender {
    OVX_DECLARE_CLASS();

public:
    static constexpr float HYPERSPACE_FADE_RATE = 0.25f; // per second

    // The star field; the hyperspace one only on a client with high detail.
    GameBackdrop();

    // OvxBase's part, star speed and direction (16-bit floats).
    void netReplicate(Packet& packet) override;
    // A joining client shows the copied speed and direction at once.
    void netPostReplicate() override;
    void tickContents(double time, double dt) override;

    // Senders; every machine runs the body.
    void setStarSpeed(float speed, bool bHyperspace);
    void setStarDirection(float angle);
    void setStarfieldStyle(int style);

    void local_setStarSpeed(float speed, bool bHyperspace);
    // The star fields turn the short way round to the angle.
    void local_setStarDirection(float angle);
    // 0 stars, 1 red, 2 green, 3 cyan.
    void local_setStarfieldStyle(int style);

    InterpolatedValue hyperspaceFade{HYPERSPACE_FADE_RATE, 1, true, false};
    Starfield* starfield = nullptr;          // a child
    Starfield* hyperspaceStarfield = nullptr; // a child, or null
    float starSpeed = 0.0f;
    float starDirection = 1.5707964f; // radians
};
