/*
 * Holds an image on the graphics device and its frames (skins) for drawing. Built from a file, it
 * reads the sprite sheet record and makes one Quad per frame. It then fits the image in one device
 * texture, halves it until it fits (FLAG_HALVE), or splits it into tile Textures under tileHolder,
 * with each frame becoming a SkinGroup of tile pieces. load() makes the device textures and
 * uploads the pixels, at construction or on first select(); a tile loads through its owner. A
 * texture given back on a mode change or when unused is remade by the next load(), with
 * textureBytes kept in step.
 */
#include "engine/present/Texture.h"

#include "engine/present/ForceDiskScope.h"

#include "engine/core/ChildIterator.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/FileData.h"
#include "engine/core/FileManager.h"
#include "engine/core/FileStream.h"
#include "engine/core/FramePhaseLog.h"
#include "engine/core/Logger.h"
#include "engine/core/MemoryBlock.h"
#include "engine/core/MemoryIniFile.h"
#include "engine/core/Ovx.h"
#include "engine/core/ResidentBytes.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SpriteSheetRecord.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/DeviceError.h"
#include "engine/present/IntPoint.h"
#include "engine/present/IntRect.h"
#include "engine/present/MemoryImageFile.h"
#include "engine/present/OvxGraphics.h"
#include "engine/present/Quad.h"
#include "engine/present/SkinGroup.h"
#include "platform/System.h"

#include <algorithm>

OVX_DEFINE_CLASS_NO_FACTORY(Texture, OvxBase)

namespace {

// These helpers return null while there is no engine object or no graphics; each caller here
// checks before use.
OvxGraphics* graphics()
{
    return ovx ? ovx->pOvxGraphics : nullptr;
}

platform::GraphicsDevice* device()
{
    OvxGraphics* g = graphics();
    return g ? g->dxDevice : nullptr;
}

FileManager* fileManager()
{
    return ovx ? ovx->pFileManager : nullptr;
}


// How a split image is cut along one axis: tiles `step` pixels apart, with a
// seam of one pixel on each side when the image is larger than a tile.
struct Axis {
    int step;
    int seam; // 1 or 0
};

// Example: an image 1000 wide on a texture of 512 gives step 510 and seam 1, so tiles start at 0
// and 510 and each holds its 510 pixels plus one seam pixel on each side; an image 400 wide gives
// step 512 and no seam, so there is one tile.
Axis axisOf(int imageSize, int realSize)
{
    return imageSize > realSize ? Axis{realSize - 2, 1} : Axis{realSize, 0};
}

} // namespace

Texture::Texture(int textureFlags, const std::wstring& file) : fileName(file), flags(textureFlags)
{
    // A fatal report ends the process; under a test's hook it throws instead,
    // and the frames made so far must not be left behind.
    try {
        constructFromFile();
    } catch (...) {
        freeFrames();
        releaseDeviceTexture();
        throw;
    }
}

void Texture::constructFromFile()
{
    FileManager* fm = fileManager();
    // Kept so that every later decode of this file, a deferred load included, uses the same disk
    // forcing as the construction.
    bDiskOverride = fm && fm->bForceDisk;

    SpriteSheetRecord record;
    readDescription(record);
    bAlphaBlend = record.bHasAlpha || (flags & FLAG_ALPHA_BLEND);

    // Deferred here: this only sets the sizes, capped by the simulated limit and the device's
    // maximum, and makes no device texture yet.
    createEmptyTexture(record.imageWidth, record.imageHeight, flags, true);
    // The image fits when the capped texture size holds the whole record size; otherwise it is
    // halved or split.
    const bool bFits = realWidth >= record.imageWidth && realHeight >= record.imageHeight;
    if (bFits) {
        createSkins(record);
    } else if (flags & FLAG_HALVE) {
        int w = record.imageWidth, h = record.imageHeight;
        // Only the factor is worked out here, from the record's size: 2048x1024 into 512x512
        // halves to 1024x512 and then 512x256, giving scaleFactor 4. The pixels themselves are
        // halved in load().
        while (w > realWidth || h > realHeight) {
            w /= 2;
            h /= 2;
            scaleFactor *= 2;
        }
        // width and height become the texture's extent in image pixels: the real size times the
        // factor.
        width = realWidth * scaleFactor;
        height = realHeight * scaleFactor;
        createSkins(record);
    } else {
        // The frames are made on the whole image first; splitIntoTiles then swaps each one for a
        // group of tile pieces at the same index.
        createSkins(record);
        splitIntoTiles(record);
    }

    // readImage also stops with a failure when the file's size differs from the record's.
    if (flags & FLAG_KEEP_SOURCE)
        pSavedSourceData = readImage();

    // Loads at once unless loading is deferred; a deferred texture only checks now that its file
    // exists, with the same disk forcing, and loads on first use.
    if (!ovx || !ovx->bDeferredLoading) {
        load();
    } else if (fm) {
        ForceDiskScope force(bDiskOverride);
        fm->verifyFile(fileName);
    }
}

