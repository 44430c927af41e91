/*
 * Derives the play-field rectangle, centred on the origin, from the logical screen size scaled by
 * viewFactor.
 */
#include "game/objects/GameControllerFace.h"

#include "game/objects/LogicalScreen.h"

PlayfieldRect GameControllerFace::getPlayfieldBounds() const
{
    // The halving is integer division done before the float conversion.
    const float halfW = static_cast<float>(LOGICAL_WIDTH / 2);
    const float halfH = static_cast<float>(LOGICAL_HEIGHT / 2);
    return {-halfW * viewFactor, halfH * viewFactor, halfW * viewFactor, -halfH * viewFactor};
}
