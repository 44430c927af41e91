/*
 * Runs the plain limb kind: it has its own construct message and one crash shape near its root.
 * Unlike the tips, the shape's radius ignores chainScale. Its sprite is chosen by side once
 * replication has finished.
 */
#include "game/bosses/crab/CrabSegmentTentacle.h"

#include "engine/core/RuntimeClass.h"
#include "game/bosses/crab/CrabCalls.h"
#include "game/objects/NamedResources.h"

OVX_DEFINE_NETWORKED_CLASS_ID(CrabSegmentTentacle, CrabSegment, classIdOf(L"CrabSegmentTentacle"))

namespace {
class CrabSegmentTentacleConstruct : public CrabSegmentConstructCall<CrabSegmentTentacle> {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS(CrabSegmentTentacleConstruct, RPC)
} // namespace

void CrabSegmentTentacle::construct(const Vector3& at, float newScale, float newChainScale, bool bNewMirrored)
{
    sendSegmentConstruct<CrabSegmentTentacleConstruct>(*this, at, newScale, newChainScale, bNewMirrored);
}

void CrabSegmentTentacle::local_construct(const Vector3& at, float newScale, float newChainScale, bool bNewMirrored)
{
    CrabSegment::local_construct(at, newScale, newChainScale, bNewMirrored);
    addShape(Vector3(SHAPE_X, SHAPE_Y, 0.0f), SHAPE_RADIUS);
}

void CrabSegmentTentacle::netPostReplicate()
{
    CrabSegment::netPostReplicate();
    // Choosing the picture after replication means a copy that arrives mirrored gets the flipped
    // sprite; a missing skin keeps the current one.
    if (Skin* picture = skinOrNull(bMirrored ? L"bossCrabTentacle:1" : L"bossCrabTentacle:0"))
        setQuad(picture);
}
