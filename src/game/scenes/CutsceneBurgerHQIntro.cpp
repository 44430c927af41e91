#include "game/scenes/CutsceneBurgerHQIntro.h"

#include "engine/core/RuntimeClass.h"
#include "game/scenes/SceneTexts.h"
#include "game/scenes/props/PortalProp.h"

OVX_DEFINE_CLASS_ID(CutsceneBurgerHQIntro, Scene, 0x2bde83a6u)

namespace {

constexpr int OWN_STARS = -1;
// Scene seconds.
constexpr double CAPTION = 2.1;
constexpr double LINE = 7.1;

} // namespace

CutsceneBurgerHQIntro::CutsceneBurgerHQIntro() : PortalIntroScene({OWN_STARS, PortalProp::PLAIN_BLUE, false, MEASURED_SHRINK}) {}

void CutsceneBurgerHQIntro::tickLines(double time_, double dt_)
{
    if (firesAt(CAPTION, time_, dt_))
        showCaption(text(scenetext::CUTSCENEBURGERHQ1INTRO), 3.0);
    if (firesAt(LINE, time_, dt_))
        sayFirst(false, text(scenetext::CUTSCENEBURGERHQ2INTRO), 2.0);
}
