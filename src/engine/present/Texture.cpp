#include "engine/present/Texture.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/RuntimeClass.h"
#include "engine/present/DeviceError.h"
#include "engine/present/OvxGraphics.h"
#include "engine/present/Quad.h"

#include <algorithm>

OVX_DEFINE_CLASS_NO_FACTORY(Texture, OvxBase)

namespace {

OvxGraphics* graphics()
{
    return ovx ? ovx->pOvxGraphics : nullptr;
}

} // namespace

Texture::Texture(int w, int h, int textureFlags) : flags(textureFlags)
{
    createEmptyTexture(w, h, flags, false);
    OVX_ASSERT(realWidth >= requestedWidth);
    OVX_ASSERT(realHeight >= requestedHeight);
    auto* frame = new Quad();
    frame->texture = this;
    frame->setTextureRect({.left = 0, .top = 0, .bottom = requestedHeight, .right = requestedWidth});
    skins.push_back(frame);
}

Texture::~Texture()
{
    for (Skin* s : skins)
        s->destroy();
    skins.clear();
    if (dxTexture)
        if (OvxGraphics* g = graphics(); g && g->dxDevice)
            g->dxDevice->releaseTexture(dxTexture);
}

void Texture::createEmptyTexture(int w, int h, int textureFlags, bool bDeferred)
{
    width = realWidth = requestedWidth = w;
    height = realHeight = requestedHeight = h;
    OvxGraphics* g = graphics();
    if (g && g->bSimulate256x256TextureHW) {
        // As on hardware that holds only 256 x 256 texels per texture.
        const int cap = (textureFlags & FLAG_ALLOW_512) ? 512 : 256;
        realWidth = std::min(((realWidth - 1) / 256 + 1) * 256, cap);
        realHeight = std::min(((realHeight - 1) / 256 + 1) * 256, cap);
    }
    if (!bDeferred && g && g->dxDevice) {
        dxTexture = g->dxDevice->createTexture(realWidth, realHeight);
        if (!dxTexture)
            OVX_FAIL_RESULT(platform::DEVICE_INVALID_CALL,
                            L"D3DXCreateTexture( ovx->pOvxGraphics->dxDevice, realWidth, realHeight, 1, 0, "
                            L"D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &dxTexture )");
    }
    width = realWidth;
    height = realHeight;
}

void Texture::select()
{
    OvxGraphics* g = graphics();
    if (g && g->dxDevice)
        g->dxDevice->setTexture(dxTexture);
    if (ovx && lastUsedFrame < ovx->frameNumber) {
        ++ovx->numTexturesUsed;
        ovx->numTexelsUsed += realWidth * realHeight;
        lastUsedFrame = ovx->frameNumber;
    }
}

bool Texture::uploadPixels(int x, int y, int w, int h, const uint32_t* pixels, int pitch)
{
    OvxGraphics* g = graphics();
    if (!dxTexture || !g || !g->dxDevice)
        return false;
    return g->dxDevice->uploadTexture(dxTexture, x, y, w, h, pixels, pitch);
}
