/*
 * Turns a quad into a strip whose U is the x position divided by the texture width, so a strip
 * longer than its texture repeats it. tick shifts every U by scrollRate x dt and uploads again.
 * tick does nothing while the buffer holds no vertices.
 */
#include "game/objects/effects/TiledStripSkin.h"

#include "engine/present/Texture.h"

TiledStripSkin::TiledStripSkin() = default;

void TiledStripSkin::setLength(float length)
{
    skinWidth = length;
    const float h = source ? source->skinHeight : skinHeight;
    skinHeight = h;
    // A missing texture, or a width of 0, divides by 1 instead.
    const float tw = texture && texture->width > 0 ? static_cast<float>(texture->width) : 1.0f;
    const float xs[4] = {-length / 2, length / 2, -length / 2, length / 2};
    const float ys[4] = {h / 2, h / 2, -h / 2, -h / 2};
    for (size_t i = 0; i < 4; ++i) {
        Vertex& v = vertexBuffer.vertexArray[i];
        v.x = xs[i];
        v.y = ys[i];
        v.z = 0.0f;
        v.colour = 0xFFFFFFFF;
        // For example, length 512 with a texture 256 wide and offset 0 gives U from -1 to 1, which
        // is two repeats.
        v.u = (xs[i] - texCoordOffset.x) / tw;
        v.v = i < 2 ? uvRect.vTop : uvRect.vBottom;
    }
    vertexBuffer.upload();
}

void TiledStripSkin::tick(double, double dt)
{
    if (vertexBuffer.vertices == 0)
        return;
    for (Vertex& v : vertexBuffer.vertexArray)
        v.u += static_cast<float>(scrollRate * dt);
    vertexBuffer.upload();
}
