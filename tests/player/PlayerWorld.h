#pragma once
// A game in miniature for the player suite: a root offering the game faces,
// with a controller and a display of its own on every machine, and a system
// line call that every machine runs.
#include "engine/core/Ovx.h"
#include "engine/net/RootObject.h"
#include "engine/present/OvxInput.h"
#include "game/app/GameConfiguration.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameRootFace.h"
#include "game/objects/HudFace.h"

#include <string>
#include <vector>

struct ObjectView;

class PlayerTestHud : public HudFace {
public:
    OvxBase* getBonusPopupList() override { return &popups; }
    // The touch buttons where the tests place them (none by default).
    bool getTouchButton(int button, Vector3& position) override
    {
        if (!bTouchButtons || button < 0 || button > TOUCH_FIRE)
            return false;
        position = touchButtons[button];
        return true;
    }
    OvxBase popups;
    bool bTouchButtons = false;
    Vector3 touchButtons[3] = {{-360.0f, 200.0f, 0.0f}, {300.0f, -180.0f, 0.0f}, {360.0f, -180.0f, 0.0f}};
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
    // The play-field layers a test gives (none by default: no bullets).
    OvxBase* getLayer(int layer) override
    {
        return layer >= 0 && layer < NUM_LAYERS ? layers[layer] : nullptr;
    }
    OvxBase* layers[NUM_LAYERS] = {};
    OvxBase popupLayer; // local to each machine, as popups are
    void setMessageForHost(uint32_t hostUID, int kind, int textId, float duration) override
    {
        messages.push_back({hostUID, kind, textId, duration});
    }
    void shakeBackground(float, float) override { ++shakes; }
    // Recorded, not dealt: the blast's own rule is the flow suite's.
    struct Blast {
        int sourceId; // the source's network id (0 for none)
        int amount;
        int flags;
        Vector3 at;
    };
    void damageAllEnemies(OvxBase* source, int amount, int flags, float x, float y, float z) override
    {
        blasts.push_back({source ? source->objectUID : 0, amount, flags, Vector3(x, y, z)});
    }
    std::vector<Blast> blasts;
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
    bool isOverlayOpen() override { return bOverlay; }
    void addSystemMessage(const std::wstring& text, bool bChat) override;
    void local_addSystemMessage(const std::wstring& text) { lines.push_back(text); }

    PlayerTestRoot() { controller.shipLayer = this; }
    PlayerTestController controller;
    PlayerTestHud hud;
    OvxBase players;
    std::vector<std::wstring> lines; // this machine's system lines
    bool bOverlay = false;
};

// The engine's input and the players' settings as one machine's: controls
// are held by setting their state (no device), the settings are defaults.
// install() hands both to the engine and the players; frame() is the
// engine's part of a frame (frame number, poll).

struct InputRig {
    OvxInput input{nullptr};
    GameConfiguration config{GameConfiguration::DETACHED};
    Ovx* engine = nullptr;

    void install(Ovx& e);
    // Restores the players' default settings.
    void uninstall();
    void frame(double dt);
    void hold(int code, bool bHeld) { input.controlState[code] = bHeld ? OvxInput::HELD : 0; }
};

// For the lockstep view (describeObject) of a suite whose ships stand where
// the server has them on every machine: the server's warp-in ring, which
// never moves and is drawn nowhere, is viewed at its ship, where each client
// draws its own ring.
void viewServerRingAtItsShip(OvxBase& object, ObjectView& view);
