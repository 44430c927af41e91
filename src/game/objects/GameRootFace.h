#pragma once
#include <string>

// The game's root replicated object as the objects see it. Game flow's
// `MyRootObject` derives from it as well as from the engine's RootObject;
// GameFaces.h finds it through the current role. Later libraries extend it
// rather than declaring a parallel face.
class GameControllerFace;
class HudFace;
class OvxBase;

class GameRootFace {
public:
    GameRootFace() = default;
    virtual ~GameRootFace() = default;
    GameRootFace(const GameRootFace&) = delete;
    GameRootFace& operator=(const GameRootFace&) = delete;

    // Null while no game runs.
    virtual GameControllerFace* getGameController() = 0;
    // The node whose children are the game's players.
    virtual OvxBase* getPlayerInfoList() = 0;
    // The players whose owner id is valid.
    virtual int countPlayers() = 0;
    virtual HudFace* getHud() { return nullptr; }
    // Whether an overlay (or the network status) is open: players' controls
    // are not sampled meanwhile.
    virtual bool isOverlayOpen() { return false; }
    // Every machine shows a system line (a chat line, a join); sent from
    // server code. Without a root that shows lines, nothing.
    virtual void addSystemMessage(const std::wstring& text, bool bChat)
    {
        (void)text;
        (void)bChat;
    }
};
