#pragma once
// The shape a drawable node draws: a rectangle of skinWidth x skinHeight
// logical units centred on the node, an origin that decides which point of it
// sits at the node's position, and its own vertex buffer. Subclasses give it
// texture and geometry (Quad, SkinGroup, and the bent and sliced shapes).
#include "engine/core/OvxBase.h"
#include "engine/present/Math3D.h"
#include "engine/present/VertexBuffer.h"

#include <cstdint>
#include <vector>

class Texture;

class Skin : public OvxBase {
    OVX_DECLARE_CLASS();

public:
    Skin();
    ~Skin() override;

    // Subtracts `origin` from the translation row of `m`.
    virtual void applyOrigin(Matrix& m);
    // Inside the rectangle: left and bottom edges included, right and top
    // edges excluded; z is ignored. `p` is in the node's local space.
    virtual bool isPointInside(const Vector3& p);
    // Draws the shape in `color` (ARGB, the colour of the node that shows it)
    // under the world transform the node has set. Nothing in Skin itself.
    virtual void draw(uint32_t color);
    // Appends the textures draw() draws from, so that they can be made on
    // the device before the first frame that shows the shape. None in Skin
    // itself.
    virtual void appendTextures(std::vector<Texture*>& out);
    // (skinWidth / 2, skinHeight / 2, 0).
    virtual Vector3 getExtent();
    // Maps a point of the skin's own shape into the node's local space, and
    // back; the identity for a flat rectangle. The Prev forms use the shape
    // of the previous frame.
    virtual Vector3 warpPoint(const Vector3& p);
    virtual Vector3 unwarpPoint(const Vector3& p);
    virtual Vector3 warpPointPrev(const Vector3& p);
    virtual Vector3 unwarpPointPrev(const Vector3& p);

    // Places the origin by a numeric-keypad anchor for the current size:
    // 7 8 9 along the top, 4 5 6 through the middle, 1 2 3 along the bottom
    // (y points up), 0 the centre. A later change of size keeps the origin.
    void setOrigin(int anchor);

    Vector3 origin;            // logical units
    VertexBuffer vertexBuffer; // a member, not a child
    float skinWidth = 0.0f;    // logical units
    float skinHeight = 0.0f;
};
