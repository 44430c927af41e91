#pragma once
// An image on the graphics device and the sprite frames cut from it; each
// frame is a skin (a Quad, or a SkinGroup of quads when the image had to be
// split) that sprites show. A frame's index in `skins` is the number after
// the colon of its sprite key ("bossCrabBody:3").
//
// A file texture reads its frames from the image's sprite sheet: loose on
// disk from the image and its ".ini" file, in archive mode from the
// ".ini.preload" record beside the image. The device texture is made and
// filled on first use, released when the device goes away or the texture
// has not been used for two frames, and filled again from the file (or the
// kept copy of the source) on the next use.
//
// When the device cannot hold the image (or under the simulation of
// hardware limited to 256 x 256 texels), the image is halved until it fits
// (flag 2) or split into tile textures that overlap by a one-pixel seam on
// each side, so filtering never bleeds across tiles.
#include "engine/core/OvxBase.h"
#include "platform/GraphicsDevice.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MemoryImageFile;
class ResourceManager;
class Skin;
class SpriteSheetRecord;
struct IntPoint;
struct IntRect;

class Texture : public OvxBase {
    OVX_DECLARE_CLASS();

public:
    // Construction flags.
    static constexpr int FLAG_ALPHA_BLEND = 1; // blend even an image without alpha
    static constexpr int FLAG_HALVE = 2;       // halve a large image instead of splitting it
    static constexpr int FLAG_ALLOW_512 = 4;   // up to 512 x 512 under the 256 x 256 simulation
    static constexpr int FLAG_KEEP_SOURCE = 8; // keep a copy of the source image in memory
    static constexpr int FLAG_NO_DITHER = 16;  // never dither for a 16-bit display

    // A texture of an image file and its sprite sheet. A missing file, a
    // damaged image or sprite sheet is fatal: the game cannot run without its
    // data.
    Texture(int flags, const std::wstring& fileName);
    // An empty texture of the given size, made on the device at once, with
    // one frame (a Quad) from (0, 0) to (width, height). Its owner fills it.
    Texture(int width, int height, int flags);
    ~Texture() override;

    // The device is going away (the step from MODE_PAUSED to MODE_FROZEN):
    // the device texture is released.
    void onOVXmodeChange(int oldMode, int newMode) override;
    // Releases the device texture when it was not selected in this frame or
    // the previous one.
    void purgeIfUnused() override;

    // Sizes the texture and, unless deferred, makes the device texture.
    void createEmptyTexture(int width, int height, int flags, bool bDeferred);
    // Makes sure the device texture exists and holds the image, sets it for
    // the next draws and counts it once per frame in the engine's statistics.
    void select();
    // Makes and fills the device textures when missing (a tile asks the
    // texture it belongs to, which fills all its tiles).
    void load();
    // Whether the device holds the image: the device texture, or for a
    // split image its tiles' (they are made together).
    bool isLoaded() const;
    // Copies `sourceRect` of the image (null: all of it) to `destPoint` of the
    // device texture (null: the rectangle's own top-left corner).
    void copyImageData(MemoryImageFile& source, const IntRect* sourceRect, const IntPoint* destPoint);
    // The kept source image (FLAG_KEEP_SOURCE), decoded again if purged.
    MemoryImageFile* getSavedSourceData();
    // Copies `w` x `h` ARGB pixels (rows `pitch` pixels apart) to (x, y) of the
    // device texture; false when the rectangle leaves it or there is no device
    // texture.
    bool uploadPixels(int x, int y, int w, int h, const uint32_t* pixels, int pitch);
    // Registers the texture under `resourceName` and frame i under
    // "resourceName:i".
    void registerSprites(ResourceManager& resources, const std::wstring& resourceName);

    // The size texture coordinates are measured against: the device size
    // times scaleFactor.
    int width = 0;
    int height = 0;
    int requestedWidth = 0; // for a file texture, the image's size
    int requestedHeight = 0;
    // The frames, owned.
    std::vector<Skin*> skins;
    // Cleared for an opaque image, which is drawn with blending off.
    bool bAlphaBlend = true;
    // Its children are the tile textures, row by row; null when not split.
    OvxBase* tileHolder = nullptr;
    // Empty for a file texture; a tile is named "file@(x,y)" after the pixel
    // of the image at its top-left corner.
    std::wstring name;
    // The engine frame of the last select; -1 before the first.
    int lastUsedFrame = -1;
    int realWidth = 0; // the device texture's size
    int realHeight = 0;
    // 2 to the number of halvings of the source image.
    int scaleFactor = 1;
    std::unique_ptr<MemoryImageFile> pSavedSourceData;
    std::wstring fileName; // empty for an empty texture
    int flags = 0;
    // The file manager's bForceDisk when the texture was made, in force again
    // around every later read of the image.
    bool bDiskOverride = false;
    platform::TextureId dxTexture = 0; // 0 while there is none

private:
    // An empty texture sized and framed as above; its device texture is made
    // only when it is not deferred (a tile of a split texture gets one when
    // its owner loads).
    Texture(int width, int height, int flags, bool bDeferred);
    void constructFromFile();
    void freeFrames();
    void releaseDeviceTexture();
    void readDescription(SpriteSheetRecord& record);
    void createSkins(const SpriteSheetRecord& record);
    void splitIntoTiles(const SpriteSheetRecord& record);
    void fillTiles(MemoryImageFile& image);
    // The image file decoded (with bForceDisk as it was at construction).
    std::unique_ptr<MemoryImageFile> decodeImage();
    // The same, checked against the size the sprite sheet gave.
    std::unique_ptr<MemoryImageFile> readImage();

    // The texture a tile belongs to; null for other textures.
    Texture* tileOwner = nullptr;
};
