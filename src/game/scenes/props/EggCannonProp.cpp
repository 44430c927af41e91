#include "game/scenes/props/EggCannonProp.h"

#include "game/scenes/props/PropSprites.h"

void EggCannonProp::tick(double, double)
{
    if (layer != 0 && layer != 1)
        return;
    if (Skin* skin = propFrame(frames, layer))
        setQuad(skin);
}
