// Datagrams. Every multi-byte value the host writes raw is little-endian;
// strings are the packet's string encoding (byte count, UTF-8 xor 0x6D).
//
// Special datagram (handshake):
//
//   0  int32  FB FC FD FE  marker 0xFEFDFCFB (never a host UID)
//   4  int32  type: 0 CONNECT, 1 ACCEPT, 2 REFUSE, 3 DISCONNECT
//   8  body:
//        CONNECT     productName (<= 32 chars), version float32, playerName (<= 16)
//        ACCEPT      productName, version float32, server UID int32, the client's UID int32
//        REFUSE      reason text
//        DISCONNECT  sender's UID int32
//
// Normal datagram (one chunk of a message):
//
//   int32   sender UID
//   varint  sequence (1 for the first datagram to a new peer)
//   byte    bits, filled from bit 0: more-follows, then one tag per record
//   varint  ack: the highest sequence received from this peer in order
//   [tag 0] varint  a sequence the sender misses (first fragment only)
//   tag 1   varint length, int32 CRC-32 of the chunk, the chunk (<= 512 bytes)
//
//   So the bit byte is 02/03 without a resend request, 04/05 with one.
//
// A message of n bytes goes in n / 512 + 1 nearly equal fragments: 0 and 511
// bytes in one, 512 as 257 + 255, 1024 as 342 + 342 + 340.
#include "engine/net/NetHost.h"

#include "engine/core/Logger.h"
#include "engine/core/SystemUtils.h"
#include "engine/net/NetConnection.h"
#include "engine/net/Node.h"
#include "engine/net/OvxNetwork.h"

#include <algorithm>

namespace {

std::wstring englishText(int id)
{
    switch (id) {
    case NetHost::ERRORSERVERISFULL:
        return L"Server is full.";
    case NetHost::ERRORINCOMPATIBLEGAME:
        return L"Incompatible game.";
    case NetHost::ERRORMINVERSIONCLIENT:
        return L"You need at least version %s of the game (you have %.2lf).";
    case NetHost::ERRORMINVERSIONSERVER:
        return L"Server must be at least version %s of the game (it's %.2lf).";
    case NetHost::QUITDISCONNECTED:
        return L"Disconnected from server.";
    case NetHost::QUITUSERQUIT:
        return L"User requested exit.";
    case NetHost::QUITGAMEOVER:
        return L"Game over.";
    case NetHost::QUITPLAYBACKFINISHED:
        return L"Playback finished.";
    case NetHost::QUITEMERGENCY:
        return L"Emergency exit requested.";
    case NetHost::QUITUNKNOWN:
        return L"Quit for an unknown reason.";
    default:
        return L"";
    }
}

void logLine(const std::wstring& line)
{
    ovxLogFrom(L"NetHost::console", line);
}

Node* nodeOf(BasicLink* link)
{
    return static_cast<Node*>(link);
}

// Counts wide characters, not encoded bytes.
std::wstring cut(const std::wstring& text, int maxLength)
{
    return static_cast<int>(text.size()) > maxLength ? text.substr(0, static_cast<size_t>(maxLength)) : text;
}

// Versions travel as float32, so a peer sending exactly MIN_VERSION may read back slightly lower;
// the 0.001 margin keeps it from being refused.
bool isTooOld(double version)
{
    return NetHost::MIN_VERSION > version + 0.001;
}

} // namespace

// Both are replaceable. console writes nothing while consoleLine is null.
std::wstring (*NetHost::textOf)(int id) = &englishText;
void (*NetHost::consoleLine)(const std::wstring& line) = &logLine;

NetHost::NetHost(int gameType, bool bServer, const std::wstring& productName, double version,
                 const std::wstring& playerName)
    : gameType(gameType), bServerHost(bServer), productName(productName), version(version),
      playerName(playerName), sendPacket(Packet::NETWORK, 1024)
{
    ovxLogFrom(L"NetHost::NetHost", format(L"Creating %s host...", bServer ? L"SERVER" : L"CLIENT"));
}