// Not deferred: the device texture is made at once when there is a device.
Texture::Texture(int w, int h, int textureFlags) : Texture(w, h, textureFlags, false) {}

Texture::Texture(int w, int h, int textureFlags, bool bDeferred) : flags(textureFlags)
{
    createEmptyTexture(w, h, flags, bDeferred);
    // The texture may be rounded up but never cut: a size above the simulated cap or the device
    // maximum fails these checks.
    OVX_ASSERT(realWidth >= requestedWidth);
    OVX_ASSERT(realHeight >= requestedHeight);
    if (flags & FLAG_KEEP_SOURCE)
        pSavedSourceData = std::make_unique<MemoryImageFile>(realWidth, realHeight);
    auto* frame = new Quad();
    frame->texture = this;
    // One frame covering the requested area only, not the rounded-up texture; IntRect's fields go
    // left, top, bottom, right.
    frame->setTextureRect({.left = 0, .top = 0, .bottom = requestedHeight, .right = requestedWidth});
    skins.push_back(frame);
}

Texture::~Texture()
{
    freeFrames();
    pSavedSourceData.reset();
    releaseDeviceTexture();
}

void Texture::freeFrames()
{
    // Groups first: their pieces belong to the tiles, which go with the
    // children after this.
    for (Skin* s : skins)
        s->destroy();
    skins.clear();
}

void Texture::releaseDeviceTexture()
{
    if (!dxTexture)
        return;
    // A device that has already gone took its textures with it.
    if (platform::GraphicsDevice* d = device())
        d->releaseTexture(dxTexture);
    dxTexture = 0;
    // Balances the addition in createEmptyTexture: four bytes per texel of the real size.
    textureBytes -= realWidth * realHeight * 4;
}

void Texture::onOVXmodeChange(int oldMode, int newMode)
{
    // Only the step from paused to frozen gives the texture back; load(), reached from select(),
    // makes and fills it again.
    if (oldMode == MODE_PAUSED && newMode == MODE_FROZEN)
        releaseDeviceTexture();
}

void Texture::purgeIfUnused()
{
    // A texture is kept when selected in this frame or the one before: at frame 10, a last use in
    // frame 9 keeps it and one in frame 8 releases it.
    if (ovx && lastUsedFrame < ovx->frameNumber - 1)
        releaseDeviceTexture();
}

void Texture::createEmptyTexture(int w, int h, int textureFlags, bool bDeferred)
{
    // All three sizes start at the request; width and height are set again to the real size at the
    // end.
    width = realWidth = requestedWidth = w;
    height = realHeight = requestedHeight = h;
    OvxGraphics* g = graphics();
    if (g && g->bSimulate256x256TextureHW) {
        // As on hardware that holds only 256 x 256 texels per texture.
        const int cap = (textureFlags & FLAG_ALLOW_512) ? 512 : 256;
        // Rounded up to a multiple of 256 and capped: 300x100 becomes 512x256 with FLAG_ALLOW_512
        // and 256x256 without.
        realWidth = std::min(((realWidth - 1) / 256 + 1) * 256, cap);
        realHeight = std::min(((realHeight - 1) / 256 + 1) * 256, cap);
    }
    platform::GraphicsDevice* d = device();
    if (d) {
        // The device gives at most its largest size; a larger image is split
        // or halved to fit.
        realWidth = std::min(realWidth, d->maxTextureSize());
        realHeight = std::min(realHeight, d->maxTextureSize());
    }
    // When deferred, no device texture is made, so isLoaded stays false and the first load() makes
    // it.
    if (!bDeferred && d) {
        releaseDeviceTexture();
        dxTexture = d->createTexture(realWidth, realHeight);
        if (!dxTexture)
            OVX_FAIL_RESULT(platform::DEVICE_INVALID_CALL,
                            L"D3DXCreateTexture( ovx->pOvxGraphics->dxDevice, realWidth, realHeight, 1, 0, "
                            L"D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &dxTexture )");
        textureBytes += realWidth * realHeight * 4;
    }
    width = realWidth;
    height = realHeight;
}

