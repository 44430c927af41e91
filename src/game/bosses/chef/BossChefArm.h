#pragma once
// One of the chef's two arms: a bendable strip that swings about its
// shoulder on the chef, holds one dish at its end and, on the server, lets
// go of it when the target player's ship lies in its throwing cone. Hits on
// it do nothing (it has no health), but ships crash into it.
#include "engine/core/ObjectRef.h"
#include "engine/present/InterpolatedValue.h"
#include "engine/present/Renderable.h"
#include "game/objects/Enemy.h"

#include <cstdint>

class ArcQuad;
class BossChef;
class PlayerInfo;

class BossChefArm : public Enemy {
    OVX_DECLARE_CLASS();

public:
    static constexpr float THROW_SPREAD = 0.19634955f; // pi / 16, the cone's width
    static constexpr float THROW_SPEED = 400.0f;       // units per second
    static constexpr float DISH_OFFSET = 30.0f;        // units beyond the arm's end
    static constexpr int NO_FOOD = -1;

    BossChefArm();

    // Flight (riding on the chef), swing, strip and end, the server's
    // throw, then Enemy's tick.
    void tick(double time, double dt) override;
    // Strip, hand, then the dish.
    void render() override;
    void appendTextures(std::vector<Texture*>& out) override;
    // Enemy's part, target, baseAngle (raw float), the swing (rate, from,
    // to, progress, value as raw floats), foodKind (varint), bLeft. A kind
    // outside the dish sheet or a target that is no player fails the copy.
    void netReplicate(Packet& packet) override;
    // Crash targets, the strip's bent skin (16 segments, 8 with the effects
    // detail off) and the dish's picture.
    void netPostReplicate() override;

    // Remote senders; every machine runs the local_ body.
    void setup(const Vector3& at, float newBaseAngle, BossChef* chef);
    void swingTo(float angle, float unused, float rate);
    void setFood(int kind);
    void setTarget(PlayerInfo* player);
    virtual void local_setup(const Vector3& at, float newBaseAngle, BossChef* chef);
    void local_swingTo(float angle, float rate);
    void local_setFood(int kind);
    void local_setTarget(PlayerInfo* player);

    // Whether `kind` may be held: NO_FOOD or a frame of the dish sheet.
    static bool isFoodKind(int kind);
    static int foodKindCount();
    // The end of a strip of `length` units bent by `arc` radians, from its
    // shoulder, before the strip's turn: an arc curls up to the left.
    static Vector3 stripEnd(float arc, float length);
    // The angle the dish leaves at: its direction across the arm, to the
    // side of the arm's swing.
    float throwAngle() const;
    // Where the held dish is (also without one).
    Vector3 dishPosition() const;

    float throwSpread = THROW_SPREAD;
    Renderable armStrip;
    Renderable heldDish;
    bool bLeft = false;
    float baseAngle = 0.0f;
    int32_t foodKind = NO_FOOD;
    float stripLength = 0.0f; // units along the strip's centre line
    // Type 1 (quadratic in), rate 1, no wrapping: the swing angle, radians.
    InterpolatedValue swing{1.0f, 1, true, false};
    ObjectRef target{this};

private:
    void showFood();
    void tryThrow();
};
