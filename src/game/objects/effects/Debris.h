#pragma once
// A tumbling fragment of debris: flies under gravity at its own time scale,
// cycles through its sheet's frames and, with bFade, shrinks away. It ends
// once it was not visible at its last drawing, or has shrunk to nothing.
#include "engine/present/Renderable.h"

class Texture;

class DebrisPiece : public Renderable {
public:
    // `speed` in units per unit of scaled time along `angle` (radians); the
    // fragment starts `timeOffset` seconds along its path. A null or frameless
    // sheet leaves it without a skin.
    DebrisPiece(Texture* sheet, const Vector3& position, float speed, float scale, bool bFade, double rate,
                double timeOffset, float angle);

    void tick(double time, double dt) override;

    Texture* sheet = nullptr;
    Vector3 piecePosition;
    Vector3 velocity;
    float baseScale = 1.0f;
    bool bFade = false;
    double rate = 1.0;     // time scale of motion and gravity
    double fadeRate = 1.0; // the shrink runs from fadeRate x t = 1 to 1.5
    float framePhase = 0.0f; // [0, 1) through the sheet's frames
    float frameSpeed = 0.0f; // cycles per second, signed
};
