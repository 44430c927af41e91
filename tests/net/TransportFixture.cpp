/*
 * Supports the transport tests with recorders and wire-level helpers. Hosts print into
 * consoleLines through keepConsoleLine, which the fixture installs and clears for each test, and
 * ProbeHost stores each delivered message with the node it came from. viewDatagram reads a
 * datagram's header fields in the order they are written and checks the chunk length it declares
 * against the bytes that follow. The queue helpers move raw bytes into and out of the service's
 * emulated queue.
 */
#include "TransportFixture.h"

std::vector<std::wstring> consoleLines;

void keepConsoleLine(const std::wstring& line)
{
    consoleLines.push_back(line);
}

ProbeHost::ProbeHost(bool bServer, double version, const std::wstring& name, const std::wstring& product)
    : NetHost(0, bServer, product, version, name)
{
    // A server probe takes up to four peers and gets a drawn host identity; a client probe holds a
    // single peer.
    maxNodes = bServer ? 4 : 1;
    if (bServer)
        hostUID = Node::drawUID();
}

void ProbeHost::processPacket(Packet& message)
{
    messages.push_back(contentOf(message));
    sources.push_back(static_cast<Node*>(message.sourceNode));
}

NetConnection* attachConnection(NetHost& host, uint32_t ip)
{
    host.connection = new NetConnection(NetAddress(ip, 0));
    // The host is marked as owning the connection; the tests never delete it themselves.
    host.bOwnsConnection = true;
    return host.connection;
}

DatagramView viewDatagram(const Bytes& bytes)
{
    DatagramView v;
    Packet p(Packet::NETWORK, 0);
    p.setContent(bytes.data(), static_cast<int>(bytes.size()));
    p.doInt32(v.uid);
    // A special datagram has no sequence fields after the marker, so reading stops there.
    if (v.uid == NetHost::SPECIAL_MARKER) {
        v.bSpecial = true;
        return v;
    }
    p.doUInt(v.sequence);
    p.doBits(v.bits, 1);
    p.doUInt(v.ack);
    // The bit byte follows the sequence directly.
    size_t at = 4;
    while (at < bytes.size() && (bytes[at] & 0x80))
        ++at;
    ++at;
    if (at < bytes.size())
        v.bits = bytes[at];
    uint8_t tag = 0;
    p.doBit(tag, 0);
    if (!(tag & 1)) {
        p.doUInt(v.resend);
        tag = 0;
        p.doBit(tag, 0);
    }
    p.doUInt(v.length);
    uint32_t crc = 0;
    p.doInt32(crc);
    // The datagram is sound only if the reads met no error and exactly the declared chunk length
    // is left after the checksum.
    v.bSound = !p.bError && p.remaining() == v.length;
    return v;
}

std::vector<Bytes> takeQueued(OvxNetwork& network, const NetAddress& destination, NetAddress* source)
{
    std::vector<Bytes> out;
    Packet p(Packet::NETWORK, 0);
    while (network.dequeueEmulatedPacket(destination, p)) {
        out.push_back(contentOf(p));
        // Each datagram overwrites the stored source, so *source ends up holding the sender of the
        // last one taken.
        if (source)
            *source = p.peerAddress;
    }
    return out;
}

void putQueued(OvxNetwork& network, const Bytes& bytes, const NetAddress& source, const NetAddress& destination)
{
    network.queueEmulatedPacket(bytes.data(), static_cast<int>(bytes.size()), source, destination);
}
