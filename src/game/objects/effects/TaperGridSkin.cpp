/*
 * Keeps a grid of (numRows + 1) x (numColumns + 1) vertices and a vertex buffer holding one
 * triangle strip per row of cells. setSource takes the texture and sets V and colour for each grid
 * row. setShape sets x, y and U, copies the grid into the strips and uploads them, so setSource
 * must come before setShape for V to be current. draw issues one strip draw per row.
 */
#include "game/objects/effects/TaperGridSkin.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/present/Texture.h"

#include <algorithm>

TaperGridSkin::TaperGridSkin(int32_t numColumns_, int32_t numRows_) : numColumns(numColumns_), numRows(numRows_)
{
    OVX_ASSERT_TEXT(numColumns >= 1 && numRows >= 1, L"numColumns>=1 && numRows>=1");
    // Each strip needs two vertices per column edge; for example, 4 columns and 2 rows need 2 x 5
    // x 2 = 20.
    vertexBuffer.resize(numRows * (numColumns + 1) * 2);
    grid.resize(static_cast<size_t>((numColumns + 1) * (numRows + 1)));
}

TaperGridSkin::~TaperGridSkin() = default;

Vertex& TaperGridSkin::at(int row, int column)
{
    // The grid is stored row by row, each row holding numColumns + 1 vertices.
    return grid[static_cast<size_t>(row * (numColumns + 1) + column)];
}

void TaperGridSkin::setSource(Quad* source)
{
    texture = source->texture;
    updateGeometry();
    setTextureRect(source->pixelRect);
    for (int r = 0; r <= numRows; ++r)
        for (int c = 0; c <= numColumns; ++c) {
            Vertex& g = at(r, c);
            // V runs linearly from vTop at row 0 to vBottom at the last row.
            g.v = uvRect.vTop + (uvRect.vBottom - uvRect.vTop) * static_cast<float>(r) / static_cast<float>(numRows);
            g.colour = 0xFFFFFFFF;
        }
}

void TaperGridSkin::setShape(float length, float w0, float w1)
{
    skinWidth = length;
    skinHeight = std::max(w0, w1);
    const float tw = texture && texture->width > 0 ? static_cast<float>(texture->width) : 1.0f;
    const float uStep = length / static_cast<float>(numColumns) / tw;
    const float pixH = static_cast<float>(pixelRect.bottom - pixelRect.top);
    // In keep-aspect mode U starts at the +length/2 end and then decreases column by column.
    float u = (length / 2 - texCoordOffset.x) / tw;
    for (int c = 0; c <= numColumns; ++c) {
        const float t = static_cast<float>(c) / static_cast<float>(numColumns);
        // Column 0 sits at +length/2 with width w1, and the last column sits at -length/2 with
        // width w0.
        const float x = length / 2 - length * t;
        const float w = w1 + (w0 - w1) * t;
        for (int r = 0; r <= numRows; ++r) {
            Vertex& g = at(r, c);
            g.x = x;
            g.y = w / 2 - w * static_cast<float>(r) / static_cast<float>(numRows);
            g.z = 0.0f;
            // In keep-aspect mode U steps by the column's share of texture widths times pixH / w.
            // With a step of 0.1, pixH 32 and w 16, U moves 0.2, so where the grid is narrower the
            // texture repeats more often. Position mode maps x through the whole texture width,
            // and otherwise U spans uvRect.
            if (bKeepAspect)
                g.u = u;
            else if (bTexCoordsFromPosition)
                g.u = (x - texCoordOffset.x) / tw;
            else
                g.u = uvRect.uRight + (uvRect.uLeft - uvRect.uRight) * t;
        }
        // A column of no width (a bullet tapering to a point) has no aspect
        // to keep.
        if (w != 0.0f && pixH != 0.0f)
            u -= uStep / (w / pixH);
    }
    for (int r = 0; r < numRows; ++r)
        for (int c = 0; c <= numColumns; ++c) {
            // Strip r interleaves grid row r and grid row r + 1 for each column.
            const size_t strip = static_cast<size_t>(r * (numColumns + 1) * 2 + 2 * c);
            vertexBuffer.vertexArray[strip] = at(r, c);
            vertexBuffer.vertexArray[strip + 1] = at(r + 1, c);
        }
    vertexBuffer.upload();
}

void TaperGridSkin::draw(uint32_t color)
{
    vertexBuffer.vertexArray[0].colour = color;
    // Each row is drawn from its own offset using its 2 x numColumns + 2 vertices.
    for (int r = 0; r < numRows; ++r)
        vertexBuffer.draw(texture, VertexBuffer::TRIANGLESTRIP, r * (numColumns + 1) * 2, 2 * numColumns + 2);
}
