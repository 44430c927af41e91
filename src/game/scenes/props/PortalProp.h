#pragma once
// A portal of the story scenes: it opens over 2 s while more and more energy
// streams flow into it (at most 25, one new one per tick), stands open, or
// closes over 2 s and stays shut at scale 0 while its last streams finish.
// It turns about the vertical axis with its place across the view of the
// context holding it and rolls back one radian per second of scene time.
//
// States (the timed state, changed by the scenes with local_setState(s, 0)):
// OPENING from construction, OPEN, CLOSING. Its children are its streams.
#include "engine/present/Renderable.h"

#include <cstdint>

class PortalProp : public Renderable {
public:
    static constexpr int OPENING = 0;
    static constexpr int OPEN = 1;
    static constexpr int CLOSING = 2;
    static constexpr int MAX_STREAMS = 25;
    // The one colour a portal shows as another.
    static constexpr uint32_t PLAIN_BLUE = 0xff8000ffu;
    static constexpr uint32_t PORTAL_BLUE = 0xff3a46a3u;

    // `size`: the uniform scale of the open portal.
    PortalProp(const Vector3& position, uint32_t colour, bool mirrored, float size);

    // Streams and scale by state (with the time in state before this tick's
    // advance), the base tick, then the facing. Fatal outside a context.
    void tick(double time, double dt) override;
    // The streams, then the portal over them.
    void render() override;

    // Two private draws: angle, then distance (25 to 150 times the size).
    void spawnStream();
    // Children not yet flagged dead.
    int streamCount() const;

    Vector3 home; // where the streams flow in
    float size = 1.0f;
    bool mirrored = false;
};
