#pragma once
// Waves 13 and 87, "Shape Shifters": three rings of enemies surround the
// play field and change shape together every 4 s, ellipse to five-pointed
// star to square and back by the star, while the shapes turn (the outer
// ring three times as fast). Variant 1 plays on a field half again as wide
// and high, with chicken shooters and barriers in the rings and tangents
// half again as long. The barriers are non-essential; the centre is marked
// safe.
#include "game/flow/Wave.h"

class OvxBase;
class PathObject;
class WaveScript;

class WaveSurroundMorph : public Wave {
    OVX_DECLARE_CLASS();

public:
    WaveSurroundMorph();
    void start() override;
    void local_createWave() override;

private:
    struct Shapes {
        PathObject* square = nullptr;
        PathObject* ellipse = nullptr;
        PathObject* star = nullptr;
    };
    // One ring's three paths, in the order square, ellipse, star.
    Shapes makeShapes(WaveScript& s, float size, float outerRadius, float innerRadius, float speed);
    // One ring's enemy k of `count`, placed outside the screen and queued
    // with the four morphing legs.
    void addRing(WaveScript& s, const Shapes& shapes, int ring, int count);
};
