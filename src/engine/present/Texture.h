#pragma once
// An image on the graphics device and the sprite frames cut from it; each
// frame is a skin (normally a Quad) that sprites show.
//
// So far only the empty texture exists: made at a size, filled by its owner
// through uploadPixels, with one frame covering the size asked for. Textures
// read from image files and sprite sheets, tiles, halving, saved sources and
// the release and reload around device loss and purges are still to come.
#include "engine/core/OvxBase.h"
#include "platform/GraphicsDevice.h"

#include <cstdint>
#include <vector>

class Skin;

class Texture : public OvxBase {
    OVX_DECLARE_CLASS();

public:
    // Under the 256 x 256 simulation the texture may be up to 512 x 512.
    static constexpr int FLAG_ALLOW_512 = 4;

    // An empty texture of the given size, made on the device at once, with
    // one frame (a Quad) from (0, 0) to (width, height).
    Texture(int width, int height, int flags);
    ~Texture() override;

    // Sizes the texture and, unless deferred, makes the device texture.
    void createEmptyTexture(int width, int height, int flags, bool bDeferred);
    // Sets the texture on the device for the next draws and counts it once
    // per frame in the engine's statistics.
    void select();
    // Copies `w` x `h` ARGB pixels (rows `pitch` pixels apart) to (x, y) of the
    // device texture; false when the rectangle leaves it or there is no device
    // texture.
    bool uploadPixels(int x, int y, int w, int h, const uint32_t* pixels, int pitch);

    // The size texture coordinates are measured against (the device size).
    int width = 0;
    int height = 0;
    int requestedWidth = 0;
    int requestedHeight = 0;
    // The frames, owned; a frame's place here is its index in sprite keys.
    std::vector<Skin*> skins;
    // Cleared for an opaque image, which is drawn with blending off.
    bool bAlphaBlend = true;
    // The engine frame of the last select; -1 before the first.
    int lastUsedFrame = -1;
    int realWidth = 0;
    int realHeight = 0;
    int scaleFactor = 1;
    int flags = 0;
    platform::TextureId dxTexture = 0; // 0 while there is none
};
