#pragma once
// A textured rectangle showing one frame of a texture (normally one frame of
// a sprite sheet): the shape of nearly every sprite. One pixel of the source
// image is one logical unit. Without a texture it is a plain rectangle in
// the draw colour.
#include "engine/present/IntRect.h"
#include "engine/present/Skin.h"

class Texture;

class Quad : public Skin {
    OVX_DECLARE_CLASS();

public:
    struct UvRect {
        float uLeft = 0.0f;
        float vTop = 0.0f;
        float uRight = 1.0f;
        float vBottom = 1.0f;
    };

    // Four vertices, written by setSize.
    Quad();

    // Writes the four vertices as a triangle strip (top left, top right,
    // bottom left, bottom right), white, with texture coordinates from
    // uvRect (or from the positions, see bTexCoordsFromPosition), and uploads.
    void setSize(float width, float height);
    // The frame in texture pixels; uvRect follows from the texture's size,
    // then updateGeometry. Needs the texture.
    void setTextureRect(const IntRect& rect);
    // The size of the frame in texture pixels (the texture's width and
    // height already include its scale factor).
    virtual void updateGeometry();
    // Vertex 0 takes `color`; the whole strip is drawn with the texture.
    // Nothing is uploaded.
    void draw(uint32_t color) override;
    void appendTextures(std::vector<Texture*>& out) override;

    // Texture coordinates from the vertex positions: u = (x - offset x) /
    // texture width, v = (-y - offset y) / texture height.
    bool bTexCoordsFromPosition = false;
    Vector3 texCoordOffset;
    Texture* texture = nullptr; // not owned
    UvRect uvRect;
    IntRect pixelRect; // the rectangle last given to setTextureRect
};
