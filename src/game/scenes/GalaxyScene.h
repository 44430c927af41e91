#pragma once
// A scene on the galaxy map: the backdrop is the first child of the
// background layer, so everything a subclass adds draws over the galaxy.
#include "game/scenes/Scene.h"

class GalaxyBackdrop;

class GalaxyScene : public Scene {
    OVX_DECLARE_CLASS();

public:
    GalaxyScene();

    GalaxyBackdrop* backdrop = nullptr; // child of backgroundLayer
};
