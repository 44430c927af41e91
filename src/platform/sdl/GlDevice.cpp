// The graphics device on OpenGL 2.1 (compatibility profile, fixed-function
// pipeline only) in the SDL window.
//
// How the device's conventions map onto OpenGL:
// - Matrices: a row-major matrix for row vectors, stored as 16 floats, is
//   exactly the column-major storage of its transpose, which is what OpenGL
//   multiplies column vectors with; so the same floats go to glLoadMatrixf.
//   World x view is the modelview matrix; projection x correction is the
//   projection matrix (products in row-vector order).
// - The correction matrix maps the device's clip space onto OpenGL's: z from
//   0..w to -w..w (z' = 2z - w), and a shift of (almost) half a pixel right and
//   down, because the device samples pixels at whole coordinates where OpenGL
//   samples at their centres (x + 0.5). Without the shift every edge and texel
//   would land half a pixel off (see PIXEL_SHIFT).
// - Rows: the device counts pixel rows from the top, OpenGL from the bottom.
//   Viewports and scissors are flipped here; clip-space y already points up in
//   both. Texture rows are uploaded top row first and v = 0 addresses the first
//   uploaded row, as in the device's convention, so nothing is flipped there.
// - Colours: an ARGB uint32_t is read by OpenGL as GL_BGRA with
//   GL_UNSIGNED_INT_8_8_8_8_REV (textures, read-back) and as GL_BGRA unsigned
//   bytes for vertex colours (vertex_array_bgra; converted when missing).
// - Texture stage: GL_COMBINE with the texture factor as GL_CONSTANT; without a
//   texture a 1x1 white texture stays bound and GL_PRIMARY_COLOR (the diffuse
//   vertex colour) replaces GL_TEXTURE as the first argument.
// - Filtering is sampler state of the device but texture state in OpenGL: it is
//   applied to a texture when the texture is next drawn with.
// - Shared pages: after packTextures() the square textures of SLOT_SIDE
//   texels (every texture the engine makes when it keeps to 256 x 256 ones)
//   lie in pages of PAGE_SLOTS x PAGE_SLOTS slots, each slot ringed by one
//   texel copied from the opposite edges, so that sampling up to half a texel
//   past a texture's edges wraps exactly as in a texture of its own. A draw
//   from a slot sets the texture matrix that maps the texture's coordinates
//   onto its slot. A software rasteriser copies its whole drawing state for
//   every texture switch, and a frame's sprites switch between a handful of
//   sheets hundreds of times; within a page they switch nothing. A texture
//   changed, or drawn with coordinates past that half texel, moves to a
//   texture of its own first.
// - The back buffer is a framebuffer object of exactly the requested size.
//   present() blits it into the window, scaled to fit with black borders when
//   the window's drawable differs (as in full screen, where the drawable is
//   the whole desktop), then swaps.
// - Loss: an OpenGL context is not lost when the window is minimised or the
//   display changes, so textures and buffers always survive. The device still
//   reports the loss states the engine waits on: lost while a full-screen
//   window is minimised, restorable once it is shown again, and restorable
//   after SDL reports a render device or render target reset.
#include "platform/GraphicsDevice.h"
#include "platform/Window.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <type_traits>

namespace platform {
namespace {

using Matrix16 = std::array<float, 16>;

Matrix16 identity16()
{
    Matrix16 m{};
    m[0] = m[5] = m[10] = m[15] = 1.0f;
    return m;
}

// Row-vector order: the result applies `a` first, then `b`.
Matrix16 multiply(const Matrix16& a, const Matrix16& b)
{
    Matrix16 r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += a[i * 4 + k] * b[k * 4 + j];
            r[i * 4 + j] = s;
        }
    return r;
}

// Geometry moves right and down by this many pixels so that OpenGL's pixel
// centres sample where the device's do. Half a pixel, less a little: an edge on
// a whole coordinate then lies just before a centre, never on it, so a centre
// on a left or top edge is inside and one on a right or bottom edge outside,
// whatever tie rule the driver follows. The little is a few steps of the
// rasteriser's sub-pixel grid so that vertex snapping cannot undo it.
constexpr float PIXEL_SHIFT = 0.5f - 1.0f / 64.0f;

// Shared pages (see the top of the file). Four by four slots keep a sprite's
// sheets (drawn in turn for each sprite) mostly in one page.
constexpr int SLOT_SIDE = 256;               // texels of a texture that can share a page
constexpr int SLOT_STRIDE = SLOT_SIDE + 2;   // with its ring
constexpr int PAGE_SLOTS = 4;                // slots a side
constexpr int PAGE_SIDE = PAGE_SLOTS * SLOT_STRIDE;
// How far past 0..1 a coordinate may sample and still find the ring.
constexpr float SLOT_REACH = 0.5f / SLOT_SIDE;

// Where a slot's texels start in its page: past the ring's corner.
struct SlotOrigin {
    int x, y;
};
SlotOrigin slotOrigin(int slot)
{
    return {(slot % PAGE_SLOTS) * SLOT_STRIDE + 1, (slot / PAGE_SLOTS) * SLOT_STRIDE + 1};
}

bool validPrimitive(PrimitiveType type)
{
    return static_cast<int>(type) >= static_cast<int>(PrimitiveType::POINT_LIST) &&
           static_cast<int>(type) <= static_cast<int>(PrimitiveType::TRIANGLE_FAN);
}

GLenum glMode(PrimitiveType type)
{
    switch (type) {
    case PrimitiveType::POINT_LIST: return GL_POINTS;
    case PrimitiveType::LINE_LIST: return GL_LINES;
    case PrimitiveType::LINE_STRIP: return GL_LINE_STRIP;
    case PrimitiveType::TRIANGLE_LIST: return GL_TRIANGLES;
    case PrimitiveType::TRIANGLE_STRIP: return GL_TRIANGLE_STRIP;
    case PrimitiveType::TRIANGLE_FAN: return GL_TRIANGLE_FAN;
    }
    return GL_POINTS;
}

// ARGB to OpenGL's red, green, blue, alpha in 0..1.
void argbToFloats(uint32_t argb, GLfloat out[4])
{
    out[0] = static_cast<GLfloat>((argb >> 16) & 0xFF) / 255.0f;
    out[1] = static_cast<GLfloat>((argb >> 8) & 0xFF) / 255.0f;
    out[2] = static_cast<GLfloat>(argb & 0xFF) / 255.0f;
    out[3] = static_cast<GLfloat>(argb >> 24) / 255.0f;
}

// ARGB to the byte order red, green, blue, alpha, for vertex colours when the
// driver cannot read BGRA ones.
uint32_t argbToRgbaBytes(uint32_t argb)
{
    return (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16);
}

// Bits per pixel as the display stores it: 32 for 24-bit colour in 4 bytes.
int formatBits(Uint32 format)
{
    return static_cast<int>(SDL_BYTESPERPIXEL(format)) * 8;
}

bool viewportFits(const PixelRect& r, int width, int height)
{
    return r.x >= 0 && r.y >= 0 && r.width >= 1 && r.height >= 1 && r.width <= width - r.x && r.height <= height - r.y;
}

// Functions past OpenGL 1.1, which the system library need not export.
struct GlFunctions {
    PFNGLGENBUFFERSPROC genBuffers = nullptr;
    PFNGLDELETEBUFFERSPROC deleteBuffers = nullptr;
    PFNGLBINDBUFFERPROC bindBuffer = nullptr;
    PFNGLBUFFERDATAPROC bufferData = nullptr;
    PFNGLBUFFERSUBDATAPROC bufferSubData = nullptr;
    // Optional (OpenGL 4.3 or ARB_copy_image): null where the driver has none.
    PFNGLCOPYIMAGESUBDATAPROC copyImageSubData = nullptr;
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
    PFNGLBLITFRAMEBUFFERPROC blitFramebuffer = nullptr;

