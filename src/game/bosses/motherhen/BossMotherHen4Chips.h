#pragma once
// One chip of the mother hen's shell: an enemy held at its place in the
// egg's frame, drawn as frame chipIndex of the chip sheet, fading from white
// to grey 204 as it loses health; it cracks when hit and falls away when
// shot off.
#include "game/objects/Enemy.h"

#include <cstdint>

class Texture;

class BossMotherHen4Chips : public Enemy {
    OVX_DECLARE_CLASS();

public:
    static constexpr int BASE_POINTS = 800;
    static constexpr float THROW_SPEED = 256.0f; // units per second

    BossMotherHen4Chips();

    // The controller's place and heading, the clients' grey, Enemy's tick.
    void tick(double time, double dt) override;
    // Enemy's part, chipIndex, maxHealth (varints). A chip index outside
    // 0 to 101 or a maximum health below 1 fails the packet.
    void netReplicate(Packet& packet) override;
    // Crash targets, then frame chipIndex of the sheet.
    void netPostReplicate() override;
    // Its skin's and the chip sheet, which it shows only from its construct.
    void appendTextures(std::vector<Texture*>& out) override;
    void local_onHit(GameObject* source, const Vector3& position, bool bKilled) override;
    void local_onKilled(GameObject* killer) override;

    // Sender; every machine runs local_construct. An index outside 0 to 101
    // is fatal here and refused on receipt.
    void construct(int index, int newMaxHealth);
    virtual void local_construct(int index, int newMaxHealth);

    // The grey of a chip at `health` of `maxHealth`: 255 whole, 204 gone.
    static int greyFor(int health, int maxHealth);
    // The throw of a piece shot off at `at` by something at `from`.
    static Vector3 throwVelocity(const Vector3& from, const Vector3& at);

    Texture* chipSprite = nullptr;
    int32_t chipIndex = 0;
    int32_t maxHealth = 0;
};
