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

    GameControllerFace controller;
    PlayerTestHud hud;
    OvxBase players;
    std::vector<std::wstring> lines; // this machine's system lines
};
