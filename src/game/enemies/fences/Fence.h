#pragma once
// An electric beam stretched between two play-field objects that carry it
// wherever they move. It cannot be shot; it switches on and off on a
// timetable (state 0 off, 1 on), shows a warning strip for the last
// warningLead seconds before switching on, and while on the server zaps
// every player shape across it every frame. It dies with either endpoint.
#include "engine/core/ObjectRef.h"
#include "engine/present/Renderable.h"
#include "game/objects/Enemy.h"

#include <cmath>
#include <cstdint>
#include <memory>

class BeamSprite;
class CollisionShape;
class ElectricityArcSkin;
class SoundEmitter;

class Fence : public Enemy {
    OVX_DECLARE_CLASS();

public:
    enum { STATE_OFF = 0, STATE_ON = 1 };
    static constexpr int ZAP_DAMAGE = 1000;
    static constexpr uint32_t ZAP_FLAGS = 4;

    Fence();
    ~Fence() override;

    // Places the beam between its endpoints, the client's looks, the
    // server's zaps and the kill when an endpoint is gone, then Enemy's tick.
    void tick(double time, double dt) override;
    // The arc when on, the warning strip when due, both caps always.
    void render() override;
    // Enemy's part, state (varint), time in state, the endpoints, margin,
    // on and off times (16-bit floats). An endpoint that is not a
    // play-field object or a time that is not finite fails the packet.
    void netReplicate(Packet& packet) override;
    void local_onStateChange() override;
    void local_onKilled(GameObject* killer) override;

    // Sender; every machine runs local_construct. The endpoints must be
    // play-field objects ("Fence endpoints must be play-field objects.").
    void construct(OvxBase* a, OvxBase* b, float newMargin, float newScale, double newOnTime, double newOffTime,
                   double delay);
    virtual void local_construct(OvxBase* a, OvxBase* b, float newMargin, double newOnTime, double newOffTime,
                                 double delay, float newScale);
    // Sender: every machine hands `shape`'s owner ZAP_DAMAGE with ZAP_FLAGS.
    void zap(CollisionShape* shape, const Vector3& hitPoint);
    void local_zap(CollisionShape* shape, const Vector3& hitPoint);

    // The beam's length between endpoints `distance` apart: what the two
    // margins leave.
    static float beamLengthFor(float distance, float margin) { return distance - 2.0f * margin; }
    // The beam between endpoints at `a` and `b`: its angle (radians), and
    // where it starts, `margin` from `a` towards `b` (the fence's position).
    static float beamAngleFrom(const Vector3& a, const Vector3& b)
    {
        const Vector3 d = b - a;
        return std::atan2(d.y, d.x);
    }
    static Vector3 beamStart(const Vector3& a, float angle, float margin)
    {
        return a + Vector3(std::cos(angle), std::sin(angle), 0.0f) * margin;
    }

    double warningLead = 1.0; // seconds
    ObjectRef endpointA{this};
    ObjectRef endpointB{this};
    Renderable capA;
    Renderable capB;
    std::unique_ptr<BeamSprite> warningBeam;
    float beamLength = 0.0f;
    double warningCountdown = 0.0; // seconds; clients only
    std::unique_ptr<SoundEmitter> hum;
    float margin = 0.0f;
    double onTime = 0.0;
    double offTime = 0.0;
    float beamAngle = 0.0f; // radians, this frame's

private:
    ElectricityArcSkin* arc() const;
    // The server's walk of the player shapes across the live beam.
    void zapShapesOnBeam(const Vector3& a);
};
