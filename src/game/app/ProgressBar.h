#pragma once
// A bar of a frame sprite and a fill sprite of one sheet: the fill is
// cropped (in texture coordinates) to the progress from its left edge, or
// from its bottom edge for a vertical bar. The fill follows the bar's
// position, rotation and scale and takes its colour. Draws nothing while
// hidden.
#include "engine/present/Renderable.h"

class Texture;

class ProgressBar : public Renderable {
public:
    // `sheet`'s skin frameIndex is the frame (-1: none), fillIndex the fill,
    // which must be a single quad.
    ProgressBar(Texture* sheet, int frameIndex, int fillIndex, bool bVertical = false);
    ~ProgressBar() override;

    // Clamped to [0, 1] (a value that is no number is 0); crops the fill.
    void setProgress(float p);
    float getProgress() const { return progress; }

    void render() override;
    // The bar's transform, then the fill's post-matrix from it.
    void update() override;

    Texture* sheet = nullptr; // not owned
    int fillIndex = 0;
    bool bVertical = false;
    float progress = 0.0f;
    Renderable fill; // owns its quad
};
