#pragma once
// The ship's missile launcher: on the server, a fresh press of the missile
// button while the ship is alive and its player has missiles spends one and
// launches from the ship's position and heading. The launch body runs on
// every machine; the bare launcher launches nothing (PlayerMissileLauncher
// makes the super weapons).
#include "game/objects/GameObject.h"

class PlayerInfo;

class MissileLauncher : public GameObject {
    OVX_DECLARE_CLASS();

public:
    // The firing rule (server), then the ordinary tick.
    void tick(double time, double dt) override;
    // Every machine: one launch from `position` (z 0); the heading travels
    // along but is not used by the game's launcher.
    virtual void local_launch(const Vector3& position, float heading);
    // Remote sender: every machine, the server too, runs the body with the
    // values the message carries (16-bit floats).
    void launch(const Vector3& position, float heading);

    PlayerInfo* getPlayer() const;
};
