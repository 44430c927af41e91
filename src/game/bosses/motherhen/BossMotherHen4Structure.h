#pragma once
// The mother hen's yolk in its framework: the part of the ship that fires
// and whose death ends the fight. It circles slowly inside the ship, wobbles
// after each hit, reddens as it loses health, fires three red bolts to the
// left every second, and at its death takes the ship (and the chips left on
// it) along; a yolk that outlives every chip leaves three satellites.
#include "engine/core/ObjectRef.h"
#include "engine/present/InterpolatedValue.h"
#include "engine/present/Renderable.h"
#include "game/objects/Enemy.h"

#include <cstdint>

class BossMotherHen4A;

class BossMotherHen4Structure : public Enemy {
    OVX_DECLARE_CLASS();

public:
    static constexpr int MAX_HEALTH = 40000;
    static constexpr int BASE_POINTS = 50000;
    static constexpr int NUM_SATELLITES = 3;
    static constexpr float BOLT_SPEED = 256.0f; // units per second

    BossMotherHen4Structure();
    ~BossMotherHen4Structure() override;

    // The controller and wobble, the squash, the clients' looks, Enemy's
    // tick (the attack timer).
    void tick(double time, double dt) override;
    // Back framework, yolk, egg white, front framework.
    void render() override;
    void appendTextures(std::vector<Texture*>& out) override;
    // Enemy's part, ship (reference), baseScale (16-bit float). A ship that
    // is not a mother hen's or a scale that is not a positive number fails
    // the packet.
    void netReplicate(Packet& packet) override;
    void local_onHit(GameObject* source, const Vector3& position, bool bKilled) override;
    void local_onKilled(GameObject* killer) override;
    // Three red bolts to the left from around `position`.
    void local_attack(const Vector3& position, int param) override;

    // Sender; every machine runs local_construct. The scale travels as a
    // 16-bit float and the server keeps what the clients read.
    void construct(BossMotherHen4A* newShip, float newScale);
    virtual void local_construct(BossMotherHen4A* newShip, float newScale);

    // The squash factor for a wobble value p: 1 + 0.1 p sin(32 p).
    static float squashFor(float p);
    // The yolk's red-and-white for `health` of MAX_HEALTH: ARGB (255, 255, c, c).
    static uint32_t yolkColour(int health);
    // Whether the ship holds nothing alive but its structure: its chips all
    // shot away, those killed earlier in this frame included.
    static bool onlyStructureLeft(const OvxBase& ship, const OvxBase& structure);
    // The type of a dropped satellite on `planet`; draws from the private
    // generator only where a choice is left.
    static int satelliteType(int planet, bool bAllTypes);

    BossMotherHen4A* getShip() const;

    int32_t structureHealth = MAX_HEALTH;
    ObjectRef ship{this};
    float baseScale = 1.0f;
    InterpolatedValue wobble{1.0f, 1, true, false};
    Renderable backPart;
    Renderable eggWhitePart;
    Renderable frontPart;

private:
    void explode();
};