NetHost::~NetHost()
{
    // The peers are told before the connection is deleted, since sending needs it.
    disconnectAll();
    inQready.deleteAllChildren();
    if (bOwnsConnection)
        delete connection;
    connection = nullptr;
}

void NetHost::onConnect(Node*) {}
void NetHost::onDisconnect(Node*) {}
void NetHost::processPacket(Packet&) {}
void NetHost::onRefused(const std::wstring&) {}
void NetHost::onPeerRemoved(OvxBase*) {}
void NetHost::flushOutgoing() {}

bool NetHost::admitConnect(const NetAddress&)
{
    return true;
}

std::wstring NetHost::describePeer(const OvxBase* peer) const
{
    const auto* node = dynamic_cast<const Node*>(peer);
    if (!node)
        return L"an unnamed peer";
    std::wstring text = node->address.toString();
    if (bServerHost && !node->name.empty())
        text += format(L" (player %s)", node->name.c_str());
    return text;
}

// Server lines are padded on the left and client lines on the right, so the two roles' lines
// appear in separate columns of a shared log.
void NetHost::console(const wchar_t* function, const std::wstring& message) const
{
    if (consoleLine)
        consoleLine(format(L"%s %s |   %s", bServerHost ? L"S      " : L"     C ", function, message.c_str()));
}

namespace {

const wchar_t* lineKindName(int kind)
{
    switch (kind) {
    case NetHost::LINE_CONNECT:
        return L"CONNECT";
    case NetHost::LINE_DISCONNECT:
        return L"DISCONNECT";
    case NetHost::LINE_STRAY_ANSWER:
        return L"ACCEPT and REFUSE";
    case NetHost::LINE_PAYLOAD:
        return L"payload";
    default:
        return L"chunk";
    }
}

} // namespace

// A held count from an ended window is written even when this line itself is suppressed.
void NetHost::limitedLine(LineKind kind, const wchar_t* function, const std::wstring& message, bool bConsole)
{
    int held = 0;
    const bool bWrite = lineLimits[kind].allow(OvxNetwork::now(), held);
    if (held > 0)
        ovxLogFrom(function, format(L"%d more %s lines suppressed.", held, lineKindName(kind)));
    if (!bWrite)
        return;
    if (bConsole)
        console(function, message);
    else
        ovxLogFrom(function, message);
}

void NetHost::writeHeldLines()
{
    const double now = OvxNetwork::now();
    // Run from receiveAll, so held counts are written even when no further line of that kind ever
    // comes.
    for (int kind = 0; kind < NUM_LINE_KINDS; ++kind)
        if (const int held = lineLimits[kind].takeHeld(now); held > 0)
            ovxLogFrom(L"NetHost::receiveAll", format(L"%d more %s lines suppressed.", held, lineKindName(kind)));
}

// --- sending ---------------------------------------------------------------

void NetHost::sendToNode(Packet& message, Node* node)
{
    // The do-while always sends at least one datagram. An empty message goes as one final fragment
    // of 0 bytes: the length of 1 is cut to 0 in sendDatagram. A message over MAX_MESSAGE is only
    // warned about and is still sent.
    if (!connection || !node)
        return;
    const int n = message.contentLength();
    if (n > Node::MAX_MESSAGE)
        ovxLogFrom(L"NetHost::sendToNode",
                   format(L"WARNING: a message of %d bytes is longer than a peer takes.", n));
    const int count = n / MAX_FRAGMENT + 1;
    const int chunk = n / count + 1;
    int offset = 0;
    do {
        sendDatagram(message, offset, chunk, node);
        offset += chunk;
    } while (offset < n);
}

