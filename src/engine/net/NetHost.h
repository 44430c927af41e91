#pragma once
// The lower half of every network role: one UDP endpoint and a list of peers.
// It runs the connection handshake with special datagrams, carries the
// role's messages to a peer as numbered, acknowledged, CRC-checked normal
// datagrams of at most 512 bytes of payload, hands arriving chunks to the
// peer for ordering and reassembly, and once per network step passes every
// complete message to processPacket and drops peers silent for 5 seconds.
// The datagram layouts are drawn at the top of NetHost.cpp.
//
// Trust: a special datagram's answer (ACCEPT, REFUSE) is taken only from the
// address being connected to; DISCONNECT and normal datagrams only from a
// peer's exact address and port with its identity. Every CONNECT passes
// admitConnect first. A repeated CONNECT from a peer that has a node is only
// noted; no special datagram is ever repeated, so a lost ACCEPT leaves the
// server's node to time out, and the client's next request is accepted anew.
#include "engine/core/BasicLink.h"
#include "engine/core/NetAddress.h"
#include "engine/core/OvxBase.h"
#include "engine/core/Packet.h"
#include "engine/net/LineRateLimit.h"

#include <cstdint>
#include <string>

class NetConnection;
class Node;

class NetHost : public OvxBase {
public:
    static constexpr uint32_t SPECIAL_MARKER = 0xFEFDFCFB;
    enum SpecialType { CONNECT = 0, ACCEPT = 1, REFUSE = 2, DISCONNECT = 3 };
    static constexpr int MAX_FRAGMENT = 512; // payload bytes per datagram
    static constexpr int MAX_PRODUCT_NAME = 32; // characters
    static constexpr int MAX_PLAYER_NAME = 16;  // characters
    static constexpr int MAX_REASON = 255;      // characters of a refusal text
    static constexpr int GAME_REPLAY = 4;       // the replay client counts as having one node
    // The oldest version either side plays with, as text and as a number.
    static constexpr const wchar_t* MIN_VERSION_TEXT = L"4.16";
    static constexpr double MIN_VERSION = 4.16;

    // Language text ids of the refusals.
    static constexpr int ERRORSERVERISFULL = 642;
    static constexpr int ERRORINCOMPATIBLEGAME = 643;
    static constexpr int ERRORMINVERSIONCLIENT = 644;
    static constexpr int ERRORMINVERSIONSERVER = 645;
    // Language text ids of the quit reasons (NetRole::getQuitReasonText).
    static constexpr int QUITDISCONNECTED = 648;
    static constexpr int QUITUSERQUIT = 649;
    static constexpr int QUITGAMEOVER = 650;
    static constexpr int QUITPLAYBACKFINISHED = 651;
    static constexpr int QUITEMERGENCY = 652;
    static constexpr int QUITUNKNOWN = 653;

    NetHost(int gameType, bool bServer, const std::wstring& productName, double version,
            const std::wstring& playerName);
    // Says DISCONNECT to every peer still there, then deletes the connection
    // when it owns it.
    ~NetHost() override;

    // Hooks of the role (all empty here).
    virtual void onConnect(Node* node);
    virtual void onDisconnect(Node* node);
    // One complete incoming message, read from its start; sourceNode is the
    // peer.
    virtual void processPacket(Packet& message);
    virtual void onRefused(const std::wstring& reason);
    // A peer is about to go (after onDisconnect): whatever names it goes too.
    virtual void onPeerRemoved(OvxBase* node);
    // Sends what the role has gathered for all peers; called right before a
    // peer is added, so that it reaches only the peers already there.
    virtual void flushOutgoing();
    // One received datagram; a role may divert some before calling this.
    virtual void serviceInPacket(Packet& datagram);
    // Asked for every CONNECT a server receives, before anything else is done
    // with it: false drops the request unanswered. Every request is admitted
    // here; a role that plays on one machine only answers for its own peers.
    virtual bool admitConnect(const NetAddress& source);

