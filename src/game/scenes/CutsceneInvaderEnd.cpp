#include "game/scenes/CutsceneInvaderEnd.h"

#include "engine/core/RuntimeClass.h"
#include "game/scenes/SceneTexts.h"

OVX_DEFINE_CLASS_ID(CutsceneInvaderEnd, Scene, 0x6551b2fau)

namespace {

constexpr int GREEN_STARS = 2;
constexpr uint32_t GREEN = 0xff008000u;
// Scene seconds.
constexpr double LINE = 2.1;
constexpr double CAPTION = 4.1;

} // namespace

CutsceneInvaderEnd::CutsceneInvaderEnd() : PortalIntroScene({GREEN_STARS, GREEN, true, 3.0f}) {}

void CutsceneInvaderEnd::tickLines(double time_, double dt_)
{
    if (firesAt(LINE, time_, dt_))
        sayFirst(false, text(scenetext::CUTSCENEINVADEREND1), 2.0);
    if (firesAt(CAPTION, time_, dt_))
        showCaption(text(scenetext::CUTSCENEINVADEREND1 + 1), 2.0);
}