    // False when any is missing. `fboSuffix` is "" for the core names of the
    // framebuffer functions or "EXT" for the older extension's.
    bool load(const char* fboSuffix)
    {
        bool bAll = true;
        auto get = [&](auto& fn, const char* name, const char* suffix) {
            char full[64];
            std::snprintf(full, sizeof full, "%s%s", name, suffix);
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(SDL_GL_GetProcAddress(full));
            bAll = bAll && fn != nullptr;
        };
        get(genFramebuffers, "glGenFramebuffers", fboSuffix);
        get(deleteFramebuffers, "glDeleteFramebuffers", fboSuffix);
        get(bindFramebuffer, "glBindFramebuffer", fboSuffix);
        get(framebufferRenderbuffer, "glFramebufferRenderbuffer", fboSuffix);
        get(checkFramebufferStatus, "glCheckFramebufferStatus", fboSuffix);
        get(genRenderbuffers, "glGenRenderbuffers", fboSuffix);
        get(deleteRenderbuffers, "glDeleteRenderbuffers", fboSuffix);
        get(bindRenderbuffer, "glBindRenderbuffer", fboSuffix);
        get(renderbufferStorage, "glRenderbufferStorage", fboSuffix);
        get(blitFramebuffer, "glBlitFramebuffer", fboSuffix);
        // Buffer objects are core since 1.5.
        get(genBuffers, "glGenBuffers", "");
        get(deleteBuffers, "glDeleteBuffers", "");
        get(bindBuffer, "glBindBuffer", "");
        get(bufferData, "glBufferData", "");
        get(bufferSubData, "glBufferSubData", "");
        return bAll;
    }
};

class GlDevice : public GraphicsDevice {
public:
    GlDevice(SDL_Window* w, SDL_GLContext c) : window(w), context(c) {}
    ~GlDevice() override;

    // Checks the context and prepares the objects that live as long as it;
    // false with the reason otherwise.
    bool init(std::string& failure);

    std::vector<DisplayMode> displayModes() const override;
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
    int packTextures() override;
    void draw(PrimitiveType type, const Vertex* vertices, int count) override;
    VertexBufferId createVertexBuffer(int count) override;
    bool uploadVertexBuffer(VertexBufferId buffer, const Vertex* vertices, int count) override;
    void releaseVertexBuffer(VertexBufferId buffer) override;
    DeviceResult drawVertexBuffer(PrimitiveType type, VertexBufferId buffer, int first, int count) override;
    bool readBackBuffer(std::vector<uint32_t>& pixels, int& width, int& height) override;

private:
    enum class Loss { NONE, LOST, NOT_RESET };
    struct GlTexture {
        GLuint name = 0; // 0 while it lies in a page
        int width = 0, height = 0;
        TextureFilter filter = TextureFilter::POINT; // as last set on the texture
        bool bDrawn = false;                         // drawn with since it was made or renewed
        int page = -1, slot = -1;                    // where it lies while shared
    };
    struct Page {
        GLuint name = 0;
        TextureFilter filter = TextureFilter::POINT;
        std::array<TextureId, PAGE_SLOTS * PAGE_SLOTS> holders{}; // 0: a free slot
    };
    struct GlBuffer {
        GLuint name = 0;
        int count = 0;
        std::vector<std::array<float, 2>> uv; // the texture coordinates uploaded
    };