void NetHost::sendDatagram(const Packet& message, int offset, int length, Node* node)
{
    const int n = message.contentLength();
    uint8_t more = 1;
    // The last fragment is trimmed to the bytes that are left and clears the more-follows bit.
    if (offset + length >= n) {
        more = 0;
        length = n - offset;
    }
    Packet& p = sendPacket;
    p.bWriting = true;
    p.resetForWriting();
    uint32_t uid = hostUID;
    p.doInt32(uid);
    // Every datagram, not every message, takes the next sequence number.
    int sequence = ++node->sequenceOut;
    p.doUInt(sequence);
    p.doBit(more, 0);
    int ack = node->sequenceIn;
    p.doUInt(ack);
    // A resend request rides only on a message's first fragment.
    if (offset == 0) {
        int missing = node->firstMissing();
        if (missing > 0) {
            uint8_t tag = 0;
            p.doBit(tag, 0);
            p.doUInt(missing);
        }
    }
    uint8_t tag = 1;
    p.doBit(tag, 0);
    int count = length;
    p.doUInt(count);
    uint32_t crc = message.crc32(offset, length);
    p.doInt32(crc);
    p.doBytes(const_cast<uint8_t*>(message.data()) + offset, length);

    // The copy stays in outQunacked so that a resend request can send it again, until an ack
    // passes it.
    auto* copy = new Packet(Packet::NETWORK, p.contentLength());
    copy->setContent(p.data(), p.contentLength());
    copy->sequence = sequence;
    copy->bMoreFragments = more != 0;
    connection->sendRaw(*copy, node->address);
    node->outQunacked.addChild(copy);
    // A peer that acknowledges nothing for a whole window can never catch up.
    auto* oldest = static_cast<Packet*>(node->outQunacked.firstChild);
    // Only marks the node; receiveAll removes it, so that nothing is deleted while a send is in
    // progress.
    if (oldest && node->sequenceOut - oldest->sequence >= Node::SEQUENCE_WINDOW && !node->bDropRequested) {
        ovxLogFrom(L"NetHost::sendDatagram",
                   format(L"%s acknowledges nothing; its session ends.", node->address.toString().c_str()));
        node->bDropRequested = true;
    }
}

void NetHost::sendToAll(Packet& message)
{
    // Nodes whose session is ending receive nothing more.
    for (BasicLink* link = nodes.firstChild; link; link = link->next)
        if (!nodeOf(link)->bDropRequested)
            sendToNode(message, nodeOf(link));
}

void NetHost::sendSpecial(Packet& packet, const NetAddress& destination)
{
    if (connection)
        connection->sendRaw(packet, destination);
}

void NetHost::sendConnect(const NetAddress& address)
{
    Packet p(Packet::NETWORK, 128);
    uint32_t marker = SPECIAL_MARKER;
    int32_t type = CONNECT;
    std::wstring product = cut(productName, MAX_PRODUCT_NAME);
    double v = version;
    std::wstring name = cut(playerName, MAX_PLAYER_NAME);
    p.doInt32(marker);
    p.doInt32(type);
    p.doUString(product, MAX_PRODUCT_NAME);
    p.doDoubleAsFloat(v);
    p.doUString(name, MAX_PLAYER_NAME);
    // The target is remembered, so handleAccept and handleRefuse take answers only from this
    // address while bConnecting is set.
    connectAddress = address;
    bConnecting = true;
    sendSpecial(p, address);
}

void NetHost::sendAccept(Node* node)
{
    Packet p(Packet::NETWORK, 128);
    uint32_t marker = SPECIAL_MARKER;
    int32_t type = ACCEPT;
    std::wstring product = cut(productName, MAX_PRODUCT_NAME);
    double v = version;
    uint32_t uid = hostUID;
    uint32_t given = node->nodeUID;
    p.doInt32(marker);
    p.doInt32(type);
    p.doUString(product, MAX_PRODUCT_NAME);
    p.doDoubleAsFloat(v);
    p.doInt32(uid);
    p.doInt32(given);
    sendSpecial(p, node->address);
}

