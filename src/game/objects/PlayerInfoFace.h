#pragma once
// The per-player object as the objects see it. The player library's
// `PlayerInfo` derives from it as well as from its engine base and is
// registered under the name's class id (PlayerInfoFace::CLASS_ID); a suite
// below the player library registers a test class under that id instead.
//
// A reference to a player that arrives from outside (a call, a copy) is
// checked with isPlayer before it is taken. Later libraries extend this face
// (fields they read, services as virtual functions) instead of declaring a
// parallel one.
#include "engine/core/RuntimeClass.h"

#include <cstdint>

class OvxBase;

class PlayerInfoFace {
public:
    static constexpr uint32_t CLASS_ID = classIdOf(L"PlayerInfo");
    static constexpr int MAX_PLAYERS = 4;

    PlayerInfoFace() = default;
    virtual ~PlayerInfoFace() = default;
    PlayerInfoFace(const PlayerInfoFace&) = delete;
    PlayerInfoFace& operator=(const PlayerInfoFace&) = delete;

    // The registered player class, or null where none is registered.
    static const RuntimeClass* findClass();
    // Whether `object` is an object of the registered player class that
    // offers this face (false for null).
    static bool isPlayer(const OvxBase* object);
    // The face of `object`, or null when it is not a player.
    static PlayerInfoFace* of(OvxBase* object);
    // The colour of a slot (0 to 3); white for any other slot.
    static uint32_t playerID2color(int slot);

    // Remote call: every machine adds the points to this player.
    virtual void addPoints(int points) = 0;
    // Remote call: every machine shows and awards bonus `type` (0 to 13).
    virtual void giveBonus(int type, int amount) = 0;
    // Counts a kill for this player (called on every machine).
    virtual void onEnemyKilled() = 0;

    int playerID = 0; // the slot, 0 to 3
};
