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
