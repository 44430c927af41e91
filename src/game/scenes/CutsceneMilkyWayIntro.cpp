#include "game/scenes/CutsceneMilkyWayIntro.h"

#include "engine/core/RuntimeClass.h"
#include "game/scenes/SceneTexts.h"

OVX_DEFINE_CLASS_ID(CutsceneMilkyWayIntro, Scene, 0x4a0f38fdu)

namespace {

constexpr int CYAN_STARS = 3;
constexpr uint32_t PORTAL_COLOUR = 0xff0080ffu;
constexpr double LINE = 1.1; // scene seconds

} // namespace

CutsceneMilkyWayIntro::CutsceneMilkyWayIntro() : PortalIntroScene({CYAN_STARS, PORTAL_COLOUR, false, MEASURED_SHRINK}) {}

void CutsceneMilkyWayIntro::tickLines(double time_, double dt_)
{
    if (firesAt(LINE, time_, dt_))
        sayFirst(false, text(scenetext::CUTSCENEMILKYWAYINTRO1), 3.0);
}
