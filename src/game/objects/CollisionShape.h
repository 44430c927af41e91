#pragma once
// One circle of a game object, at an offset in its owner's local space. It
// follows its owner every update, keeps the centre of the frame's first
// update, and offers the hit tests of bullets, beams, cones and crashes: a
// swept circle test, a swept test against a point, a beam test and a cone
// test. The tests run on the server; shapes exist on every machine. World
// units, y up, angles in radians from +x toward +y.
#include "engine/core/ObjectRef.h"
#include "engine/core/OvxBase.h"
#include "engine/present/Math3D.h"

#include <cstdint>

class GameObject;

class CollisionShape : public OvxBase {
    OVX_DECLARE_CLASS();

public:
    // More samples than this along one frame's move are not taken: the
    // segment's closest point answers instead.
    static constexpr int MAX_SWEEP_SAMPLES = 1024;

    CollisionShape();
    ~CollisionShape() override;

    // OvxBase's part, the owner, bActive and bCollector bits, offset x, y,
    // radius (16-bit floats), the damage factor's 4 raw bytes, centre x, y.
    // A copy derives its base radius from the owner's scale.
    void netReplicate(Packet& packet) override;

    // Remote; every machine runs local_setup. The offset (z not carried) and
    // radius are rounded to what the message carries first.
    void setup(GameObject* newOwner, const Vector3& newOffset, float newRadius);
    virtual void local_setup(GameObject* newOwner, const Vector3& newOffset, float newRadius);
    void setActive(bool b);
    void setCollector(bool b);
    // Rounded to a 16-bit float on the sender too: every machine's damage
    // rule must scale hits alike.
    void setDamageFactor(float f);
    // Every machine runs the owner's takeDamage with this shape as the hit
    // shape (the position's z is not carried).
    void damageOwner(GameObject* source, int amount, int damageFlags, const Vector3& position);

    // The centre of the frame's first update becomes previousCentre; then
    // centre, radius and bOnScreen follow the owner.
    void update();

    bool collidesWith(const CollisionShape& other) const;
    bool collidesWithSphere(const Vector3& point, float extraRadius) const;
    bool intersectsBeam(const Vector3& origin, float angle, float length, float halfWidth, bool bSwept,
                        float* outDistance, float* outAngle) const;
    bool isInCone(const Vector3& apex, float angle, float spread, bool bSwept) const;

    GameObject* getOwner() const;

    // The game's debug display: the sprite "debugCircle:0" over the circle
    // in debugColor, and a damage factor other than 1 written beside it in
    // the tiny font ("fontTiny").
    void debugDraw();
    // Yellow for a collector, else green; a factor of 0 blinks red and
    // yellow by frame; dark red when inactive; black for an intangible owner.
    uint32_t debugColor() const;

    Vector3 centre;
    float radius = 0.0f; // the owner's scale x times baseRadius
    bool bActive = true;
    bool bCollector = false;
    float damageFactor = 1.0f;
    bool bOnScreen = false;
    Vector3 previousCentre;
    int32_t updateFrame = -1;
    // Clears itself when the owner dies: a shape without owner tests nothing.
    ObjectRef owner{this};
    Vector3 offset;
    float baseRadius = 0.0f;

private:
    // The swept test against a point with the combined radius.
    bool sweptHit(const Vector3& point, float combinedRadius) const;
};
