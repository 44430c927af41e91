#pragma once
// Satellites in the miniature game: a networked satellite layer under the
// root (the controller's on every machine), the pods', docks' and rockets'
// sheets with the data set's frame counts, drops made by server code as the
// droppers will make them, and the lockstep comparer told each satellite's
// shots, dock and owner and each dock's satellite.
#include "HostileWorld.h"

#include <memory>
#include <vector>

class Dock;
class Satellite;
class SatelliteWeapon;

struct SatelliteFixture : HostileFixture {
    std::vector<std::unique_ptr<Texture>> satelliteSheets;
    OvxBase* satelliteLayer = nullptr; // the server's

    void SetUp() override;

    OvxBase* satelliteLayerOn(NetRole& role) { return role.lookupObject(satelliteLayer->objectUID); }
    // Server code at the start of the next frame (as droppers and docks run
    // inside the server's frame); that frame runs.
    void inNextFrame(std::function<void()> serverCode);
    // Server code inside the next frame: a satellite of `type` dropped at `at`,
    // then held still there (unless `bDrift`); one frame runs.
    Satellite* drop(int type, const Vector3& at, bool bDrift = false);
    // Server code inside the next frame: the satellite moved to `at` with `drift`;
    // one frame runs.
    void moveTo(Satellite* s, const Vector3& at, const Vector3& drift = Vector3());
    // Mount 1 to 6 of the player's ship on a machine.
    Dock* mountOn(NetRole& role, PlayerInfo* p, int mount);
    // A joined, free player (its ship alive and out of its ring) whose
    // controller had these unlockables set.
    PlayerInfo* pilot(std::initializer_list<int> unlockables = {});
    // Drops a satellite of `type` onto the mount and lets one frame pass:
    // the satellite, docked on every machine.
    Satellite* dockOnto(PlayerInfo* p, int mount, int type);
    // The server's satellites in the layer (floating ones).
    int floatingOn(NetRole& role);
    // Frames until `done` holds, at most `seconds` of them; the frames run.
    int framesUntil(const std::function<bool()>& done, double seconds);
};
