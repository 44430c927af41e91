#pragma once
// One layer of the egg cannon the story scenes show: scenes make a pair at
// one place, layer 0 (frame 0, the back) and then layer 1 (frame 1, the
// front), so anything linked between the two stands inside the cannon.
// addPair stores the frames ("eggCannonCutscene", or "bossEggCannon") and the
// layer; the skin is taken in the first tick. Another layer value
// never gets a skin and draws nothing.
#include "engine/present/Renderable.h"

#include <optional>
#include <utility>

class Texture;

class EggCannonProp : public Renderable {
public:
    // The back and the front layer at `position`, added to `parent` in that
    // order; each is updated once, after taking the uniform scale in x and y
    // when one is given.
    static std::pair<EggCannonProp*, EggCannonProp*> addPair(OvxBase* parent, Texture* frames, const Vector3& position,
                                                             std::optional<float> scale = std::nullopt);

    void tick(double time, double dt) override;

    Texture* frames = nullptr;
    int layer = 0;
};
