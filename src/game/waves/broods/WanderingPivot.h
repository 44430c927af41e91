#pragma once
// The pivot pair of the brood waves: A hops from random point to random
// point of its box for as long as the wave lasts (a fresh hop is drawn from
// NetRandom as each starts: y, then x), and B sits on A without turning, so
// a ring flown round B keeps its orientation while A swings about.
class AnchorEnemy;
class WaveScript;

struct WanderingPivot {
    AnchorEnemy* wandering = nullptr; // A: carries what rides it
    AnchorEnemy* level = nullptr;     // B: the centre of the rings
};

// A starts on (x, 0); its box spans x +- a quarter of the half width and
// `bottom` to 0.8 half heights (fractions of the half play field).
WanderingPivot spawnWanderingPivot(WaveScript& s, float x, float bottom);
