#include "game/scenes/GalaxyBackdrop.h"

#include "engine/present/EffectSupport.h"
#include "engine/present/Renderable.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/effects/Glint.h"
#include "game/scenes/SceneResource.h"

namespace {

constexpr double GLINT_GAP_MIN = 0.1;   // seconds
constexpr double GLINT_GAP_RANGE = 0.4; // seconds
// Glints fall within three screen halves of the middle either way, as far as
// the picture reaches.
constexpr double GLINT_SPREAD = 3.0;

} // namespace

GalaxyBackdrop::GalaxyBackdrop()
{
    galaxy = new Renderable();
    galaxy->pSkin = findSceneSkin(L"galaxy:0");
    galaxy->update();
    addChild(galaxy);
}

void GalaxyBackdrop::tick(double time, double dt)
{
    OvxBase::tick(time, dt);
    if (!(time > nextGlintTime))
        return;
    if (nextGlintTime != 0.0) {
        // y's draw comes first.
        const double u1 = effectRandomFraction();
        const double u2 = effectRandomFraction();
        const Vector3 at(static_cast<float>((2.0 * GLINT_SPREAD * u2 - GLINT_SPREAD) * (LOGICAL_WIDTH / 2)),
                         static_cast<float>((2.0 * GLINT_SPREAD * u1 - GLINT_SPREAD) * (LOGICAL_HEIGHT / 2)), 0.0f);
        addChild(new Glint(at));
    }
    nextGlintTime = time + GLINT_GAP_MIN + GLINT_GAP_RANGE * effectRandomFraction();
}
