#pragma once
// The Neutron Gun's the biggest, fastest bolt.
#include "game/player/weapons/BulletNeutron.h"

class BulletNeutron2 : public BulletNeutron {
    OVX_DECLARE_CLASS();

public:
    BulletNeutron2();
};