// ---- The sprite sheet ----

void Texture::readDescription(SpriteSheetRecord& record)
{
    const std::wstring iniName = fileName + L".ini";
    const std::wstring preloadName = iniName + L".preload";
    FileManager* fm = fileManager();
    std::wstring problem;

    // In archive mode the image is not decoded here: the record stored with the archive gives its
    // size, alpha and frames, and a record that does not parse is reported as damaged.
    if (fm && fm->isArchiveMode()) {
        // The record stands in for the image and its ".ini" file.
        MemoryBlock bytes;
        fm->readFile(preloadName, bytes);
        if (!SpriteSheetRecord::fromBytes(bytes.data(), static_cast<size_t>(bytes.size()), record, problem))
            OVX_FAIL(format(L"Sprite sheet %s is damaged: %s", preloadName.c_str(), problem.c_str()));
        return;
    }

    // Decoded only for its size and alpha, which the record is built from; the pixels are read
    // again at load.
    const std::unique_ptr<MemoryImageFile> image = decodeImage();
    bool bIniExists = false;
    {
        // The ".ini" is always looked for on disk, whatever the file manager's own setting.
        ForceDiskScope force(true);
        // Without a file manager, the ".ini" exists when it can be opened for reading.
        bIniExists = fm ? fm->exists(iniName) : FileStream(FileStream::READ, iniName).bOpen;
        if (bIniExists) {
            MemoryIniFile ini(iniName);
            record = SpriteSheetRecord::fromIni(ini, image->width, image->height, image->bHasAlpha);
        }
    }
    if (!bIniExists)
        record = SpriteSheetRecord::wholeImage(image->width, image->height, image->bHasAlpha);
    if (!record.check(problem))
        OVX_FAIL(format(L"Sprite sheet %s is damaged: %s", iniName.c_str(), problem.c_str()));

    // Done only while recording an archive and not forcing the disk; a write that fails is only
    // logged and the texture goes on.
    if (fm && fm->bCreateWad && !fm->bForceDisk) {
        // The archive being recorded takes the record in place of the ".ini".
        const std::vector<uint8_t> bytes = record.toBytes();
        if (platform::writeFileAtomically(wideToUtf8(fm->resolveDiskPath(preloadName)), bytes.data(),
                                          bytes.size()))
            FileData recorded(0, preloadName);
        else
            OVX_LOG(L"Cannot write %s.", preloadName.c_str());
    }
}

void Texture::createSkins(const SpriteSheetRecord& record)
{
    // One Quad per record frame, in the record's order, which gives each frame its index in
    // registerSprites.
    for (const SpriteSheetFrame& f : record.frames) {
        auto* q = new Quad();
        q->texture = this;
        // An odd size would put the centre between two pixels; the origin
        // moves half a pixel so that the pixels stay on the grid.
        if (f.width % 2 != 0)
            q->origin.x -= 0.5f;
        if (f.height % 2 != 0)
            q->origin.y += 0.5f;
        // The sheet's own adjustment moves the origin too, with y added where x is taken away: a
        // 5-wide frame with originAdjustX 2 moves left by 2.5 in all.
        q->origin.x -= static_cast<float>(f.originAdjustX);
        q->origin.y += static_cast<float>(f.originAdjustY);
        q->setTextureRect({.left = f.left, .top = f.top, .bottom = f.top + f.height, .right = f.left + f.width});
        skins.push_back(q);
    }
}

