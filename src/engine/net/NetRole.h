#pragma once
// What a machine is in a networked game: the server or a client. The role
// keeps the registry of networked objects (ids equal on every machine), reads
// and writes the command stream through which objects are made, copied and
// called on other machines, and drives the network tick.
//
// The command stream. A payload is a run of commands, each opened by a 2-bit
// code (doBits); the packed bits of consecutive commands share bit bytes, so a
// payload is read with exactly the calls that wrote it:
//
//   0 SPAWNOBJ    class, id        make, register with the next id (must be id)
//   1 SPAWNNAMED  class, id        make, register under id
//   2 COPYOBJ     id, state        the object's netReplicate, then netPostReplicate
//   3 RPCCALL     message class, message (target first)
//
//   A spawn of class index 300 as id 1000, then a call of message class 5 on
//   id 1:   0C AC 02 E8 07 05 01   (codes 0 and 3 share the first byte)
//
// Payloads are outside input. A client takes them only from its server and
// takes every command. The server takes only remote calls of client-callable
// message classes (and of those only what their owner rule allows the
// sending connection, see acceptClientCall). A payload
// that is not sound (a short or malformed read, a class that may not be made
// or called, an id that is taken or out of order) is dropped from that command
// on and the sender's session is ended (a client deletes the objects that
// payload spawned, so a refused first payload leaves none behind; every
// such line names the sender, within a rate limit); a call whose target or
// object argument names no registered object is dropped alone on the server
// (the object may just have died) and ends the session on a client (its
// world has gone apart from the server's).
//
// The transport. The role stands on the datagram host (NetHost), which
// carries payloads to and from the peers: it calls processPacket with each
// complete incoming payload (sourceNode set to the peer it came from), calls
// flushOutgoing right before it adds a peer, sets serverNode on a client, and
// ends a peer's session in disconnectNode. Tests may replace the carrier by
// overriding sendToAll, receiveAll and disconnectNode (an in-process pipe).
#include "engine/core/NetRoleBase.h"
#include "engine/core/Packet.h"
#include "engine/core/RuntimeClassManager.h"
#include "engine/net/NetHost.h"
#include "engine/net/NetRandom.h"
#include "engine/net/NetStatsView.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class FontQuad;
class NetPlayback;
class NetRecorder;
class RootObject;

class NetRole : public NetHost, public NetRoleBase {
public:
    static constexpr int GAME_LOCAL = 0;
    static constexpr int GAME_REPLAY = 4;

    // Command codes.
    static constexpr int SPAWNOBJ = 0;
    static constexpr int SPAWNNAMED = 1;
    static constexpr int COPYOBJ = 2;
    static constexpr int RPCCALL = 3;

    // Quit reasons.
    static constexpr int QUIT_NONE = 0;
    static constexpr int QUIT_USERQUIT = 1;
    static constexpr int QUIT_DISCONNECTED = 2;
    static constexpr int QUIT_GAMEOVER = 3;
    static constexpr int QUIT_PLAYBACKFINISHED = 4;
    static constexpr int QUIT_EMERGENCY = 7;

    // The highest counter a copy of the root may set: far below INT_MAX, so
    // that no stream can run the counter over.
    static constexpr int MAX_RECEIVED_UID = 0x40000000;

    enum class CommandResult {
        Done,
        Dropped, // a call that names an object nobody has, or that its target refuses
        Refused, // the payload is not sound from here on
    };

    // Leaves the role current. netTickInterval in seconds.
    NetRole(int gameType, bool isServer, const std::wstring& productName, double version,
            const std::wstring& playerName, double netTickInterval);
    // Deletes the object tree below the role (the root and everything under
    // it), then every registered object linked nowhere (and what hangs under
    // it), all with no role current. Registered objects that hang in a list
    // outside the tree are left to that list's owner.
    ~NetRole() override;

    // The current role as a NetRole (the only kind of role there is).
    static NetRole* getCurrent() { return static_cast<NetRole*>(NetRoleBase::current); }

    // Makes a role current for the length of a scope and then restores the
    // one before: for code that works on a role outside its tick.
    class Scope {
    public:
        explicit Scope(NetRole* role) : saved(NetRoleBase::current) { NetRoleBase::current = role; }
        ~Scope() { NetRoleBase::current = saved; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        NetRoleBase* saved;
    };

    // The frame: received commands run, then the tree ticks, then on a
    // network tick the commands gathered go out. The arguments are not used:
    // the role keeps its own clock, advanced by frameDelta().
    void tick(double time, double dt) override;
    void render() override;

    // The time step of the current frame in seconds. By default the engine
    // timer's last step (0 without an engine); whoever builds the engine with
    // its debug keys installs the engine's own frame delta here.
    static double (*frameDelta)();

    // Registry. id 0 takes the next id; id 1 makes the object the root and
    // the role's child. On the server, outside code that runs on every
    // machine, registering sends SPAWNOBJ.
    void registerObject(OvxBase* object, int id) override;
    void unregisterObject(OvxBase* object) override;
    // Fatal "Could not find object ID %d" when there is none: for the
    // program's own ids only.
    OvxBase* findObject(int id) const;
    OvxBase* lookupObject(int id) const override;
    void netDeleteObject(OvxBase* object) override;

    // Commands. A payload is recorded first when a recorder is attached.
    void processPacket(Packet& payload) override;
    virtual CommandResult processCommand(Packet& payload, int code);
    void sendRPC(RPC& message) override;
    void sendSpawnObject(OvxBase* object);
    // SPAWNNAMED for every registered object by ascending id, then COPYOBJ
    // for each in the same order; into `packet`, or into outgoing.
    void writeInitialState(Packet* packet = nullptr);
    // netPostSpawn on every registered object, by ascending id.
    void postSpawnAll();
    // A client's first payload, the world it joins: its commands with
    // bReadingWorld set, then postSpawnAll.
    void readWorld(Packet& payload);
    // Sends outgoing to every peer and starts it afresh.
    void flushOutgoing() override;

