#pragma once
// A frame cut into a grid of columns x rows cells whose corners wave about
// their rest positions; drawn as one triangle strip per row of cells from one
// vertex buffer. It answers the class record of Skin.
#include "engine/present/Skin.h"

#include <vector>

class Quad;

class GridSkin : public Skin {
public:
    // `source` (not owned) must outlive the grid; `columns` and `rows` are 1
    // or more. Starts at rest.
    GridSkin(Quad* source, int columns, int rows);
    ~GridSkin() override;

    // Every grid point moves from its rest position by `amplitude` along
    // (cos, sin) of phase plus the point's column and row fractions times
    // the factors (crossed for y), and the skin grows by the amplitude on
    // every side. Texture coordinates and colours stay. Uploads.
    virtual void wobble(double phase, float amplitude, float columnFactor, float rowFactor);
    // One strip per row of cells, with the source's texture, in `color`.
    void draw(uint32_t color) override;
    // The source quad's texture.
    void appendTextures(std::vector<Texture*>& out) override;

    Quad* source = nullptr;
    // (columns + 1) x (rows + 1) points, row by row from the top, left to
    // right: at rest, and as the last wobble left them.
    std::vector<Vertex> baseGrid;
    std::vector<Vertex> grid;
    int columns = 0;
    int rows = 0;
};