    static int SDLCALL onSdlEvent(void* self, SDL_Event* event);
    void restoreDefaults();
    void loadModelview();
    void loadProjection();
    void applyStage();
    // A new OpenGL texture of one level, wrapping, filtered so, its texels
    // undefined, left bound; 0 when the driver refuses it.
    GLuint makeGlTexture(int width, int height, TextureFilter textureFilter);
    // Moves the texture to a new OpenGL texture holding the same texels; false
    // when that cannot be done here.
    bool renewTexture(GlTexture& t);
    // A new OpenGL texture of the texture's size and `textureFilter` holding
    // the texels of `from` that start at (x, y); 0 when the driver refuses.
    GLuint copyToNewTexture(const GlTexture& t, GLuint from, int x, int y, TextureFilter textureFilter);
    // Gives a texture that lies in a page a texture of its own with the same
    // texels and frees its slot; false (left in the page) when the driver
    // refuses.
    bool moveOut(GlTexture& t);
    // Copies a texture of its own into a free slot of a page (made when none
    // is free), with its ring; false when the driver refuses.
    bool moveIn(TextureId id, GlTexture& t);
    // Moves the current texture out of its page when any of the `count`
    // coordinates `uvAt(i)` gives (a u, v pair) samples past its ring.
    template <typename UvAt>
    void keepWithinSlot(int count, UvAt uvAt);
    void loadTextureMatrix(int page, int slot);
    // `base` is the address of the first vertex, or 0 for the start of the
    // bound buffer object.
    void bindVertexData(uintptr_t base);
    const Vertex* convertColours(const Vertex* vertices, int count);

    SDL_Window* window;
    SDL_GLContext context;
    GlFunctions gl;
    bool bBgraVertices = false;
    int maxTexture = 0;
    int maxBackBuffer = 0;
    DisplayMode desktop;
    AdapterInfo adapter;

    GLuint framebuffer = 0;
    GLuint colourBuffer = 0;
    GLuint whiteTexture = 0;

    bool bCreated = false;
    bool bInScene = false;
    PresentParams params;
    Loss loss = Loss::NONE;
    bool bLossFromWindow = false;
    std::atomic<bool> bResetEvent{false}; // set by the SDL event watch

    PixelRect viewport;
    Matrix16 world = identity16(), view = identity16(), projection = identity16();
    TextureId currentTexture = 0;
    TextureFilter filter = TextureFilter::POINT;
    StageOp colourOp = StageOp::MODULATE;
    StageOp alphaOp = StageOp::MODULATE;
    bool bStageDirty = true;
    // The combiner as last set in OpenGL; unknown after a reset.
    bool bCombinerKnown = false;
    StageOp appliedColourOp = StageOp::MODULATE, appliedAlphaOp = StageOp::MODULATE;
    GLint appliedTextureArg = 0;
    // The slot the texture matrix maps onto, page * slots + slot; -1 for the
    // identity, -2 when unknown (after a reset).
    int appliedSlot = -2;

    uint32_t nextId = 1;
    std::map<TextureId, GlTexture> textures;
    std::vector<Page> pages;
    std::map<VertexBufferId, GlBuffer> buffers;
    std::vector<Vertex> scratch; // vertex colours converted for drivers without BGRA arrays
};

GlDevice::~GlDevice()
{
    SDL_DelEventWatch(&GlDevice::onSdlEvent, this);
    SDL_GL_MakeCurrent(window, context);
    for (auto& [id, t] : textures)
        if (t.name)
            glDeleteTextures(1, &t.name);
    for (Page& p : pages)
        glDeleteTextures(1, &p.name);
    for (auto& [id, b] : buffers)
        gl.deleteBuffers(1, &b.name);
    if (whiteTexture)
        glDeleteTextures(1, &whiteTexture);
    if (framebuffer)
        gl.deleteFramebuffers(1, &framebuffer);
    if (colourBuffer)
        gl.deleteRenderbuffers(1, &colourBuffer);
    SDL_GL_DeleteContext(context);
}

int SDLCALL GlDevice::onSdlEvent(void* self, SDL_Event* event)
{
    // May run on the thread that queued the event: only the atomic is touched.
    if (event->type == SDL_RENDER_DEVICE_RESET || event->type == SDL_RENDER_TARGETS_RESET)
        static_cast<GlDevice*>(self)->bResetEvent = true;
    return 0;
}

bool GlDevice::init(std::string& failure)
{
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0, minor = 0;
    if (!version || std::sscanf(version, "%d.%d", &major, &minor) != 2) {
        failure = "the OpenGL context gives no version";
        return false;
    }
    if (major < 2 || (major == 2 && minor < 1)) {
        failure = std::string("OpenGL 2.1 is needed, the driver offers ") + version;
        return false;
    }
    bool bLoaded = false;
    if (major >= 3 || SDL_GL_ExtensionSupported("GL_ARB_framebuffer_object"))
        bLoaded = gl.load("");
    else if (SDL_GL_ExtensionSupported("GL_EXT_framebuffer_object") &&
             SDL_GL_ExtensionSupported("GL_EXT_framebuffer_blit"))
        bLoaded = gl.load("EXT");
    if (!bLoaded) {
        failure = "the OpenGL driver has no framebuffer objects";
        return false;
    }
    bBgraVertices = major > 3 || (major == 3 && minor >= 2) || SDL_GL_ExtensionSupported("GL_ARB_vertex_array_bgra") ||
                    SDL_GL_ExtensionSupported("GL_EXT_vertex_array_bgra");
    if (major > 4 || (major == 4 && minor >= 3) || SDL_GL_ExtensionSupported("GL_ARB_copy_image"))
        gl.copyImageSubData = reinterpret_cast<PFNGLCOPYIMAGESUBDATAPROC>(SDL_GL_GetProcAddress("glCopyImageSubData"));

    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    maxTexture = size;
    size = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &size);
    GLint dims[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dims);
    maxBackBuffer = std::min({static_cast<int>(size), static_cast<int>(dims[0]), static_cast<int>(dims[1])});

