#pragma once
// The last scene before the eighth planet: the hero comes out of a red portal
// beside a giant star that trembles, sheds light shards ever faster and
// explodes in three rings and a flash; the blast jolts the game's own
// background on this machine too.
#include "game/scenes/PortalArrivalScene.h"

class SupernovaPlanet;

class CutsceneSupernova : public PortalArrivalScene {
    OVX_DECLARE_CLASS();

public:
    // The game's background jolt at the blast: radians, seconds.
    static constexpr float JOLT_AMPLITUDE = 0.12f;
    static constexpr float JOLT_SECONDS = 2.5f;

    CutsceneSupernova();

    void tickContents(double time, double dt) override;

    // One tick of `dt` inside a tremor window: the clock counts on; whether
    // it reached the interval, in which case it restarts at 0 (the excess is
    // dropped, so a long tick makes one tremor).
    bool tremorDue(double dt);
    // A tremor: a light shard of `shardScale` at the star, the camera shaking
    // with `shake` until the next tremor `nextInterval` seconds on, and one
    // blast at `volume` and `pitch` that plays out.
    void tremble(float shardScale, double shake, double nextInterval, float volume, float pitch);

    SupernovaPlanet* star = nullptr; // a prop of backgroundLayer
    double tremorClock = 0.0;        // seconds since the last tremor, inside the tremor windows
    double tremorInterval = 1.0;     // seconds from one tremor to the next
};
