/*
 * Draws a bonus banner from the "hud:3" skin that eases in sideways to its resting basePosition,
 * and writes a title and a subtitle at its two ends in the small font. tick derives position from
 * basePosition and timeInState every frame, so the owning list moves the banner by changing
 * basePosition, not position.
 */
#include "game/objects/effects/BonusPopup.h"

#include "engine/present/EffectSupport.h"
#include "engine/present/FontQuad.h"
#include "engine/present/Skin.h"
#include "game/objects/effects/EffectFonts.h"

#include <algorithm>

namespace {
constexpr uint32_t TEXT_COLOUR = 0x80FFFFFF;
constexpr int FLAGS_LEFT = 0x12;  // left, vertically centred
constexpr int FLAGS_RIGHT = 0x18; // right, vertically centred
} // namespace

BonusPopup::BonusPopup(uint32_t colour, int side_, const std::wstring& title_, const std::wstring& subtitle_)
    : side(side_), title(title_), subtitle(subtitle_)
{
    color = colour;
    pSkin = findEffectSkin(L"hud:3");
    update();
}

BonusPopup::~BonusPopup() = default;

void BonusPopup::tick(double time, double dt)
{
    Renderable::tick(time, dt);
    // p reaches 1 at 0.5 s and e = 1 - (1 - p)^2. At 0.25 s, p is 0.5 and e is 0.75, so the banner
    // sits a quarter of its width off its rest position, towards side.
    const float p = std::clamp(static_cast<float>(2.0 * timeInState), 0.0f, 1.0f);
    const float e = 1.0f - (1.0f - p) * (1.0f - p); // ease out over 0.5 s
    const float w = pSkin ? pSkin->skinWidth : 0.0f;
    position = {basePosition.x + w * (1.0f - e) * static_cast<float>(side), basePosition.y, basePosition.z};
    update();
    // Side +1 gives x scale -1, mirroring the skin so that it extends towards -x.
    scale = {static_cast<float>(-side), 1.0f, 1.0f};
    update();
}

void BonusPopup::render()
{
    Renderable::render();
    FontQuad* font = findEffectFont(L"fontSmall");
    if (!font)
        return;
    const float w = pSkin ? pSkin->skinWidth : 0.0f;
    const float x = position.x, y = position.y, z = position.z;
    // The title sits 2 units in from the position and the subtitle 20 units short of the far end,
    // both on the side towards which the skin extends.
    if (side == -1) {
        font->drawTextAt(x + 2, y, z, TEXT_COLOUR, FLAGS_LEFT, title);
        font->drawTextAt(x + w - 20, y, z, TEXT_COLOUR, FLAGS_RIGHT, subtitle);
    } else {
        font->drawTextAt(x - 2, y, z, TEXT_COLOUR, FLAGS_RIGHT, title);
        font->drawTextAt(x - (w - 20), y, z, TEXT_COLOUR, FLAGS_LEFT, subtitle);
    }
}
