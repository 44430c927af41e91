/*
 * Builds a food sprite from a random frame of the food sheet and a bubble sized to that frame.
 * Each tick bobs both from one phase. The bubble takes the food's position after the food's update
 * and is drawn after it.
 */
#include "game/scenes/props/FoodBubbleProp.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/EffectSupport.h"
#include "engine/present/Skin.h"
#include "engine/present/Texture.h"
#include "game/scenes/props/PropSprites.h"

#include <algorithm>
#include <cmath>
#include <numbers>

FoodBubbleProp::FoodBubbleProp()
{
    phase = static_cast<float>(effectRandomFraction());
    const Texture* foods = findPropFrames(L"food");
    checkSpriteSheetHasFrames(foods);
    setQuad(propFrame(foods, static_cast<int>(propIndexDraw(static_cast<uint32_t>(propFrameCount(foods))))));

    Skin* bubbleSkin = findEffectSkin(L"bubble:0");
    // The bubble's height is the divisor of the scale below, so a zero height is refused before it
    // is used.
    if (bubbleSkin->skinHeight == 0.0f)
        OVX_FAIL(L"Sprite 'bubble:0' has no height.");
    bubble.setQuad(bubbleSkin);
    // The scale makes the bubble's height 1.5 times the food's larger side: a 20 x 30 food with a
    // bubble 40 high gives 1.5 x 30 / 40 = 1.125.
    bubble.setScaleUniform(1.5f * std::max(pSkin->skinWidth, pSkin->skinHeight) / bubbleSkin->skinHeight);
}

// The bubble, held by value, ends with the food.
FoodBubbleProp::~FoodBubbleProp() = default;

void FoodBubbleProp::tick(double, double dt)
{
    phase = static_cast<float>(std::fmod(phase + dt, 1.0));
    // The offset is 0 at phase 0 and -6 at phase 0.5.
    const double bob = 3.0 * std::cos(2.0 * std::numbers::pi * phase) - 3.0;
    position = home + Vector3(0.0f, static_cast<float>(bob), 0.0f);
    update();
    bubble.position = position;
    bubble.update();
}

void FoodBubbleProp::render()
{
    Renderable::render();
    bubble.render();
}
