#pragma once
// One layer of the egg cannon the story scenes show: scenes make a pair at
// one place, layer 0 (frame 0, the back) and then layer 1 (frame 1, the
// front), so anything linked between the two stands inside the cannon. The
// building scene stores the frames ("eggCannonCutscene", or "bossEggCannon")
// and the layer; the skin is taken in the first tick. Another layer value
// never gets a skin and draws nothing.
#include "engine/present/Renderable.h"

class Texture;

class EggCannonProp : public Renderable {
public:
    void tick(double time, double dt) override;

    Texture* frames = nullptr;
    int layer = 0;
};
