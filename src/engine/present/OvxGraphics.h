#pragma once
// The engine's one graphics service. It holds the graphics device, chooses
// full screen or window and the back-buffer size from the configuration and
// the display's modes, lays the logical screen of 800 by 480 units into the
// back buffer (with borders where the shapes differ), keeps the fixed render
// state every sprite relies on, restores the device after a loss or a change
// of settings and tells every live object, clears the borders and presents.
//
// Its settings live in the user configuration in the section named after its
// class record, "OvxGraphics"; missing keys are written with their defaults.
//
// Frame use by the engine (see restorePresentation for loss):
//     dxDevice->beginScene(); clearBorders(); ...draw...; dxDevice->endScene(); flip();
#include "engine/core/OvxBase.h"
#include "engine/core/RuntimeObject.h"
#include "engine/present/IntRect.h"
#include "engine/present/Math3D.h"
#include "engine/present/PixelFormat.h"
#include "platform/GraphicsDevice.h"

#include <memory>
#include <string>

class MemoryImageFile;
namespace platform {
class Window;
}

class OvxGraphics : public RuntimeObject {
    OVX_DECLARE_CLASS();

public:
    // Runs the whole start-up: reads the configuration, lists the display's
    // modes, chooses the presentation, makes the back buffer (the device's
    // first reset) and applies the render state. A device that cannot make
    // the chosen back buffer is fatal.
    //
    // The device is borrowed: it must outlive this service. `window` (may be
    // null: nothing is placed) must outlive it too.
    OvxGraphics(platform::GraphicsDevice& device, platform::Window* window);
    // The same with a device that this service owns and deletes last. A null
    // device (no accelerated device could be made) is fatal.
    OvxGraphics(std::unique_ptr<platform::GraphicsDevice> device, platform::Window* window);
    // Returns a full-screen display to a window, then lets the device go.
    ~OvxGraphics() override;

    OvxGraphics(const OvxGraphics&) = delete;
    OvxGraphics& operator=(const OvxGraphics&) = delete;

    // Engine mode steps (MODE_FROZEN, MODE_PAUSED, MODE_OK); nothing to do here.
    virtual void onOVXmodeChange(int oldMode, int newMode);

    // With `reset`, repeats the mode choice and resets the device with it;
    // false (and nothing else changed) when the reset fails. Then recomputes
    // the presentation scale, re-applies the render state and the window's
    // size and place, and (after a reset) calls onPresentationChange on every
    // live object. The engine calls it with true when the device reports
    // DEVICE_NOT_RESET or DEVICE_OK while frozen, and after a change of
    // settings (bPresentationChangePending).
    bool restorePresentation(bool reset);
    // The fixed blend, test and texture-stage state, and the filter.
    void setGlobalRenderState();
    // Clears the whole back buffer (red while the engine is not in release
    // mode, else black) and sets the viewport back to the logical screen.
    void clearBorders();
    // Presents the back buffer; a failure is only logged (the engine finds a
    // loss through the device's cooperative level).
    void flip();
    // A point in window pixels to logical units (y up), clamped to the
    // logical screen. When the window is larger than the back buffer (full
    // screen on the desktop), the back buffer's scaled, centred place in it
    // is taken into account first.
    Vector3 windowToLogical(float x, float y, float z) const;
    // The viewport's edges in window pixels (fractional when the back buffer
    // is shown scaled); false before the screen is laid out.
    bool viewportInWindow(double& left, double& top, double& right, double& bottom) const;
    // Full screen only: clears bFullScreen and restores the presentation in
    // a window. The error report calls it before it shows its message.
    void returnToWindow();

