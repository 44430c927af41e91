/*
 * Paints a NetStatsView on the graphics device. First the text lines are drawn downward from the
 * view's anchor. Then each graph is drawn as an outline, a line strip through its points and three
 * labels. Nothing is drawn without an engine and a device, and without a font the text and labels
 * are left out while the graphs still draw.
 */
#include "engine/shell/NetStatsPainter.h"

#include "engine/core/Ovx.h"
#include "engine/core/SystemUtils.h"
#include "engine/net/NetStatsView.h"
#include "engine/present/FontQuad.h"
#include "engine/present/Math3D.h"
#include "engine/present/OvxGraphics.h"
#include "engine/present/RectDrawing.h"
#include "engine/present/VertexBuffer.h"

namespace {

constexpr uint32_t WHITE = 0xFFFFFFFF;
// The counters change every frame: drawn outside the font cache, which would
// render and upload every new string.
constexpr int FLAGS_LINE = FontQuad::FLAG_NO_CACHE;
constexpr int FLAGS_ABOVE_RIGHT = 0x28 | FontQuad::FLAG_NO_CACHE; // right-aligned, raised by the font height
constexpr int FLAGS_PLAIN = 3 | FontQuad::FLAG_NO_CACHE;
constexpr int FLAGS_ABOVE = 0x22;

// With fewer than two points there is no line to draw and no next-to-last point to label, so the
// whole graph is skipped, outline included.
void paintGraph(const NetStatsView::Graph& g, FontQuad* font)
{
    if (g.points.size() < 2)
        return;
    drawRectOutline(g.left, g.top, g.right, g.bottom, NetStatsView::Graph::COLOUR);

    // One vertex per point, in the graph's colour, with zero depth and zero texture coordinates,
    // uploaded before the draw.
    VertexBuffer strip(static_cast<int>(g.points.size()));
    for (size_t i = 0; i < g.points.size(); ++i)
        strip.vertexArray[i] = {g.points[i].first, g.points[i].second, 0.0f, NetStatsView::Graph::COLOUR, 0.0f, 0.0f};
    strip.upload();
    // The outline left the world transform at the identity.
    strip.draw(nullptr, VertexBuffer::LINESTRIP, 0, -1);

    if (!font)
        return;
    const auto& last = g.points[g.points.size() - 2];
    font->drawTextAt(last.first, last.second, 0.0f, WHITE, FLAGS_ABOVE_RIGHT, format(L"%d", g.lastValue));
    font->drawTextAt(g.left, g.top, 0.0f, WHITE, FLAGS_PLAIN, format(L"%d", g.maxValue));
    font->drawTextAt(g.left, g.bottom, 0.0f, WHITE, FLAGS_ABOVE, g.caption);
}

} // namespace

void paintNetStats(const NetStatsView& view, FontQuad* font)
{
    // Without the engine or its device there is nothing to draw on, so the whole display is
    // skipped.
    if (!ovx || !ovx->pOvxGraphics || !ovx->pOvxGraphics->dxDevice)
        return;
    if (font) {
        // Each line's gap is subtracted before that line is drawn, so the first line already sits
        // one gap below view.y. For example, y 100 with gaps 12 and 12 draws the lines at 88 and
        // 76.
        float y = view.y;
        for (const NetStatsView::Line& line : view.lines) {
            y -= line.gap;
            font->drawTextAt(view.x, y, view.z, WHITE, FLAGS_LINE, line.text);
        }
    }
    for (const NetStatsView::Graph& g : view.graphs)
        paintGraph(g, font);
}
