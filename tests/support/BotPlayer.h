#pragma once
// A player that plays by itself: it drives its ship only through the owner
// machine's controls (a mouse moved and clicked), and each frame chooses from
// the world as its own machine sees it. It flies below the nearest enemy, or
// onto the nearest pick-up (a key in sight first, if told so), steps aside
// from enemy shots close above it, holds the fire and satellite buttons, and
// clicks a missile now and then.
// It has no shield and no special powers: its ship is hit, dies, warps in
// again and may lose every life.
#include "engine/present/OvxInput.h"
#include "engine/present/Math3D.h"

#include <cstdint>

class NetRole;
class PlayerInfo;

class BotPlayer {
public:
    // `seed` varies the moments of its missiles.
    explicit BotPlayer(uint32_t seed);
    BotPlayer(const BotPlayer&) = delete;
    BotPlayer& operator=(const BotPlayer&) = delete;

    // The engine's part of a frame on the bot's machine, before that
    // machine's turn: decides from `role`'s world, then becomes the engine's
    // input and polls it. The engine keeps this input until the next call
    // (clear it before the bot goes away).
    void play(NetRole& role, double dt);

    // The bot's own player on `role`, if the server has made it.
    static PlayerInfo* ownPlayer(NetRole& role);

    OvxInput input{nullptr};
    // Veers from enemy bodies closing in (crashes are what end its lives):
    // a bot that must last a whole planet.
    bool bCareful = false;
    // Flies to the nearest key in sight before any other pick-up or enemy,
    // as a player would: a key lies only a few seconds before it stops
    // bouncing and goes.
    bool bKeysFirst = false;
    Vector3 aim;           // world units: where it sends the ship
    int missilesLaunched = 0;

private:
    uint32_t next();
    void button(int index, bool bDown);

    uint32_t state;
    int waited = 0; // frames its ship has waited out of lives
    bool held[OvxInput::NUM_MOUSE_BUTTONS] = {};
};
