// What a first use costs on the real graphics device (under SDL's offscreen
// driver: Mesa's software rasteriser), and what the device's preparation
// leaves of it:
// 1. making and filling a texture, by size;
// 2. the first draw in each render state (blending, stage operations, with
//    and without textures of each shape) beside a later draw in it, in a
//    fresh device and in one readied by prepareDraws (engine/present) first,
//    its own time printed;
// 3. new textures (a wave's sprite sheets come as tiles of 256 x 256) made
//    and filled, whole or in the tile maker's pieces, then drawn in a first
//    frame and a second: what a first draw of a texture costs beyond the
//    code its render state needs. Milliseconds. Mesa keeps built code on disk
//    between runs (MESA_SHADER_CACHE_DISABLE=true shows the cold case).
#include "BenchWindow.h"
#include "engine/present/DrawPreparation.h"
#include "platform/System.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using platform::GraphicsDevice;
using platform::StageOp;

double nowMs()
{
    return platform::monotonicSeconds() * 1000.0;
}

struct StageOps {
    StageOp colour, alpha;
};

// The stage operations renderables choose.
const std::vector<StageOps> OPS = {{StageOp::MODULATE, StageOp::MODULATE},
                                                   {StageOp::SELECT_TEXTURE, StageOp::MODULATE},
                                                   {StageOp::MODULATE, StageOp::SELECT_TEXTURE},
                                                   {StageOp::SELECT_TEXTURE, StageOp::SELECT_TEXTURE}};

// A sprite-sized quad in the middle of the screen, in clip space.
void drawQuad(GraphicsDevice& d)
{
    const platform::Vertex quad[4] = {{-0.1f, -0.1f, 0.5f, 0xC0FFFFFF, 0, 1},
                                      {-0.1f, 0.1f, 0.5f, 0xC0FFFFFF, 0, 0},
                                      {0.1f, -0.1f, 0.5f, 0xC0FFFFFF, 1, 1},
                                      {0.1f, 0.1f, 0.5f, 0xC0FFFFFF, 1, 0}};
    d.draw(platform::PrimitiveType::TRIANGLE_STRIP, quad, 4);
}

struct DrawTimes {
    double first = 0, later = 0; // milliseconds, summed over the states
    double worstFirst = 0;
    int states = 0;
};

// Each state drawn twice, the scene finished after each draw.
DrawTimes drawEveryState(GraphicsDevice& d, const std::vector<platform::TextureId>& textures)
{
    DrawTimes t;
    d.beginScene();
    d.clear(0xFF000000u);
    for (const StageOps& o : OPS)
        for (bool bBlend : {true, false})
            for (platform::TextureId texture : textures) {
                d.setAlphaBlend(bBlend);
                d.setTexture(texture);
                d.setStageOps(o.colour, o.alpha);
                for (int pass = 0; pass < 2; ++pass) {
                    const double start = nowMs();
                    drawQuad(d);
                    d.endScene(); // finishes the drawing
                    d.beginScene();
                    const double ms = nowMs() - start;
                    if (pass == 0) {
                        t.first += ms;
                        t.worstFirst = std::max(t.worstFirst, ms);
                    } else {
                        t.later += ms;
                    }
                }
                ++t.states;
            }
    d.endScene();
    d.present();
    return t;
}

std::vector<platform::TextureId> shapeTextures(GraphicsDevice& d)
{
    // None, then sides a power of two or not in each direction.
    std::vector<platform::TextureId> out{0};
    const int sides[4][2] = {{64, 64}, {96, 64}, {64, 96}, {96, 96}};
    std::vector<uint32_t> pixels(96 * 96, 0x80FF8040u);
    for (const auto& s : sides) {
        const platform::TextureId t = d.createTexture(s[0], s[1]);
        d.uploadTexture(t, 0, 0, s[0], s[1], pixels.data(), s[0]);
        out.push_back(t);
    }
    return out;
}

