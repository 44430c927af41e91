/*
 * Fills the caller's layer with the station sky by linking three children created here.
 */
#include "game/scenes/StationSky.h"

#include "game/objects/LogicalScreen.h"
#include "game/objects/effects/Starfield.h"
#include "game/scenes/props/Sun.h"

void StationSky::addTo(OvxBase* layer)
{
    // The starfield is scaled and updated before it is linked.
    auto* stars = new Starfield(false);
    stars->scale = Vector3(0.5f, 0.5f, 0.5f);
    stars->update();
    layer->addChild(stars);
    // The first sun stands at x 110, half of LOGICAL_HALF_HEIGHT plus 50 up.
    layer->addChild(new Sun(Vector3(110.0f, static_cast<float>(LOGICAL_HALF_HEIGHT / 2 + 50), 0.0f), 0xffcc60ccu,
                            L"godcorona1:0", 0.5f, 0x80cc0000u, 0.35f));
    layer->addChild(
        new Sun(Vector3(0.0f, halfHeights(0.5), 0.0f), 0xffffffffu, L"godcorona2:0", 2.0f, 0x80ff4000u, 1.5f));
}