void Texture::splitIntoTiles(const SpriteSheetRecord& record)
{
    const int imageW = record.imageWidth, imageH = record.imageHeight;
    // Cut from the record's size, the same cuts fillTiles later makes on the decoded image.
    const Axis ax = axisOf(imageW, realWidth), ay = axisOf(imageH, realHeight);
    tileHolder = new OvxBase();
    // The holder is a child, so the tiles go with the children when the texture goes.
    addChild(tileHolder);
    std::vector<Texture*> tiles;
    for (int y = 0; y < imageH; y += ay.step) {
        for (int x = 0; x < imageW; x += ax.step) {
            // Filled with the rest when the texture loads: until then a tile
            // holds no device texture, so its first use asks for the load
            // (and the start-up pays for no texture it throws away).
            auto* tile = new Texture(realWidth, realHeight, 0, true);
            tile->tileOwner = this;
            tile->name = format(L"%s@(%d,%d)", fileName.c_str(), x, y);
            tile->bAlphaBlend = bAlphaBlend;
            tileHolder->addChild(tile);
            tiles.push_back(tile);
        }
    }

    // Tiles are made row by row, so the tile at column c of row r is at r x tilesPerRow + c; an
    // image 1000 wide with step 510 has 2 per row.
    const int tilesPerRow = (imageW - 1) / ax.step + 1;
    for (size_t i = 0; i < skins.size(); ++i) {
        const SpriteSheetFrame& f = record.frames[i];
        const int x0 = f.left, y0 = f.top, x1 = f.left + f.width, y1 = f.top + f.height;
        const int firstColumn = x0 / ax.step, firstRow = y0 / ay.step;
        // A frame covers every column it touches: one from x 500 to 520 with step 510 spans
        // columns 0 and 1.
        const int columns = (x1 - 1) / ax.step - firstColumn + 1;
        const int rows = (y1 - 1) / ay.step - firstRow + 1;
        auto* group = new SkinGroup(columns, rows);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                Texture* tile = tiles[static_cast<size_t>((firstRow + r) * tilesPerRow + firstColumn + c)];
                const int tx = (firstColumn + c) * ax.step, ty = (firstRow + r) * ay.step;
                // In tile coordinates, shifted by the seam: for that frame, column 0 gets texels
                // 501 to 511 and column 1 gets texels 1 to 11.
                const IntRect rect{
                    .left = std::clamp(x0 - tx, 0, ax.step) + ax.seam,
                    .top = std::clamp(y0 - ty, 0, ay.step) + ay.seam,
                    .bottom = std::clamp(y1 - ty, 0, ay.step) + ay.seam,
                    .right = std::clamp(x1 - tx, 0, ax.step) + ax.seam,
                };
                auto* piece = new Quad();
                piece->texture = tile;
                piece->setTextureRect(rect);
                // The piece is listed among the tile's own skins as well, so it goes with the
                // tile.
                tile->skins.push_back(piece);
                group->pieces[static_cast<size_t>(r * columns + c)] = piece;
            }
        }
        group->layout();
        // The group takes the origin worked out for the frame, then replaces that frame's Quad at
        // the same index, so the frame numbering holds.
        group->origin = skins[i]->origin;
        skins[i]->destroy();
        skins[i] = group;
    }
}

// ---- Loading ----

std::unique_ptr<MemoryImageFile> Texture::decodeImage()
{
    ForceDiskScope force(bDiskOverride);
    return std::make_unique<MemoryImageFile>(0, fileName);
}

std::unique_ptr<MemoryImageFile> Texture::readImage()
{
    std::unique_ptr<MemoryImageFile> image = decodeImage();
    // The frames were cut for the size the sprite sheet gave.
    if (image->width != requestedWidth || image->height != requestedHeight)
        OVX_FAIL(format(L"Image %s is %dx%d; its sprite sheet says %dx%d.", fileName.c_str(), image->width,
                        image->height, requestedWidth, requestedHeight));
    return image;
}

