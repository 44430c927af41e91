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

#include <cmath>
#include <initializer_list>
#include <ostream>
#include <memory>
#include <utility>
#include <vector>

// Within a pixel of the 800 by 480 window: a warped cursor sits on whole
// pixels, and the pointer follows it.
inline bool nearPoint(const Vector3& a, const Vector3& b)
{
    return std::fabs(a.x - b.x) <= 1.001f && std::fabs(a.y - b.y) <= 1.001f && std::fabs(a.z - b.z) <= 1.001f;
}

inline std::ostream& operator<<(std::ostream& os, const Vector3& v)
{
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

class MenuFixture : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        engine.pResourceManager = &resources;
        engine.hWindowHandle = &window;
        // The same scripted input, with one joystick attached.
        input.reset();
        auto d = std::make_unique<platform::ScriptedInput>();
        d->joysticks.push_back({"Pad", "pad0"});
        d->joystickStates.resize(1);
        keyboard = d.get();
        input = std::make_unique<OvxInput>(std::move(d));
        engine.pOvxInput = input.get();
        input->setInputMode(OvxInput::INPUT_MOUSE);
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

    // Holds or lets go a key, or a control of the first joystick (codes
    // 256 to 259 its directions, 272 on its buttons).
    void setControl(int code, bool bHeld)
    {
        if (code < OvxInput::FIRST_JOYSTICK_CODE) {
            keyboard->setKey(code, bHeld);
            return;
        }
        platform::JoystickState& j = keyboard->joystickStates[0];
        const int axis = bHeld ? 1000 : 0;
        switch (code - OvxInput::FIRST_JOYSTICK_CODE) {
        case 0: j.y = -axis; break;
        case 1: j.y = axis; break;
        case 2: j.x = -axis; break;
        case 3: j.x = axis; break;
        default: j.buttons[code - OvxInput::FIRST_JOYSTICK_CODE - OvxInput::JOYSTICK_FIRST_BUTTON] = bHeld ? 0x80 : 0;
        }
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
