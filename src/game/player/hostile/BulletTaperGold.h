#pragma once
#include "game/player/hostile/BulletTaper.h"

// A tapering beam with the look and sound of the crab's laser segments.
class BulletTaperGold : public BulletTaper {
    OVX_DECLARE_CLASS();

public:
    BulletTaperGold();
};
