#pragma once
// The Photon Swarm's streak: it runs along a curved path its firer lays out
// knot by knot right after the launch, drawn as a ribbon of light with a
// flare at its head. Its front segment hits the first shape it crosses; the
// head stops there, the tail runs on into the stop point and the bullet goes.
//
// A bullet launched with an owning player searches the crash targets, one
// without an owner the players' shapes. The base class has no picture: a
// copy of it draws and hits nothing (trail length 0).
#include "game/objects/BezierPath.h"
#include "game/player/DamageSource.h"

#include <memory>

class Quad;
class RibbonSkin;

class BulletSwarm : public DamageSource {
    OVX_DECLARE_CLASS();

public:
    static constexpr float NOT_STOPPED = 99999.0f;

    BulletSwarm();
    ~BulletSwarm() override;

    void tick(double time, double dt) override;
    // The ribbon, then the flare at High detail.
    void render() override;
    // GameObject's part; the path; the stopped bit; stop distance, distance,
    // origin x and y and speed as 16-bit floats. A copy with a non-finite
    // number is refused.
    void netReplicate(Packet& packet) override;
    // Not flown in the frame the state arrives (or the firer posts it).
    void netPostReplicate() override;
    // Every machine: the damage, then on a client a white flash of the
    // flare's picture at the hit point.
    void local_hit(CollisionShape* shape, const Vector3& point) override;

    // Sender: every machine runs local_launch with the numbers as the
    // message carries them (z is never carried: 0).
    void launch(PlayerInfo* owner, const Vector3& position, float heading, float speed);
    void local_launch(PlayerInfo* owner, const Vector3& position, float heading, float speed);
    // Sender: a knot at `offset` with `tangent`, both in the launch frame
    // (forward, side); every machine appends the same knot.
    void addKnot(const Vector3& offset, const Vector3& tangent);
    void local_addKnot(const Vector3& offset, const Vector3& tangent);
    // Server sender: the head stops at `distance` along the path on every
    // machine (the server too takes the number as the message carries it).
    void stopAt(float distance);
    void local_stopAt(float distance);

    RibbonSkin* getRibbon() const { return ribbon.get(); }
    // The trail's length: the ribbon picture's width (0 without one).
    float getTrailLength() const;
    // Server: of the candidate shapes of `targets`, the one whose contact on
    // the segment from `from` (a distance along the path) to `head` comes
    // first (the earlier listed on a tie), and that contact's distance along
    // the path; null for none or a segment of (near) zero length.
    CollisionShape* firstContact(OvxBase& targets, float from, float head, float& contact) const;
    // The path position at `d` (clamped to its ends); the origin while the
    // path is empty.
    Vector3 pointAt(float d) const;

    float hitFraction = 0.5f; // share of the trail, from the head, that hits
    float ribbonWidth = 1.0f;
    Renderable flare;         // at the head; hidden once stopped
    BezierPath path;
    bool bTargetsEnemies = false;
    bool bStopped = false;
    float stopDistance = NOT_STOPPED; // along the path
    float distance = 0.0f;            // the head's run along the path
    float previousDistance = 0.0f;    // server: the head's run one frame ago
    Vector3 origin;                   // the launch point; knots are relative to it
    float speed = 0.0f;               // path units per second
    int launchFrame = -1;             // the engine frame of the launch (not flown then)

protected:
    // Subclasses: the ribbon's source and the flare's picture by key; a
    // missing key leaves that part out (a missing ribbon: length 0).
    void usePictures(const wchar_t* ribbonKey, const wchar_t* flareKey);

private:
    void testHits();
    std::unique_ptr<RibbonSkin> ribbon;
    Quad* ribbonSource = nullptr; // not owned
};
