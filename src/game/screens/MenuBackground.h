#pragma once
// The moving star field under every menu screen: its camera climbs 16 units
// a second, so the stars slide down. The application holds the one instance;
// screens borrow it as their underlay.
#include "engine/present/ContextBlender.h"

class Starfield;

class MenuBackground : public ContextBlender {
public:
    MenuBackground();

    void tickContents(double time, double dt) override;

    static constexpr float CLIMB_SPEED = 16.0f; // units per second

    Starfield* starfield = nullptr; // the only child
};
