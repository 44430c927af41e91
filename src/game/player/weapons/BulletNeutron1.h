#pragma once
// The Neutron Gun's a bigger, faster bolt.
#include "game/player/weapons/BulletNeutron.h"

class BulletNeutron1 : public BulletNeutron {
    OVX_DECLARE_CLASS();

public:
    BulletNeutron1();
};
