#pragma once
// The graphics fixture with what fonts need: the texts (English unless a test
// sets another language), the resource manager, system fonts of fixed
// metrics, and font pages built in memory (GlyphPage.h).
#include "engine/core/ResourceManager.h"
#include "engine/present/FontQuad.h"
#include "engine/present/MemoryImageFile.h"
#include "engine/present/Quad.h"
#include "engine/present/Texture.h"
#include "lang/Language.h"
#include "platform/null/FixedMetricFonts.h"
#include "present/GlyphPage.h"
#include "present/GraphicsFixture.h"

#include <memory>
#include <utility>
#include <vector>

class FontFixture : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        engine.pResourceManager = new ResourceManager();
        engine.pLanguage = new Language();
        engine.pLanguage->setCurrentLanguage(0);
        auto fixed = std::make_unique<platform::FixedMetricFonts>();
        systemFonts = fixed.get();
        platform::installSystemFonts(std::move(fixed));
    }
    void TearDown() override
    {
        fonts.clear();
        pages.clear();
        platform::installSystemFonts(nullptr);
        delete engine.pLanguage;
        engine.pLanguage = nullptr;
        delete engine.pResourceManager;
        engine.pResourceManager = nullptr;
        GraphicsFixture::TearDown();
    }

    // A page of frames of the given sizes (width, height in pixels), laid
    // out in rows of at most 256 pixels.
    Texture& makePage(const std::vector<std::pair<int, int>>& sizes)
    {
        pages.push_back(makeGlyphPage(sizes));
        return *pages.back();
    }
    // `count` frames of one size.
    Texture& makeUniformPage(int count, int w, int h)
    {
        return makePage(std::vector<std::pair<int, int>>(static_cast<size_t>(count), {w, h}));
    }

    FontQuad& makeFont(const std::wstring& name = L"test")
    {
        fonts.push_back(std::make_unique<FontQuad>());
        fonts.back()->fontName = name;
        return *fonts.back();
    }
    // A font whose glyphs for every code point from 0 to 255 but the space
    // are w x h pixels, mapped through the current language's code page.
    FontQuad& makeFullFont(int w, int h, const std::wstring& name = L"test")
    {
        FontQuad& f = makeFont(name);
        f.addSourceTexture(&makeUniformPage(256, w, h), 0);
        return f;
    }

    void setLanguage(int language) { engine.pLanguage->setCurrentLanguage(language); }

    // Draw calls recorded so far, in order.
    std::vector<const Call*> draws() const { return device.callsOf(Call::DRAW); }
    // Where a drawn quad's top left vertex landed (vertex 0 through the
    // world transform of its draw).
    static Vector3 topLeft(const Call& draw)
    {
        const auto& m = draw.state.world;
        const Vertex& v = draw.vertices.at(0);
        return {v.x * m[0] + v.y * m[4] + m[12], v.x * m[1] + v.y * m[5] + m[13], 0.0f};
    }
    static float drawnWidth(const Call& draw) { return draw.vertices.at(1).x - draw.vertices.at(0).x; }

    platform::FixedMetricFonts* systemFonts = nullptr; // owned by the platform layer
    std::vector<std::unique_ptr<Texture>> pages;
    std::vector<std::unique_ptr<FontQuad>> fonts;
};
