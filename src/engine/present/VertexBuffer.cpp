/*
 * Keeps a vertex array in memory and one device buffer of the same count in step: resize
 * reallocates both, upload sends the whole array, and draw sets texture, blending and texture
 * factor before drawing a range, then may draw debug overlays by calling itself without a texture.
 * The device is looked up through the engine on every call, so a buffer made before a device
 * exists gets its device copy on its first upload or draw.
 */
#include "engine/present/VertexBuffer.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/DeviceError.h"
#include "engine/present/OvxGraphics.h"
#include "engine/present/Texture.h"

#include <algorithm>

OVX_DEFINE_CLASS(VertexBuffer, OvxBase)

namespace {

platform::GraphicsDevice* device()
{
    return ovx && ovx->pOvxGraphics ? ovx->pOvxGraphics->dxDevice : nullptr;
}

} // namespace

VertexBuffer::VertexBuffer(int count)
{
    resize(count);
}

VertexBuffer::~VertexBuffer()
{
    releaseDXobject();
}

void VertexBuffer::releaseDXobject()
{
    // A device that has already gone took its buffers with it.
    if (dxVBuffer)
        if (platform::GraphicsDevice* d = device())
            d->releaseVertexBuffer(dxVBuffer);
    // Cleared even without a device, so a later upload or draw makes a fresh buffer instead of
    // naming one the device no longer holds.
    dxVBuffer = 0;
}

void VertexBuffer::resize(int count)
{
    if (count == vertices)
        return;
    releaseDXobject();
    vertexArray.clear();
    // A negative count is treated as 0, which leaves both copies empty.
    vertices = count > 0 ? count : 0;
    if (vertices > 0) {
        vertexArray.assign(static_cast<size_t>(vertices), Vertex{});
        createDXobject();
    }
}

void VertexBuffer::createDXobject()
{
    // A remake drops the old buffer first, so only one device buffer is held at a time.
    releaseDXobject();
    platform::GraphicsDevice* d = device();
    if (!d || vertices < 1)
        return;
    dxVBuffer = d->createVertexBuffer(vertices);
    if (!dxVBuffer)
        OVX_FAIL_RESULT(platform::DEVICE_OUT_OF_MEMORY,
                        L"ovx->pOvxGraphics->dxDevice->CreateVertexBuffer( vertices*sizeof(Vertex), "
                        L"D3DUSAGE_WRITEONLY, D3DFVF_OVXVERTEX, D3DPOOL_MANAGED, &dxVBuffer )");
}

void VertexBuffer::upload()
{
    if (vertices < 1)
        return;
    platform::GraphicsDevice* d = device();
    if (!d)
        return;
    // A buffer made before the device existed gets its device copy now.
    if (!dxVBuffer)
        createDXobject();
    if (!d->uploadVertexBuffer(dxVBuffer, vertexArray.data(), vertices))
        return; // the previous contents stay on the device
    if (ovx)
        ++ovx->numVertexBufferWrites;
}

void VertexBuffer::setColor(uint32_t colour, bool all)
{
    if (vertices < 1)
        return;
    // Vertex 0 is set even without `all` because draw reads its colour from the memory copy as the
    // texture factor.
    vertexArray[0].colour = colour;
    if (!all)
        return;
    for (Vertex& v : vertexArray)
        v.colour = colour;
    upload();
}

int VertexBuffer::primitiveCount(int type, int count)
{
    switch (type) {
    case POINTLIST: return count;
    case LINELIST: return count / 2;
    case LINESTRIP: return count - 1;
    case TRIANGLELIST: return count / 3;
    case TRIANGLESTRIP:
    case TRIANGLEFAN: return count - 2;
    default: return -1;
    }
}

void VertexBuffer::draw(Texture* texture, int type, int first, int count)
{
    if (vertices < 1)
        return;
    // For example 8 vertices from first 3 draw 5; a first past the end draws 0.
    if (count < 0)
        count = std::max(vertices - first, 0);
    if (ovx)
        ovx->numVertices += count;
    OvxGraphics* graphics = ovx ? ovx->pOvxGraphics : nullptr;
    platform::GraphicsDevice* d = graphics ? graphics->dxDevice : nullptr;
    // Checked after the vertex statistic and before the device test, so an unknown type is fatal
    // even without a device.
    if (type < POINTLIST || type > TRIANGLEFAN)
        OVX_FAIL(format(L"Unknown primitive type %d", type));
    if (!d)
        return;
    if (!dxVBuffer)
        upload();

    // Blending is turned off only for this draw and back on after it; without a texture the device
    // texture is unset.
    const bool bOpaque = texture && !texture->bAlphaBlend;
    if (texture) {
        texture->select();
        if (bOpaque)
            d->setAlphaBlend(false);
    } else {
        d->setTexture(0);
    }
    if (!graphics->bAlphaCapture)
        d->setTextureFactor(vertexArray[0].colour);

    static constexpr platform::PrimitiveType types[] = {
        platform::PrimitiveType::POINT_LIST,     platform::PrimitiveType::LINE_LIST,
        platform::PrimitiveType::LINE_STRIP,     platform::PrimitiveType::TRIANGLE_LIST,
        platform::PrimitiveType::TRIANGLE_STRIP, platform::PrimitiveType::TRIANGLE_FAN,
    };
    // The device draws the whole primitives among `count` vertices; a range
    // outside the buffer is refused and draws nothing.
    d->drawVertexBuffer(types[type], dxVBuffer, first, count);

    if (!texture)
        return;
    if (bOpaque)
        d->setAlphaBlend(true);
    const int debugLevel = ovx ? ovx->debugLevel : 0;
    // The overlay passes no texture, so the inner draw returns before these checks; it uploads the
    // buffer twice and leaves every vertex 0xFFFFFFFF, not the colours it had.
    if (debugLevel & 0x40) {
        // The drawn shape in translucent white.
        setColor(0x40FFFFFF, true);
        draw(nullptr, TRIANGLESTRIP, first, count);
        setColor(0xFFFFFFFF, true);
    }
    if (debugLevel & 0x08)
        draw(nullptr, LINESTRIP, first, count); // its outline
}
