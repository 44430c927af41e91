#pragma once
// One player of a game on every machine: the controlling machine, slot, name,
// the counters the display shows, the extra-life schedule, the kill chain
// and the ship. Every counter changes through a remote call that the server
// sends, so every machine applies the same changes in the same order.
#include "engine/core/ObjectRef.h"
#include "engine/core/OvxBase.h"
#include "engine/present/Math3D.h"
#include "game/objects/PlayerInfoFace.h"

#include <cstdint>
#include <deque>
#include <string>

class GameConfiguration;
class PlayerObject;
class ProfileData;
class SavePacket;
struct SavedPlayer;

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
    // The save block, both directions over the record: the player's index in
    // the packet's identity table; in the full form score, lives, food,
    // extra-life score and step; then missiles; then the ship's block.
    void serializeSave(SavePacket& packet, bool bShort, SavedPlayer& block);
    // Writes this player's block. The full form records the lives (and the
    // ship the power) as the profile's carried values; null: none recorded.
    void writeSave(SavePacket& packet, bool bShort, ProfileData* profile);
    // Reads a block into `block` and checks it whole: counters not negative,
    // the ship's weapon and every dock's satellite sound. Nothing live
    // changes. In the full form `profile` caps the lives and the power read
    // (null: no cap). False, with the packet failed and a log line, for a
    // damaged block.
    [[nodiscard]] bool readSave(SavePacket& packet, bool bShort, const ProfileData* profile, SavedPlayer& block);
    // After the whole save has read cleanly: the counters, the weapon, and
    // the satellites the packet made, registered and docked.
    void applySave(SavePacket& packet, bool bShort, const SavedPlayer& block);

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
    // The owner's machine sends its controls to the server.
    void setInput(const Vector3& pointer, const Vector3& target, bool fire, bool altFire, bool missile,
                  int code, int character);

    void local_construct(uint32_t newOwnerId, int slot, const std::wstring& newName);
    void local_setOwner(uint32_t newOwnerId, const std::wstring& newName);
    void local_setLives(int n);
    void local_setExtraLife(int nextScore, int step);
    void local_setMissiles(int n) { missiles = n; }
    void local_setFood(int n);
    // A player out of lives earns nothing, unless `bEvenOutOfLives` (the key's
    // points).
    void local_addPoints(int points, bool bEvenOutOfLives = false);
    void local_giveBonus(int type, int amount);
    void local_sendChatMessage(const std::wstring& text);
    void local_setPointerEcho(float x, float y);
    void local_setPing(float value) { ping = value; }
    // The server: stores the input and derives the edges against the
    // buttons before this frame's first message.
    void local_setInput(const Vector3& pointer, const Vector3& target, bool fire, bool altFire, bool missile,
                        int code, int character);

    // The owner's machine, every frame: samples the controls into the
    // local target and the accumulators, then on a network tick sends them.
    void sampleInput(double time, double dt);
    // The server, every frame: edges of a frame without a message end.
    void expireInputEdges();
    // World target for a pointer (logical units from the screen centre).
    Vector3 pointerToTarget(const Vector3& pointer);
    // Where the server has the ship: the target sent one round trip ago.
    // Only where this role has a connection to a server.
    void updateDelayedTarget(double time, double dt);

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
    // The input the server last received from the owner's machine. The
    // edges last for the frame whose message brought them.
    Vector3 inputPointer;
    float inputTarget[3] = {}; // the ship follows it
    bool bTargetStill = false; // moved less than 1 unit since the last message
    bool bFire = false, bFirePressed = false, bFireReleased = false;
    bool bAltFire = false, bAltFirePressed = false, bAltFireReleased = false;
    bool bMissile = false, bMissilePressed = false, bMissileReleased = false;
    int32_t controlCode = 0; // a control newly pressed on the owner's machine
    int32_t typedChar = 0;   // a UTF-16 unit typed there
    int32_t inputFrame = -1; // engine frame of the last message
    bool bPrevFire = false, bPrevAltFire = false, bPrevMissile = false;
    double ownerPing = 0.0;

    // The owner's machine only. Pointer positions are logical units from
    // the screen centre; targets are world units.
    static constexpr float MAX_KEY_SPEED = 512.0f; // logical units per second
    static constexpr int TOUCH_POINTER_OFFSET = 50; // logical units above the finger
    Vector3 localPointer;
    Vector3 localTarget;
    Vector3 keyVelocity; // logical units per second
    float maxKeySpeed = MAX_KEY_SPEED;
    bool bPointerActive = true;
    int32_t pointerOffset = 0;
    bool bAccFire = false, bAccAltFire = false, bAccMissile = false;
    int32_t accControlCode = 0;
    int32_t accTypedChar = 0;
    struct InputSample {
        double time; // game seconds
        Vector3 target;
    };
    std::deque<InputSample> inputHistory; // oldest first
    Vector3 delayedTarget; // the target one round trip ago
    Vector3 targetDelta;
    float normVelocity[2] = {};

    // The settings the controls are read with: the application's by
    // default (defaults outside the application).
    static const GameConfiguration* (*controlSettings)();

private:
    double lastTickTime = 0.0;
};
