#pragma once
// A host's record of one remote machine: its address and identity, the
// numbering of the datagrams both ways, the copies of sent datagrams the peer
// has not acknowledged, the chunks that arrived but cannot be used yet, and a
// smoothed round-trip time. It turns chunks that come late, twice or out of
// order into whole messages in the order they were sent.
//
// Limits against a hostile peer: a chunk is taken only within SEQUENCE_WINDOW
// above sequenceIn (the host checks), a message may not grow past
// MAX_MESSAGE bytes nor past MAX_MESSAGE_CHUNKS chunks, a chunk with "more
// follows" is never empty, and the gaps are found by walking the stored
// chunks, not by counting through sequence numbers. The unfinished message
// is tracked by a running count and byte total, so a chunk costs the same
// however many are held.
#include "engine/core/BasicLink.h"
#include "engine/core/NetAddress.h"
#include "engine/core/OvxBase.h"

#include <cstdint>
#include <string>

class NetHost;
class Packet;

class Node : public OvxBase {
public:
    static constexpr int32_t SEQUENCE_WINDOW = 4096;
    static constexpr int MAX_MESSAGE = 0x40000; // bytes: a packet's default capacity
    // The chunks the sender makes of a message of MAX_MESSAGE bytes (it cuts
    // n bytes into n / 512 + 1 chunks).
    static constexpr int MAX_MESSAGE_CHUNKS = MAX_MESSAGE / 512 + 1;

    // Draws nodeUID from the operating system's random source.
    Node();
    ~Node() override;

    // Takes one received chunk (good CRC, sequence above sequenceIn), queues
    // the messages it completes in host's delivered queue. False when the
    // peer broke a limit (`fault` says which): the host then ends its session.
    [[nodiscard]] bool newIncoming(Packet* chunk, NetHost& host);
    // The sequence number to ask the peer to send again, or 0.
    int32_t firstMissing();
    // The stored copy with that sequence, or null.
    Packet* findSent(int32_t sequence) const;
    // Drops the copies up to ackIn; the age of the newest of them feeds ping.
    void purgeAcknowledged();

    uint32_t nodeUID;
    NetAddress address{0, 0};
    int32_t ackIn = 0;
    int32_t sequenceIn = 0;
    double ping = 0.25;    // seconds
    double lastReceiveTime; // engine seconds of the last in-order progress
    std::wstring name;
    BasicLink inQarrived;    // chunks above sequenceIn + 1, ascending, no two alike
    BasicLink inQcontiguous; // chunks in order, waiting for the rest of their message
    BasicLink outQunacked;   // sent datagrams not yet acknowledged, ascending
    int32_t sequenceOut = 0; // last sequence sent
    int32_t lastRequested = 0;
    bool bDropRequested = false; // the host ends the session at its next receive step
    const wchar_t* fault = L"";  // the limit the peer broke, after newIncoming said false
    int pendingChunks = 0;       // in inQcontiguous: the unfinished message
    int pendingBytes = 0;

    // A fresh identity: never the special-datagram marker.
    static uint32_t drawUID();

private:
    void sortedInsert(Packet* chunk, NetHost& host);
    // Moves the chunks that follow sequenceIn to inQcontiguous and delivers
    // each message they complete. False when a chunk breaks a limit.
    bool collectContiguous(NetHost& host);
    void deliverPending(NetHost& host);
};
