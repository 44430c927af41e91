#pragma once
// One player of a game on every machine: the controlling machine, slot, name,
// the counters the display shows, the extra-life schedule, the kill chain
// and the ship. Every counter changes through a remote call that the server
// sends, so every machine applies the same changes in the same order.
#include "engine/core/ObjectRef.h"
#include "engine/core/OvxBase.h"
#include "game/objects/PlayerInfoFace.h"

#include <cstdint>
#include <string>

class PlayerObject;
class ProfileData;

class PlayerInfo : public OvxBase, public PlayerInfoFace {
    OVX_DECLARE_CLASS();

public:
    // The host UID of a player whose machine has gone.
    static constexpr uint32_t OWNER_GONE = 0xFEFDFCFBu;
    static constexpr int MAX_NAME = 256;
    static constexpr int MAX_CHAT = 40;
    static constexpr int FOOD_PER_MISSILE = 50;
    static constexpr int START_LIVES = 5;

    PlayerInfo();
    // Destroys the ship too.
    ~PlayerInfo() override;

    void tick(double time, double dt) override;
    void netReplicate(Packet& packet) override;
    // The save block: index, (full form) score, lives, food, extra-life
    // score and step, then missiles, then the ship's block. `profile` caps
    // the lives read and records those written (full form); null: no cap.
    // A reading block with a negative counter fails the packet.
    void serializeSave(Packet& packet, bool bShort, ProfileData* profile);

    // Remote senders; every machine runs the body unless noted.
    void construct(uint32_t newOwnerId, int slot, const std::wstring& newName);
    void setOwner(uint32_t newOwnerId, const std::wstring& newName);
    void setLives(int n);
    void setExtraLife(int nextScore, int step);
    void setMissiles(int n);
    void setFood(int n);
    void addPoints(int points) override;
    void giveBonus(int type, int amount) override;
    // The owner's machine asks; the server runs it and shows the line
    // everywhere.
    void sendChatMessage(const std::wstring& text);
    void setPointerEcho(float x, float y);
    void setPing(float value);

    void local_construct(uint32_t newOwnerId, int slot, const std::wstring& newName);
    void local_setOwner(uint32_t newOwnerId, const std::wstring& newName);
    void local_setLives(int n);
    void local_setExtraLife(int nextScore, int step);
    void local_setMissiles(int n) { missiles = n; }
    void local_setFood(int n);
    void local_addPoints(int points);
    void local_giveBonus(int type, int amount);
    void local_sendChatMessage(const std::wstring& text);
    void local_setPointerEcho(float x, float y);
    void local_setPing(float value) { ping = value; }

    void onEnemyKilled() override;

    // Fatal ("playerID<4") for a slot above 3.
    static uint32_t playerID2color(int slot);
    PlayerObject* getShip() const;
    // Whether this machine is the player's own: its host UID is ownerId.
    bool isLocalPlayer() const;

    uint32_t ownerId = 0;
    ObjectRef ship{this};
    std::wstring name;
    int32_t score = 0;
    int32_t lives = START_LIVES;
    int32_t food = 0;
    int32_t missiles = 0;
    int32_t nextExtraLifeScore = 0;
    int32_t extraLifeStep = 0;
    int32_t damageDealt = 0;
    float ping = 0.0f; // seconds
    bool bOutOfLives = false;
    bool bInputReset = false;
    float pointerEcho[3] = {};
    double chainTime = 0.0; // engine seconds of the latest kill
    int32_t chainCount = 0;
    // What the input sets (the owner's machine sends it): where the ship
    // flies, and whether fire was newly pressed this frame.
    float inputTarget[3] = {};
    bool bFirePressedEdge = false;
    // Pointer and ping echoes: the latest from the owner's machine.
    float ownerPointerX = 0.0f;
    float ownerPointerY = 0.0f;
    double ownerPing = 0.0;

private:
    double lastTickTime = 0.0;
};
