#pragma once
// How a tentacle adds a segment on every machine: made, registered, its
// construct message, post-replicated and post-spawned, then a member. For
// the files that build tentacles.
#include "engine/net/NetRole.h"
#include "game/bosses/crab/CrabTentacle.h"

template <class Kind>
Kind* CrabTentacle::addSegment(const Vector3& at, float newScale, float newChainScale, bool bNewMirrored)
{
    auto* segment = new Kind;
    THEROLE->registerObject(segment, 0);
    segment->construct(at, newScale, newChainScale, bNewMirrored);
    segment->netPostReplicateAll();
    segment->netPostSpawnAll();
    addMember(segment);
    return segment;
}
