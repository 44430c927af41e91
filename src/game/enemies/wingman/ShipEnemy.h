#pragma once
// The wingman: a second ship in the other hull that flies with one player.
// Again and again it swoops in from behind (against the scroll direction)
// to a point near that player's ship and, when the player has pressed fire
// since the swoop began, joins in with bursts of four-barrelled machine-gun
// fire straight ahead; its shots are that player's. It has no shapes, no
// health, and counts for nothing. The game controller makes it (through
// WingmanSpawnEntry) in a local game with the option on.
//
// The swoop is decided on the server (its draws from the private
// generator); the fly-past and the shots reach every machine as calls
// carrying 16-bit floats, which the server also applies rounded.
#include "game/flow/WingmanSpawnEntry.h"
#include "game/objects/Enemy.h"

#include <memory>

class PlayerInfo;
class SpaceshipSkin;

class ShipEnemy : public Enemy, public WingmanSpawnEntry {
    OVX_DECLARE_CLASS();

public:
    enum : int32_t { STATE_REARM = 0, STATE_PLACE = 1, STATE_SWOOP = 2, STATE_SHOT = 3 };
    static constexpr double START_DELAY = 3.0;   // seconds far off screen
    static constexpr double PLACE_SECONDS = 1.0; // before the first swoop
    static constexpr double SWOOP_SECONDS = 1.0;
    static constexpr double SHOT_INTERVAL = 0.095;
    static constexpr double NEXT_SWOOP_DELAY = 0.2; // after a burst's last shot
    static constexpr float BULLET_SPEED = 3000.0f;  // units per second
    static constexpr float SWOOP_RADIUS = 70.0f;    // units from the ship

    ShipEnemy();
    ~ShipEnemy() override;

    // Enemy's part (timed state), the fly-past, fire arming (server), the
    // clients' bank, then the position and the scroll-direction heading.
    void tick(double time, double dt) override;
    // The Enemy image, then the ship.
    void render() override;
    // Enemy's part, state (signed varint), time in state (16-bit float),
    // burstLeft (signed varint). A state outside 0 to 3 fails the copy.
    void netReplicate(Packet& packet) override;
    // The hull opposite the players' ships; thrust 0.5.
    void netPostReplicate() override;
    void local_onStateChange() override;

    // WingmanSpawnEntry: sends construct.
    void constructWingman(OvxBase* player) override;

    // Remote senders.
    void construct(OvxBase* player);
    void flyPast(const Vector3& shipPosition, const Vector3& point);
    // `sign` +1 or -1: the barrel spread of this shot.
    void fire(const Vector3& at, float angle, int sign);

    virtual void local_construct(OvxBase* player);
    virtual void local_flyPast(const Vector3& shipPosition, const Vector3& point);
    virtual void local_fire(const Vector3& at, float angle, int sign);

    // The barrel points of a shot in the ship's frame, for a spread sign.
    static void barrelPoints(int sign, Vector3 out[4]);
    // Where the play-field rectangle (half extents hw, hh) meets the ray from
    // its centre in direction `angle`.
    static Vector3 edgePoint(float angle, float hw, float hh);
    // The owner's ship, or null.
    PlayerInfo* ownerInfo() const;

    std::unique_ptr<SpaceshipSkin> shipSkin; // null without the hull sprites
    int32_t burstLeft = 0;
    float bank = 0.0f;
    bool bFireArmed = false;
    int32_t shotsFired = 0; // server: shots of this ship so far
};
