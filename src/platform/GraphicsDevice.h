#pragma once
// Graphics device service: the fixed-function drawing device the engine's
// drawing code is written against. One back buffer of a chosen size shown in a
// window or full screen, a fixed blend/test/texture-stage state with a few
// switches, ARGB textures, 24-byte vertices drawn as point, line and triangle
// primitives, and a read-back of the back buffer for screenshots.
//
// Conventions, the same for every backend:
// - Colours are 32-bit ARGB values (alpha in the top byte). In memory (pixel
//   rows, vertices) a colour is that uint32_t, so its bytes run blue, green,
//   red, alpha on this little-endian machine.
// - Pixel rectangles are in back-buffer pixels with the origin at the top-left
//   corner and y growing downwards.
// - Matrices are 16 floats, row-major, transforming row vectors (v' = v * M)
//   with the translation in the last row: the layout of the engine's Matrix.
//   Clip space is left-handed with z from 0 (near) to 1 (far) and pixel centres
//   on whole pixel coordinates; a backend whose native conventions differ
//   corrects for it so that the same matrices give the same pixels.
// - Texture coordinates: (0, 0) is the top-left corner of the first uploaded
//   row, (1, 1) the bottom-right corner; addressing wraps.
// - There is no depth buffer: drawing order alone decides what is in front.
// - Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Window;

// Result codes. The values are those the engine prints in its logs.
using DeviceResult = int32_t;
inline constexpr DeviceResult DEVICE_OK = 0;
// Lost and not yet restorable: wait, then test again.
inline constexpr DeviceResult DEVICE_LOST = static_cast<int32_t>(0x88760868u);
// Lost, and reset() may be called now.
inline constexpr DeviceResult DEVICE_NOT_RESET = static_cast<int32_t>(0x88760869u);
// A call with arguments out of range, or one made before the first reset().
inline constexpr DeviceResult DEVICE_INVALID_CALL = static_cast<int32_t>(0x8876086Cu);
// The requested back buffer cannot be made.
inline constexpr DeviceResult DEVICE_NOT_AVAILABLE = static_cast<int32_t>(0x8876086Au);
inline constexpr DeviceResult DEVICE_OUT_OF_MEMORY = static_cast<int32_t>(0x8007000Eu);

// The symbolic name of a result code ("D3DERR_DEVICELOST", ...), "S_OK" for
// every code that is not negative, "Unknown" for codes not listed above.
const char* deviceResultName(DeviceResult result);

struct DisplayMode {
    int width = 0;  // pixels
    int height = 0; // pixels
    int bits = 0;   // bits per pixel of the display format (32 or 16 in practice)
    int refreshHz = 0; // 0 when the system does not say
};

struct AdapterInfo {
    std::string driver;      // driver or API version text
    std::string description; // the renderer's name
    std::string vendor;      // who made the driver
    std::string version;     // the API version the driver offers
    std::string videoDriver; // the window system's driver ("x11", "offscreen", ...)
};

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct PresentParams {
    int backBufferWidth = 0;  // pixels, at least 1
    int backBufferHeight = 0; // pixels, at least 1
    // Full screen covers the display at its desktop mode; the back buffer keeps
    // its size and is scaled to fit with black borders (the display mode is
    // never changed). A window shows the back buffer in its client area.
    bool bFullScreen = false;
    // Present waits for the vertical retrace (where the driver allows it).
    bool bVSync = false;
};

// One vertex as the drawing code stores it.
struct Vertex {
    float x = 0, y = 0, z = 0; // position before the world transform
    uint32_t colour = 0;       // ARGB diffuse colour
    float u = 0, v = 0;        // texture coordinates
};
static_assert(sizeof(Vertex) == 24, "vertices are 24 bytes, as the drawing code lays them out");

enum class PrimitiveType {
    POINT_LIST,
    LINE_LIST,
    LINE_STRIP,
    TRIANGLE_LIST,
    TRIANGLE_STRIP,
    TRIANGLE_FAN,
};

enum class TextureFilter { POINT, LINEAR };

// Texture stage operation, for the colour and the alpha channel separately.
// The stage has two arguments: the texture (the diffuse vertex colour while no
// texture is set) and the texture factor.
enum class StageOp {
    MODULATE,       // texture x factor
    SELECT_TEXTURE, // the texture alone (diffuse colour without a texture)
    SELECT_FACTOR,  // the factor alone
};

enum class TransformKind { WORLD, VIEW, PROJECTION };

// Handles of device objects; 0 is "none". The caller that created one owns it
// and releases it; releasing 0 or an unknown handle does nothing. Handles stay
// valid across reset() and device loss: contents survive.
using TextureId = uint32_t;
using VertexBufferId = uint32_t;

class GraphicsDevice {
public:
    virtual ~GraphicsDevice() = default;

    // ---- Adapter ----
    // Every mode the display offers, in the system's order; may be empty.
    virtual std::vector<DisplayMode> displayModes() const = 0;
    // The display's mode when the device was made.
    virtual DisplayMode desktopMode() const = 0;
    virtual AdapterInfo adapterInfo() const = 0;
    // Largest texture side in pixels.
    virtual int maxTextureSize() const = 0;

