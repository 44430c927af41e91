#pragma once
// The one container of geometry: a copy of the vertices in memory that the
// owner edits, and a device buffer of the same size that receives the whole
// copy on upload. A draw takes its colour from vertex 0 of the memory copy
// (it reaches the device as the texture factor), so recolouring costs no
// upload.
//
// Buffers live on the engine's graphics device; without one (tests of
// geometry alone) only the memory copy exists and draws do nothing.
#include "engine/core/OvxBase.h"
#include "platform/GraphicsDevice.h"

#include <cstdint>
#include <vector>

class Texture;
using Vertex = platform::Vertex;

class VertexBuffer : public OvxBase {
    OVX_DECLARE_CLASS();

public:
    // Primitive types of draw(), with the numbers the drawing code uses.
    static constexpr int POINTLIST = 0;
    static constexpr int LINELIST = 1;
    static constexpr int LINESTRIP = 2;
    static constexpr int TRIANGLELIST = 3;
    static constexpr int TRIANGLESTRIP = 4;
    static constexpr int TRIANGLEFAN = 5;

    explicit VertexBuffer(int count = 0);
    ~VertexBuffer() override;

    // A new count discards both copies' contents; the same count keeps them.
    void resize(int count);
    // (Re)makes the device buffer for the current count; failure is fatal.
    void createDXobject();
    // Copies the whole memory copy to the device.
    void upload();
    // Vertex 0's colour becomes `colour` (the colour of the next draw); with
    // `all`, every vertex's colour, followed by an upload.
    void setColor(uint32_t colour, bool all);
    // Draws vertices [first, first + count) as one primitive type; a negative
    // count means all from `first` to the end. With a texture, an opaque one
    // is drawn with blending off. An unknown type is fatal.
    void draw(Texture* texture, int type, int first, int count);

    // Whole primitives of `type` in `count` vertices; -1 for an unknown type.
    static int primitiveCount(int type, int count);

    std::vector<Vertex> vertexArray; // the memory copy; empty when there are no vertices
    int vertices = 0;
    platform::VertexBufferId dxVBuffer = 0; // 0 when empty or without a device

private:
    void releaseDXobject();
};
