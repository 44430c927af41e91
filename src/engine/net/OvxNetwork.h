#pragma once
// The engine's network service: the one network setting, the in-process queue
// through which emulated localhost endpoints exchange datagrams, and the
// names of socket error codes. The current network role is NetRoleBase's
// `current` (THEROLE); the role sets and clears it.
//
// With localhost emulation on (the default), a game on one machine, whose
// server and client both bind to 127.0.0.1, passes every datagram through the
// queue instead of the system's network stack.
#include "engine/core/BasicLink.h"
#include "engine/core/NetAddress.h"
#include "engine/core/RuntimeObject.h"

#include <cstdint>
#include <string>

class Packet;

class OvxNetwork : public RuntimeObject {
    OVX_DECLARE_CLASS();

public:
    // Reads "bEmulateLocalhost" from the section "OvxNetwork" of the user
    // configuration (writing its default, true, when it is missing).
    OvxNetwork();
    ~OvxNetwork() override;

    OvxNetwork(const OvxNetwork&) = delete;
    OvxNetwork& operator=(const OvxNetwork&) = delete;

    // The engine's service, or null.
    static OvxNetwork* get();
    // Engine seconds: the time keeper's time, 0 without an engine.
    static double now();

    // Queues a copy of `size` bytes.
    void queueEmulatedPacket(const uint8_t* data, int size, const NetAddress& source, const NetAddress& destination);
    // Drops what waited more than 1.0 s, then hands out the oldest datagram
    // for `destination`: its bytes into `into` (reading) and its source into
    // into.peerAddress. False when none waits.
    bool dequeueEmulatedPacket(const NetAddress& destination, Packet& into);
    // Drops what is queued for an endpoint that goes away.
    void flushEmulatedPackets(const NetAddress& address);
    // The port of the next emulated endpoint (1, 2, ...; never 0).
    uint16_t nextEmulatedPort();
    int countQueued() const { return emulatedQueue.countChildren(); }

    // The symbolic name of a Winsock-style error code; an unknown code is
    // logged and named by the empty text.
    static std::wstring getWSAErrorString(int code);

    static constexpr double EMULATED_LIFETIME = 1.0; // seconds a datagram waits

    bool bEmulateLocalhost = true;

private:
    uint16_t nextPort = 1;
    BasicLink emulatedQueue; // EmulatedDatagrams, oldest first
};
