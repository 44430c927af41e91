#pragma once
// Font pages built in memory: a page's frames sit in rows of at most 256
// pixels, and every pixel of frame i is 0xFF000000 | (i + 1), so a copied
// pixel tells which glyph it came from. Needs the graphics service.
#include "engine/present/MemoryImageFile.h"
#include "engine/present/Quad.h"
#include "engine/present/Texture.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

// A page of frames of the given sizes (width, height in pixels).
inline std::unique_ptr<Texture> makeGlyphPage(const std::vector<std::pair<int, int>>& sizes)
{
    std::vector<IntRect> rects;
    int x = 0, y = 0, rowHeight = 0, width = 1;
    for (const auto& [w, h] : sizes) {
        if (x + w > 256) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        rects.push_back({.left = x, .top = y, .bottom = y + h, .right = x + w});
        x += w;
        rowHeight = std::max(rowHeight, h);
        width = std::max(width, x);
    }
    auto page = std::make_unique<Texture>(width, std::max(y + rowHeight, 1), Texture::FLAG_KEEP_SOURCE);
    for (Skin* s : page->skins)
        s->destroy();
    page->skins.clear();
    MemoryImageFile& image = *page->getSavedSourceData();
    for (size_t i = 0; i < rects.size(); ++i) {
        const IntRect& r = rects[i];
        for (int py = r.top; py < r.bottom; ++py)
            for (int px = r.left; px < r.right; ++px)
                image.pixel(px, py) = 0xFF000000u | static_cast<uint32_t>(i + 1);
        auto* q = new Quad();
        q->texture = page.get();
        q->setTextureRect(r);
        page->skins.push_back(q);
    }
    page->copyImageData(image, nullptr, nullptr);
    return page;
}
