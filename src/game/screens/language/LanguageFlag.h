#pragma once
// One language of the flag screen: a flag of the "languageFlags" sheet with
// its highlight frame drawn over it, bright while the pointer is over the
// flag. A press on it stores the language as the engine's defaultLanguage
// and closes the top screen.
#include "engine/present/Renderable.h"
#include "game/app/menu/MenuNavigable.h"

#include <cstdint>

class LanguageFlag : public Renderable, public MenuNavigable {
public:
    static constexpr uint32_t HOVER_ALPHA = 255;
    static constexpr uint32_t IDLE_ALPHA = 128;

    // The sheet's skin 2 x skinIndex is the flag, the next its highlight.
    LanguageFlag(int32_t languageIndex, int skinIndex);

    void tick(double time, double dt) override;
    // The flag, then its children: the highlight lies over it.
    void render() override;
    // Index 0: the flag's position in pointer coordinates.
    void getNavigationPoint(Vector3& out, int i) override;

    int32_t languageIndex;
    uint8_t navigable = 1;
    uint8_t bHovered = 0;
    Renderable* highlight = nullptr; // child
};
