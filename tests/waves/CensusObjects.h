#pragma once
// The objects a census recorded, in creation order, looked up on one role
// (the server unless told); those gone since are skipped. Two readings:
// censusObjectsOf takes subclasses too, censusObjectsOfExactly only objects
// whose registered class is T itself.
#include "waves/WaveWorld.h"

#include <vector>

template <class T>
std::vector<T*> censusObjectsOf(NetRole& role, const WaveCensus& census)
{
    std::vector<T*> out;
    for (const CensusEntry& e : census.created)
        if (auto* t = dynamic_cast<T*>(role.lookupObject(e.id)))
            out.push_back(t);
    return out;
}

template <class T>
std::vector<T*> censusObjectsOf(WaveWorld& w, const WaveCensus& census)
{
    return censusObjectsOf<T>(w.server, census);
}

template <class T>
std::vector<T*> censusObjectsOfExactly(NetRole& role, const WaveCensus& census)
{
    std::vector<T*> out;
    for (const CensusEntry& e : census.created)
        if (e.className == T::classRecord.name)
            if (auto* t = dynamic_cast<T*>(role.lookupObject(e.id)))
                out.push_back(t);
    return out;
}

template <class T>
std::vector<T*> censusObjectsOfExactly(WaveWorld& w, const WaveCensus& census)
{
    return censusObjectsOfExactly<T>(w.server, census);
}
