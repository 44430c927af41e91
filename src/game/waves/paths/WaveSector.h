#pragma once
// Wave 2, "Bad Sector": a fan of eight paths hangs from an invisible anchor
// that swings on a closed loop through (+-100, 150); four chickens and
// chicks ride each path and breathe every 2 s between two spacings along it
// (thirds and sixths of the path, by their place in their path's group).
// Nothing in it is random; it never ends by itself: the riders hold it
// open until the last one dies.
#include "game/flow/Wave.h"

class WaveSector : public Wave {
    OVX_DECLARE_CLASS();

public:
    WaveSector();
    void local_createWave() override;
};