void NetHost::sendRefuse(const NetAddress& address, const std::wstring& reason)
{
    Packet p(Packet::NETWORK, 128);
    uint32_t marker = SPECIAL_MARKER;
    int32_t type = REFUSE;
    // Cut to MAX_REASON characters, then written without a limit of its own.
    std::wstring text = cut(reason, MAX_REASON);
    p.doInt32(marker);
    p.doInt32(type);
    p.doUString(text, -1);
    sendSpecial(p, address);
}

void NetHost::sendDisconnect(Node* node)
{
    Packet p(Packet::NETWORK, 16);
    uint32_t marker = SPECIAL_MARKER;
    int32_t type = DISCONNECT;
    uint32_t uid = hostUID;
    p.doInt32(marker);
    p.doInt32(type);
    p.doInt32(uid);
    sendSpecial(p, node->address);
}

// --- receiving -------------------------------------------------------------

void NetHost::receiveAll()
{
    if (connection) {
        while (Packet* p = connection->receive()) {
            serviceInPacket(*p);
            // Held lag copies belong to the caller; the receive buffer does not.
            if (!connection->isReceiveBuffer(p))
                delete p;
        }
    }
    writeHeldLines();
    // One at a time from the front: a message may end its sender's session,
    // which drops that sender's other messages.
    while (auto* message = static_cast<Packet*>(inQready.firstChild)) {
        inQready.removeChild(message);
        processPacket(*message);
        delete message;
    }
    const double now = OvxNetwork::now();
    // The scan starts over after each removal, because removeNode deletes the node the loop is
    // standing on. Each pass removes at most one node.
    for (bool bRemoved = true; bRemoved;) {
        bRemoved = false;
        for (BasicLink* link = nodes.firstChild; link; link = link->next) {
            Node* node = nodeOf(link);
            if (node->bDropRequested) {
                removeNode(node, true);
            } else if (now - node->lastReceiveTime > nodeTimeout) {
                ovxLogFrom(L"NetHost::receiveAll", format(L"%s timed out.", node->address.toString().c_str()));
                removeNode(node, false);
            } else {
                continue;
            }
            bRemoved = true;
            break;
        }
    }
}

void NetHost::serviceInPacket(Packet& datagram)
{
    // Datagrams under 4 bytes carry neither a marker nor a UID and are ignored.
    if (!datagram.canRead(4))
        return;
    uint32_t first = 0;
    datagram.doInt32(first);
    if (first == SPECIAL_MARKER)
        serviceInPacketSpecial(datagram);
    else
        serviceInPacketNormal(datagram, first);
}

