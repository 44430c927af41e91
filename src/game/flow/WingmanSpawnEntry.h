#pragma once
// The construct entry of the wingman, filled by the wingman class of the
// enemies library (registered under GameController::WINGMAN_CLASS_ID) and
// used by the controller through createHigher. The controller makes the
// wingman on every machine, registers it, then calls constructWingman,
// which runs the wingman's own construct call.
class OvxBase;

class WingmanSpawnEntry {
public:
    WingmanSpawnEntry() = default;
    virtual ~WingmanSpawnEntry() = default;
    WingmanSpawnEntry(const WingmanSpawnEntry&) = delete;
    WingmanSpawnEntry& operator=(const WingmanSpawnEntry&) = delete;

    // Every machine: the wingman flies with `player` (a PlayerInfo, or null
    // when the game has none).
    virtual void constructWingman(OvxBase* player) = 0;
};
