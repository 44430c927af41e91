#pragma once
// The world map ("worldmap:0") with a pushpin (a skin of "pushpin") placed
// from a direction on the globe by an equirectangular projection.
#include "engine/present/Renderable.h"

class WorldMap : public Renderable {
public:
    WorldMap(float x, float y, float z, int pinIndex, float mapScale);

    // Any direction: it is normalised first (a zero vector points at (0, 0,
    // -1)), so the pin always lands on the map. Directions come from the
    // network.
    void setPinDirection(const Vector3& direction);
    void render() override;

    Renderable* pin = nullptr; // a child
};
