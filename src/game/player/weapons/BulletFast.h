#pragma once
// A streak too fast for a point test: each frame the server tests the
// segment the bullet swept against every target and hits the nearest; the
// bullet then flies on, its picture cut off at the impact point so that it
// sinks into the target, until its tail has passed that point. At launch the
// picture is cut off behind the muzzle, so the streak grows out of the gun.
//
// A bullet launched with an owning player searches the crash targets, one
// without an owner the players' shapes. Subclasses give the picture (a
// source sprite), the damage and the impact effect.
#include "game/player/DamageSource.h"

#include <memory>

class Quad;
class StreakSkin;

class BulletFast : public DamageSource {
    OVX_DECLARE_CLASS();

public:
    BulletFast();
    ~BulletFast() override;

    void tick(double time, double dt) override;
    // GameObject's part, velocity x and y (z is 0), range, travelled and
    // speed, all as 16-bit floats.
    void netReplicate(Packet& packet) override;
    // Not flown in the frame the state arrives (or the firer posts it).
    void netPostReplicate() override;

    // Sender: every machine runs local_launch with the numbers as the
    // message carries them (z is never carried: 0).
    void launch(PlayerInfo* owner, const Vector3& position, float heading, float speed);
    virtual void local_launch(PlayerInfo* owner, const Vector3& position, float heading, float speed);
    // Server sender: every machine (the server too) takes the range as the
    // message carries it, so removal and clipping use one number.
    void setRange(float distance);
    void local_setRange(float distance);

    // The picture's length in units (0 without a source).
    float getPictureLength() const;
    // Subclasses: the picture's source sprite by key; a missing key leaves
    // no picture (length 0, nothing drawn).
    void attachSource(const wchar_t* spriteKey);
    StreakSkin* getStreak() const { return streak.get(); }

    // Server: the segment behind the bullet tested this frame for a frame of
    // `dt`, never reaching behind the launch point.
    float testedLength(double dt) const;
    // Server: of the candidate shapes of `targets`, the one met first along
    // the `back` units behind the bullet (the first listed on a tie), and its
    // distance from the segment's rear end; null when none is met.
    CollisionShape* nearestTarget(OvxBase& targets, float back, float& distance) const;

    bool bGrowFromMuzzle = true; // picture cut off behind the launch point
    bool bClipAtRange = true;    // picture cut off beyond range
    float reach = 0.8f;          // longest tested share of the picture's length
    float beamWidth = 0.0f;      // width of the tested segment before scaling; 0 a line
    float widthFactor = 1.0f;    // the picture's height scale relative to `bulletScale`
    float bulletScale = 1.0f;
    bool bStopped = false;       // server: hit
    bool bTargetsEnemies = false;
    Vector3 velocity;            // units per second
    float range = 99999.0f;      // from the launch point to the hit
    float travelled = 0.0f;      // units since launch
    float speed = 0.0f;          // units per second
    int launchFrame = -1;        // the engine frame of the launch (not flown then)

private:
    void testHits(double dt);
    std::unique_ptr<StreakSkin> streak;
};
