/*
 * Creates the cannon as two props that share one sheet and one position and differ only in layer,
 * which each tick uses as the frame index.
 */
#include "game/scenes/props/EggCannonProp.h"

#include "game/scenes/props/PropSprites.h"

std::pair<EggCannonProp*, EggCannonProp*> EggCannonProp::addPair(OvxBase* parent, Texture* frames,
                                                                 const Vector3& position, std::optional<float> scale)
{
    EggCannonProp* pair[2] = {nullptr, nullptr};
    for (int index : {0, 1}) {
        auto* cannon = new EggCannonProp();
        cannon->frames = frames;
        cannon->layer = index;
        cannon->position = position;
        if (scale)
            cannon->setScaleUniform(*scale);
        else
            cannon->update();
        parent->addChild(cannon);
        // The array is indexed by layer, so the pair's first member is the back and its second the
        // front.
        pair[index] = cannon;
    }
    return {pair[0], pair[1]};
}

void EggCannonProp::tick(double, double)
{
    // A layer other than 0 or 1 leaves the skin unset, so propFrame is never asked for another
    // frame.
    if (layer != 0 && layer != 1)
        return;
    if (Skin* skin = propFrame(frames, layer))
        setQuad(skin);
}
