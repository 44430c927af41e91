#pragma once
// A skin that stretches a framed sprite (a button or panel image) to any size
// while its borders keep their pixel size: the source frame is cut into three
// by three cells by four insets, and only the middle row and column stretch.
// One buffer of 24 vertices: three horizontal bands of 8, top band first,
// each a triangle strip alternating its upper and lower edge from left to
// right.
#include "engine/present/Skin.h"

class Quad;

class NinePatchFrame : public Skin {
public:
    explicit NinePatchFrame(Quad* source);

    // Insets in pixels of the source: left, top, bottom, right.
    void setInsets(int left, int top, int bottom, int right);
    // A height of 0 or less keeps the source's height.
    void setSize(float width, float height);
    // The source's own size in pixels.
    virtual void updateGeometry();
    // Only the middle band when the top and bottom insets are both 0.
    void draw(uint32_t color) override;
    // The source quad's texture.
    void appendTextures(std::vector<Texture*>& out) override;

    Quad* pSource = nullptr; // not owned
    float innerLeftU = 0.0f;
    float innerTopV = 0.0f;
    float innerRightU = 0.0f;
    float innerBottomV = 0.0f;
    int insetLeft = 0;
    int insetTop = 0;
    int insetBottom = 0;
    int insetRight = 0;
};