void Texture::load()
{
    // A texture already on the device returns at once, so select() can call this each frame.
    if (dxTexture)
        return;
    if (tileOwner) {
        // A tile has no pixels of its own: its owner makes and fills every tile that lacks a
        // device texture.
        tileOwner->load();
        return;
    }
    OvxGraphics* g = graphics();
    // Without a device nothing is made; dxTexture stays 0 and the next call tries again.
    if (!g || !g->dxDevice)
        return;
    // What making the device texture costs goes into the frame's phases,
    // however the load ends.
    struct Timed {
        double start = platform::monotonicSeconds();
        ~Timed() { framePhases.textureMade(platform::monotonicSeconds() - start); }
    } timed;

    // A split texture never gets a device texture of its own, only its tiles do, which is why
    // isLoaded looks at the first tile.
    const bool bSplit = tileHolder && tileHolder->firstChild;
    if (!bSplit)
        createEmptyTexture(requestedWidth, requestedHeight, flags, false);
    if (tileHolder)
        for (ChildIterator it(tileHolder, ChildIterator::INCLUDE_INACTIVE); !it.done; it.step())
            if (auto* tile = static_cast<Texture*>(it.current); !tile->dxTexture)
                tile->createEmptyTexture(tile->requestedWidth, tile->requestedHeight, tile->flags, false);

    std::unique_ptr<MemoryImageFile> fromFile;
    MemoryImageFile* image = nullptr;
    if (!fileName.empty()) {
        fromFile = readImage();
        image = fromFile.get();
        // Dithering happens only for a back buffer of 1 to 16 bits, to whichever depth the engine
        // asks for; a saved source image is never dithered.
        const bool bDither = g->backBufferBits > 0 && g->backBufferBits < 17 && !(flags & FLAG_NO_DITHER);
        if (bDither && ovx->ditherDepth == 15)
            image->ditherDiffusion15bpp();
        else if (bDither && ovx->ditherDepth == 12)
            image->ditherDiffusion12bpp();
    } else if (pSavedSourceData) {
        image = getSavedSourceData();
    }
    // With neither a file nor saved source data, the blank device texture is left as it is.
    if (!image)
        return;

    if (image->width <= realWidth && image->height <= realHeight) {
        copyImageData(*image, nullptr, nullptr);
    } else if (flags & FLAG_HALVE) {
        // Reset because each load reads the image at full size again, so the halvings are counted
        // anew.
        scaleFactor = 1;
        while (image->width > realWidth || image->height > realHeight) {
            image->halveSize();
            scaleFactor *= 2;
        }
        width = realWidth * scaleFactor;
        height = realHeight * scaleFactor;
        copyImageData(*image, nullptr, nullptr);
    } else {
        // Otherwise the image goes into the tiles, in the order fillTiles walks them.
        fillTiles(*image);
    }
}

bool Texture::isLoaded() const
{
    if (tileHolder && tileHolder->firstChild)
        return static_cast<const Texture*>(tileHolder->firstChild)->dxTexture != 0;
    return dxTexture != 0;
}

void Texture::fillTiles(MemoryImageFile& image)
{
    const int imageW = image.width, imageH = image.height;
    const Axis ax = axisOf(imageW, realWidth), ay = axisOf(imageH, realHeight);
    // The tiles are walked in the order splitIntoTiles made them, which matches the loops below;
    // if they run out, the fill stops.
    ChildIterator it(tileHolder, ChildIterator::INCLUDE_INACTIVE);
    for (int y = 0; y < imageH; y += ay.step) {
        for (int x = 0; x < imageW; x += ax.step, it.step()) {
            if (it.done)
                return;
            auto* tile = static_cast<Texture*>(it.current);
            // The span a tile shows plus its seams, clamped to the image.
            const int sx0 = x - ax.seam, sy0 = y - ay.seam;
            const int sx1 = std::min(x + ax.step, imageW) + ax.seam;
            const int sy1 = std::min(y + ay.step, imageH) + ay.seam;
            const IntRect span{.left = std::max(sx0, 0),
                               .top = std::max(sy0, 0),
                               .bottom = std::min(sy1, imageH),
                               .right = std::min(sx1, imageW)};
            // A tile at the top or left edge has no image pixel for its first seam texel, so the
            // span lands one texel in.
            const IntPoint at{sx0 < 0 ? 1 : 0, sy0 < 0 ? 1 : 0};
            tile->copyImageData(image, &span, &at);

            // At the image's edges the seam repeats the edge pixels.
            const int w = span.width(), h = span.height();
            if (sx0 < 0) {
                const IntRect column{span.left, span.top, span.bottom, span.left + 1};
                const IntPoint to{at.x - 1, at.y};
                tile->copyImageData(image, &column, &to);
            }
            if (sy0 < 0) {
                const IntRect row{span.left, span.top, span.top + 1, span.right};
                const IntPoint to{at.x, at.y - 1};
                tile->copyImageData(image, &row, &to);
            }
            if (sx1 > imageW) {
                const IntRect column{span.right - 1, span.top, span.bottom, span.right};
                const IntPoint to{at.x + w, at.y};
                tile->copyImageData(image, &column, &to);
            }
            if (sy1 > imageH) {
                const IntRect row{span.left, span.bottom - 1, span.bottom, span.right};
                const IntPoint to{at.x, at.y + h};
                tile->copyImageData(image, &row, &to);
            }
        }
    }
}

