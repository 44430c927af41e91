#pragma once
// The root of every game's replicated tree (id 1 on every machine): the
// player list, the game controller and the context overlay. On the server
// it starts the game and admits and removes players; on every machine it
// pauses the game while an overlay is shown (the players keep ticking, so
// their input still flows).
//
// Outside input it meets: a client's close request (any id; only the current
// overlay's closes it), the copy a joining client reads (the references must
// name objects of the right classes), connection names (never a format).
#include "engine/core/ObjectRef.h"
#include "engine/net/RootObject.h"
#include "game/objects/GameRootFace.h"

#include <cstdint>
#include <functional>
#include <string>

class ChatEntryLine;
class Context;
class GameController;
class PlayerInfo;

class MyRootObject : public RootObject, public GameRootFace {
    OVX_DECLARE_CLASS();

public:
    // The owner of a player whose machine is gone (or the restored one).
    static constexpr uint32_t OWNER_NONE = 0xFEFDFCFBu;
    static constexpr int MAX_PLAYER_IDS = 16;
    static constexpr int MAX_MESSAGE = 256;
    static constexpr int TEXT_PLAYER_JOINED = 654; // "Player '%s' joined."
    static constexpr int TEXT_PLAYER_LEFT = 655;   // "Player '%s' has left the game."

    // The overlay goes through the object model, then the root.
    ~MyRootObject() override;

    // Nothing until a player is in; with an overlay only the player list
    // ticks here (and the overlay on clients), else every child.
    void tick(double time, double dt) override;
    // The overlay instead of the game while there is one.
    void render() override;
    // OvxBase's part, gameController, playerInfoList, contextOverlay, then
    // the next object id.
    void netReplicate(Packet& packet) override;
    void addPropertiesTo(PropertyContainer* container) override;

    // Server: the player list and the controller, built on every machine.
    void start() override;
    // Server: the node is the peer's connection (its id and player name).
    void onPlayerConnected(OvxBase* node) override;
    void onPlayerDisconnected(OvxBase* node) override;
    void server_playerConnected(uint32_t connectionId, const std::wstring& name, OvxBase* node);
    // A connection without a player (never admitted, or reported twice) is
    // logged and ignored.
    void server_playerDisconnected(uint32_t connectionId);

    PlayerInfo* findPlayerInfoByOwner(uint32_t ownerId);
    // Client roles only (fatal elsewhere): the player of this machine.
    PlayerInfo* findLocalPlayerInfo();
    // A local game with one player only (fatal otherwise).
    PlayerInfo* findSoloPlayerInfo();
    // The same player on every machine (the replicated generator); null
    // without players.
    PlayerInfo* findRandomPlayerInfo();
    // From the private generator: only outside code that runs on every
    // machine (fatal inside it).
    PlayerInfo* findRandomPlayerInfo_local();
    // The players with an owner.
    int countPlayers() override;
    // "wave W, score S, lives L", a score and lives for each player in the
    // list's order: how far a game got, the same on every machine.
    std::wstring describeProgress();
    // An open chat line counts: the players' controls are not sampled
    // while it takes the keys.
    bool isOverlayOpen() override { return getContextOverlay() != nullptr || isChatOpen(); }
    // The first player's id from the profile's engine colour, else the
    // lowest id no player has (fatal when all 16 are taken).
    int getAvailablePlayerID();

    // Senders. set/clear: every machine; close: a client's request the
    // server runs; addSystemMessage: every client.
    void setContextOverlay(Context* overlay);
    void clearContextOverlay();
    void closeContextOverlay(int overlayId);
    void addSystemMessage(const std::wstring& text, bool bBeep) override;

    void local_setContextOverlay(Context* overlay);
    // What an overlay pauses takes no further tick in the current turn.
    void pauseRestOfTurn();
    void local_clearContextOverlay();
    void server_closeContextOverlay(int overlayId);
    void local_addSystemMessage(const std::wstring& text, bool bBeep);

    GameControllerFace* getGameController() override;
    // The controller's display (null before the controller is built).
    HudFace* getHud() override;
    OvxBase* getPlayerInfoList() override { return playerInfoList.target; }
    GameController* getController() const;
    Context* getContextOverlay() const;

    // Where a client's system lines go: this machine's message viewer (the
    // game client installs it); the log when none is installed.
    static std::function<void(const std::wstring& text)> messageViewer;

    // References that clear themselves when their object goes.
    ObjectRef playerInfoList{this}; // a PlayerList
    ObjectRef gameController{this}; // a GameController
    ObjectRef contextOverlay{this}; // a Context

    // --- Chat line and pause menu ---
    static constexpr int GAME_NETWORK_SERVER = 2; // the game types with chat
    static constexpr int GAME_NETWORK_CLIENT = 3;
    static constexpr int KEY_ESCAPE = 1;
    static constexpr int KEY_PAUSE = 197;
    bool isChatOpen() const { return chatEntryLine != nullptr; }
    // Clients of network games: the chat key released opens the line, a
    // finished line goes; the open line ticks.
    void tickChatLine(double time, double dt);
    // Server: the first player's newly reported Escape or Pause opens the
    // pause menu when no overlay is shown.
    void openPauseMenuOnRequest();
    ChatEntryLine* chatEntryLine = nullptr; // this machine's; never replicated

    // --- Resuming a saved mission (server of a local game) ---
    static constexpr double RESUME_DELAY = 3.0; // seconds to the chapter title
    static constexpr int STATE_CHAPTER_TITLE = 4;
    // The profile's WAVE save, else its PLANET save, else nothing. A save is
    // outside input and checked whole (the controller's block, the player's
    // block, no byte left over) before the controller takes it; one that
    // fails counts as absent: its flag is cleared, the file stays, a log
    // line says why. True when a mission was resumed.
    bool resumeSavedMission();
};
