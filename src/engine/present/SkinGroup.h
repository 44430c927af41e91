#pragma once
// An image split over several textures, shown as a grid of quads (the
// pieces) drawn from one vertex buffer, 4 vertices per piece in piece order.
// It answers the class record of Skin.
#include "engine/present/Skin.h"

#include <vector>

class Quad;

class SkinGroup : public Skin {
public:
    // `columns` x `rows` pieces, all null until the builder sets them.
    SkinGroup(int columns, int rows);
    ~SkinGroup() override;

    // The size and the vertices, once every piece is in place: pieces are laid
    // left to right and top to bottom from the group's top-left corner, each
    // at its own size.
    void layout();
    // Every piece in `color`, one draw per piece with its own texture.
    void draw(uint32_t color) override;
    // The pieces' textures (the tiles the image was split into).
    void appendTextures(std::vector<Texture*>& out) override;

    int columns = 0;
    int rows = 0;
    int pieceCount = 0;
    // Row by row, top row first; each belongs to its texture and must outlive
    // the group.
    std::vector<Quad*> pieces;
};
