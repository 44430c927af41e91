#pragma once
// Satellite weapon 3, the ICBM: three rockets on a small rack, one launched
// per press and at least 3 s apart. The rack shows the rockets left and
// slides the next one forward while it reloads (clients; the reload is not
// replicated, so a joining client sees the rack at rest).
#include "engine/present/InterpolatedValue.h"
#include "game/player/satellites/SatelliteWeapon.h"

#include <array>
#include <memory>

class SatelliteRocket : public SatelliteWeapon {
    OVX_DECLARE_CLASS();

public:
    static constexpr float ROCKET_SPEED = 100.0f; // units per second at launch

    SatelliteRocket();
    ~SatelliteRocket() override;

    void tick(double time, double dt) override;
    void render() override;
    void appendTextures(std::vector<Texture*>& out) override;
    void local_fire(const Vector3& at, float angle) override;

    // Back, middle and front rocket of the rack.
    std::array<std::unique_ptr<Renderable>, 3> rack;
    InterpolatedValue reload{0.33f, 0, true, false};

private:
    void layOutRack();
};
