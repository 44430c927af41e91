/*
 * Puts the galaxy backdrop first in the background layer, so everything added later draws over it.
 */
#include "game/scenes/GalaxyScene.h"

#include "engine/core/RuntimeClass.h"
#include "game/scenes/GalaxyBackdrop.h"

OVX_DEFINE_CLASS_ID(GalaxyScene, Scene, 0x63cb3e54u)

GalaxyScene::GalaxyScene()
{
    backdrop = new GalaxyBackdrop();
    backgroundLayer->addChild(backdrop);
}
