#pragma once
// The flu gun's slow blob: it hits the first enemy within 20 of it hard and
// bursts. A player's glop leaves a shockwave where it burst (made on the
// server); every glop shows a green ring and plays its sound on the clients.
#include "game/player/DamageSource.h"

class Texture;

class BulletFluGlop : public DamageSource {
    OVX_DECLARE_CLASS();

public:
    static constexpr float RADIUS = 20.0f;
    // The shockwave a player's glop leaves.
    static constexpr float WAVE_RADIUS = 250.0f;
    static constexpr int32_t WAVE_START_DAMAGE = 700;
    static constexpr int32_t WAVE_END_DAMAGE = 100;
    static constexpr float WAVE_RATE = 1.0f;

    BulletFluGlop();

    void tick(double time, double dt) override;
    // GameObject's part, then the speed as a 16-bit float.
    void netReplicate(Packet& packet) override;
    void local_hit(CollisionShape* shape, const Vector3& point) override;

    void launch(PlayerInfo* owner, const Vector3& position, float heading, float speed);
    virtual void local_launch(PlayerInfo* owner, const Vector3& position, float heading, float speed);

    Texture* animation = nullptr; // "bulletFluGlop"
    float speed = 0.0f;
    float animationPhase = 0.0f;
    // An engine frame in which the shot does not move (-1: none). A firer
    // that ticks after the shots' layer on the server sets it to the launch
    // frame on every machine, so the clients, which make the shot at the
    // start of that frame, do not fly it a frame ahead.
    int32_t holdFrame = -1;

private:
    void leaveShockwave();
};
