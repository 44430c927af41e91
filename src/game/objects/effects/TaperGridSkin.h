#pragma once
// A grid of numColumns x numRows cells whose width changes linearly from one
// end to the other, drawn as one triangle strip per row of cells. With
// bKeepAspect U advances against the local width, so the texture keeps its
// aspect while the grid narrows (a column of zero width leaves U as it is).
#include "engine/present/Quad.h"

#include <cstdint>
#include <vector>

class TaperGridSkin : public Quad {
public:
    // At least one column and one row.
    TaperGridSkin(int32_t numColumns, int32_t numRows);
    ~TaperGridSkin() override;

    void setSource(Quad* source);
    // From +length/2 (endWidth wide) to -length/2 (startWidth wide).
    void setShape(float length, float startWidth, float endWidth);
    void draw(uint32_t color) override;

    bool bKeepAspect = false;
    std::vector<Vertex> grid; // (numRows + 1) rows of (numColumns + 1)
    int32_t numColumns = 0;
    int32_t numRows = 0;

private:
    Vertex& at(int row, int column);
};
