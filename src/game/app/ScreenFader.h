#pragma once
// The full-screen transition: a black band wound six turns around the middle
// of the screen, which grows along the spiral and thickens as `level` rises
// until the screen is black, and unwinds the same way as it falls. Users set
// `target`; the level follows at one unit per second.
//
// The band is three triangle strips of two vertices per segment: the solid
// band, drawn with blending off, and two fringes that fade it out on either
// side, drawn only at high detail. The strips are made once and refilled
// when the level changes.
#include "engine/present/Renderable.h"
#include "engine/present/VertexBuffer.h"

#include <array>

class GameConfiguration;

class ScreenFader : public Renderable {
public:
    static constexpr int SEGMENTS = 384;
    static constexpr int SEGMENTS_PER_TURN = 64;
    // Segments over which the growing end of the band narrows to nothing.
    static constexpr int TAPER_SEGMENTS = 56;
    static constexpr int STRIP_VERTICES = 2 * SEGMENTS;
    static constexpr float FADE_RATE = 1.0f; // level per second
    static constexpr uint32_t OPAQUE_BLACK = 0xFF000000;
    static constexpr uint32_t CLEAR_BLACK = 0x00000000;

    // Clear (level and target 0), never culled.
    ScreenFader();

    // Moves `level` toward `target` by `dt` x FADE_RATE without passing it.
    void tick(double time, double dt) override;
    // Nothing at level 0; otherwise the band over the screen.
    void render() override;

    float level = 0.0f;  // 0 nothing drawn, 1 the screen black
    float target = 0.0f; // 0 or 1 in practice
    // Outer radius of each segment (world units); a segment's inner radius
    // is the outer radius of the segment one turn before it.
    std::array<float, SEGMENTS> ringRadius{};
    // Chooses the fringes (detail 1 or more); not owned. Without settings
    // the fringes are drawn, as at the default detail.
    const GameConfiguration* config = nullptr;

private:
    void fillStrips();

    // The strips as last filled: the band itself and its inner and outer
    // fringes.
    VertexBuffer solid;
    VertexBuffer innerFringe;
    VertexBuffer outerFringe;

    std::array<float, SEGMENTS> ringCos{};
    std::array<float, SEGMENTS> ringSin{};
    float filledLevel = -1.0f; // the level the strips hold; -1 before the first fill
};
