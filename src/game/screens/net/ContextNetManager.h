#pragma once
// The screen that starts and carries a game: it makes the game's server and
// client roles (and, for network games, the socket), logs what happens, and
// once the local client is connected gives the whole screen to the game,
// ticking the roles and drawing the client's copy. When the client's quit
// reason is set it stops; a game on this machine then closes the screen
// (after a game over with the Hall of Fame pushed above it).
//
// States (the timed state, changed only here and at once by setStateNow):
//   1 registering, 2 waiting for a match (internet games only),
//   3 waiting for the remote client, 4 game hosted elsewhere, 5 creating
//   the local client, 6 waiting for it, 7 playing, 8 stopped.
// Game types: 0 one player on this machine, 1 two players on this machine,
// 2 local network (a search by broadcast, hosting when nobody answers),
// 3 internet (registration and matching through the master server, see
// MasterServerProtocol; then hosting or joining the matched player), 4 the
// replay of the network recording.
//
// The application's `netManager` points here while the screen exists.
#include "engine/core/FrameIntervals.h"
#include "engine/core/NetAddress.h"
#include "engine/net/LineRateLimit.h"
#include "game/app/menu/ContextMenu.h"

#include <cstdint>
#include <string>

class GameClient;
class GameConfiguration;
class GameServer;
class GlobalGame;
class MenuItemButton;
class MessageViewer;
class NetConnection;
class Packet;
class ProgressBar;
class WorldMap;

class ContextNetManager : public ContextMenu {
public:
    enum State {
        REGISTERING = 1,
        WAITING_FOR_MATCH = 2,
        WAITING_FOR_REMOTE = 3,
        HOSTED_ELSEWHERE = 4,
        CREATING_LOCAL = 5,
        WAITING_FOR_LOCAL = 6,
        PLAYING = 7,
        STOPPED = 8,
    };
    enum GameType { GAME_LOCAL = 0, GAME_TWO_PLAYERS = 1, GAME_LAN = 2, GAME_INTERNET = 3, GAME_REPLAY = 4 };
    static constexpr const wchar_t* PRODUCT = L"PV7Emberfeast";
    static constexpr uint16_t LAN_PORT = 23016;
    static constexpr int LAN_MAX_PLAYERS = 4;
    static constexpr double LOCAL_WAIT = 5.0;  // seconds for a client to connect
    static constexpr double REMOTE_WAIT = 5.0; // seconds for a remote client
    static constexpr double ELSEWHERE_WAIT = 3.0;
    static constexpr double REPLY_WAIT = 3.0;     // seconds for a registration reply
    static constexpr int REGISTER_ATTEMPTS = 3;
    static constexpr double MATCH_WAIT = 10.0;    // seconds before "Start anyway"
    static constexpr double PROBED_HOST_DELAY = 5.0; // next heartbeat after an in-game match
    // The start of a game whose frames are logged apart, phases and all.
    static constexpr double FIRST_STRETCH = 1.0; // seconds

    // Logs the request, clears the highlighted high-score row and runs start,
    // so the first state is entered before the first frame.
    ContextNetManager(GlobalGame& app, int gametype, bool bFriendsGame, bool bDoNotMatch);
    // reset, then the application forgets this screen.
    ~ContextNetManager() override;

    // The net manager of the application, when there is one.
    static ContextNetManager* current();
    // True when the datagram comes from the configured master server: it
    // goes to the net manager's in-game handling (or nowhere without one)
    // and never to the engine's protocol.
    static bool routeMasterServerPacket(Packet& datagram);
    // The master server's address from its stored form (family 2, port and
    // address in network order); 0.0.0.0:0 when the family is not 2.
    static NetAddress masterServerAddress(const GameConfiguration& config);
    // The version text of the product read as a number (4.17).
    static double productVersion();

    // Master-server datagrams (the bytes: MasterServerProtocol). Without a
    // socket or a configured master server they are built and dropped.
    // sendHeartbeat moves the next heartbeat an interval on and, asking for a
    // reply, sets the timer to REPLY_WAIT.
    void sendHeartbeat(bool bReplyRequested, bool bHosting);
    void sendLeave();
    void sendProbe(const NetAddress& peer);
    // A master-server datagram that arrived on a game role's socket: a match
    // naming this machine as host probes the other player.
    void onInGameMasterServerPacket(Packet& datagram);

    void tickContents(double time, double dt) override;
    void renderContents() override;
    void onActivate(bool bFirst) override;
    void onDeactivate(bool bClosing) override;
    void onStateChange() override;
    void onTimerExpired();
    // Logs the frame intervals of the game's first second and the phases of
    // its long frames, each line headed by `what` ("Replay", "Game").
    void logFirstSecond(const wchar_t* what);
    // Enters s at once unless it is the state already asked for.
    void setStateNow(int s);
    void setTimer(double seconds);

    // Game set-up (ContextNetManagerSetup.cpp).
    void start();
    void reset();
    void hostNow();
    // hostNow without the state change: a server on the lent socket with the
    // configured maximum of players. False (logged) without a socket or with
    // a server already there.
    bool createHostServer();
    void startLocalGame();
    void startTwoPlayerGame();
    // Entering state 5: the client of a network game.
    void createLocalClient();
    // The new local client records what it takes when the command line
    // asked for it (before its first payload: the header holds the
    // generator's starting state).
    void recordIfAsked();
    // State 6 ran out in a local-network game that found no host.
    void localNetworkFallback();

    // A line of the screen's log.
    void log(const std::wstring& line);
    // The game's view replaces the menu: a client that replays or is
    // connected, while the screen is not closing.
    bool isClientShown() const;

    // Where the local-network search goes (the broadcast address on the
    // game's port) and the port this machine then serves on; tests aim the
    // search at a loopback address and serve on a free port.
    static NetAddress lanSearchAddress;
    static uint16_t lanServerPort;

    MessageViewer* messageViewer = nullptr; // children
    uint32_t requestId = 0;
    int gametype;
    bool bFriendsGame;
    bool bDoNotMatch;
    double timerLeft = 0.0;     // seconds
    double timerDuration = 0.0; // seconds
    int attempts = 0;
    double heartbeatInterval = 600.0; // seconds
    double nextHeartbeatTime = 0.0;   // engine seconds
    NetConnection* connection = nullptr; // owned
    GameServer* server = nullptr;        // owned
    GameClient* client = nullptr;        // owned
    GameClient* secondClient = nullptr;  // owned
    NetAddress peerAddress{0, 0};
    bool bHost = false;
    WorldMap* worldMap = nullptr; // a child while shown
    ProgressBar* progressBar = nullptr;
    MenuItemButton* cancelItem = nullptr;
    MenuItemButton* tryAgainItem = nullptr;
    MenuItemButton* startAnywayItem = nullptr;

private:
    void enterState(int s);
    void tickState();
    void pollButtons();
    // States 1 and 2: one datagram from the socket, when it is a reply.
    void readMasterServerReply();
    void onRegistrationTimeout();
    void onMatch(const NetAddress& peer, bool bHostHere, const float location[3]);
    // Sends the packet to the configured master server when there is one.
    void sendToMasterServer(Packet& datagram);
    // A rate-limited line about a master-server datagram that was ignored.
    void ignoredReply(const std::wstring& why);
    // A role's arguments.
    std::wstring playerName() const;

    GlobalGame& app;
    LineRateLimit ignoredLines;
    // The engine's frame intervals when a replay began: its end logs the
    // pacing of the replay alone.
    FrameIntervals intervalsAtReplayStart;
};