    const char* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    adapter.driver = std::string("OpenGL ") + version + (vendor ? std::string(" (") + vendor + ")" : std::string());
    adapter.description = renderer ? renderer : "";
    adapter.vendor = vendor ? vendor : "";
    adapter.version = version;
    const char* videoDriver = SDL_GetCurrentVideoDriver();
    adapter.videoDriver = videoDriver ? videoDriver : "";

    SDL_DisplayMode mode;
    int display = std::max(SDL_GetWindowDisplayIndex(window), 0);
    if (SDL_GetDesktopDisplayMode(display, &mode) == 0) {
        desktop.width = mode.w;
        desktop.height = mode.h;
        desktop.bits = formatBits(mode.format);
        desktop.refreshHz = mode.refresh_rate;
    }

    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    const uint32_t white = 0xFFFFFFFF;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.genFramebuffers(1, &framebuffer);

    SDL_AddEventWatch(&GlDevice::onSdlEvent, this);
    return true;
}

std::vector<DisplayMode> GlDevice::displayModes() const
{
    std::vector<DisplayMode> out;
    int display = std::max(SDL_GetWindowDisplayIndex(window), 0);
    int n = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < n; ++i) {
        SDL_DisplayMode m;
        // Some drivers list placeholder modes without a size.
        if (SDL_GetDisplayMode(display, i, &m) != 0 || m.w < 1 || m.h < 1)
            continue;
        out.push_back({m.w, m.h, formatBits(m.format), m.refresh_rate});
    }
    // A display always offers at least the mode it is in.
    if (out.empty() && desktop.width > 0 && desktop.height > 0)
        out.push_back(desktop);
    return out;
}

void GlDevice::restoreDefaults()
{
    // The fixed state.
    glDisable(GL_LIGHTING);
    glDisable(GL_DITHER);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_FOG);
    glDisable(GL_SCISSOR_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glAlphaFunc(GL_GREATER, 0.0f);
    glShadeModel(GL_SMOOTH);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);

    // The switches.
    glEnable(GL_BLEND);
    glEnable(GL_ALPHA_TEST);
    setTextureFactor(0xFFFFFFFF);
    filter = TextureFilter::POINT;
    colourOp = alphaOp = StageOp::MODULATE;
    currentTexture = 0;
    bStageDirty = true;
    bCombinerKnown = false;
    appliedSlot = -2;
    loadTextureMatrix(-1, -1);

    viewport = {0, 0, params.backBufferWidth, params.backBufferHeight};
    glViewport(0, 0, params.backBufferWidth, params.backBufferHeight);
    world = view = projection = identity16();
    loadModelview();
    loadProjection();
}

DeviceResult GlDevice::reset(const PresentParams& p)
{
    SDL_GL_MakeCurrent(window, context);
    if (bCreated && loss == Loss::LOST)
        return DEVICE_LOST;
    if (p.backBufferWidth < 1 || p.backBufferHeight < 1)
        return DEVICE_INVALID_CALL;
    if (p.backBufferWidth > maxBackBuffer || p.backBufferHeight > maxBackBuffer)
        return DEVICE_NOT_AVAILABLE;

    // The new back buffer is made before the old one goes, so a failure keeps
    // the device as it was.
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint made = 0;
    gl.genRenderbuffers(1, &made);
    gl.bindRenderbuffer(GL_RENDERBUFFER, made);
    // No alpha: blending reads the destination as opaque, as on a display.
    gl.renderbufferStorage(GL_RENDERBUFFER, GL_RGB8, p.backBufferWidth, p.backBufferHeight);
    GLenum error = glGetError();
    gl.bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    if (error == GL_NO_ERROR)
        gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, made);
    if (error != GL_NO_ERROR || gl.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        if (colourBuffer)
            gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colourBuffer);
        gl.deleteRenderbuffers(1, &made);
        return error == GL_OUT_OF_MEMORY ? DEVICE_OUT_OF_MEMORY : DEVICE_NOT_AVAILABLE;
    }
    if (colourBuffer)
        gl.deleteRenderbuffers(1, &colourBuffer);
    colourBuffer = made;

    // A refused full-screen switch leaves the picture in the window, scaled
    // to fit; that is no reason to fail the reset.
    const Uint32 wanted = p.bFullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != wanted) {
        // Without a window manager the full-screen state is never applied:
        // a window that already covers the display is the next best thing.
        SDL_Rect display;
        const int index = SDL_GetWindowDisplayIndex(window);
        if (p.bFullScreen && SDL_GetDisplayBounds(index < 0 ? 0 : index, &display) == 0 && display.w > 0 &&
            display.h > 0) {
            SDL_SetWindowPosition(window, display.x, display.y);
            SDL_SetWindowSize(window, display.w, display.h);
        }
        SDL_SetWindowFullscreen(window, wanted);
    }
    SDL_GL_SetSwapInterval(p.bVSync ? 1 : 0);

    params = p;
    bCreated = true;
    bInScene = false;
    loss = Loss::NONE;
    bLossFromWindow = false;
    bResetEvent = false;
    restoreDefaults();
    // The new contents are undefined; start from opaque black.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    return DEVICE_OK;
}

