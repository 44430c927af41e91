#pragma once
// A spaceship's engine flame (frame colorIndex of "exhaustSpaceship") with a
// pool of 10 sparks in the player's colour thrown backwards. The host places
// it (position, rotation z = the way the ship faces) before ticking it. At
// Low detail the sparks stay hidden and cost nothing.
#include "engine/present/Renderable.h"
#include "game/objects/effects/ExhaustSpaceshipParticle.h"

#include <array>
#include <cstdint>

class ExhaustSpaceship : public Renderable {
public:
    static constexpr int NUM_PARTICLES = 10;

    ExhaustSpaceship();

    // colorIndex is a player slot (0 to 3); another value is refused with a
    // log line and changes nothing. The sparks take `colour` a quarter of the
    // way to white (alpha included).
    void colorizeExhaust(int colorIndex, uint32_t colour);
    void resetParticles();
    void respawnParticle(ExhaustSpaceshipParticle& p);

    void tick(double time, double dt) override;
    // The flame, then every spark.
    void render() override;

    std::array<ExhaustSpaceshipParticle, NUM_PARTICLES> particles;
    int count = NUM_PARTICLES;
    float thrust = 1.0f;      // x scale of the flame
    float flameYScale = 1.0f; // y scale of the flame
    float length = 16.0f;     // flame length, units; sets the sparks' spread
    float travel = 100.0f;    // how far a spark travels over its life
    float flickerThrust = 1.0f;
};