    // ---- Screenshots and diagnostics ----
    // Writes the back buffer to `fileName` in the format named by the first
    // of ".tga", ".bmp", ".jpg" found anywhere in it (none: nothing is
    // written); JPEG at quality 60. A TGA's alpha records how much of each
    // pixel the scene covers: `root` (may be null: nothing covers) is drawn
    // again in white with its textures' alpha, and the colours are divided by
    // that coverage; the back buffer then holds the coverage pass. False when
    // nothing was written: no device, no format, a back buffer that cannot be
    // read, or a failed write.
    bool saveScreenshot(OvxBase* root, const std::wstring& fileName);
    // The back buffer as an image (rows top to bottom, alpha 0xFF); null
    // when it cannot be read, so no screenshot is ever made of unread memory.
    std::unique_ptr<MemoryImageFile> captureBackBuffer();
    // What the driver and the window system report, for the log; called once
    // at start-up.
    void dumpAdapterInfo();
    void dumpDeviceCaps();

    // ---- Modes and configuration ----
    // Adds a size to the sorted mode list unless it is there already.
    void addVideoMode(int width, int height);
    // Chooses the back-buffer format and size and the viewport for a request.
    // A full-screen request that no listed mode satisfies (smaller than every
    // mode, or of no size) takes the desktop mode.
    void calcClosestMatchParameters(bool bFullScreenRequested, int width, int height);
    // The player applied display settings; a negative size keeps the current
    // one. A change that needs a new back buffer sets the engine's
    // bPresentationChangePending (applied through restorePresentation(true));
    // a change of the filter alone applies at once.
    void changePresentationParameters(int width, int height, bool bFullScreenRequested, bool bLetterbox,
                                      bool bBilinear, bool bVSync);
    // Writes the settings into the engine's configuration (not to disk).
    void saveConfiguration();
    static std::wstring formatName(PixelFormat format);
    // 32 or 16; 0 (and a log line) for formats the service does not use.
    static int D3DFORMAT2bits(PixelFormat format);

    static constexpr float DEFAULT_TEXEL_ALIGNMENT_X = 0.5f;
    static constexpr float DEFAULT_TEXEL_ALIGNMENT_Y = -0.5f;

    // Logical units per viewport pixel, coarsened to 0.5 and 1.0 steps (z).
    Vector3 presentationScale;
    // Sub-pixel offset of the cameras, in pixels.
    Vector3 texelAlignment;
    bool bFullScreen = false;
    bool bBilinearFilter = false;
    bool bUseVSync = false;
    bool bEnableFontCache = false;
    bool bUseHardwareTL = false;
    bool bSimulate256x256TextureHW = false;
    int logicalWidth = 800;
    int logicalHeight = 480;
    // The requested (window) or chosen (full screen) size; -1 in the
    // configuration means the desktop's.
    int videoModeWidth = 0;
    int videoModeHeight = 0;
    int viewportWidth = 0;  // back-buffer pixels
    int viewportHeight = 0; // back-buffer pixels
    int backBufferBits = 0;
    float logicalAspect = 0.0f;  // logicalHeight / logicalWidth, a little above 0.6 as a float
    float viewportAspect = 0.0f; // viewportHeight / viewportWidth
    // Set only while a screenshot draws its coverage pass: draws then keep
    // the texture factor white.
    bool bAlphaCapture = false;
    bool bHighDetail = false;
    // Its children are the VideoMode records, sorted by width, then height.
    OvxBase modeList;
    IntRect viewportRect; // the logical screen in the back buffer
    platform::GraphicsDevice* dxDevice = nullptr;
    bool bAllowLetterbox = false;
    int backBufferWidth = 0;
    int backBufferHeight = 0;
    struct DesktopMode {
        int width = 0, height = 0;
        PixelFormat format = PixelFormat::UNKNOWN;
        int refreshHz = 0;
    } desktopMode;
    // Desktop pixels; right and bottom exclusive.
    struct WorkArea {
        int left = 0, top = 0, right = 0, bottom = 0;
    } workArea;
    PixelFormat backBufferFormat = PixelFormat::UNKNOWN;

private:
    // Either device; the start-up of both public constructors.
    OvxGraphics(std::unique_ptr<platform::GraphicsDevice> owned, platform::GraphicsDevice* borrowed,
                platform::Window* window);
    void readConfiguration();
    platform::PresentParams buildPresentParameters();
    void updateWindowStyle();

    std::unique_ptr<platform::GraphicsDevice> ownedDevice;
    platform::Window* window = nullptr;
};
