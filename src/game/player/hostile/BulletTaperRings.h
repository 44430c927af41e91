#pragma once
#include "game/player/hostile/BulletTaper.h"

// A tapering beam with the look and sound of the super chick's beam of rings.
class BulletTaperRings : public BulletTaper {
    OVX_DECLARE_CLASS();

public:
    BulletTaperRings();
};
