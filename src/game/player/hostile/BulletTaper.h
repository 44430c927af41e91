#pragma once
// A wedge of light from a fixed source point across the whole play field: it
// opens from a line to its full spread, holds (hitting the first ship inside
// it every frame), closes and ends, its looping sound fading in and out with
// it. It ends at once when its firer dies. The kinds give the picture, the
// sound and the size; the base class has no picture: a copy of it draws and
// hits nothing.
#include "game/player/hostile/HostileBeam.h"

class TaperGridSkin;

class BulletTaper : public HostileBeam {
    OVX_DECLARE_CLASS();

public:
    BulletTaper();

    void tick(double time, double dt) override;
    // GameObject's part, then the spread, progress, rate and ramp fraction
    // as 16-bit floats (the fraction clamped into [0, 1] on receipt).
    void netReplicate(Packet& packet) override;
    // Builds the skin across the play field (a bare copy stays inert).
    void netPostReplicate() override;

    // Sender: every machine runs local_launch with the numbers as the
    // message carries them (z is never carried: 0).
    void launch(OvxBase* anchor, const Vector3& position, float heading, float spread, double rate,
                double rampFraction);
    virtual void local_launch(OvxBase* anchor, const Vector3& position, float heading, float spread, double rate,
                              double rampFraction);

    // The spread at progress t (radians); true while fully open (harmful).
    bool opening(float t, float& spread) const;
    // Seconds of the sound's fade in and out (0: none).
    float fadeSeconds() const;
    TaperGridSkin* getGrid() const;

    float startWidth = 0.0f;            // units at the source
    float scrollSpeed = 0.0f;           // texels per second
    bool bTaperGrid = true;
    float pitch = 1.0f;
    float lengthScale = 1.0f;
    float beamLength = 0.0f; // world units, the play field's diagonal
    float maxSpread = 0.0f;  // radians
    float t = 0.0f;          // 0 at launch, 1 at the end
    double rampFraction = 0.0;
};
