#pragma once
// A strip of cross-sections laid along a BezierPath between two distances,
// drawn as one triangle strip (upper, lower vertex per section). Its extent
// is its last vertex, so its holder's bounds reach the far end.
#include "engine/present/Quad.h"

#include <cstdint>

class BezierPath;

class RibbonSkin : public Quad {
public:
    // Fewer than 2 sections is a failed check.
    explicit RibbonSkin(int32_t numSegments);

    void setSource(Quad* source);
    // Sections from distance `start` to `end` of `path`, each distance held
    // within [lowest, highest]; the first section is the ribbon's origin.
    void setEnds(float start, float end, float lowest, float highest);
    Vector3 getExtent() override;

    bool bUVByLength = false; // U repeats every source width along the path
    float widthScale = 1.0f;
    float taper = 0.0f;
    float centreFraction = 0.5f; // share of the width on the normal's side
    float offsetU = 0.0f;
    float fadeLength = 0.0f; // width ramp at the start, in source heights
    BezierPath* path = nullptr; // not owned
    Quad* source = nullptr;     // not owned
    int32_t numSegments = 0;
};