void NetHost::serviceInPacketNormal(Packet& datagram, uint32_t uid)
{
    // Both the UID and the sending address must match, so a known UID arriving from another
    // address is ignored.
    Node* node = findNode(uid, &datagram.peerAddress);
    // A peer whose session is ending is heard no more.
    if (!node || node->bDropRequested)
        return;
    datagram.sourceNode = node;
    int sequence = 0;
    datagram.doUInt(sequence);
    uint8_t bits = 0;
    datagram.doBit(bits, 0);
    if (datagram.bError)
        return;
    // Only within the window above what arrived in order: a number far ahead
    // cannot come from this peer's honest stream.
    if (sequence <= node->sequenceIn || int64_t{sequence} - node->sequenceIn > Node::SEQUENCE_WINDOW)
        return;
    datagram.sequence = sequence;
    datagram.bMoreFragments = (bits & 1) != 0;
    int ack = 0;
    datagram.doUInt(ack);
    if (datagram.bError)
        return;
    // An ack above the last sequence sent would acknowledge datagrams never sent, and is ignored.
    if (ack <= node->sequenceOut) {
        node->ackIn = ack;
        node->purgeAcknowledged();
    }
    // At most one resend request, then the data record, which is last.
    bool bRequestSeen = false;
    while (!datagram.bError && datagram.remaining() > 0) {
        uint8_t tag = 0;
        datagram.doBit(tag, 0);
        if (datagram.bError)
            return;
        if (tag & 1) {
            int length = 0;
            uint32_t crc = 0;
            datagram.doUInt(length);
            datagram.doInt32(crc);
            if (datagram.bError || !datagram.canRead(length))
                return;
            // No fragment the sender writes exceeds MAX_FRAGMENT, so a larger one is dropped
            // before anything is allocated for it.
            if (length > MAX_FRAGMENT) {
                limitedLine(LINE_CHUNK, L"NetHost::serviceInPacketNormal",
                            format(L"WARNING: chunk of %d bytes from %s dropped.", length,
                                   datagram.peerAddress.toString().c_str()),
                            false);
                return;
            }
            Packet* chunk = datagram.readSubPacket(length);
            if (chunk->crc32(0, length) != crc) {
                limitedLine(LINE_CHUNK, L"NetHost::serviceInPacketNormal",
                            format(L"WARNING: received corrupt packet contents (from=%s, sequence=%d)",
                                   datagram.peerAddress.toString().c_str(), sequence),
                            false);
                delete chunk;
                return;
            }
            // newIncoming returning false ends the peer's session, logging the node's fault text.
            // The removal itself waits for receiveAll.
            if (!node->newIncoming(chunk, *this) && !node->bDropRequested) {
                ovxLogFrom(L"NetHost::serviceInPacketNormal",
                           format(L"%s sent %s; its session ends.", node->address.toString().c_str(),
                                  node->fault));
                node->bDropRequested = true;
            }
            return;
        }
        if (bRequestSeen)
            return;
        bRequestSeen = true;
        if (connection)
            ++connection->getCurrentStats()->resendRequests;
        int missing = 0;
        datagram.doUInt(missing);
        if (datagram.bError)
            return;
        Packet* stored = node->findSent(missing);
        // A copy is sent again only when its last send, stamped by sendRaw, is older than 1.1
        // pings. This keeps repeated requests from flooding the peer.
        if (stored && connection && OvxNetwork::now() > stored->receiveTime + 1.1 * node->ping) {
            connection->sendRaw(*stored, node->address);
            ++connection->getCurrentStats()->resends;
        }
    }
}

void NetHost::serviceInPacketSpecial(Packet& datagram)
{
    int32_t type = -1;
    datagram.doInt32(type);
    if (datagram.bError)
        return;
    switch (type) {
    case CONNECT:
        handleConnect(datagram);
        break;
    case ACCEPT:
        handleAccept(datagram);
        break;
    case REFUSE:
        handleRefuse(datagram);
        break;
    case DISCONNECT:
        handleDisconnect(datagram);
        break;
    default:
        break;
    }
}

// The checks run in this order: admitConnect, an existing node at the address, a full server,
// product and version, then the name. A full server refuses before reading anything from the body.
void NetHost::handleConnect(Packet& datagram)
{
    if (!bServerHost)
        return;
    const wchar_t* fn = L"NetHost::serviceInPacketSpecial";
    const NetAddress source = datagram.peerAddress;
    if (!admitConnect(source))
        return;
    const std::wstring from = source.toString();
    limitedLine(LINE_CONNECT, fn, format(L"New Connect attempt from %s", from.c_str()), true);
    if (findNodeByAddress(source)) {
        // Nothing is sent: if its ACCEPT was lost, the node times out and a
        // later request is accepted afresh.
        limitedLine(LINE_CONNECT, fn, format(L"%s already exists", from.c_str()), true);
        return;
    }
    if (isFull()) {
        limitedLine(LINE_CONNECT, fn, format(L"Sending FULL to %s", from.c_str()), true);
        sendRefuse(source, textOf(ERRORSERVERISFULL));
        return;
    }
    double theirVersion = 0.0;
    if (!readPeerVersion(datagram, theirVersion))
        return;
    if (isTooOld(theirVersion)) {
        sendRefuse(source, format(textOf(ERRORMINVERSIONCLIENT).c_str(), MIN_VERSION_TEXT, theirVersion));
        return;
    }
    std::wstring name;
    datagram.doUString(name, MAX_PLAYER_NAME);
    if (datagram.bError)
        return;
    console(fn, L"Accepting connection...");
    Node* node = addNode(datagram, name);
    sendAccept(node);
    console(fn, L"Done.");
    onConnect(node);
}

