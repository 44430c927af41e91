/*
 * Configures the shared portal-entry scene with the cyan stars, the portal colour, the false flag
 * and MEASURED_SHRINK. It has a single hero line at 1.1 s lasting 3 s, written as a raw
 * SceneEvent.
 */
#include "game/scenes/CutsceneMilkyWayIntro.h"

#include "engine/core/RuntimeClass.h"
#include "game/scenes/SceneTexts.h"

OVX_DEFINE_CLASS_ID(CutsceneMilkyWayIntro, Scene, 0x4a0f38fdu)

namespace {

constexpr int CYAN_STARS = 3;
constexpr uint32_t PORTAL_COLOUR = 0xff0080ffu;
constexpr SceneEvent LINES[] = {{1.1, SceneEvent::FIRST_SAYS, scenetext::CUTSCENEMILKYWAYINTRO1, 3.0}};

} // namespace

CutsceneMilkyWayIntro::CutsceneMilkyWayIntro()
    : PortalIntroScene({CYAN_STARS, PORTAL_COLOUR, false, MEASURED_SHRINK, LINES})
{
}