DeviceResult GlDevice::testCooperativeLevel()
{
    if (!bCreated)
        return DEVICE_NOT_RESET;
    if (bResetEvent.exchange(false) && loss == Loss::NONE)
        loss = Loss::NOT_RESET;
    const bool bMinimised = (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0;
    if (params.bFullScreen && bMinimised) {
        if (loss != Loss::LOST) {
            loss = Loss::LOST;
            bLossFromWindow = true;
        }
    } else if (loss == Loss::LOST && bLossFromWindow) {
        loss = Loss::NOT_RESET;
    }
    switch (loss) {
    case Loss::LOST: return DEVICE_LOST;
    case Loss::NOT_RESET: return DEVICE_NOT_RESET;
    default: return DEVICE_OK;
    }
}

void GlDevice::simulateLoss(bool bCanReset)
{
    loss = bCanReset ? Loss::NOT_RESET : Loss::LOST;
    bLossFromWindow = false;
}

DeviceResult GlDevice::present()
{
    if (!bCreated)
        return DEVICE_INVALID_CALL;
    if (loss != Loss::NONE)
        return DEVICE_LOST;
    const int w = params.backBufferWidth, h = params.backBufferHeight;
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl.bindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    if (dw == w && dh == h) {
        gl.blitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    } else if (dw > 0 && dh > 0) {
        // Scaled to fit, centred, aspect kept.
        const double scale = std::min(static_cast<double>(dw) / w, static_cast<double>(dh) / h);
        const int sw = std::max(1, static_cast<int>(std::lround(w * scale)));
        const int sh = std::max(1, static_cast<int>(std::lround(h * scale)));
        const int x = (dw - sw) / 2, y = (dh - sh) / 2;
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        gl.blitFramebuffer(0, 0, w, h, x, y, x + sw, y + sh, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
    SDL_GL_SwapWindow(window);
    gl.bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    return DEVICE_OK;
}

DeviceResult GlDevice::beginScene()
{
    const DeviceResult result = bInScene ? DEVICE_INVALID_CALL : DEVICE_OK;
    bInScene = true;
    return result;
}

DeviceResult GlDevice::endScene()
{
    const DeviceResult result = bInScene ? DEVICE_OK : DEVICE_INVALID_CALL;
    // The scene is drawn out now, at the end of the frame's work, rather
    // than in the present that follows it: the present then only shows the
    // finished picture (a software rasteriser draws nothing before it is
    // told to finish), and the frame's phases count the drawing as the
    // scene's finish, not as the present.
    if (bInScene && bCreated)
        glFinish();
    bInScene = false;
    return result;
}

void GlDevice::clear(uint32_t argb, const PixelRect* rect)
{
    if (!bCreated)
        return;
    // 64-bit: a caller's rectangle may reach past the int range.
    int64_t x0 = viewport.x, y0 = viewport.y, x1 = x0 + viewport.width, y1 = y0 + viewport.height;
    if (rect) {
        x0 = std::max<int64_t>(x0, rect->x);
        y0 = std::max<int64_t>(y0, rect->y);
        x1 = std::min<int64_t>(x1, int64_t{rect->x} + std::max(rect->width, 0));
        y1 = std::min<int64_t>(y1, int64_t{rect->y} + std::max(rect->height, 0));
    }
    if (x1 <= x0 || y1 <= y0)
        return;
    GLfloat c[4];
    argbToFloats(argb, c);
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(x0), static_cast<GLint>(params.backBufferHeight - y1), static_cast<GLsizei>(x1 - x0),
              static_cast<GLsizei>(y1 - y0));
    glClearColor(c[0], c[1], c[2], c[3]);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

DeviceResult GlDevice::setViewport(const PixelRect& v)
{
    if (!bCreated || !viewportFits(v, params.backBufferWidth, params.backBufferHeight))
        return DEVICE_INVALID_CALL;
    viewport = v;
    glViewport(v.x, params.backBufferHeight - (v.y + v.height), v.width, v.height);
    // The half-pixel shift is measured in this viewport's pixels.
    loadProjection();
    return DEVICE_OK;
}

void GlDevice::setAlphaBlend(bool bEnable)
{
    if (bEnable)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
}

void GlDevice::setAlphaTest(bool bEnable)
{
    if (bEnable)
        glEnable(GL_ALPHA_TEST);
    else
        glDisable(GL_ALPHA_TEST);
}

void GlDevice::setTextureFactor(uint32_t argb)
{
    GLfloat c[4];
    argbToFloats(argb, c);
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, c);
}

void GlDevice::setFilter(TextureFilter f)
{
    filter = f;
    bStageDirty = true;
}

void GlDevice::setStageOps(StageOp colour, StageOp alpha)
{
    colourOp = colour;
    alphaOp = alpha;
    bStageDirty = true;
}

void GlDevice::setTransform(TransformKind kind, const float* m)
{
    Matrix16 copy;
    std::copy_n(m, 16, copy.begin());
    switch (kind) {
    case TransformKind::WORLD:
        world = copy;
        loadModelview();
        break;
    case TransformKind::VIEW:
        view = copy;
        loadModelview();
        break;
    case TransformKind::PROJECTION:
        projection = copy;
        loadProjection();
        break;
    }
}

void GlDevice::getTransform(TransformKind kind, float* m) const
{
    const Matrix16& from = kind == TransformKind::WORLD ? world : kind == TransformKind::VIEW ? view : projection;
    std::copy(from.begin(), from.end(), m);
}

void GlDevice::loadModelview()
{
    const Matrix16 m = multiply(world, view);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(m.data());
}

void GlDevice::loadProjection()
{
    // Row-vector form: x' = x + s w, y' = y - t w, z' = 2z - w, w' = w, where
    // s and t are the shift in clip units: 2 x shift / viewport size.
    Matrix16 correction = identity16();
    if (viewport.width > 0 && viewport.height > 0) {
        correction[12] = 2.0f * PIXEL_SHIFT / static_cast<float>(viewport.width);
        correction[13] = -2.0f * PIXEL_SHIFT / static_cast<float>(viewport.height);
    }
    correction[10] = 2.0f;
    correction[14] = -1.0f;
    const Matrix16 m = multiply(projection, correction);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(m.data());
    glMatrixMode(GL_MODELVIEW);
}

TextureId GlDevice::createTexture(int width, int height)
{
    if (width < 1 || height < 1 || width > maxTexture || height > maxTexture)
        return 0;
    GlTexture t;
    t.width = width;
    t.height = height;
    t.name = makeGlTexture(width, height, t.filter);
    if (!t.name)
        return 0;
    const TextureId id = nextId++;
    textures[id] = t;
    return id;
}

bool GlDevice::uploadTexture(TextureId texture, int x, int y, int width, int height, const uint32_t* pixels,
                             int pitch)
{
    auto it = textures.find(texture);
    if (it == textures.end() || !pixels || width < 1 || height < 1 || pitch < width || x < 0 || y < 0 ||
        width > it->second.width - x || height > it->second.height - y)
        return false;
    // Changing a texture that has been drawn with (a line of text written
    // into a cache page) can make the driver finish every draw it still holds
    // and wait for them, even after the frame that drew from it: Mesa's
    // software rasteriser then stalls the frame for 3-4 ms. Those draws keep
    // the old texels in the old texture; the new ones go to a copy, which
    // costs a tenth of that for a 256 x 256 page.
    // A texture in a page moves out first: the page is drawn with.
    if (it->second.page >= 0 && !moveOut(it->second))
        return false;
    if (it->second.bDrawn)
        renewTexture(it->second);
    glBindTexture(GL_TEXTURE_2D, it->second.name);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, pitch);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    bStageDirty = true;
    return true;
}

GLuint GlDevice::makeGlTexture(int width, int height, TextureFilter textureFilter)
{
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    bStageDirty = true; // the binding changed
    // One level, said before the image is specified: a driver that sizes the
    // storage when the image comes would otherwise make (and clear) room for
    // a whole chain of smaller levels, a third more, that is never used.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    const GLint f = textureFilter == TextureFilter::LINEAR ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &name);
        return 0;
    }
    return name;
}