    // ---- Presentation ----
    // Makes (on the first call) or remakes the back buffer and applies the
    // full-screen and vertical-sync choice. Afterwards the viewport is the
    // whole back buffer, the render state has its defaults (below) and the
    // transforms are identities; textures and vertex buffers are kept.
    // DEVICE_LOST while the device cannot be reset yet.
    virtual DeviceResult reset(const PresentParams& params) = 0;
    // DEVICE_OK, DEVICE_LOST or DEVICE_NOT_RESET. Before the first reset():
    // DEVICE_NOT_RESET.
    virtual DeviceResult testCooperativeLevel() = 0;
    // Test entry: behave as if the device were lost (bCanReset false: lost
    // until called again with true; true: lost, reset() may be called now).
    virtual void simulateLoss(bool bCanReset) = 0;
    // Shows the back buffer; its contents are undefined afterwards. DEVICE_LOST
    // while lost.
    virtual DeviceResult present() = 0;

    // ---- Frame ----
    virtual DeviceResult beginScene() = 0;
    virtual DeviceResult endScene() = 0;
    // Fills the viewport, or the part of `rect` inside the viewport, with an
    // ARGB colour.
    virtual void clear(uint32_t argb, const PixelRect* rect = nullptr) = 0;
    // The part of the back buffer that clip space maps to. DEVICE_INVALID_CALL
    // (the viewport unchanged) when it is empty or leaves the back buffer.
    virtual DeviceResult setViewport(const PixelRect& viewport) = 0;

    // ---- Render state ----
    // Fixed, never changing: blending is source alpha over inverse source
    // alpha, the alpha test passes alpha greater than 0, no culling, no
    // lighting, no dithering, wrap addressing, no depth buffer.
    // Switches, with the defaults reset() restores:
    virtual void setAlphaBlend(bool bEnable) = 0;              // on
    virtual void setAlphaTest(bool bEnable) = 0;               // on
    virtual void setTextureFactor(uint32_t argb) = 0;          // 0xFFFFFFFF
    virtual void setFilter(TextureFilter filter) = 0;          // POINT
    virtual void setStageOps(StageOp colour, StageOp alpha) = 0; // MODULATE, MODULATE
    // `m` points to 16 floats (see the conventions above).
    virtual void setTransform(TransformKind kind, const float* m) = 0;
    // Copies the transform last set (or the identity a reset() leaves) into
    // the 16 floats at `m`.
    virtual void getTransform(TransformKind kind, float* m) const = 0;

    // ---- Textures (32-bit ARGB) ----
    // 0 when the size is below 1 or above maxTextureSize(), or on failure.
    // The contents are undefined until uploaded.
    virtual TextureId createTexture(int width, int height) = 0;
    // Copies `width` x `height` pixels to (x, y) in the texture. `pixels` points
    // to the first pixel of the rectangle; rows are `pitch` pixels apart, top
    // row first. False (nothing copied) when the rectangle leaves the texture.
    virtual bool uploadTexture(TextureId texture, int x, int y, int width, int height, const uint32_t* pixels,
                               int pitch) = 0;
    virtual void releaseTexture(TextureId texture) = 0;
    // The texture that draws sample; 0 for none.
    virtual void setTexture(TextureId texture) = 0;
    // Lets the device gather the textures made so far into fewer, larger
    // ones where that makes a frame's switches between them cheaper. Draws
    // look as before (linear filtering may round a channel one step the
    // other way); a texture changed, or drawn past its edges, afterwards is
    // moved back out on its own. For a set-up, outside a scene:
    // it copies texels and may wait for earlier draws. The number gathered.
    virtual int packTextures() = 0;

    // ---- Drawing ----
    // Draws `count` vertices as one primitive type. Counts that do not fill a
    // whole primitive draw the whole primitives only.
    virtual void draw(PrimitiveType type, const Vertex* vertices, int count) = 0;
    // A vertex buffer holds a copy of its vertices on the device; draws from it
    // see the last upload, not the caller's later edits.
    virtual VertexBufferId createVertexBuffer(int count) = 0; // 0 when count < 1
    // Replaces the first `count` vertices; false when count exceeds the size.
    virtual bool uploadVertexBuffer(VertexBufferId buffer, const Vertex* vertices, int count) = 0;
    virtual void releaseVertexBuffer(VertexBufferId buffer) = 0;
    // Draws vertices [first, first + count) of a buffer; DEVICE_INVALID_CALL
    // (nothing drawn) when the range leaves the buffer.
    virtual DeviceResult drawVertexBuffer(PrimitiveType type, VertexBufferId buffer, int first, int count) = 0;

    // ---- Read-back ----
    // The back buffer as ARGB pixels, rows top to bottom, width x height of
    // the last reset(); alpha is 0xFF. False (and `pixels` emptied) when it
    // cannot be read: before the first reset() or while lost.
    virtual bool readBackBuffer(std::vector<uint32_t>& pixels, int& width, int& height) = 0;
};

// OpenGL 2.1 on the window's SDL window (made with SDL_WINDOW_OPENGL). Null,
// with the reason in `failure`, when no suitable context can be made. The
// window must outlive the device.
std::unique_ptr<GraphicsDevice> createGlDevice(Window& window, std::string* failure = nullptr);

} // namespace platform
