/*
 * A blender screen with one star field; after each base tick its camera blend point rises by
 * CLIMB_SPEED times the frame time.
 */
#include "game/screens/MenuBackground.h"

#include "engine/present/BlenderCamera.h"
#include "game/objects/effects/Starfield.h"

MenuBackground::MenuBackground()
{
    starfield = new Starfield(false);
    addChild(starfield);
}

void MenuBackground::tickContents(double time_, double dt_)
{
    ContextBlender::tickContents(time_, dt_);
    getBlenderCamera()->blendPoint.y += CLIMB_SPEED * static_cast<float>(dt_);
}
