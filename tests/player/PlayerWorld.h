#pragma once
// A game in miniature for the player suite: a root offering the game faces,
// with a controller and a display of its own on every machine, and a system
// line call that every machine runs.
#include "engine/net/RootObject.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameRootFace.h"
#include "game/objects/HudFace.h"

#include <string>
#include <vector>

class PlayerTestHud : public HudFace {
public:
    OvxBase* getBonusPopupList() override { return &popups; }
    OvxBase popups;
};

class PlayerTestController : public GameControllerFace {
public:
    PlayerTestController()
    {
        playfield = getPlayfieldBounds();
        // The ship rectangles of a view at scale 1.
        shipRect = {playfield.left + 20, playfield.top - 30, playfield.right - 20, playfield.bottom + 50};
        shipRectOuter = {shipRect.left - 5, shipRect.top + 5, shipRect.right + 5, shipRect.bottom - 5};
    }
    OvxBase* getShipLayer() override { return shipLayer; }
    OvxBase* getPopupLayer() override { return &popupLayer; }
    OvxBase* getEffectsLayer() override { return effectsLayer; }
    OvxBase* effectsLayer = nullptr; // none unless a test draws
    OvxBase popupLayer; // local to each machine, as popups are
    void setMessageForHost(uint32_t hostUID, int kind, int textId, float duration) override
    {
        messages.push_back({hostUID, kind, textId, duration});
    }
    void shakeBackground(float, float) override { ++shakes; }
    bool isNetworkGame() override { return bNetworkGame; }
    struct Message {
        uint32_t hostUID;
        int kind;
        int textId;
        float duration;
    };
    OvxBase* shipLayer = nullptr; // the root on every machine
    std::vector<Message> messages;
    int shakes = 0;
    bool bNetworkGame = false;
};

class PlayerTestRoot : public RootObject, public GameRootFace {
    OVX_DECLARE_CLASS();

public:
    void netReplicate(Packet& packet) override;
    GameControllerFace* getGameController() override { return &controller; }
    OvxBase* getPlayerInfoList() override { return &players; }
    int countPlayers() override { return players.countChildren(); }
    HudFace* getHud() override { return &hud; }
    void addSystemMessage(const std::wstring& text, bool bChat) override;
    void local_addSystemMessage(const std::wstring& text) { lines.push_back(text); }

    PlayerTestRoot() { controller.shipLayer = this; }
    PlayerTestController controller;
    PlayerTestHud hud;
    OvxBase players;
    std::vector<std::wstring> lines; // this machine's system lines
};