GLuint GlDevice::copyToNewTexture(const GlTexture& t, GLuint from, int x, int y, TextureFilter textureFilter)
{
    const GLuint fresh = makeGlTexture(t.width, t.height, textureFilter);
    if (!fresh)
        return 0;
    gl.copyImageSubData(from, GL_TEXTURE_2D, 0, x, y, 0, fresh, GL_TEXTURE_2D, 0, 0, 0, 0, t.width, t.height, 1);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &fresh);
        return 0;
    }
    return fresh;
}

bool GlDevice::renewTexture(GlTexture& t)
{
    if (!gl.copyImageSubData)
        return false;
    const GLuint fresh = copyToNewTexture(t, t.name, 0, 0, t.filter);
    if (!fresh)
        return false;
    // The pending draws hold on to the old texture until they are done.
    glDeleteTextures(1, &t.name);
    t.name = fresh;
    t.bDrawn = false;
    return true;
}

bool GlDevice::moveOut(GlTexture& t)
{
    Page& p = pages[static_cast<size_t>(t.page)];
    const SlotOrigin at = slotOrigin(t.slot);
    const GLuint own = copyToNewTexture(t, p.name, at.x, at.y, p.filter);
    if (!own)
        return false;
    p.holders[static_cast<size_t>(t.slot)] = 0;
    t.name = own;
    t.filter = p.filter;
    t.bDrawn = false;
    t.page = t.slot = -1;
    bStageDirty = true;
    return true;
}

bool GlDevice::moveIn(TextureId id, GlTexture& t)
{
    size_t pageIndex = 0, slot = 0;
    const auto findFree = [&] {
        for (pageIndex = 0; pageIndex < pages.size(); ++pageIndex)
            for (slot = 0; slot < pages[pageIndex].holders.size(); ++slot)
                if (pages[pageIndex].holders[slot] == 0)
                    return true;
        return false;
    };
    if (!findFree()) {
        const GLuint name = makeGlTexture(PAGE_SIDE, PAGE_SIDE, TextureFilter::POINT);
        if (!name)
            return false;
        // The page keeps the wrapping of every texture: the rings keep each
        // sample inside its slot anyway, and a software rasteriser builds its
        // sampling code per wrapping mode, on first use.
        Page page;
        page.name = name;
        pages.push_back(page);
        pageIndex = pages.size() - 1;
        slot = 0;
    }
    Page& p = pages[pageIndex];
    const SlotOrigin at = slotOrigin(static_cast<int>(slot));
    const int x0 = at.x - 1, y0 = at.y - 1; // the ring's corner
    const int last = SLOT_SIDE - 1;
    // The texture, then its ring: each edge beside the opposite one, each
    // corner diagonally opposite, as wrapping samples them.
    struct Copy {
        int fromX, fromY, toX, toY, width, height;
    };
    const Copy copies[] = {
        {0, 0, x0 + 1, y0 + 1, SLOT_SIDE, SLOT_SIDE},
        {last, 0, x0, y0 + 1, 1, SLOT_SIDE},
        {0, 0, x0 + SLOT_SIDE + 1, y0 + 1, 1, SLOT_SIDE},
        {0, last, x0 + 1, y0, SLOT_SIDE, 1},
        {0, 0, x0 + 1, y0 + SLOT_SIDE + 1, SLOT_SIDE, 1},
        {last, last, x0, y0, 1, 1},
        {0, last, x0 + SLOT_SIDE + 1, y0, 1, 1},
        {last, 0, x0, y0 + SLOT_SIDE + 1, 1, 1},
        {0, 0, x0 + SLOT_SIDE + 1, y0 + SLOT_SIDE + 1, 1, 1},
    };
    while (glGetError() != GL_NO_ERROR) {
    }
    for (const Copy& c : copies)
        gl.copyImageSubData(t.name, GL_TEXTURE_2D, 0, c.fromX, c.fromY, 0, p.name, GL_TEXTURE_2D, 0, c.toX, c.toY, 0,
                            c.width, c.height, 1);
    if (glGetError() != GL_NO_ERROR)
        return false;
    glDeleteTextures(1, &t.name);
    t.name = 0;
    t.page = static_cast<int>(pageIndex);
    t.slot = static_cast<int>(slot);
    p.holders[slot] = id;
    bStageDirty = true;
    return true;
}

