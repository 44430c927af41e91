#pragma once
// A packet for saved games: it can hold any graph of objects, cycles
// included. An object appears inline at its first reference (index, class,
// its netReplicate, and whether it was registered) and as its index at every
// later one; index 0 stands for no object.
//
// Reading makes the objects it meets (only registered object classes with a
// factory; anything else is a packet error) and registers those that were
// registered with the current network role. A saved game is outside input:
// check bError and remaining() == 0 after reading.
#include "engine/core/Packet.h"

#include <unordered_map>
#include <vector>

class SavePacket : public Packet {
public:
    explicit SavePacket(int capacity = -1);

    bool doPointer2(OvxBase*& object) override;
    // Names an object that exists on both sides before the save is read (the
    // per-player object, say), so that references to it resolve to it.
    // Writer and reader call it at the same points.
    void doObjectIndex(OvxBase* object);

    std::unordered_map<OvxBase*, int> objectToIndex;
    std::unordered_map<int, OvxBase*> indexToObject;
    int nextIndex = 1;
    // Every object reading made, in the order made: a loader that gives up on
    // a bad save finds them here.
    std::vector<OvxBase*> createdObjects;

    // Objects read inline inside objects read inline, at most this deep.
    static constexpr int MAX_NESTING = 1000;

private:
    int nesting = 0;
};
