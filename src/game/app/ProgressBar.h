#pragma once
// A horizontal bar of two frames of one sprite sheet: the frame, and over it
// the fill cropped from the left to the fraction done. Draws nothing while
// hidden.
#include "engine/present/Quad.h"
#include "engine/present/Renderable.h"

class Texture;

class ProgressBar : public Renderable {
public:
    // `sheet`'s skin frameSkin is the frame, fillSkin the fill; both must be
    // quads of the sheet.
    ProgressBar(Texture* sheet, int frameSkin, int fillSkin);
    ~ProgressBar() override;

    // Clamped to [0, 1]; crops the fill.
    void setProgress(float fraction);
    float getProgress() const { return progress; }

    void render() override;

private:
    Quad* fullFill = nullptr; // the sheet's own quad, not owned
    Renderable fill;          // shows `crop`, at the bar's left edge
    Quad crop;
    float progress = 0.0f;
};