int GlDevice::packTextures()
{
    if (!gl.copyImageSubData || PAGE_SIDE > maxTexture)
        return 0;
    int moved = 0;
    for (auto& [id, t] : textures)
        if (t.page < 0 && t.width == SLOT_SIDE && t.height == SLOT_SIDE && moveIn(id, t))
            ++moved;
    return moved;
}

template <typename UvAt>
void GlDevice::keepWithinSlot(int count, UvAt uvAt)
{
    auto it = textures.find(currentTexture);
    if (it == textures.end() || it->second.page < 0)
        return;
    // Written so that a NaN counts as outside.
    const auto within = [](float c) { return c >= -SLOT_REACH && c <= 1.0f + SLOT_REACH; };
    for (int i = 0; i < count; ++i) {
        const std::array<float, 2> uv = uvAt(i);
        if (!within(uv[0]) || !within(uv[1])) {
            moveOut(it->second);
            return;
        }
    }
}

void GlDevice::loadTextureMatrix(int page, int slot)
{
    const int key = page < 0 ? -1 : page * PAGE_SLOTS * PAGE_SLOTS + slot;
    if (key == appliedSlot)
        return;
    appliedSlot = key;
    Matrix16 m = identity16();
    if (page >= 0) {
        // u' = (the slot's first texel + 256 u) / PAGE_SIDE, as a column-vector matrix.
        const float scale = static_cast<float>(SLOT_SIDE) / PAGE_SIDE;
        m[0] = m[5] = scale;
        const SlotOrigin at = slotOrigin(slot);
        m[12] = static_cast<float>(at.x) / PAGE_SIDE;
        m[13] = static_cast<float>(at.y) / PAGE_SIDE;
    }
    glMatrixMode(GL_TEXTURE);
    glLoadMatrixf(m.data());
    glMatrixMode(GL_MODELVIEW);
}

void GlDevice::releaseTexture(TextureId texture)
{
    auto it = textures.find(texture);
    if (it == textures.end())
        return;
    if (it->second.page >= 0)
        pages[static_cast<size_t>(it->second.page)].holders[static_cast<size_t>(it->second.slot)] = 0;
    else
        glDeleteTextures(1, &it->second.name);
    textures.erase(it);
    if (currentTexture == texture)
        currentTexture = 0;
    bStageDirty = true;
}

void GlDevice::setTexture(TextureId texture)
{
    currentTexture = textures.count(texture) ? texture : 0;
    bStageDirty = true;
}

void GlDevice::applyStage()
{
    if (!bStageDirty)
        return;
    bStageDirty = false;
    auto it = textures.find(currentTexture);
    const bool bTexture = it != textures.end();
    if (bTexture) {
        GlTexture& t = it->second;
        Page* p = t.page >= 0 ? &pages[static_cast<size_t>(t.page)] : nullptr;
        glBindTexture(GL_TEXTURE_2D, p ? p->name : t.name);
        loadTextureMatrix(t.page, t.slot);
        t.bDrawn = true;
        TextureFilter& applied = p ? p->filter : t.filter;
        if (applied != filter) {
            const GLint f = filter == TextureFilter::LINEAR ? GL_LINEAR : GL_NEAREST;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
            applied = filter;
        }
    } else {
        glBindTexture(GL_TEXTURE_2D, whiteTexture);
    }
    const GLint textureArg = bTexture ? GL_TEXTURE : GL_PRIMARY_COLOR;
    // Setting the combiner again, even to what it was, makes a software
    // rasteriser take a fresh copy of its drawing state for the next draw.
    if (bCombinerKnown && colourOp == appliedColourOp && alphaOp == appliedAlphaOp &&
        textureArg == appliedTextureArg)
        return;
    bCombinerKnown = true;
    appliedColourOp = colourOp;
    appliedAlphaOp = alphaOp;
    appliedTextureArg = textureArg;
    struct Channel {
        StageOp op;
        GLenum combine, src0, src1, operand0, operand1;
        GLint operand;
    };
    const Channel channels[2] = {
        {colourOp, GL_COMBINE_RGB, GL_SRC0_RGB, GL_SRC1_RGB, GL_OPERAND0_RGB, GL_OPERAND1_RGB, GL_SRC_COLOR},
        {alphaOp, GL_COMBINE_ALPHA, GL_SRC0_ALPHA, GL_SRC1_ALPHA, GL_OPERAND0_ALPHA, GL_OPERAND1_ALPHA, GL_SRC_ALPHA},
    };
    for (const Channel& c : channels) {
        switch (c.op) {
        case StageOp::MODULATE:
            glTexEnvi(GL_TEXTURE_ENV, c.combine, GL_MODULATE);
            glTexEnvi(GL_TEXTURE_ENV, c.src0, textureArg);
            glTexEnvi(GL_TEXTURE_ENV, c.src1, GL_CONSTANT);
            break;
        case StageOp::SELECT_TEXTURE:
            glTexEnvi(GL_TEXTURE_ENV, c.combine, GL_REPLACE);
            glTexEnvi(GL_TEXTURE_ENV, c.src0, textureArg);
            break;
        case StageOp::SELECT_FACTOR:
            glTexEnvi(GL_TEXTURE_ENV, c.combine, GL_REPLACE);
            glTexEnvi(GL_TEXTURE_ENV, c.src0, GL_CONSTANT);
            break;
        }
        glTexEnvi(GL_TEXTURE_ENV, c.operand0, c.operand);
        glTexEnvi(GL_TEXTURE_ENV, c.operand1, c.operand);
    }
}

void GlDevice::bindVertexData(uintptr_t base)
{
    auto at = [base](size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    glVertexPointer(3, GL_FLOAT, sizeof(Vertex), at(offsetof(Vertex, x)));
    glColorPointer(bBgraVertices ? GL_BGRA : 4, GL_UNSIGNED_BYTE, sizeof(Vertex), at(offsetof(Vertex, colour)));
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), at(offsetof(Vertex, u)));
}

