#include "game/scenes/CutsceneInvaderEnd.h"

#include "engine/core/RuntimeClass.h"
#include "game/scenes/SceneTexts.h"

OVX_DEFINE_CLASS_ID(CutsceneInvaderEnd, Scene, 0x6551b2fau)

namespace {

constexpr int GREEN_STARS = 2;
constexpr uint32_t GREEN = 0xff008000u;
constexpr SceneLines SAID{scenetext::CUTSCENEINVADEREND1};
constexpr SceneEvent LINES[] = {SAID.first(2.1, 1, 2.0), SAID.caption(4.1, 2, 2.0)};

} // namespace

CutsceneInvaderEnd::CutsceneInvaderEnd() : PortalIntroScene({GREEN_STARS, GREEN, true, 3.0f, LINES}) {}
