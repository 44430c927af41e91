#pragma once
// Snow over a camera's view: int(128 x density) flakes that fall 64 units a
// second, drift left 32, sway 16 to each side with a period of pi seconds
// and run through the frames of "snowFlake" once per sway. A flake leaving
// the view rectangle (scale screens wide, centred on the camera) comes back
// on the opposite side, so the snow follows a moving camera. The flakes are
// owned here, not children.
#include "engine/core/OvxBase.h"

#include <vector>

class Camera;
class SnowFlake;
class Texture;

class Snowfall : public OvxBase {
public:
    // The camera is not owned and must outlive the snow. "snowFlake" must be
    // registered (a missing one is a resource error naming it).
    Snowfall(Camera* camera, float scale, float density);
    ~Snowfall() override;

    void tick(double time, double dt) override;
    void render() override;

    Camera* camera;
    std::vector<SnowFlake*> flakes; // owned
    float scale;
    Texture* sprite = nullptr; // not owned
};
