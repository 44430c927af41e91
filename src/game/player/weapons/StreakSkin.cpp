/*
 * Builds a streak picture from a source quad. Attaching copies the source's texture, frame and
 * size. Each update cuts the rear and front and rewrites the four vertices, moving their texture
 * coordinates with them, so the picture is clipped rather than squeezed. Drawing is skipped once
 * nothing of the picture is left.
 */
#include "game/player/weapons/StreakSkin.h"

#include <algorithm>

void StreakSkin::attachSource(Quad* source_)
{
    source = source_;
    if (!source) {
        texture = nullptr;
        setSize(0.0f, 0.0f);
        setOrigin(6);
        return;
    }
    texture = source->texture;
    uvRect = source->uvRect;
    pixelRect = source->pixelRect;
    setSize(source->skinWidth, source->skinHeight);
    setOrigin(6);
    // Starts with the whole picture shown.
    updateFromSource(0.0f, 0.0f);
}

void StreakSkin::updateFromSource(float rearCut, float frontCut)
{
    const float length = getLength();
    const float rear = std::clamp(rearCut, 0.0f, length);
    const float front = std::clamp(frontCut, 0.0f, length);
    // Origin-relative: the picture spans [-length, 0].
    shownRear = -length + rear;
    // The max keeps the front from passing the rear when both cuts together exceed the length. The
    // shown span is then empty, and draw skips it.
    shownFront = std::max(shownRear, -front);
    if (length <= 0.0f)
        return;
    // Vertices are centred on the skin; the origin moves them left by half.
    const float half = length / 2;
    const float x[4] = {shownRear + half, shownFront + half, shownRear + half, shownFront + half};
    const float h = skinHeight / 2;
    const float y[4] = {h, h, -h, -h};
    for (int i = 0; i < 4; ++i) {
        // The share is the vertex's fraction along the picture. For example, with length 40 and
        // rearCut 10, x runs from -10 to 20 and the share from 0.25 to 1, so u starts a quarter of
        // the way across the frame.
        const float share = (x[i] - half + length) / length;
        Vertex& out = vertexBuffer.vertexArray[static_cast<size_t>(i)];
        out.x = x[i];
        out.y = y[i];
        out.z = 0.0f;
        out.colour = 0xFFFFFFFF;
        out.u = uvRect.uLeft + share * (uvRect.uRight - uvRect.uLeft);
        out.v = (i < 2) ? uvRect.vTop : uvRect.vBottom;
    }
    vertexBuffer.upload();
}

void StreakSkin::draw(uint32_t color)
{
    // Draws nothing when there is no source or the cuts leave an empty span.
    if (getLength() <= 0.0f || shownFront <= shownRear)
        return;
    Quad::draw(color);
}
