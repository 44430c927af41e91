#pragma once
// A plain limb segment of a crab's tentacle: one sprite (flipped on the
// crab's left side) and one shape near its root.
#include "game/bosses/crab/CrabSegment.h"

class CrabSegmentTentacle : public CrabSegment {
    OVX_DECLARE_CLASS();

public:
    static constexpr float SHAPE_X = -60.0f, SHAPE_Y = -2.0f, SHAPE_RADIUS = 24.0f;

    // The crash targets; the picture by side.
    void netPostReplicate() override;
    // The segment's part, then the shape.
    void local_construct(const Vector3& at, float newScale, float newChainScale, bool bNewMirrored) override;
    void construct(const Vector3& at, float newScale, float newChainScale, bool bNewMirrored) override;
};
