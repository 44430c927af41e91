#pragma once
// A large empty egg shell drifting along its wave's path: hits off its
// centre set it spinning, it shows one more crack per damage stage and
// bursts at the end, freeing what it holds. It owns its content (an enemy
// kept intangible inside it): a shell that leaves play any other way than
// by breaking takes its content with it on every machine.
#include "engine/core/ObjectRef.h"
#include "game/objects/EnemyDamageStage.h"

#include <cstdint>

class Texture;

class EggShell : public EnemyDamageStage {
    OVX_DECLARE_CLASS();

public:
    static constexpr float MAX_SPIN = 6.2831855f; // radians per second
    static constexpr float RADIUS = 40.0f;
    static constexpr float COIN_SPEED = 50.0f; // units per second

    EggShell();
    // A content still held goes with the shell.
    ~EggShell() override;

    // The controller's position, the spin, then Enemy's tick.
    void tick(double time, double dt) override;
    // The stage part, the content, spin (16-bit float), coin type (varint).
    // A content of a class that may not be held, a spin that is not finite
    // or a coin type outside 0 to 3 fails the packet.
    void netReplicate(Packet& packet) override;
    // Crash targets, stage and look, then the base points for the planet.
    void netPostReplicate() override;
    void local_onHit(GameObject* source, const Vector3& hitPosition, bool bKilled) override;
    void local_onKilled(GameObject* killer) override;
    // Frame damageStage of the sheet.
    void updateDamageStageSkin() override;
    // Clients: the crack, highest first.
    void onDamageStageChanged() override;

    // Sender; every machine runs local_construct. A coin type outside 0 to 3
    // is fatal ("Unknown coin type.").
    void construct(float scale, int coinType);
    virtual void local_construct(float scale, int coinType);
    // Sender; every machine holds `enemy` (an enemy with a controller, or
    // null) and makes it intangible.
    void setContent(OvxBase* enemy);
    void local_setContent(OvxBase* enemy);
    // Server to clients: the rotation and spin the server's hits made.
    void setSpin(float angle, float newSpin);
    void local_setSpin(float angle, float newSpin);

    // Whether `object` may be held: a live enemy with a flight program, of
    // a class that may be held.
    static bool isContent(const OvxBase* object);
    // Whether `object`'s class may be held: an enemy that is no shell.
    static bool isContentClass(const OvxBase* object);
    // The pitch offset of the crack for `stage` of `stages` (the first crack
    // highest, the last at -0.25); with fewer than 3 stages 0.15.
    static float crackPitch(int stage, int stages);
    // The spin after a hit at `hitOffset` (from the centre) by a source
    // heading `heading`, clamped to +-MAX_SPIN.
    static float spinAfterHit(float spin, const Vector3& hitOffset, float heading);

    Texture* sheet = nullptr;
    ObjectRef content{this};
    float spin = 0.0f;        // radians per second
    int32_t coinType = 0;     // 1 to 3: the floating coin released; 0 none
};
