#pragma once
// A textured strip bent along a circular arc, with point mappings between
// the flat strip and the bent one so that hit tests work on the bent shape.
// Two vertices per segment, vertex 2i on the top edge and 2i + 1 on the
// bottom one, segment 0 at the right end; drawn as one triangle strip.
//
// The left end stays put at (-halfWidth, +-halfHeight); a positive arc curls
// the strip up from there about the centre (-halfWidth, radius), a negative
// one down. The length along the centre line stays skinWidth.
// It answers the class record of Quad.
#include "engine/present/Quad.h"

class ArcQuad : public Quad {
public:
    ArcQuad();

    // (-halfWidth, halfHeight + 2 skinWidth / pi, 0): the corner the node
    // takes its bounding radius from.
    Vector3 getExtent() override;
    // Flat strip to bent strip and back; unchanged while the strip is flat.
    Vector3 warpPoint(const Vector3& p) override;
    Vector3 unwarpPoint(const Vector3& p) override;
    // The same with the bend the strip had before its first change in this
    // frame.
    Vector3 warpPointPrev(const Vector3& p) override;
    Vector3 unwarpPointPrev(const Vector3& p) override;
    // Size and texture coordinates from the frame (nothing without a
    // texture), then layoutSegments. With bVertical the texture runs across
    // the strip.
    void updateGeometry() override;

    // After a change of segmentCount (2 or more): the buffer resized, then
    // updateGeometry.
    virtual void resizeSegments();
    // Positions for the current arc, then uploads.
    virtual void layoutSegments();

    // `angle` (radians) below 0.001 either way is flat. The first call in a
    // frame keeps the previous bend for the Prev mappings.
    void setArc(float angle);
    // The keypad anchor of the flat strip (see Skin::setOrigin), warped onto
    // the bent one. Skin::setOrigin ignores the bend.
    void setOrigin(int anchor);

    int segmentCount = 2;
    float arc = 0.0f;    // radians; 0 is flat
    float radius = 0.0f; // skinWidth / arc, signed
    float halfWidth = 0.0f;
    float halfHeight = 0.0f;
    bool bVertical = false;
    int arcFrame = -1; // engine frame of the last setArc
    float prevArc = 0.0f;
    float prevRadius = 0.0f;

private:
    Vector3 warpWith(const Vector3& p, float bend, float bendRadius) const;
    Vector3 unwarpWith(const Vector3& p, float bend, float bendRadius) const;
    void checkSegments() const;
};