void Texture::copyImageData(MemoryImageFile& source, const IntRect* sourceRect, const IntPoint* destPoint)
{
    // Makes sure a device texture exists; during load() one has just been made, so this returns at
    // once.
    load();
    // Partial copies assume unscaled pixels; a halved texture is only ever copied whole.
    if (sourceRect)
        OVX_ASSERT_TEXT(scaleFactor == 1, L"scaleFactor==1");
    // No rect means the whole source, given in IntRect's order: left, top, bottom, right.
    const IntRect s = sourceRect ? *sourceRect : IntRect{0, 0, source.height, source.width};
    // With no destination, the pixels land at the same coordinates they came from.
    const IntPoint d = destPoint ? *destPoint : IntPoint{s.left, s.top};
    OVX_ASSERT_TEXT(s.left >= 0 && s.top >= 0 && s.left <= s.right && s.top <= s.bottom &&
                        s.right <= source.width && s.bottom <= source.height &&
                        (source.hasPixels() || s.width() == 0 || s.height() == 0),
                    L"sourceRect inside the source image");
    OVX_ASSERT_TEXT(d.x >= 0 && d.y >= 0 && d.x + s.width() <= realWidth && d.y + s.height() <= realHeight,
                    L"destPoint->x+sourceRect->width()<=realWidth && destPoint->y+sourceRect->height()<=realHeight");
    platform::GraphicsDevice* dev = device();
    // After the checks, nothing is uploaded without a device or a texture, or for an empty rect.
    if (!dev || !dxTexture || s.width() == 0 || s.height() == 0)
        return;
    // Uploads from the rect's first source pixel, stepping rows by the source's width.
    if (!dev->uploadTexture(dxTexture, d.x, d.y, s.width(), s.height(), &source.imageData[source.index(s.left, s.top)],
                            source.width))
        OVX_FAIL_RESULT(platform::DEVICE_INVALID_CALL,
                        L"D3DXLoadSurfaceFromMemory( pSurfaceLevel, NULL, &destRectDX, sourceData->pImageData, "
                        L"D3DFMT_A8R8G8B8, sourceData->width*sizeof(UColor), NULL, &sourceRectDX, "
                        L"D3DX_FILTER_NONE, 0 )");
}

MemoryImageFile* Texture::getSavedSourceData()
{
    OVX_ASSERT_TEXT(pSavedSourceData != nullptr, L"pSavedSourceData!=NULL");
    pSavedSourceData->unpurge();
    return pSavedSourceData.get();
}

void Texture::select()
{
    // Loads on first use, which is where a deferred texture gets its pixels.
    load();
    if (platform::GraphicsDevice* d = device())
        d->setTexture(dxTexture);
    // Counted once a frame however often the texture is selected; lastUsedFrame is what
    // purgeIfUnused reads.
    if (ovx && lastUsedFrame < ovx->frameNumber) {
        ++ovx->numTexturesUsed;
        ovx->numTexelsUsed += realWidth * realHeight;
        lastUsedFrame = ovx->frameNumber;
    }
}

bool Texture::uploadPixels(int x, int y, int w, int h, const uint32_t* pixels, int pitch)
{
    platform::GraphicsDevice* d = device();
    // Unlike copyImageData this does not load first: with no device texture it just returns false.
    if (!dxTexture || !d)
        return false;
    return d->uploadTexture(dxTexture, x, y, w, h, pixels, pitch);
}

void Texture::registerSprites(ResourceManager& resources, const std::wstring& resourceName)
{
    resources.addResource(this, resourceName);
    // Each frame is registered under the resource name, a colon and its index, e.g. "name:0" for
    // the first; after a split the groups keep the frames' indices.
    for (size_t i = 0; i < skins.size(); ++i)
        resources.addResource(skins[i], format(L"%s:%d", resourceName.c_str(), static_cast<int>(i)));
}
