/*
 * Makes the frying-pan orbiter. It starts at a random animation phase and, when equipped, takes a
 * shape of radius 22 offset by -14 on x. On clients each tick advances its phase and picks the
 * sheet frame for that phase.
 */
#include "game/player/FryingPan.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Ovx.h"
#include "engine/core/RuntimeClass.h"
#include "engine/present/EffectSupport.h"
#include "engine/present/Skin.h"
#include "engine/present/Texture.h"
#include "game/objects/NamedResources.h"

#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_ID(FryingPan, ShipOrbiter, 0x6e8c776eu)

namespace {

Texture* panSheet()
{
    return sheetOrNull(L"fryingPan");
}

} // namespace

FryingPan::FryingPan()
{
    animPhase = static_cast<float>(effectRandomFraction());
    if (Texture* sheet = panSheet(); sheet && !sheet->skins.empty())
        pSkin = sheet->skins[0];
}

void FryingPan::local_equip(OvxBase* player, float newRadius, float newAngularSpeed, float newPhaseOffset)
{
    ShipOrbiter::local_equip(player, newRadius, newAngularSpeed, newPhaseOffset);
    addShape({-14.0f, 0.0f, 0.0f}, 22.0f);
}

int FryingPan::frameFor(float phase, int frames)
{
    // The phase folds at 0.5, so the frames run up and then back down. With 5 frames, phase 0.25
    // gives floor(4 x 2 x 0.25) = 2, while phases 0.5 and 0.75 give 4 and 2. A sheet of one frame
    // or none gives frame 0.
    const float p = phase < 0.5f ? phase : 1.0f - phase;
    return frames > 1 ? static_cast<int>(std::floor(static_cast<float>(frames - 1) * 2.0f * p)) : 0;
}

void FryingPan::tick(double time, double dt)
{
    ShipOrbiter::tick(time, dt);
    if (ClientOnlyBlock block; !block.bSkip) {
        // The phase wraps at 1, so one full swing takes one second of dt.
        animPhase = std::fmod(animPhase + static_cast<float>(dt), 1.0f);
        Texture* sheet = panSheet();
        if (sheet && !sheet->skins.empty())
            pSkin = sheet->skins[static_cast<size_t>(frameFor(animPhase, static_cast<int>(sheet->skins.size())))];
    }
}
