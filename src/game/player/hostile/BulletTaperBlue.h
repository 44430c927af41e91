#pragma once
#include "game/player/hostile/BulletTaper.h"

// A tapering beam with the look and sound of the UFO's beam.
class BulletTaperBlue : public BulletTaper {
    OVX_DECLARE_CLASS();

public:
    BulletTaperBlue();
};
