#pragma once
// The traffic of one connection in one window of time (1 second), or the sum
// of many windows. 64-bit counters: the totals of a long session pass 2 GiB.
#include "engine/core/OvxBase.h"

#include <cstdint>

class NetStatisticsSample : public OvxBase {
public:
    static constexpr int NUM_COMMANDS = 16;
    static constexpr int HEADER_BYTES = 28; // IP and UDP header of a datagram

    void clear();
    // Adds every counter of `other` to this one.
    void add(const NetStatisticsSample& other);

    double startTime = 0.0;    // seconds
    double endTime = 1.0;      // startTime + windowLength
    double windowLength = 1.0; // seconds
    int64_t packetsSent = 0;
    int64_t packetsReceived = 0;
    int64_t bytesSent = 0;     // with HEADER_BYTES per datagram
    int64_t bytesReceived = 0; // with HEADER_BYTES per datagram
    int64_t payloadBytesSent = 0;
    int64_t payloadBytesReceived = 0;
    int64_t resendRequests = 0; // received
    int64_t resends = 0;        // datagrams sent again on request
    int64_t packetsLost = 0;    // dropped by the loss emulation
    int64_t outOfOrder = 0;     // chunks that arrived out of order
    int64_t commandCounts[NUM_COMMANDS] = {};
};

// Names one counter for the graphs.
using NetStatisticsCounter = int64_t NetStatisticsSample::*;
