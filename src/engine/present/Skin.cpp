/*
 * The base skin is a centred rectangle of skinWidth by skinHeight plus an origin offset. Drawing
 * and texture listing do nothing here, and the warp mappings return points unchanged for
 * subclasses to override.
 */
#include "engine/present/Skin.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/RuntimeClass.h"

OVX_DEFINE_CLASS(Skin, OvxBase)

Skin::Skin() = default;

Skin::~Skin() = default;

void Skin::applyOrigin(Matrix& m)
{
    // Row 3 holds the translation, so subtracting the origin shifts the shape until its origin
    // point, not its centre, sits at the node's position.
    m.m[3][0] -= origin.x;
    m.m[3][1] -= origin.y;
    m.m[3][2] -= origin.z;
}

bool Skin::isPointInside(const Vector3& p)
{
    const float hw = skinWidth / 2, hh = skinHeight / 2;
    // The bounds are half-open: with width 10, x = -5 is inside and x = 5 is not.
    return -hw <= p.x && p.x < hw && -hh <= p.y && p.y < hh;
}

void Skin::appendTextures(std::vector<Texture*>&) {}

void Skin::draw(uint32_t) {}

Vector3 Skin::getExtent()
{
    return {skinWidth / 2, skinHeight / 2, 0.0f};
}

Vector3 Skin::warpPoint(const Vector3& p)
{
    return p;
}

Vector3 Skin::unwarpPoint(const Vector3& p)
{
    return p;
}

Vector3 Skin::warpPointPrev(const Vector3& p)
{
    return p;
}

Vector3 Skin::unwarpPointPrev(const Vector3& p)
{
    return p;
}

void Skin::setOrigin(int anchor)
{
    OVX_ASSERT(anchor >= 0 && anchor <= 9);
    const float hw = skinWidth / 2, hh = skinHeight / 2;
    // Columns left, centre, right and rows bottom, middle, top of the keypad.
    static constexpr int column[10] = {0, -1, 0, 1, -1, 0, 1, -1, 0, 1};
    static constexpr int row[10] = {0, -1, -1, -1, 0, 0, 0, 1, 1, 1};
    // With anchor 7 and a 10 x 4 skin, column -1 and row 1 give the origin (-5, 2, 0), the
    // top-left corner.
    origin = {static_cast<float>(column[anchor]) * hw, static_cast<float>(row[anchor]) * hh, 0.0f};
}
