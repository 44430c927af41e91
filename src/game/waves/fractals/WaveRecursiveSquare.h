#pragma once
// Waves 46 and 107, "Turkey Fractals": a fractal of squares. An invisible
// centre anchor holds four invisible anchors stepping round the corners of a
// square about it, each of those four more, and each of the sixteen smaller
// ones four chickens (chicken shooters at 107) that fly in from the top
// centre and then step round their own squares for ever. A bomb drifts onto
// the centre anchor over 16 s and stays. The anchors hold nothing open: the
// wave ends once the 64 leaves and the bomb are gone.
#include "game/flow/Wave.h"

class Enemy;
class WaveScript;

class WaveRecursiveSquare : public Wave {
    OVX_DECLARE_CLASS();

public:
    WaveRecursiveSquare();
    void start() override;
    void local_createWave() override;

    // One level of the fractal about `parent`: four children round a square
    // of `size`, stepping the way `direction` (+1 anticlockwise, -1
    // clockwise) gives; children of a size below 70 are the leaves, larger
    // ones are anchors with their own level (depth first). (offsetX,
    // offsetY) is the parent's nominal place from the centre: it decides
    // the leaves' body frames and the children's offsets only.
    void helper_createSquare(WaveScript& s, float offsetX, float offsetY, Enemy* parent, int direction,
                             float size);
};
