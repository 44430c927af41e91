#pragma once
// What a client shows when a ship dies: the wreck's bursts in the
// controller's effects layer, the explosion sound and this machine's own
// shake of the background cameras. Presentation only: the private
// generator, nothing registered, nothing on the server.
#include "engine/present/Math3D.h"

class GameControllerFace;

struct WreckEffects {
    static constexpr float SHAKE_AMPLITUDE = 0.05f; // radians
    static constexpr float SHAKE_SECONDS = 1.5f;
    static constexpr int PANEL_SPARKS = 5;
    static constexpr int DEBRIS_PIECES = 10;
    static constexpr int STREAKS = 10;
    static constexpr int FIREBALLS = 10;

    // At High detail, sparks carrying "debrisPanel" pieces and a debris
    // burst, fanned upwards; always streaks of "sparkB:0" all round, a
    // fireball group of "explosion" and the sound "explosionPlayer" panned by
    // the x; then the shake. Without an effects layer or resources only the
    // shake.
    static void show(GameControllerFace& gc, const Vector3& position);
};
