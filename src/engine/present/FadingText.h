#pragma once
// A line of text placed in the scene: it waits `delay` seconds, fades in over
// `fadeIn`, stays, fades out over the last `fadeOut` seconds of its `life`,
// and then removes itself (with bRemoveWhenDone). The fades drive the alpha
// byte of the node's colour. Neither its timed state nor its children tick,
// and its skin and children are never drawn.
#include "engine/present/Renderable.h"

#include <cstdint>
#include <string>

class FontQuad;

class FadingText : public Renderable {
public:
    FadingText(const Vector3& position, const std::wstring& text, FontQuad* font, uint32_t color);
    ~FadingText() override;

    void tick(double time, double dt) override;
    void render() override;

    uint8_t bRemoveWhenDone = 1;
    uint8_t bShadow = 1;
    double delay = 0.0;     // seconds
    double life = 999999.0; // seconds after the delay
    double fadeIn = 0.0;    // seconds; 0: none
    double fadeOut = 0.0;   // seconds; 0: none
    int textFlags = 5;      // font flags (FontQuad.h): centred
    FontQuad* font = nullptr; // not owned
    std::wstring text;
    double age = 0.0; // seconds of life so far, never above `life`
};
