/*
 * Lays out a grid of Quad pieces in one vertex buffer and draws them one texture at a time. The
 * builder fills the pieces after construction. layout must run once all of them are set: it sizes
 * the group and writes four vertices per piece, and draw does nothing until it has.
 */
#include "engine/present/SkinGroup.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/present/Quad.h"

SkinGroup::SkinGroup(int c, int r) : columns(c), rows(r), pieceCount(c * r)
{
    OVX_ASSERT(columns >= 0 && rows >= 0);
    // Every slot starts null; layout asserts that all of them have been filled.
    pieces.assign(static_cast<size_t>(pieceCount), nullptr);
}

SkinGroup::~SkinGroup() = default;

void SkinGroup::layout()
{
    for (const Quad* piece : pieces)
        OVX_ASSERT(piece != nullptr);
    skinWidth = 0.0f;
    skinHeight = 0.0f;
    // The width is taken from the top row alone and the height from the first column alone; the
    // other pieces do not affect the group's size.
    for (int c = 0; c < columns; ++c)
        skinWidth += pieces[static_cast<size_t>(c)]->skinWidth;
    for (int r = 0; r < rows; ++r)
        skinHeight += pieces[static_cast<size_t>(r * columns)]->skinHeight;

    vertexBuffer.resize(4 * pieceCount);
    float y = skinHeight / 2;
    for (int r = 0; r < rows; ++r) {
        float x = -skinWidth / 2;
        float rowHeight = 0.0f;
        for (int c = 0; c < columns; ++c) {
            const int i = r * columns + c;
            const Quad* piece = pieces[static_cast<size_t>(i)];
            const float w = piece->skinWidth, h = piece->skinHeight;
            const Quad::UvRect& uv = piece->uvRect;
            // A piece's four vertices run top-left, top-right, bottom-left, bottom-right, the
            // order a 4-vertex triangle strip needs. With widths 30 and 20 the group is 50 wide,
            // and the pieces start at x = -25 and x = 5.
            const float xs[4] = {x, x + w, x, x + w};
            const float ys[4] = {y, y, y - h, y - h};
            const float us[4] = {uv.uLeft, uv.uRight, uv.uLeft, uv.uRight};
            const float vs[4] = {uv.vTop, uv.vTop, uv.vBottom, uv.vBottom};
            for (int k = 0; k < 4; ++k) {
                Vertex& out = vertexBuffer.vertexArray[static_cast<size_t>(4 * i + k)];
                out = Vertex{xs[k], ys[k], 0.0f, 0xFFFFFFFF, us[k], vs[k]};
            }
            x += w;
            rowHeight = h;
        }
        // The next row starts below the row's last piece.
        y -= rowHeight;
    }
    // An empty grid has no vertices to upload.
    if (vertexBuffer.vertices > 0)
        vertexBuffer.upload();
}

void SkinGroup::draw(uint32_t color)
{
    // pieceCount < 1 covers an empty grid, whose buffer size of 0 would otherwise pass the first
    // test.
    if (vertexBuffer.vertices < 4 * pieceCount || pieceCount < 1)
        return; // not laid out yet
    // Every piece's draw reads vertex 0, so all take the group's colour.
    vertexBuffer.vertexArray[0].colour = color;
    for (int i = 0; i < pieceCount; ++i)
        vertexBuffer.draw(pieces[static_cast<size_t>(i)]->texture, VertexBuffer::TRIANGLESTRIP, 4 * i, 4);
}

void SkinGroup::appendTextures(std::vector<Texture*>& out)
{
    // Null slots are skipped, so this can run before the builder has placed every piece.
    for (Quad* piece : pieces)
        if (piece)
            piece->appendTextures(out);
}