const Vertex* GlDevice::convertColours(const Vertex* vertices, int count)
{
    if (bBgraVertices)
        return vertices;
    scratch.assign(vertices, vertices + count);
    for (Vertex& v : scratch)
        v.colour = argbToRgbaBytes(v.colour);
    return scratch.data();
}

void GlDevice::draw(PrimitiveType type, const Vertex* vertices, int count)
{
    if (!bCreated || !vertices || count < 1 || !validPrimitive(type))
        return;
    keepWithinSlot(count, [vertices](int i) { return std::array<float, 2>{vertices[i].u, vertices[i].v}; });
    applyStage();
    const Vertex* data = convertColours(vertices, count);
    gl.bindBuffer(GL_ARRAY_BUFFER, 0);
    bindVertexData(reinterpret_cast<uintptr_t>(data));
    glDrawArrays(glMode(type), 0, count);
}

VertexBufferId GlDevice::createVertexBuffer(int count)
{
    if (count < 1 || static_cast<size_t>(count) > SIZE_MAX / sizeof(Vertex))
        return 0;
    while (glGetError() != GL_NO_ERROR) {
    }
    GlBuffer b;
    b.count = count;
    b.uv.assign(static_cast<size_t>(count), {0.0f, 0.0f});
    gl.genBuffers(1, &b.name);
    gl.bindBuffer(GL_ARRAY_BUFFER, b.name);
    gl.bufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(static_cast<size_t>(count) * sizeof(Vertex)), nullptr,
                  GL_DYNAMIC_DRAW);
    if (glGetError() != GL_NO_ERROR) {
        gl.deleteBuffers(1, &b.name);
        return 0;
    }
    const VertexBufferId id = nextId++;
    buffers[id] = b;
    return id;
}

bool GlDevice::uploadVertexBuffer(VertexBufferId buffer, const Vertex* vertices, int count)
{
    auto it = buffers.find(buffer);
    if (it == buffers.end() || !vertices || count < 0 || count > it->second.count)
        return false;
    if (count == 0)
        return true;
    for (int i = 0; i < count; ++i)
        it->second.uv[static_cast<size_t>(i)] = {vertices[i].u, vertices[i].v};
    const Vertex* data = convertColours(vertices, count);
    const auto bytes = static_cast<GLsizeiptr>(static_cast<size_t>(count) * sizeof(Vertex));
    gl.bindBuffer(GL_ARRAY_BUFFER, it->second.name);
    if (count == it->second.count)
        gl.bufferData(GL_ARRAY_BUFFER, bytes, data, GL_DYNAMIC_DRAW); // whole: the old store may be dropped
    else
        gl.bufferSubData(GL_ARRAY_BUFFER, 0, bytes, data);
    return true;
}

void GlDevice::releaseVertexBuffer(VertexBufferId buffer)
{
    auto it = buffers.find(buffer);
    if (it == buffers.end())
        return;
    gl.deleteBuffers(1, &it->second.name);
    buffers.erase(it);
}

DeviceResult GlDevice::drawVertexBuffer(PrimitiveType type, VertexBufferId buffer, int first, int count)
{
    auto it = buffers.find(buffer);
    if (it == buffers.end() || first < 0 || count < 0 || first > it->second.count || count > it->second.count - first ||
        !validPrimitive(type) || !bCreated)
        return DEVICE_INVALID_CALL;
    if (count == 0)
        return DEVICE_OK;
    const auto& uv = it->second.uv;
    keepWithinSlot(count, [&uv, first](int i) { return uv[static_cast<size_t>(first + i)]; });
    applyStage();
    gl.bindBuffer(GL_ARRAY_BUFFER, it->second.name);
    bindVertexData(0);
    glDrawArrays(glMode(type), first, count);
    gl.bindBuffer(GL_ARRAY_BUFFER, 0);
    return DEVICE_OK;
}

bool GlDevice::readBackBuffer(std::vector<uint32_t>& pixels, int& width, int& height)
{
    pixels.clear();
    width = height = 0;
    if (!bCreated || loss != Loss::NONE)
        return false;
    const int w = params.backBufferWidth, h = params.backBufferHeight;
    std::vector<uint32_t> rows(static_cast<size_t>(w) * static_cast<size_t>(h));
    while (glGetError() != GL_NO_ERROR) {
    }
    gl.bindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
    if (glGetError() != GL_NO_ERROR)
        return false;
    // OpenGL's first row is the bottom one.
    pixels.resize(rows.size());
    for (int y = 0; y < h; ++y) {
        const uint32_t* src = rows.data() + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w);
        uint32_t* dst = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
        for (int x = 0; x < w; ++x)
            dst[x] = src[x] | 0xFF000000u;
    }
    width = w;
    height = h;
    return true;
}

} // namespace

std::unique_ptr<GraphicsDevice> createGlDevice(Window& owner, std::string* failure)
{
    std::string reason;
    auto fail = [&](std::string text) -> std::unique_ptr<GraphicsDevice> {
        if (failure)
            *failure = std::move(text);
        return nullptr;
    };
    auto* window = static_cast<SDL_Window*>(owner.nativeHandle());
    if (!window || !(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL))
        return fail("the window cannot hold an OpenGL context");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context)
        return fail(std::string("no OpenGL context: ") + SDL_GetError());
    if (SDL_GL_MakeCurrent(window, context) != 0) {
        reason = std::string("the OpenGL context cannot be made current: ") + SDL_GetError();
        SDL_GL_DeleteContext(context);
        return fail(reason);
    }
    auto device = std::make_unique<GlDevice>(window, context);
    if (!device->init(reason))
        return fail(reason); // the device's destructor deletes the context
    return device;
}

} // namespace platform
