#pragma once
// A soap bubble with one dish floating inside, flown by its controller.
// Shots only make it wobble and go "glop"; destroyed by other means it
// drops exactly the dish it carried.
#include "engine/present/InterpolatedValue.h"
#include "engine/present/Renderable.h"
#include "game/objects/Enemy.h"

#include <cstdint>

class FoodBubble : public Enemy {
    OVX_DECLARE_CLASS();

public:
    static constexpr int NUM_TYPES = 10;
    static constexpr int UNSET = 10;
    static constexpr float SHAPE_RADIUS = 50.0f;

    FoodBubble();

    // A dish type drawn from the replicated generator with fixed weights
    // (100, 10, 50, 100, 100, 100, 100, 75, 50, 25 of 710; the edges of the
    // walk give 101 values to type 0 and 24 to type 9).
    static int randomFoodType();
    // The type for a draw r in [0, 710).
    static int foodTypeFor(int r);
    // The drop kind that yields the dish.
    static int dropKindOf(int type);
    static bool isType(int t) { return t >= 0 && t < NUM_TYPES; }

    // The flight program, the wobble's squash, the dish's bob on clients,
    // then Enemy's tick.
    void tick(double time, double dt) override;
    // The dish, then the bubble over it.
    void render() override;
    // Enemy's part, then the type (varint; outside 0 to 9 fails the packet).
    void netReplicate(Packet& packet) override;
    // Crash targets, the dish's sprite and drop, the bubble's size. An
    // unknown type is fatal for the machine's own bubble.
    void netPostReplicate() override;
    // The wobble and the "glop".
    void local_onHitNoDamage(GameObject* source, const Vector3& hitPosition) override;

    // Sender; a type outside 0 to 9 is fatal here.
    void construct(int newType);
    virtual void local_construct(int newType);

    int32_t type = UNSET;
    InterpolatedValue wobble{1.0f, 0, true, false};
    Renderable dish;
    float bubbleScale = 1.0f;
    float bobPhase = 0.0f; // radians, private generator
};
