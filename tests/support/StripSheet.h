#pragma once
// Blank sprite sheets for the tests' and benches' worlds.
#include "engine/core/ResourceManager.h"
#include "engine/present/Quad.h"
#include "engine/present/Texture.h"

#include <memory>
#include <string>
#include <vector>

// A sheet of `frames` frames of w x h texels side by side, registered under
// `name` (and "name:i") and kept in `sheets`.
inline Texture* addStripSheet(ResourceManager& resources, std::vector<std::unique_ptr<Texture>>& sheets,
                              const std::wstring& name, int frames, int w, int h)
{
    auto t = std::make_unique<Texture>(w * frames, h, 0);
    static_cast<Quad*>(t->skins[0])->setTextureRect({.left = 0, .top = 0, .bottom = h, .right = w});
    for (int i = 1; i < frames; ++i) {
        auto* q = new Quad();
        q->texture = t.get();
        q->setTextureRect({.left = i * w, .top = 0, .bottom = h, .right = (i + 1) * w});
        t->skins.push_back(q);
    }
    t->registerSprites(resources, name);
    sheets.push_back(std::move(t));
    return sheets.back().get();
}

// Replaces the page's frames with `count` glyphs of w x h texels side by
// side, frame i for character i (a font's page built in memory).
inline void splitIntoGlyphs(Texture& page, int count, int w, int h)
{
    for (Skin* s : page.skins)
        s->destroy();
    page.skins.clear();
    for (int i = 0; i < count; ++i) {
        auto* q = new Quad();
        q->texture = &page;
        q->setTextureRect({.left = w * i, .top = 0, .bottom = h, .right = w * (i + 1)});
        page.skins.push_back(q);
    }
}
