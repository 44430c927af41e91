// A credits scroller holding the whole credits roll at High detail (about
// 340 text items): the cost of one frame's tick, which moves, fades and
// tests every item. The roll is held still so the count stays the same. No
// graphics service: the cost is the scroller's own, not the device's.
#include "engine/core/Ovx.h"
#include "engine/core/ResourceManager.h"
#include "engine/present/FontQuad.h"
#include "game/objects/title/CreditsScroller.h"
#include "lang/Language.h"
#include "present/GlyphPage.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr double STEP = 1.0 / 60.0;

struct CreditsWorld {
    Ovx engine;
    ResourceManager resources;
    Language language;
    std::vector<std::unique_ptr<Texture>> pages;
    std::vector<std::unique_ptr<FontQuad>> fonts;

    CreditsWorld()
    {
        ovx = &engine;
        engine.pResourceManager = &resources;
        engine.pLanguage = &language;
        addFont(L"fontMedium", 10, 16);
        addFont(L"fontLarge", 16, 24);
    }
    ~CreditsWorld()
    {
        fonts.clear();
        ovx = nullptr;
    }
    void addFont(const wchar_t* name, int w, int h)
    {
        pages.push_back(makeGlyphPage(std::vector<std::pair<int, int>>(256, {w, h})));
        fonts.push_back(std::make_unique<FontQuad>());
        fonts.back()->addSourceTexture(pages.back().get(), 0);
        resources.addResource(fonts.back().get(), name);
    }
};

void BM_CreditsScrollerFrame(benchmark::State& state)
{
    CreditsWorld world;
    auto scroller = std::make_unique<CreditsScroller>();
    buildCreditsText(*scroller);
    scroller->velocity = Vector3(0.0f, 0.0f, 0.0f);
    int items = 0;
    for (BasicLink* l = scroller->content->firstChild; l; l = l->next)
        ++items;
    double t = 0.0;
    for (auto _ : state) {
        t += STEP;
        scroller->tickContents(t, STEP);
    }
    state.counters["items"] = items;
    scroller.reset();
}
BENCHMARK(BM_CreditsScrollerFrame);

} // namespace
