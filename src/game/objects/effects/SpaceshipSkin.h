#pragma once
// The player-style ship sprite: a hull frame chosen by bank, the engine
// flame with its sparks and, for the classic hull at High detail, two side
// flames that widen with the bank. A member of its host, which stores itself
// in `host`, copies its position and rotation into the skin before ticking
// it and draws it from its own render.
#include "engine/present/Renderable.h"
#include "game/objects/effects/ExhaustSpaceship.h"

#include <cstdint>

class Texture;

class SpaceshipSkin : public Renderable {
public:
    SpaceshipSkin();

    // 1 classic, 2 the other hull; another type keeps the hull it had (and
    // then thrust changes nothing and the side flames stay hidden).
    void setShipType(int type);
    // -1 to 1: the first to the last hull frame.
    void setBank(float bank);
    // colorIndex is a player slot (0 to 3); see ExhaustSpaceship.
    void setExhaustColor(int colorIndex, uint32_t colour);
    void setThrust(float thrust);

    void tick(double time, double dt) override;
    void render() override;

    int shipType = 1;
    Texture* hullSheet = nullptr;
    float bank = 0.0f;
    Renderable* host = nullptr;
    ExhaustSpaceship exhaust;
    Renderable flameA;
    Renderable flameB;

private:
    bool showsSideFlames() const;
    Vector3 hostPoint(const Vector3& local);
};
