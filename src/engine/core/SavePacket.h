#pragma once
// A packet for saved games: it can hold any graph of objects, cycles
// included. An object appears inline at its first reference (index, class,
// its netReplicate, and whether it was registered) and as its index at every
// later one; index 0 stands for no object.
//
// A saved game is outside input. Reading makes only objects of the classes
// in `creatableClasses` (anything else fails the packet with a log line
// naming the class) and keeps them to itself: none is registered with the
// network role until the caller has checked the whole save and calls
// registerCreated. A packet destroyed before that deletes what it made, so a
// refused save leaves nothing behind. Check bError and remaining() == 0
// after reading.
#include "engine/core/Packet.h"

#include <string>
#include <unordered_map>
#include <vector>

class RuntimeClass;

class SavePacket : public Packet {
public:
    explicit SavePacket(int capacity = -1);
    // Deletes the objects reading made that were never handed over.
    ~SavePacket() override;

    bool doPointer2(OvxBase*& object) override;
    // Names an object that exists on both sides before the save is read (the
    // per-player object, say), so that references to it resolve to it.
    // Writer and reader call it at the same points. Reading fails the packet
    // when the index names another object, or is 0 for an object not named
    // yet.
    void doObjectIndex(OvxBase* object);

    // Whether reading made `object` (and it is still the packet's).
    bool made(const OvxBase* object) const;
    // Whether `object`, made by reading, was registered when it was written.
    bool madeRegistered(const OvxBase* object) const;
    // After the caller has checked the whole save and linked what it keeps:
    // each made object that was registered when written, in the order made,
    // runs netPostReplicate and netPostSpawn and is registered with the
    // current network role under a new id. The packet owns none of them
    // afterwards.
    void registerCreated();
    // Deletes what reading made and still owns (the destructor does too).
    void discardCreated();
    // A damaged save: fails the packet, logs `why` and keeps the first
    // reason given in `refusal`.
    void refuse(const std::wstring& why);

    struct Created {
        OvxBase* object;
        bool bRegistered;
    };
    // Every object reading made, in the order made.
    std::vector<Created> createdObjects;
    // The classes reading may make (exact classes, not their kinds).
    std::vector<const RuntimeClass*> creatableClasses;
    // Why reading refused the save, as a sentence; empty when no reader said.
    std::wstring refusal;

    std::unordered_map<OvxBase*, int> objectToIndex;
    std::unordered_map<int, OvxBase*> indexToObject;
    int nextIndex = 1;

    // Objects read inline inside objects read inline, at most this deep.
    static constexpr int MAX_NESTING = 1000;

private:
    const Created* findCreated(const OvxBase* object) const;

    int nesting = 0;
};