// Section 3: `count` textures of `side` texels made and filled (whole, or in
// the tile maker's pieces: the inside, then the edge rows and columns apart),
// then drawn in two frames, each finished; the two frames' milliseconds.
std::pair<double, double> drawSheets(GraphicsDevice& d, int side, int count, bool bPieces)
{
    prepareDraws(d);
    std::vector<uint32_t> pixels(static_cast<size_t>(side) * side, 0xC0FF8040u);
    std::vector<platform::TextureId> sheets;
    for (int i = 0; i < count; ++i) {
        const platform::TextureId t = d.createTexture(side, side);
        if (bPieces) {
            d.uploadTexture(t, 1, 1, side - 1, side - 1, pixels.data(), side);
            d.uploadTexture(t, 0, 1, 1, side - 1, pixels.data(), side);
            d.uploadTexture(t, 1, 0, side - 1, 1, pixels.data(), side);
        } else {
            d.uploadTexture(t, 0, 0, side, side, pixels.data(), side);
        }
        sheets.push_back(t);
    }
    double ms[2];
    for (double& m : ms) {
        const double start = nowMs();
        d.beginScene();
        for (platform::TextureId t : sheets) {
            d.setTexture(t);
            drawQuad(d);
        }
        d.endScene();
        m = nowMs() - start;
    }
    d.setTexture(0);
    for (platform::TextureId t : sheets)
        d.releaseTexture(t);
    return {ms[0], ms[1]};
}

} // namespace

int main()
{
    auto window = openBenchWindow("first draws");
    if (!window)
        return 1;
    {
        auto device = openBenchDevice(*window);
        if (!device)
            return 1;
        std::printf("device: %s\n", device->adapterInfo().description.c_str());

        std::printf("1. a texture made and filled (ms), first of its size and second:\n");
        for (int side : {128, 256, 512, 1024, 2048}) {
            std::vector<uint32_t> pixels(static_cast<size_t>(side) * side, 0xFF336699u);
            double ms[2];
            for (double& m : ms) {
                const double start = nowMs();
                const platform::TextureId t = device->createTexture(side, side);
                device->uploadTexture(t, 0, 0, side, side, pixels.data(), side);
                device->beginScene();
                device->setTexture(t);
                drawQuad(*device);
                device->endScene();
                m = nowMs() - start;
            }
            std::printf("   %4d x %-4d: %7.2f %7.2f\n", side, side, ms[0], ms[1]);
        }

        const DrawTimes fresh = drawEveryState(*device, shapeTextures(*device));
        std::printf("2. %d render states, a fresh device: first draws %.1f ms (worst %.1f), later draws %.1f ms\n",
                    fresh.states, fresh.first, fresh.worstFirst, fresh.later);
    }
    {
        auto device = openBenchDevice(*window);
        if (!device)
            return 1;
        const std::vector<platform::TextureId> textures = shapeTextures(*device);
        const double start = nowMs();
        prepareDraws(*device);
        const double prepareMs = nowMs() - start;
        const DrawTimes prepared = drawEveryState(*device, textures);
        std::printf("   after prepareDraws (%.1f ms): first draws %.1f ms (worst %.1f), later draws %.1f ms\n",
                    prepareMs, prepared.first, prepared.worstFirst, prepared.later);
    }
    std::printf("3. new textures drawn in a first frame and a second (ms), after prepareDraws:\n");
    const struct {
        int side, count;
        bool bPieces;
    } sets[] = {{256, 24, false}, {256, 24, true}, {1024, 4, false}, {1024, 4, true}};
    for (const auto& c : sets) {
        auto device = openBenchDevice(*window);
        if (!device)
            return 1;
        device->setFilter(platform::TextureFilter::LINEAR);
        const auto [first, second] = drawSheets(*device, c.side, c.count, c.bPieces);
        std::printf("   %2d of %4d x %-4d filled %-9s %7.2f %7.2f\n", c.count, c.side, c.side,
                    c.bPieces ? "in pieces" : "whole", first, second);
    }
    return 0;
}