// The product only has to contain "PV7" somewhere. A mismatch sends a REFUSE to the sender on
// either role.
bool NetHost::readPeerVersion(Packet& datagram, double& version)
{
    std::wstring product;
    datagram.doUString(product, MAX_PRODUCT_NAME);
    if (datagram.bError)
        return false;
    if (product.find(L"PV7") == std::wstring::npos) {
        sendRefuse(datagram.peerAddress, textOf(ERRORINCOMPATIBLEGAME));
        return false;
    }
    datagram.doDoubleAsFloat(version);
    return !datagram.bError;
}

// Answers are taken only from the address asked and only while connecting. A node already at that
// address or an old version ends the attempt, and only the old version is reported through
// onRefused.
void NetHost::handleAccept(Packet& datagram)
{
    if (bServerHost)
        return;
    const wchar_t* fn = L"NetHost::serviceInPacketSpecial";
    const NetAddress source = datagram.peerAddress;
    const std::wstring from = source.toString();
    if (!bConnecting || source != connectAddress) {
        limitedLine(LINE_STRAY_ANSWER, fn,
                    format(L"ACCEPT from %s ignored: no connection to it was asked for.", from.c_str()), false);
        return;
    }
    console(fn, format(L"Connection acccepted by %s", from.c_str()));
    if (isFull())
        return;
    if (findNodeByAddress(source)) {
        ovxLogFrom(fn, format(L"%s already exists", from.c_str()));
        return;
    }
    double theirVersion = 0.0;
    if (!readPeerVersion(datagram, theirVersion))
        return;
    if (isTooOld(theirVersion)) {
        onRefused(format(textOf(ERRORMINVERSIONSERVER).c_str(), MIN_VERSION_TEXT, theirVersion));
        return;
    }
    uint32_t serverUID = 0;
    uint32_t givenUID = 0;
    datagram.doInt32(serverUID);
    datagram.doInt32(givenUID);
    // A UID equal to the marker would make normal datagrams read as handshakes, so it is rejected.
    if (datagram.bError || serverUID == SPECIAL_MARKER || givenUID == SPECIAL_MARKER)
        return;
    Node* node = addNode(datagram, L"ServerPlayer");
    node->nodeUID = serverUID;
    // From now on this host's datagrams carry the UID the server assigned.
    hostUID = givenUID;
    serverNode = node;
    bConnecting = false;
    onConnect(node);
}

void NetHost::handleRefuse(Packet& datagram)
{
    const NetAddress source = datagram.peerAddress;
    // A client hears refusals only from the server it asks; a server only
    // from a peer it accepted.
    const bool bExpected = bServerHost ? findNodeByAddress(source) != nullptr
                                       : bConnecting && source == connectAddress;
    if (!bExpected) {
        limitedLine(LINE_STRAY_ANSWER, L"NetHost::serviceInPacketSpecial",
                    format(L"REFUSE from %s ignored: no connection to it was asked for.", source.toString().c_str()),
                    false);
        return;
    }
    std::wstring reason;
    datagram.doUString(reason, -1);
    if (datagram.bError)
        return;
    onRefused(reason);
}

// The DISCONNECT is logged before any check. The node is removed without a reply, and only when
// both the UID and the address match.
void NetHost::handleDisconnect(Packet& datagram)
{
    const NetAddress source = datagram.peerAddress;
    limitedLine(LINE_DISCONNECT, L"NetHost::serviceInPacketSpecial",
                format(L"%s: New DISCONNECT notify from %s", bServerHost ? L"SERVER" : L"CLIENT",
                       source.toString().c_str()),
                false);
    if (!datagram.canRead(4))
        return;
    uint32_t uid = 0;
    datagram.doInt32(uid);
    if (Node* node = findNode(uid, &source))
        removeNode(node, false);
}

