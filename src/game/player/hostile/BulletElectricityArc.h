#pragma once
// A boss's crackling beam: it grows out of its anchor, holds at full strength
// (hurting the first ship it crosses each frame), fades and ends, its looping
// sound fading in and out with it. It ends early when its anchor dies. The
// kinds give the picture, the sound and the size; the base class has no
// picture: a copy of it draws and hits nothing.
#include "game/player/hostile/HostileBeam.h"

class ElectricityArcSkin;

class BulletElectricityArc : public HostileBeam {
    OVX_DECLARE_CLASS();

public:
    BulletElectricityArc();

    void tick(double time, double dt) override;
    // GameObject's part, then progress, rate and edge fraction as 16-bit
    // floats (the fraction clamped into [0, 1] on receipt).
    void netReplicate(Packet& packet) override;
    // Builds the skin from the kind's sprite (a bare copy stays inert).
    void netPostReplicate() override;

    // Sender: every machine runs local_launch with the numbers as the
    // message carries them (z is never carried: 0).
    void launch(OvxBase* anchor, const Vector3& position, float heading, double rate, double edgeFraction);
    virtual void local_launch(OvxBase* anchor, const Vector3& position, float heading, double rate,
                              double edgeFraction);

    // The envelope at progress t: the intensity (0 to 1); true while at full
    // strength (harmful).
    bool envelope(float t, float& intensity) const;
    // Seconds of the sound's fade in and out (0: none).
    float fadeSeconds() const;
    ElectricityArcSkin* getArcSkin() const;

    float taper = 0.0f;
    float scrollRate = 0.0f; // texture cycles per second
    float length = 0.0f;     // world units
    float width = 1.0f;      // width scale at full strength
    float arcScale = 1.0f;   // the bullet's uniform scale
    float progress = 0.0f;   // 0 at launch, 1 at the end
    double edgeFraction = 0.0;

protected:
    // The envelope and the server's and clients' steps after the heading is
    // set for this frame.
    void tickArc(double time, double dt);
};