    // A whole message to one peer, in fragments.
    void sendToNode(Packet& message, Node* node);
    virtual void sendToAll(Packet& message);
    // The receive step: drain the connection, deliver the complete messages,
    // drop silent peers.
    virtual void receiveAll();
    // Ends a peer's session (with DISCONNECT) when it is one of this host's.
    virtual void disconnectNode(OvxBase* node);
    // One command of this code written by the role.
    virtual void countCommand(int code);
    void countOutOfOrder();

    void sendConnect(const NetAddress& address);
    void sendAccept(Node* node);
    void sendRefuse(const NetAddress& address, const std::wstring& reason);
    void sendDisconnect(Node* node);

    Node* addNode(const Packet& datagram, const std::wstring& name);
    void removeNode(Node* node, bool bNotify);
    void disconnectAll();

    // With an address, the port counts too.
    Node* findNode(uint32_t uid, const NetAddress* address) const;
    Node* findNodeByAddress(const NetAddress& address) const;
    Node* findNodeByUID(uint32_t uid) const;
    Node* firstNode() const;
    int countNodes() const;
    bool isFull() const;

    // The text of a language id for the refusals and the quit reasons; by
    // default the English texts. The engine installs the language service's lookup.
    static std::wstring (*textOf)(int id);
    // Where the network events of the console go ("%s %s |   %s" lines); by
    // default the log.
    static void (*consoleLine)(const std::wstring& line);

    NetConnection* connection = nullptr; // set by whoever starts the role
    bool bOwnsConnection = false;
    uint32_t hostUID = 0;
    int gameType;
    BasicLink nodes; // Nodes, in order of creation
    int maxNodes = 0;
    double nodeTimeout = 5.0; // seconds without in-order progress
    BasicLink inQready;       // complete messages waiting for processPacket
    const bool bServerHost;
    std::wstring productName;
    double version;
    std::wstring playerName;
    // Log lines that outside traffic causes, each kind within its own rate
    // limit; the number held back is written as one line a second later.
    enum LineKind { LINE_CONNECT, LINE_DISCONNECT, LINE_STRAY_ANSWER, LINE_CHUNK, LINE_PAYLOAD, NUM_LINE_KINDS };
    // A peer as the log names it: "address:port", with the name it joined
    // under on a server ("1.2.3.4:23016 (player Bob)").
    std::wstring describePeer(const OvxBase* peer) const;
    // A client's peer for its server, set when the server accepts.
    OvxBase* serverNode = nullptr;
    // The address the last CONNECT went to; answers come only from there.
    NetAddress connectAddress{0, 0};
    bool bConnecting = false;

protected:
    // "%s %s |   %s": the side, the function, the message.
    void console(const wchar_t* function, const std::wstring& message) const;
    // A line of a kind outside traffic causes, to the console or the log,
    // unless its kind is over its rate.
    void limitedLine(LineKind kind, const wchar_t* function, const std::wstring& message, bool bConsole);
    // Writes the counts held back in seconds that have passed.
    void writeHeldLines();

private:
    void serviceInPacketSpecial(Packet& datagram);
    void serviceInPacketNormal(Packet& datagram, uint32_t uid);
    void handleConnect(Packet& datagram);
    // Reads the product name and version that a CONNECT or an ACCEPT carries;
    // false when the datagram is short, or when the product is not ours (the
    // sender is refused then, and no version is read).
    bool readPeerVersion(Packet& datagram, double& version);
    void handleAccept(Packet& datagram);
    void handleRefuse(Packet& datagram);
    void handleDisconnect(Packet& datagram);
    void sendDatagram(const Packet& message, int offset, int length, Node* node);
    void sendSpecial(Packet& packet, const NetAddress& destination);
    void dropMessagesOf(Node* node);

    Packet sendPacket; // every normal datagram is built here
    LineRateLimit lineLimits[NUM_LINE_KINDS];
};
