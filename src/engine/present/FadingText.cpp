/*
 * Draws one text through a bitmap font with a timed alpha. tick counts down the delay, then ages
 * the text and rewrites only the top byte of its colour. render draws the text, with a faint
 * shadow 4 units below when bShadow is set, but only between the end of the delay and the end of
 * its life.
 */
#include "engine/present/FadingText.h"

#include "engine/present/FontQuad.h"

FadingText::FadingText(const Vector3& position_, const std::wstring& text_, FontQuad* font_, uint32_t color_)
    : font(font_), text(text_)
{
    color = color_;
    position = position_;
    update();
}

FadingText::~FadingText() = default;

void FadingText::tick(double, double dt)
{
    if (delay > 0.0) {
        delay -= dt;
        if (delay > 0.0)
            return;
    }
    if (life > age) {
        age += dt;
        if (age > life)
            age = life;
        if (fadeIn > 0.0 || fadeOut > 0.0) {
            float a = 0.0f;
            if (fadeIn > age) {
                a = static_cast<float>(age / fadeIn);
            } else if (age > life - fadeOut) {
                // With life 3 and fadeOut 1, age 2.5 gives a 0.5 and an alpha of 127.
                a = static_cast<float>((life - age) / fadeOut);
            } else {
                color = (color & 0x00FFFFFFu) | 0xFF000000u;
                return;
            }
            color = (color & 0x00FFFFFFu) | static_cast<uint32_t>(static_cast<int>(a * 255.0)) << 24;
        }
        return;
    }
    // Without removal the node stays but draws nothing, because render skips it once age has
    // reached life.
    if (bRemoveWhenDone)
        bDead = true;
}

void FadingText::render()
{
    if (bHidden || delay > 0.0 || age >= life || !font)
        return;
    if (bShadow) {
        const uint32_t alpha = color >> 24;
        // The shadow is black and keeps a quarter of the text's alpha: 255 gives 64.
        const uint32_t shadow = (alpha * 64 / 255) << 24;
        font->drawShadowedText(*this, textFlags, {0.0f, -4.0f, 0.0f}, shadow, text);
    } else {
        font->drawText(*this, textFlags, text);
    }
}
