/*
 * Builds a grid of points over a source quad's frame. wobble moves each point on a cosine and sine
 * wave, copies the grid into one triangle strip per cell row in a single vertex buffer and uploads
 * it. draw then renders those strips. baseGrid keeps the rest positions, so each wobble starts
 * from them and offsets do not build up.
 */
#include "engine/present/GridSkin.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/present/Quad.h"

#include <cmath>

GridSkin::GridSkin(Quad* source_, int columns_, int rows_) : source(source_), columns(columns_), rows(rows_)
{
    OVX_ASSERT(source != nullptr);
    OVX_ASSERT(columns >= 1 && rows >= 1);
    // Each row strip holds both points of every column from two grid rows, 2 * (columns + 1)
    // vertices, times rows; 3 columns and 2 rows give 16 vertices.
    vertexBuffer.resize(2 * (columns + 1) * rows);
    const float w = source->skinWidth, h = source->skinHeight;
    const Quad::UvRect& uv = source->uvRect;
    baseGrid.reserve(static_cast<size_t>((columns + 1) * (rows + 1)));
    for (int r = 0; r <= rows; ++r) {
        const float fr = static_cast<float>(r) / static_cast<float>(rows);
        for (int c = 0; c <= columns; ++c) {
            const float fc = static_cast<float>(c) / static_cast<float>(columns);
            // Positions are centred on the origin with y falling from h/2 at the top. Texture
            // coordinates move across the source's uv rectangle by the same fractions.
            baseGrid.push_back({-w / 2 + w * fc, h / 2 - h * fr, 0.0f, 0xFFFFFFFF,
                                uv.uLeft + (uv.uRight - uv.uLeft) * fc, uv.vTop + (uv.vBottom - uv.vTop) * fr});
        }
    }
    grid = baseGrid;
    // Zero amplitude copies the rest grid into the strips and uploads it, so the skin can be drawn
    // before any real wobble.
    wobble(0, 0, 0, 0);
}

GridSkin::~GridSkin() = default;

void GridSkin::wobble(double phase, float amplitude, float columnFactor, float rowFactor)
{
    skinWidth = source->skinWidth + 2 * amplitude;
    skinHeight = source->skinHeight + 2 * amplitude;
    for (int r = 0; r <= rows; ++r) {
        const float fr = static_cast<float>(r) / static_cast<float>(rows);
        for (int c = 0; c <= columns; ++c) {
            const float fc = static_cast<float>(c) / static_cast<float>(columns);
            const size_t k = static_cast<size_t>(r * (columns + 1) + c);
            const double ax = phase + static_cast<double>(columnFactor * fc) + static_cast<double>(rowFactor * fr);
            const double ay = phase + static_cast<double>(columnFactor * fr) + static_cast<double>(rowFactor * fc);
            grid[k].x = baseGrid[k].x + amplitude * static_cast<float>(std::cos(ax));
            grid[k].y = baseGrid[k].y + amplitude * static_cast<float>(std::sin(ay));
            grid[k].z = baseGrid[k].z;
        }
    }
    // Row strip r alternates the points of grid rows r and r + 1.
    const size_t stride = static_cast<size_t>(columns + 1);
    for (size_t r = 0; r < static_cast<size_t>(rows); ++r)
        for (size_t c = 0; c < stride; ++c) {
            vertexBuffer.vertexArray[2 * stride * r + 2 * c] = grid[r * stride + c];
            vertexBuffer.vertexArray[2 * stride * r + 2 * c + 1] = grid[(r + 1) * stride + c];
        }
    vertexBuffer.upload();
}

void GridSkin::draw(uint32_t color)
{
    vertexBuffer.vertexArray[0].colour = color;
    const int perRow = 2 * (columns + 1);
    for (int r = 0; r < rows; ++r)
        vertexBuffer.draw(source->texture, VertexBuffer::TRIANGLESTRIP, perRow * r, perRow);
}

void GridSkin::appendTextures(std::vector<Texture*>& out)
{
    if (source)
        source->appendTextures(out);
}