    // The language text id of the quit reason (the texts 648 to 653).
    int getQuitReasonTextId() const;
    // Its text in the current language (through NetHost::textOf).
    std::wstring getQuitReasonText() const;

    // Plays a recording instead of receiving: one due payload per network
    // tick; quitReason becomes QUIT_PLAYBACKFINISHED at its end. A file that
    // cannot be opened or read as a recording finishes at once (logged; the
    // reason is in the playback's `failure`).
    void startPlayback(const std::wstring& fileName);
    // Records every payload this role takes from now on into a new file
    // (the header first). False when the file cannot be written.
    bool startRecording(const std::wstring& fileName);
    NetPlayback* getPlayback() const { return netPlayback.get(); }
    NetRecorder* getRecorder() const { return recorder.get(); }
    // Ends the recording (the feedback upload sends the file afterwards).
    void deleteRecorder();

    // The statistics display (debugLevel bit 0x200): builds the view and
    // hands it to the painter, which the presentation installs.
    virtual void drawStats(float x, float y, float z, FontQuad* font);
    NetStatsView buildStatsView(float x, float y, float z) const;
    static void (*statsPainter)(const NetStatsView& view, FontQuad* font);
    static constexpr int DEBUG_NETSTATS = 0x200;
    // The logical screen's bottom edge; the graphs sit 2 to 50 units above it.
    static constexpr float SCREEN_BOTTOM = -240.0f;

    // The controls the role reads (engine scan codes): held now, or held in
    // the previous frame. None without an engine; the engine installs its
    // input service's states.
    static bool (*controlHeld)(int code, bool bPrevious);
    // The modifier state of the input service (4: Ctrl and Alt).
    static int (*controlModifiers)();
    static constexpr int KEY_X = 0x2D;
    static constexpr int KEY_F11 = 0x57;
    static constexpr int MOD_CTRL_ALT = 4;

    // Whether the server runs a client-callable call from this peer: only
    // when the message class's owner rule passes for it (RPC::CallOwner).
    // Undeclared rules, objects nobody owns and unknown players all refuse.
    bool acceptClientCall(const RPC& message, const OvxBase* node) const;
    // The connection (peer) that owns an object on the server, for the owner
    // rules; null: no client. The record goes with the object and with the
    // peer's session.
    void setOwner(const OvxBase* object, const OvxBase* node);
    const OvxBase* ownerOf(const OvxBase* object) const;
    // A line about what a peer sent, naming the peer (address and port, the
    // player's name where known, or the recording), within the rate limit
    // of such lines: every refusal goes through here.
    void peerLine(const Packet& payload, const wchar_t* function, const std::wstring& text);
    std::wstring describeSource(const OvxBase* peer) const;

    // The player object an object belongs to, for CallOwner::TargetPlayer.
    // None here: the game's server role names it (the player's own record
    // for its ship, its options, ...).
    virtual const OvxBase* playerObjectOf(const OvxBase* object) const;
    // A client's round trip to its server in seconds; false where there is
    // no connection to a server (the server itself, a replay).
    virtual bool getServerRoundTrip(double& seconds) const;

    RootObject* root = nullptr; // id 1, a child of the role
    NetRandom netRandom;
    int nextObjectUID;
    bool bGameFlag = false; // the game layer's; the role does not read it
    // While set the role plays no sound: the game sets it on the second
    // client role of a machine, so that each event is heard once.
    bool bSilent = false;
    // Set on the role of the second player of a shared machine: it steers
    // with the second player's bindings and never with the pointer.
    bool bSecondPlayer = false;
    int quitReason = QUIT_NONE;
    std::unordered_map<int, OvxBase*> objectMap; // not owned
    Packet outgoing;
    bool bNetTick = false; // this frame had a network tick
    // Set while a client reads the world it joins (readWorld): the server
    // wrote it when it admitted the client, before its own turn of that
    // frame, where every other copy holds the sender's state after its turn.
    bool bReadingWorld = false;
    int netTickCount = 0;
    double localTime = 0.0;       // seconds
    double timeStep = 0.0;        // seconds
    double nextNetTickTime = 0.0; // seconds
    double netTickInterval;       // seconds
    int rpcCounts[RPCCOUNT] = {}; // calls sent per class index since the last network tick
    int lastRpcCounts[RPCCOUNT] = {};

protected:
    void forget(OvxBase* object) override;
    void onPeerRemoved(OvxBase* node) override;

private:
    std::unique_ptr<NetRecorder> recorder;
    std::unique_ptr<NetPlayback> netPlayback;
    // The source of played payloads: a replay client has no peers.
    std::unique_ptr<OvxBase> playbackSource;
    std::unordered_map<int, const OvxBase*> owners; // object id -> owning peer

    CommandResult spawn(Packet& payload, int code);
    CommandResult copy(Packet& payload);
    CommandResult call(Packet& payload);
    // Logs, then ends the session of the payload's sender; a client deletes
    // what the payload spawned.
    void refusePayload(Packet& payload);
    // Unregisters and deletes every registered object linked nowhere.
    void deleteUnlinked();
    // The objects the payload being read has spawned, deleted with no role
    // current (their registered children with them).
    void deleteSpawnedByPayload();
    std::vector<int> payloadSpawns; // ids, in the order of the spawns
};

// The current network role.
#define THEROLE (NetRole::getCurrent())
