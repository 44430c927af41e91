#pragma once
// The ICBM's rocket: flies straight at its launch speed trailing exhaust and
// explodes on the first enemy within 20 of it (plus the enemy's radius): a
// heavy hit, every enemy shot in flight wiped on every machine, and, for a
// player's rocket, a damaging shockwave made on the server; clients show
// three rings, jolt the background and play the blast.
#include "game/player/DamageSource.h"

#include <memory>

class ExhaustEmitter;
class Texture;

class BulletRocket : public DamageSource {
    OVX_DECLARE_CLASS();

public:
    static constexpr float RADIUS = 20.0f;
    static constexpr float WAVE_RADIUS = 1000.0f;
    static constexpr int32_t WAVE_START_DAMAGE = 1000;
    static constexpr int32_t WAVE_END_DAMAGE = 100;
    static constexpr float WAVE_RATE = 0.5f; // of the full size per second
    static constexpr double ANIMATION_RATE = 4.0; // cycles per second

    BulletRocket();
    ~BulletRocket() override;

    void tick(double time, double dt) override;
    // The exhaust under the rocket.
    void render() override;
    // Its skin's, the animation's and the exhaust's.
    void appendTextures(std::vector<Texture*>& out) override;
    // GameObject's part, then the speed as a 16-bit float.
    void netReplicate(Packet& packet) override;
    // A copy flies from the frame after it arrives, as the original does.
    void netPostReplicate() override;
    void local_hit(CollisionShape* shape, const Vector3& point) override;

    void launch(PlayerInfo* owner, const Vector3& position, float heading, float speed);
    virtual void local_launch(PlayerInfo* owner, const Vector3& position, float heading, float speed);

    // Frame of `phase` in [0, 1) among `frames`, never past the last.
    static int frameOf(float phase, int frames);

    Texture* animation = nullptr; // "satelliteRocket"
    // The trail: made by a client's first tick, destroyed with the rocket.
    std::unique_ptr<ExhaustEmitter> exhaust;
    float speed = 0.0f;
    float animationPhase = 0.0f;
    // The engine frame of the launch: no machine moves the shot in it (a
    // firer may make it after its layer was walked on the server, while the
    // clients make it at the start of their frame).
    int32_t launchFrame = -1;

private:
    void leaveShockwave();
};