// --- peers -----------------------------------------------------------------

Node* NetHost::addNode(const Packet& datagram, const std::wstring& name)
{
    // Called before the node is linked in. Taken names get -1 to -15 added. If all 16 names are
    // taken, the last one tried is kept as it is.
    flushOutgoing();
    auto* node = new Node;
    nodes.addChild(node);
    node->address = datagram.peerAddress;
    const std::wstring base = name.empty() ? L"Anonymous" : name;
    std::wstring chosen;
    for (int i = 0; i < 16; ++i) {
        chosen = i == 0 ? base : base + format(L"-%d", i);
        bool bTaken = false;
        for (BasicLink* link = nodes.firstChild; link && !bTaken; link = link->next)
            bTaken = link != node && nodeOf(link)->name == chosen;
        if (!bTaken)
            break;
    }
    node->name = chosen;
    return node;
}

// next is read before each delete, since the deleted packet's link can no longer be followed.
void NetHost::dropMessagesOf(Node* node)
{
    BasicLink* next = nullptr;
    for (BasicLink* link = inQready.firstChild; link; link = next) {
        next = link->next;
        if (static_cast<Packet*>(link)->sourceNode == node)
            delete link;
    }
}

void NetHost::removeNode(Node* node, bool bNotify)
{
    if (!node)
        return;
    // Sent first, while the node and its address still exist.
    if (bNotify)
        sendDisconnect(node);
    onDisconnect(node);
    onPeerRemoved(node);
    dropMessagesOf(node);
    // Cleared so the client role is never left pointing at a deleted node.
    if (serverNode == node)
        serverNode = nullptr;
    delete node;
}

void NetHost::disconnectNode(OvxBase* peer)
{
    for (BasicLink* link = nodes.firstChild; link; link = link->next) {
        if (link == peer) {
            removeNode(nodeOf(link), true);
            return;
        }
    }
}

// Runs the same steps as removeNode with notification, for every node from the front until none is
// left.
void NetHost::disconnectAll()
{
    while (Node* node = nodeOf(nodes.firstChild)) {
        sendDisconnect(node);
        onDisconnect(node);
        onPeerRemoved(node);
        dropMessagesOf(node);
        if (serverNode == node)
            serverNode = nullptr;
        delete node;
    }
}

// A null address matches a node at any address.
Node* NetHost::findNode(uint32_t uid, const NetAddress* address) const
{
    for (BasicLink* link = nodes.firstChild; link; link = link->next) {
        Node* node = nodeOf(link);
        if (node->nodeUID == uid && (!address || node->address == *address))
            return node;
    }
    return nullptr;
}

Node* NetHost::findNodeByAddress(const NetAddress& address) const
{
    for (BasicLink* link = nodes.firstChild; link; link = link->next)
        if (nodeOf(link)->address == address)
            return nodeOf(link);
    return nullptr;
}

Node* NetHost::findNodeByUID(uint32_t uid) const
{
    return findNode(uid, nullptr);
}

Node* NetHost::firstNode() const
{
    return nodeOf(nodes.firstChild);
}

int NetHost::countNodes() const
{
    // A replay always counts one peer, so with maxNodes 1 it is always full.
    return gameType == GAME_REPLAY ? 1 : nodes.countChildren();
}

bool NetHost::isFull() const
{
    return countNodes() >= maxNodes;
}

void NetHost::countCommand(int code)
{
    // Codes outside the sample's counter range are dropped.
    if (connection && code >= 0 && code < NetStatisticsSample::NUM_COMMANDS)
        ++connection->getCurrentStats()->commandCounts[code];
}

void NetHost::countOutOfOrder()
{
    if (connection)
        ++connection->getCurrentStats()->outOfOrder;
}
