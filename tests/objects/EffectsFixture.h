#pragma once
// The objects suite's world for the visual effects: the recording device,
// the texts, fonts and a resource manager holding every sheet the effects
// look up, made in memory. Sheets are `frames` frames of w x h side by side.
#include "engine/core/PrivateRandom.h"
#include "engine/present/Camera.h"
#include "engine/present/Renderable.h"
#include "present/FontFixture.h"
#include "support/StripSheet.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The private generator on its own copy of the seed.
struct Draws {
    uint32_t seed;
    uint32_t next()
    {
        seed = seed * 214013u + 2531011u;
        return seed >> 16;
    }
    double fraction() { return next() / 65536.0; }
};

class EffectsFixture : public FontFixture {
protected:
    void SetUp() override
    {
        FontFixture::SetUp();
        config.setBool(L"OvxGraphics", L"bSimulate256x256TextureHW", false);
        startWindowed(800);
        graphics->bHighDetail = true;
        Renderable::sceneLinks = {};
        for (const wchar_t* name : {L"debrisNut", L"debrisScrew", L"debrisPanel", L"debrisGlass", L"debrisGlass2",
                                    L"debrisEggshell"})
            sheet(name, 4, 8, 8);
        sheet(L"smoke", 4, 16, 16);
        sheet(L"explosion", 4, 16, 16);
        sheet(L"particleVent", 1, 8, 8);
        sheet(L"particleExhaust", 1, 8, 8);
        sheet(L"exhaustSpaceship", 4, 32, 8);
        sheet(L"spaceshipClassic", 5, 48, 32);
        sheet(L"spaceshipHensolo", 3, 64, 32);
        sheet(L"feather", 4, 8, 16);
        sheet(L"eggBreak", 5, 16, 16);
        sheet(L"glint", 1, 16, 16);
        sheet(L"flareSmall", 3, 16, 16);
        sheet(L"flareBig", 1, 64, 64);
        sheet(L"hud", 4, 200, 30);
        sheet(L"gui-game-speechBubble", 4, 64, 48);
        sheet(L"sparkB", 3, 32, 4);
        // Strip sources: frames as wide as their texture, one per row.
        sheetRows(L"laser", 4, 64, 8);
        sheetRows(L"lightning", 1, 64, 16);
        sheetRows(L"plasmaSmooth", 1, 64, 16);
        sheetRows(L"plasmaNoise", 1, 64, 16);
        sheetRows(L"crazyBeam", 1, 64, 16);
        sheetRows(L"warningBeam", 2, 128, 32);
        sheetRows(L"warningStrip", 1, 256, 32);
        privateRandomSeed = 4242;
    }
    void TearDown() override
    {
        Renderable::sceneLinks = {};
        sheets.clear();
        FontFixture::TearDown();
    }

    Texture* sheet(const std::wstring& name, int frames, int w, int h)
    {
        return addStripSheet(*engine.pResourceManager, sheets, name, frames, w, h);
    }
    // Frames of w x h stacked in one column.
    Texture* sheetRows(const std::wstring& name, int frames, int w, int h)
    {
        auto t = std::make_unique<Texture>(w, h * frames, 0);
        static_cast<Quad*>(t->skins[0])->setTextureRect({.left = 0, .top = 0, .bottom = h, .right = w});
        for (int i = 1; i < frames; ++i) {
            auto* q = new Quad();
            q->texture = t.get();
            q->setTextureRect({.left = 0, .top = i * h, .bottom = (i + 1) * h, .right = w});
            t->skins.push_back(q);
        }
        t->registerSprites(*engine.pResourceManager, name);
        sheets.push_back(std::move(t));
        return sheets.back().get();
    }
    Texture* sheetNamed(const std::wstring& name)
    {
        return static_cast<Texture*>(engine.pResourceManager->find(true, name));
    }
    Skin* sprite(const std::wstring& name) { return static_cast<Skin*>(engine.pResourceManager->find(true, name)); }
    // "fontSmall" (8 x 10 glyphs), registered for the effects.
    FontQuad& smallFont()
    {
        FontQuad& f = makeFullFont(8, 10, L"fontSmall");
        f.fontHeightRaw = 10;
        engine.pResourceManager->addResource(&f, L"fontSmall");
        return f;
    }
    // A camera at the logical screen's default view, current for every node.
    void useCamera()
    {
        camera = std::make_unique<Camera>();
        current = camera.get();
        Renderable::sceneLinks.currentCamera = [] { return current; };
    }

    inline static Camera* current = nullptr;
    std::unique_ptr<Camera> camera;
    std::vector<std::unique_ptr<Texture>> sheets;
};
