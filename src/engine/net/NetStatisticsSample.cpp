/*
 * Zeroes or sums the counters of a traffic sample, so one sample can be reused for each window and
 * many can be folded into a total. Both methods touch only the packet, byte, resend, loss, order
 * and command counters: startTime, endTime and windowLength stay as they were.
 */
#include "engine/net/NetStatisticsSample.h"

void NetStatisticsSample::clear()
{
    packetsSent = packetsReceived = 0;
    bytesSent = bytesReceived = 0;
    payloadBytesSent = payloadBytesReceived = 0;
    resendRequests = resends = packetsLost = outOfOrder = 0;
    for (int64_t& c : commandCounts)
        c = 0;
}

void NetStatisticsSample::add(const NetStatisticsSample& o)
{
    auto sum = [](int64_t a, int64_t b) { return a + b; };
    packetsSent = sum(packetsSent, o.packetsSent);
    packetsReceived = sum(packetsReceived, o.packetsReceived);
    bytesSent = sum(bytesSent, o.bytesSent);
    bytesReceived = sum(bytesReceived, o.bytesReceived);
    payloadBytesSent = sum(payloadBytesSent, o.payloadBytesSent);
    payloadBytesReceived = sum(payloadBytesReceived, o.payloadBytesReceived);
    resendRequests = sum(resendRequests, o.resendRequests);
    resends = sum(resends, o.resends);
    packetsLost = sum(packetsLost, o.packetsLost);
    outOfOrder = sum(outOfOrder, o.outOfOrder);
    // Each of the NUM_COMMANDS command counts is summed with the one at the same index.
    for (int i = 0; i < NUM_COMMANDS; ++i)
        commandCounts[i] = sum(commandCounts[i], o.commandCounts[i]);
}
