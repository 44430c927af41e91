#pragma once
// The scrolling star background: one star sprite tiled over everything the
// current camera sees at z = 0, scrolled opposite to `direction` at `speed`,
// both easing towards the targets their holder sets. The scroll offset stays
// within one tile, so it never loses precision.
#include "engine/present/InterpolatedValue.h"
#include "engine/present/Renderable.h"

#include <cstdint>

class Starfield : public Renderable {
public:
    explicit Starfield(bool bHyperspace);
    ~Starfield() override;

    // 0 white, 1 red, 2 green, 3 cyan (the hyperspace sprite always when
    // bHyperspace); another value is stored but keeps the current sprite.
    void setStyle(int32_t style);

    void tick(double time, double dt) override;
    void render() override;

    // The first tile index for a view edge at `edge` with tiles of `tile`:
    // truncated towards zero, one less for a negative edge.
    static int firstTile(float edge, float tile);

    InterpolatedValue speed{0.25f, 1, true, false};     // units per second
    InterpolatedValue direction{0.25f, 1, true, true};  // radians
    Vector3 scroll; // x in [0, tile width), y in [0, tile height)
    bool bHyperspace = false;
    int32_t style = 0;
};
