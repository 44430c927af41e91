#pragma once
// A graphics device that draws nothing and keeps every call, for tests. It
// checks arguments and follows the loss rules exactly as the real device does,
// so code tested against it behaves the same on the real one.
//
// Its back buffer is an image in memory that only clear() writes (draws are
// recorded, not rasterised); a test may write pixels into it directly before
// reading it back.
#include "platform/GraphicsDevice.h"

#include <array>
#include <map>
#include <memory>
#include <vector>

namespace platform {

class RecordingDevice : public GraphicsDevice {
public:
    using Matrix16 = std::array<float, 16>;

    // The state a draw used.
    struct DrawState {
        TextureId texture = 0;
        uint32_t textureFactor = 0xFFFFFFFF;
        bool bAlphaBlend = true;
        bool bAlphaTest = true;
        TextureFilter filter = TextureFilter::POINT;
        StageOp colourOp = StageOp::MODULATE;
        StageOp alphaOp = StageOp::MODULATE;
        PixelRect viewport;
        Matrix16 world{};
        Matrix16 view{};
        Matrix16 projection{};
    };

    struct Call {
        enum Kind {
            RESET,           // params, result
            PRESENT,         // result
            BEGIN_SCENE,
            END_SCENE,
            CLEAR,           // colour; bHasRect, rect
            VIEWPORT,        // rect, result
            ALPHA_BLEND,     // bEnable
            ALPHA_TEST,      // bEnable
            TEXTURE_FACTOR,  // colour
            FILTER,          // filter
            STAGE_OPS,       // colourOp, alphaOp
            TRANSFORM,       // transform, matrix
            CREATE_TEXTURE,  // id (0 on failure), width, height
            UPLOAD_TEXTURE,  // id, rect, bOk
            RELEASE_TEXTURE, // id
            SET_TEXTURE,     // id
            PACK_TEXTURES,
            CREATE_BUFFER,   // id (0 on failure), count
            UPLOAD_BUFFER,   // id, count, bOk
            RELEASE_BUFFER,  // id
            DRAW,            // primitive, vertices, state; id = buffer (0: from memory), first, count, result
            READ_BACK,       // bOk
        };
        Kind kind = RESET;
        PresentParams params;
        DeviceResult result = DEVICE_OK;
        uint32_t colour = 0;
        bool bHasRect = false;
        PixelRect rect;
        bool bEnable = false;
        bool bOk = true;
        TextureFilter filter = TextureFilter::POINT;
        StageOp colourOp = StageOp::MODULATE;
        StageOp alphaOp = StageOp::MODULATE;
        TransformKind transform = TransformKind::WORLD;
        Matrix16 matrix{};
        uint32_t id = 0;
        int width = 0, height = 0;
        int first = 0, count = 0;
        PrimitiveType primitive = PrimitiveType::POINT_LIST;
        std::vector<Vertex> vertices; // the vertices drawn (a buffer draw: from its last upload)
        DrawState state;
    };

    RecordingDevice();
    ~RecordingDevice() override;

    // ---- GraphicsDevice ----
    std::vector<DisplayMode> displayModes() const override { return modes; }
    DisplayMode desktopMode() const override { return desktop; }
    AdapterInfo adapterInfo() const override { return adapter; }
    int maxTextureSize() const override { return maxTexture; }
    DeviceResult reset(const PresentParams& params) override;
    DeviceResult testCooperativeLevel() override;
    void simulateLoss(bool bCanReset) override;
    DeviceResult present() override;
    DeviceResult beginScene() override;
    DeviceResult endScene() override;
    void clear(uint32_t argb, const PixelRect* rect = nullptr) override;
    DeviceResult setViewport(const PixelRect& viewport) override;
    void setAlphaBlend(bool bEnable) override;
    void setAlphaTest(bool bEnable) override;
    void setTextureFactor(uint32_t argb) override;
    void setFilter(TextureFilter filter) override;
    void setStageOps(StageOp colour, StageOp alpha) override;
    void setTransform(TransformKind kind, const float* m) override;
    void getTransform(TransformKind kind, float* m) const override;
    TextureId createTexture(int width, int height) override;
    bool uploadTexture(TextureId texture, int x, int y, int width, int height, const uint32_t* pixels,
                       int pitch) override;
    void releaseTexture(TextureId texture) override;
    void setTexture(TextureId texture) override;
    void draw(PrimitiveType type, const Vertex* vertices, int count) override;
    VertexBufferId createVertexBuffer(int count) override;
    bool uploadVertexBuffer(VertexBufferId buffer, const Vertex* vertices, int count) override;
    void releaseVertexBuffer(VertexBufferId buffer) override;
    DeviceResult drawVertexBuffer(PrimitiveType type, VertexBufferId buffer, int first, int count) override;
    bool readBackBuffer(std::vector<uint32_t>& pixels, int& width, int& height) override;
    // Draws are not rasterised, so nothing is gathered.
    int packTextures() override;

    // ---- For tests ----
    // What the adapter reports; a test may change these before use. The
    // defaults: a 1024 x 768 desktop at 32 bits and 60 Hz, the modes 640 x 480,
    // 800 x 600 and 1024 x 768 at 32 bits, textures up to 2048 pixels.
    std::vector<DisplayMode> modes;
    DisplayMode desktop;
    AdapterInfo adapter;
    int maxTexture = 2048;
    // When not DEVICE_OK, every reset() fails with this code (and is recorded).
    DeviceResult resetFailure = DEVICE_OK;

    std::vector<Call> calls;
    // The calls of one kind, in order.
    std::vector<const Call*> callsOf(Call::Kind kind) const;
    const DrawState& state() const { return current; }
    const PresentParams& presentParams() const { return params; }
    bool isInScene() const { return bInScene; }

    // The back buffer (ARGB, rows top to bottom, the size of the last reset).
    std::vector<uint32_t> backBuffer;
    // A texture's pixels as uploaded (undefined parts are 0); null when the
    // handle is not alive.
    const std::vector<uint32_t>* texturePixels(TextureId texture) const;
    int liveTextures() const { return static_cast<int>(textures.size()); }
    int liveVertexBuffers() const { return static_cast<int>(buffers.size()); }

private:
    enum class Loss { NONE, LOST, NOT_RESET };
    struct TextureData {
        int width = 0, height = 0;
        std::vector<uint32_t> pixels;
    };

    Call& record(Call::Kind kind);
    void recordDraw(PrimitiveType type, const Vertex* vertices, int count, uint32_t buffer, int first);
    void restoreDefaults();

    bool bCreated = false;
    bool bInScene = false;
    Loss loss = Loss::NONE;
    PresentParams params;
    DrawState current;
    uint32_t nextId = 1;
    std::map<TextureId, TextureData> textures;
    std::map<VertexBufferId, std::vector<Vertex>> buffers;
};

// A recording device with the default adapter above.
std::unique_ptr<RecordingDevice> createRecordingDevice();

} // namespace platform
