#pragma once
#include "game/player/hostile/BulletTaper.h"

// A tapering beam with the look and sound of the egg city's beam.
class BulletTaperElectro : public BulletTaper {
    OVX_DECLARE_CLASS();

public:
    BulletTaperElectro();
};
