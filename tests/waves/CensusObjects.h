#pragma once
// The server's objects a census recorded, of a kind, in creation order
// (subclasses included); those gone since are skipped.
#include "waves/WaveWorld.h"

#include <vector>

template <class T>
std::vector<T*> censusObjectsOf(WaveWorld& w, const WaveCensus& census)
{
    std::vector<T*> out;
    for (const CensusEntry& e : census.created)
        if (auto* t = dynamic_cast<T*>(w.server.lookupObject(e.id)))
            out.push_back(t);
    return out;
}
