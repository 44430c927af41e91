#pragma once
// The launcher every ship carries: each launch makes a super missile, or a
// super mine where the game has the "Mine bombs" unlockable switched on,
// alike on every machine in the controller's player-shot layer.
#include "game/player/supers/MissileLauncher.h"

class PlayerMissileLauncher : public MissileLauncher {
    OVX_DECLARE_CLASS();

public:
    void local_launch(const Vector3& position, float heading) override;
};
