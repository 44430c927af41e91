/*
 * Configures the portal intro before the tenth planet for PortalIntroScene: the star setting
 * OWN_STARS, a plain blue portal, the MEASURED_SHRINK setting and two lines. A caption starts at
 * 2.1 s for 3 s, then the hero speaks at 7.1 s for 2 s.
 */
#include "game/scenes/CutsceneBurgerHQIntro.h"

#include "engine/core/RuntimeClass.h"
#include "game/scenes/SceneTexts.h"
#include "game/scenes/props/PortalProp.h"

OVX_DEFINE_CLASS_ID(CutsceneBurgerHQIntro, Scene, 0x2bde83a6u)

namespace {

constexpr int OWN_STARS = -1;
constexpr SceneEvent LINES[] = {
    {2.1, SceneEvent::CAPTION, scenetext::CUTSCENEBURGERHQ1INTRO, 3.0},
    {7.1, SceneEvent::FIRST_SAYS, scenetext::CUTSCENEBURGERHQ2INTRO, 2.0},
};

} // namespace

CutsceneBurgerHQIntro::CutsceneBurgerHQIntro()
    : PortalIntroScene({OWN_STARS, PortalProp::PLAIN_BLUE, false, MEASURED_SHRINK, LINES})
{
}
