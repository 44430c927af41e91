#pragma once
// The screen tree's root with the resources menu screens draw with: bitmap
// fonts of fixed metrics ("fontMedium": every glyph 10 by 16 pixels,
// "fontLarge": 16 by 24, "fontSmall": 8 by 12, one pixel apart) and the
// frame sheets ("gui-game-button": 3 frames of 128 by 40, "gui-game-editbox":
// 2 of 128 by 32, "worldmap": 256 by 128, "pushpin": 2 of 24 by 32),
// registered by name and as "name:frame". The window is the scripted one,
// so the cursor warps (or refuses to) as a test asks.
#include "app/ScreenFixture.h"
#include "engine/core/ResourceManager.h"
#include "engine/present/FontQuad.h"
#include "engine/present/Texture.h"
#include "game/app/menu/ContextMenu.h"
#include "present/GlyphPage.h"

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

class MenuFixture : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        engine.pResourceManager = &resources;
        engine.hWindowHandle = &window;
        addFont(L"fontMedium", 256, 10, 16);
        addFont(L"fontLarge", 128, 16, 24);
        addFont(L"fontSmall", 256, 8, 12);
        addSheet(L"gui-game-button", 3, 128, 40);
        addSheet(L"gui-game-editbox", 2, 128, 32);
        addSheet(L"worldmap", 1, 256, 128);
        addSheet(L"pushpin", 2, 24, 32);
        // The pointer starts in the middle of the screen.
        movePointerTo(0, 0);
        step();
    }
    void TearDown() override
    {
        manager.reset();
        engine.hWindowHandle = nullptr;
        engine.pResourceManager = nullptr;
        ScreenFixture::TearDown();
    }

    void addFont(const wchar_t* name, size_t glyphs, int w, int h)
    {
        pages.push_back(makeGlyphPage(std::vector<std::pair<int, int>>(glyphs, {w, h})));
        fonts.push_back(std::make_unique<FontQuad>());
        fonts.back()->addSourceTexture(pages.back().get(), 0);
        resources.addResource(fonts.back().get(), name);
    }
    void addSheet(const wchar_t* name, int frames, int w, int h)
    {
        pages.push_back(makeGlyphPage(std::vector<std::pair<int, int>>(static_cast<size_t>(frames), {w, h})));
        pages.back()->registerSprites(resources, name);
    }

    // The mouse to a point of the screens' world (seen at the next poll).
    void movePointerTo(float x, float y)
    {
        input->onMouseMove(static_cast<int>(x + 400), static_cast<int>(240 - y));
    }
    // Taps each key (0: none) with a quiet frame after it, then lets two
    // frames pass: the click that Return makes lands in the second.
    void navigate(std::initializer_list<int> codes)
    {
        for (int code : codes) {
            if (code)
                tapKey(code);
            step();
        }
        step();
        step();
    }
    // The screen's world point under the input service's pointer.
    Vector3 pointerInWorld() const { return Vector3(input->pointer.x - 400, input->pointer.y - 240, 0); }

    ResourceManager resources;
    std::vector<std::unique_ptr<Texture>> pages;
    std::vector<std::unique_ptr<FontQuad>> fonts;
};
