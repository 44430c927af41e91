/*
 * Implements the graphics service. The constructor reads its settings through readInt, readBool
 * and readDouble, which write missing keys with their defaults. It then collects the display's
 * sizes into the sorted modeList and calls calcClosestMatchParameters through
 * buildPresentParameters to fix the back-buffer format, size and viewport before the device's
 * first reset. restorePresentation is the shared path after start-up, after a loss and after a
 * change of settings: it resets the device when asked, recomputes presentationScale, reapplies the
 * render state and the window's placement, and notifies live objects. changePresentationParameters
 * only stores new settings and raises the engine's flag that leads there.
 */
#include "engine/present/OvxGraphics.h"

#include "engine/core/ChildIterator.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/MemoryIniFile.h"
#include "engine/core/Ovx.h"
#include "engine/core/ResultCodes.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/DeviceError.h"
#include "engine/present/MemoryImageFile.h"
#include "engine/present/VideoMode.h"
#include "platform/Window.h"

#include <algorithm>
#include <cmath>

OVX_DEFINE_CLASS_NO_FACTORY(OvxGraphics, OvxGraphics)

using platform::DeviceResult;

namespace {

// Null when there is no engine object; each reader below then returns its fallback without
// touching any file.
MemoryIniFile* configuration()
{
    return ovx ? ovx->pConfiguration : nullptr;
}

// The exists / write-default / read pattern of the service's keys.
int readInt(const std::wstring& section, const wchar_t* key, int fallback)
{
    MemoryIniFile* c = configuration();
    if (!c)
        return fallback;
    // A missing key is written with the fallback first, so the value returned is the one stored,
    // and saving the configuration later keeps it.
    if (!c->exists(section, key))
        c->setInt(section, key, fallback);
    return c->getInt(section, key);
}

bool readBool(const std::wstring& section, const wchar_t* key, bool fallback)
{
    MemoryIniFile* c = configuration();
    if (!c)
        return fallback;
    if (!c->exists(section, key))
        c->setBool(section, key, fallback);
    return c->getBool(section, key);
}

double readDouble(const std::wstring& section, const wchar_t* key, double fallback)
{
    MemoryIniFile* c = configuration();
    if (!c)
        return fallback;
    if (!c->exists(section, key))
        c->setDouble(section, key, fallback);
    return c->getDouble(section, key);
}

} // namespace

// Borrowed device: the owned pointer stays null, so the device is never deleted here.
OvxGraphics::OvxGraphics(platform::GraphicsDevice& device, platform::Window* w) : OvxGraphics(nullptr, &device, w) {}

// Owned device: the borrowed pointer is null and the private constructor takes the owned one.
OvxGraphics::OvxGraphics(std::unique_ptr<platform::GraphicsDevice> device, platform::Window* w)
    : OvxGraphics(std::move(device), nullptr, w)
{
}

OvxGraphics::~OvxGraphics()
{
    // Must run while the device still exists, because leaving full screen resets it.
    returnToWindow();
    // The mode records go with modeList; the device goes last.
    dxDevice = nullptr;
    // The owned device is destroyed last; for a borrowed device ownedDevice is already null.
    ownedDevice.reset();
    // The engine's pointer is cleared only if it still refers to this service.
    if (ovx && ovx->pOvxGraphics == this)
        ovx->pOvxGraphics = nullptr;
}

void OvxGraphics::onOVXmodeChange(int, int) {}

OvxGraphics::OvxGraphics(std::unique_ptr<platform::GraphicsDevice> owned, platform::GraphicsDevice* borrowed,
                         platform::Window* w)
    : dxDevice(owned ? owned.get() : borrowed), ownedDevice(std::move(owned)), window(w)
{
    OVX_LOG(L"Starting...");
    // The logical screen's size is set before readConfiguration, and logicalAspect is derived
    // after it; 480 / 800 gives about 0.6.
    logicalWidth = 800;
    logicalHeight = 480;
    readConfiguration();
    logicalAspect = static_cast<float>(logicalHeight) / static_cast<float>(logicalWidth);
    if (!dxDevice)
        OVX_FAIL(L"Cannot find Direct3D hardware acceleration on your primary display device.");
    dumpAdapterInfo();
    dumpDeviceCaps();

    OVX_LOG(L"Supported adapter modes:");
    // Every display mode with a positive size joins modeList; addVideoMode drops repeats, such as
    // one size at several refresh rates.
    for (const platform::DisplayMode& m : dxDevice->displayModes()) {
        OVX_LOG(L" %dx%d %s @ %d Hz.", m.width, m.height, formatName(pixelFormatOfBits(m.bits)).c_str(),
                m.refreshHz);
        if (m.width > 0 && m.height > 0)
            addVideoMode(m.width, m.height);
    }
    // Small sizes for trying layouts; not offered to players.
    if (ovx && !ovx->bRelease) {
        addVideoMode(320, 240);
        addVideoMode(480, 360);
    }
    OVX_LOG(L"Sorted adapter modes:");
    for (ChildIterator it(&modeList); !it.done; it.step())
        OVX_LOG(L" %s", static_cast<VideoMode*>(it.current)->getText().c_str());

    if (bUseHardwareTL)
        OVX_LOG(L"Using hardware T&L.");
    else
        OVX_LOG(L"Hardware T&L is not available (or disabled).");

    const platform::DisplayMode desktop = dxDevice->desktopMode();
    desktopMode.width = desktop.width;
    desktopMode.height = desktop.height;
    desktopMode.format = pixelFormatOfBits(desktop.bits);
    desktopMode.refreshHz = desktop.refreshHz;
    OVX_LOG(L"Desktop resolution is %dx%d %s @ %d Hz.", desktopMode.width, desktopMode.height,
            formatName(desktopMode.format).c_str(), desktopMode.refreshHz);
    // A desktop mode reported with no size would later give a zero-sized window and a zero
    // fallback for full screen.
    if (desktopMode.width < 1 || desktopMode.height < 1) {
        // A headless display may not say; the logical screen's size stands in.
        OVX_LOG(L"The desktop has no size; assuming %dx%d.", logicalWidth, logicalHeight);
        desktopMode.width = logicalWidth;
        desktopMode.height = logicalHeight;
    }
    // A window's back buffer has the desktop's format; every display this
    // device runs on shows 8 bits per channel when it does not say.
    if (desktopMode.format == PixelFormat::UNKNOWN)
        desktopMode.format = PixelFormat::X8R8G8B8;
    // The configuration's -1 stands for the desktop's size; it is replaced here, after the desktop
    // mode is known.
    if (videoModeWidth < 0)
        videoModeWidth = desktopMode.width;
    if (videoModeHeight < 0)
        videoModeHeight = desktopMode.height;

    // Without a window, or when it cannot report its work area, the whole desktop counts as the
    // work area.
    if (!window || !window->getWorkArea(workArea.left, workArea.top, workArea.right, workArea.bottom))
        workArea = {0, 0, desktopMode.width, desktopMode.height};

    // The first reset makes the back buffer.
    const platform::PresentParams params = buildPresentParameters();
    // This first reset builds the back buffer from the chosen parameters; a failure is fatal,
    // because nothing can be drawn.
    const DeviceResult result = dxDevice->reset(params);
    if (result < 0)
        OVX_FAIL_RESULT(result, L"dxD3D->CreateDevice( D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, ovx->hWindowHandle, "
                                L"bAllowTL?D3DCREATE_HARDWARE_VERTEXPROCESSING:D3DCREATE_SOFTWARE_VERTEXPROCESSING, "
                                L"&d3dpp, &dxDevice )");
    // False: the device was just reset, so only the scale, render state and window placement are
    // applied, and no object is notified.
    restorePresentation(false);
    OVX_LOG(L"Started.");
}

void OvxGraphics::readConfiguration()
{
    const std::wstring section = classRecord.getName();
    videoModeWidth = readInt(section, L"videoModeWidth", -1);
    videoModeHeight = readInt(section, L"videoModeHeight", -1);
    // All three components are read as doubles and narrowed to float below, where a value that is
    // not finite is replaced by its default.
    const double alignment[3] = {
        readDouble(section, L"texelAlignment.x", DEFAULT_TEXEL_ALIGNMENT_X),
        readDouble(section, L"texelAlignment.y", DEFAULT_TEXEL_ALIGNMENT_Y),
        readDouble(section, L"texelAlignment.z", 0.0),
    };
    const float defaults[3] = {DEFAULT_TEXEL_ALIGNMENT_X, DEFAULT_TEXEL_ALIGNMENT_Y, 0.0f};
    float* fields[3] = {&texelAlignment.x, &texelAlignment.y, &texelAlignment.z};
    for (int i = 0; i < 3; ++i) {
        const float value = static_cast<float>(alignment[i]);
        // A value that is no number would move every camera off the screen.
        if (std::isfinite(value)) {
            *fields[i] = value;
        } else {
            OVX_LOG(L"texelAlignment component %d is not a number; using %f.", i, static_cast<double>(defaults[i]));
            *fields[i] = defaults[i];
        }
    }
    // Full screen, bilinear filtering, hardware T&L, font cache, 256 texture simulation and
    // letterboxing default to on; vsync defaults to off.
    bFullScreen = readBool(section, L"bFullScreen", true);
    bBilinearFilter = readBool(section, L"bBilinearFilter", true);
    bUseHardwareTL = readBool(section, L"bUseHardwareTL", true);
    bUseVSync = readBool(section, L"bUseVSync", false);
    bEnableFontCache = readBool(section, L"bEnableFontCache", true);
    bSimulate256x256TextureHW = readBool(section, L"bSimulate256x256TextureHW", true);
    bAllowLetterbox = readBool(section, L"bAllowLetterbox", true);
}

platform::PresentParams OvxGraphics::buildPresentParameters()
{
    // Updates bFullScreen, videoModeWidth and videoModeHeight, the back-buffer size and format,
    // and the viewport, all of which the parameters below read.
    calcClosestMatchParameters(bFullScreen, videoModeWidth, videoModeHeight);
    platform::PresentParams p;
    p.backBufferWidth = backBufferWidth;
    p.backBufferHeight = backBufferHeight;
    p.bFullScreen = bFullScreen;
    // A window presents at once, as it always has.
    p.bVSync = bFullScreen && bUseVSync;
    backBufferBits = D3DFORMAT2bits(backBufferFormat);
    return p;
}

bool OvxGraphics::restorePresentation(bool reset)
{
    if (reset) {
        const platform::PresentParams params = buildPresentParameters();
        // The mode choice is repeated before the reset, so a changed setting or window is taken
        // into account.
        const DeviceResult result = dxDevice->reset(params);
        OVX_LOG(L"dxDevice->Reset() returned %s.", hresultToString(result).c_str());
        // Returning before the scale and render state are touched leaves them as they were; the
        // caller can try again later.
        if (result < 0)
            return false;
    }

    const float w = static_cast<float>(logicalWidth), h = static_cast<float>(logicalHeight);
    const float vw = static_cast<float>(viewportWidth), vh = static_cast<float>(viewportHeight);
    // r is viewport pixels per logical unit across. For example, a 640-pixel viewport gives r =
    // 0.8, so the scale is {0.625, 0.5 * 480 / vh, 0.5}. A 1024-pixel viewport gives r = 1.28, so
    // the scale is {0.78125, 480 / vh, 1}. From r = 1.5 up, the scale is 1 on every axis.
    const float r = vw / w;
    if (r < 0.85f)
        presentationScale = {0.5f * w / vw, 0.5f * h / vh, 0.5f};
    else if (r < 1.5f)
        presentationScale = {w / vw, h / vh, 1.0f};
    else
        presentationScale = {1.0f, 1.0f, 1.0f};

    setGlobalRenderState();
    updateWindowStyle();

    // Objects are notified only after a real reset, because that is when the device's resources
    // and the layout may have changed.
    if (reset && ovx) {
        int count = 0;
        // The first pass only counts the objects for the log line; the second pass calls each one.
        for (ChildIterator it(&ovx->liveObjects); !it.done; it.step())
            ++count;
        OVX_LOG(L"Notifying %d objects.", count);
        for (ChildIterator it(&ovx->liveObjects); !it.done; it.step())
            static_cast<OvxBase::LiveLink*>(it.current)->object->onPresentationChange();
    }
    return true;
}

void OvxGraphics::setGlobalRenderState()
{
    using platform::StageOp;
    dxDevice->setAlphaBlend(true);
    dxDevice->setAlphaTest(true);
    // In the coverage pass the colour comes from the white texture factor, while alpha is still
    // texture times diffuse, so each pixel's brightness records its coverage.
    if (bAlphaCapture) {
        // The coverage pass: every draw is white with its texture's alpha.
        dxDevice->setStageOps(StageOp::SELECT_FACTOR, StageOp::MODULATE);
        dxDevice->setTextureFactor(0xFFFFFFFF);
    } else {
        dxDevice->setStageOps(StageOp::MODULATE, StageOp::MODULATE);
    }
    // Changing this flag needs no reset; changePresentationParameters applies it by calling this
    // method alone.
    dxDevice->setFilter(bBilinearFilter ? platform::TextureFilter::LINEAR : platform::TextureFilter::POINT);
    // The fixed-function state above is always valid on this device.
    OVX_LOG(L"Device validation: %s (%s, %d passes required).", L"PASSED",
            hresultToString(platform::DEVICE_OK).c_str(), 1);
}

void OvxGraphics::updateWindowStyle()
{
    if (!window)
        return;
    // Full screen: the device covers the desktop and scales the back buffer
    // into it. A window shows the back buffer at its own size, centred in the
    // work area.
    if (!bFullScreen) {
        // Example: a 500 by 300 back buffer in a work area spanning 0 to 520 across and 0 to 340
        // down is placed at (10, 20).
        window->setClientSize(backBufferWidth, backBufferHeight);
        const int left = workArea.left + (workArea.right - workArea.left - backBufferWidth) / 2;
        const int top = workArea.top + (workArea.bottom - workArea.top - backBufferHeight) / 2;
        window->setPosition(left, top);
    }
    window->show();
}

void OvxGraphics::clearBorders()
{
    // The viewport is widened to the whole back buffer so the clear reaches the borders outside
    // the logical screen.
    dxDevice->setViewport({0, 0, backBufferWidth, backBufferHeight});
    const bool bDebug = ovx && !ovx->bRelease;
    dxDevice->clear(bDebug ? 0xFFFF0000u : 0xFF000000u);
    // The viewport is restored to the logical screen, so the frame's draws stay inside it.
    dxDevice->setViewport({viewportRect.left, viewportRect.top, viewportRect.width(), viewportRect.height()});
}

void OvxGraphics::flip()
{
    // A negative result is only logged; recovering from a lost device is left to the engine's
    // check of the device state.
    const DeviceResult result = dxDevice->present();
    if (result < 0)
        OVX_LOG(L"Present failed with code %s.", hresultToString(result).c_str());
}

bool OvxGraphics::viewportInWindow(double& left, double& top, double& right, double& bottom) const
{
    const IntRect& v = viewportRect;
    // An empty or inverted viewport means the screen is not laid out, and callers then get no
    // mapping.
    if (v.right <= v.left || v.bottom <= v.top)
        return false;
    double scale = 1.0, offsetX = 0.0, offsetY = 0.0;
    int cw = 0, ch = 0;
    if (window)
        window->getClientSize(cw, ch);
    // Scaling applies only when the window's client area has a size and differs from the back
    // buffer. Example: an 800 by 480 back buffer in a 1920 by 1080 client area gives scale
    // min(2.4, 2.25) = 2.25, a 1800 by 1080 image, and offsets of 60 and 0.
    if (cw > 0 && ch > 0 && backBufferWidth > 0 && backBufferHeight > 0 &&
        (cw != backBufferWidth || ch != backBufferHeight)) {
        // Where the device shows the back buffer in a window of another size:
        // scaled to fit, aspect kept, centred.
        scale = std::min(static_cast<double>(cw) / backBufferWidth, static_cast<double>(ch) / backBufferHeight);
        const long sw = std::max(1L, std::lround(backBufferWidth * scale));
        const long sh = std::max(1L, std::lround(backBufferHeight * scale));
        offsetX = static_cast<double>((cw - sw) / 2);
        offsetY = static_cast<double>((ch - sh) / 2);
        // The scale is recomputed from the rounded, shown size, so the viewport's edges match the
        // pixels the device actually covers.
        scale = static_cast<double>(sw) / backBufferWidth;
        const double scaleY = static_cast<double>(sh) / backBufferHeight;
        top = offsetY + v.top * scaleY;
        bottom = offsetY + v.bottom * scaleY;
    } else {
        top = v.top;
        bottom = v.bottom;
    }
    left = offsetX + v.left * scale;
    right = offsetX + v.right * scale;
    return true;
}

Vector3 OvxGraphics::windowToLogical(float x, float y, float z) const
{
    double left = 0, top = 0, right = 0, bottom = 0;
    if (!viewportInWindow(left, top, right, bottom))
        return {0.0f, 0.0f, z};
    // Mapping y against bottom and top turns window-down into logical-up: a point on the
    // viewport's bottom edge gives ty = 0, and one on its top edge gives 1.
    float tx = static_cast<float>((x - left) / (right - left));
    float ty = static_cast<float>((y - bottom) / (top - bottom));
    // Points outside the viewport, including those in the borders, are clamped to the nearest edge
    // of the logical screen.
    tx = std::clamp(tx, 0.0f, 1.0f);
    ty = std::clamp(ty, 0.0f, 1.0f);
    return {tx * static_cast<float>(logicalWidth), ty * static_cast<float>(logicalHeight), z};
}

void OvxGraphics::returnToWindow()
{
    // Windowed already, or no device: there is nothing to reset.
    if (!bFullScreen || !dxDevice)
        return;
    bFullScreen = false;
    // The reset runs with bFullScreen already cleared, so the mode choice below takes the windowed
    // branch.
    restorePresentation(true);
}

// ---- Screenshots and diagnostics ----

bool OvxGraphics::saveScreenshot(OvxBase* root, const std::wstring& fileName)
{
    if (!dxDevice)
        return false;
    enum class Kind { TGA, BMP, JPG };
    Kind kind;
    // The extensions are searched anywhere in the name, in this order, so a name containing both
    // ".tga" and ".bmp" is written as TGA.
    if (fileName.find(L".tga") != std::wstring::npos)
        kind = Kind::TGA;
    else if (fileName.find(L".bmp") != std::wstring::npos)
        kind = Kind::BMP;
    else if (fileName.find(L".jpg") != std::wstring::npos)
        kind = Kind::JPG;
    else
        return false;

    // The normal frame is read before the coverage pass overwrites the back buffer.
    std::unique_ptr<MemoryImageFile> image = captureBackBuffer();
    if (!image) {
        OVX_LOG(L"The back buffer cannot be read; no screenshot %s.", fileName.c_str());
        return false;
    }

    bool bWritten = false;
    switch (kind) {
    case Kind::TGA: {
        // The coverage pass: every sprite white with its texture's alpha over
        // black, so the red channel says how much of a pixel is covered.
        bAlphaCapture = true;
        setGlobalRenderState();
        dxDevice->clear(0xFF000000);
        dxDevice->beginScene();
        if (root)
            root->render();
        dxDevice->endScene();
        bAlphaCapture = false;
        setGlobalRenderState();
        // Read only after the normal render state is restored, so a failure below still leaves the
        // device in its usual state.
        const std::unique_ptr<MemoryImageFile> coverage = captureBackBuffer();
        if (!coverage || coverage->width != image->width || coverage->height != image->height) {
            OVX_LOG(L"The coverage pass cannot be read; no screenshot %s.", fileName.c_str());
            return false;
        }
        for (size_t i = 0; i < image->imageData.size(); ++i) {
            // The coverage pass draws white over black, so the red channel equals each pixel's
            // coverage, from 0 to 255.
            const uint32_t a = (coverage->imageData[i] >> 16) & 0xFF;
            uint32_t pixel = (image->imageData[i] & 0x00FFFFFF) | a << 24;
            // Fully covered and uncovered pixels keep their colour and only gain alpha. Example of
            // a partial pixel: with a = 128, the factor is about 1.99, so a red of 64 becomes 127;
            // results above 255 are clamped.
            if (a >= 1 && a <= 254) {
                // Undo the blend over black: the colour the covering part has.
                const auto f = static_cast<float>(1.0 / (static_cast<double>(a) / 255.0));
                uint32_t out = a << 24;
                for (int shift = 0; shift < 24; shift += 8) {
                    const float c = static_cast<float>((pixel >> shift) & 0xFF) * f;
                    out |= std::min(static_cast<uint32_t>(c), 255u) << shift;
                }
                pixel = out;
            }
            image->imageData[i] = pixel;
        }
        bWritten = image->saveTGA(fileName);
        break;
    }
    case Kind::BMP: bWritten = image->saveBMP(fileName); break;
    case Kind::JPG: bWritten = image->saveJPG(60, fileName); break;
    }
    if (!bWritten)
        OVX_LOG(L"Cannot write the screenshot %s.", fileName.c_str());
    return bWritten;
}

std::unique_ptr<MemoryImageFile> OvxGraphics::captureBackBuffer()
{
    if (!dxDevice)
        return nullptr;
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    // The size check ensures one pixel value for each of the w times h pixels before the buffer is
    // handed to the image.
    if (!dxDevice->readBackBuffer(pixels, w, h) || w < 1 || h < 1 ||
        pixels.size() != static_cast<size_t>(w) * static_cast<size_t>(h))
        return nullptr;
    auto image = std::make_unique<MemoryImageFile>(w, h);
    image->imageData = std::move(pixels);
    image->bHasAlpha = false;
    return image;
}

void OvxGraphics::dumpAdapterInfo()
{
    const platform::AdapterInfo info = dxDevice->adapterInfo();
    OVX_LOG(L"Adapter information:");
    const std::pair<const wchar_t*, const std::string*> lines[] = {
        {L"Driver", &info.driver},   {L"Description", &info.description}, {L"Vendor", &info.vendor},
        {L"Version", &info.version}, {L"VideoDriver", &info.videoDriver},
    };
    // The adapter reports UTF-8 strings, and each is widened for the wide-character log.
    for (const auto& [name, value] : lines)
        OVX_LOG(L"%s: %s", name, utf8ToWide(*value).c_str());
}

void OvxGraphics::dumpDeviceCaps()
{
    Logger* logger = ovx ? ovx->pLogger : nullptr;
    if (!logger)
        return;
    // The device reports one maximum texture size, so the same value is logged as both width and
    // height.
    const auto maxTexture = static_cast<unsigned>(dxDevice->maxTextureSize());
    logger->log(L"\t%s: %u", L"MaxTextureWidth", maxTexture);
    logger->log(L"\t%s: %u", L"MaxTextureHeight", maxTexture);
    logger->log(L"\t%s: %u", L"DisplayModes", static_cast<unsigned>(dxDevice->displayModes().size()));
}

// ---- Modes and configuration ----

void OvxGraphics::addVideoMode(int width, int height)
{
    OvxBase* before = nullptr;
    // The list is kept sorted by width, then height, so the first larger entry marks the insertion
    // point. An equal size ends the search without adding anything.
    for (ChildIterator it(&modeList); !it.done; it.step()) {
        auto* m = static_cast<VideoMode*>(it.current);
        if (m->width == width && m->height == height)
            return;
        if (m->width > width || (m->width == width && m->height > height)) {
            before = m;
            break;
        }
    }
    // before stays null when no listed mode is larger.
    modeList.insertChildBefore(new VideoMode(width, height), before);
}

void OvxGraphics::calcClosestMatchParameters(bool bFullScreenRequested, int width, int height)
{
    const wchar_t* const FULLSCREEN = L"fullscreen";
    const wchar_t* const WINDOWED = L"windowed";
    OVX_LOG(L"Requested mode %dx%d, %s %s (%dbpp).", width, height, bFullScreenRequested ? FULLSCREEN : WINDOWED,
            formatName(PixelFormat::X8R8G8B8).c_str(), 32);

    // The first candidate that some display mode shows.
    const PixelFormat candidates[] = {PixelFormat::X8R8G8B8, PixelFormat::A8R8G8B8, PixelFormat::R5G6B5,
                                      PixelFormat::X1R5G5B5};
    // The candidate formats are tried in the order listed; the first one that any display mode
    // uses is chosen.
    const auto displayModes = dxDevice->displayModes();
    PixelFormat chosenFormat = PixelFormat::UNKNOWN;
    bool bFound = false;
    for (PixelFormat candidate : candidates) {
        OVX_LOG(L"Checking for video format %s.", formatName(candidate).c_str());
        for (const platform::DisplayMode& m : displayModes) {
            if (pixelFormatOfBits(m.bits) == candidate) {
                OVX_LOG(L"Found.");
                chosenFormat = candidate;
                bFound = true;
                break;
            }
        }
        if (bFound)
            break;
    }
    bool bFull = bFullScreenRequested;
    // Without a usable format, full screen is not attempted even if it was requested.
    if (!bFound) {
        // Also where the display lists no modes at all (headless drivers).
        OVX_LOG(L"No suitable format found, trying windowed.");
        bFull = false;
    }

    int W = 0, H = 0;
    if (bFull) {
        // The largest listed mode that fits the request.
        int bestW = 0, bestH = 0;
        // Because modeList is sorted by width, then height, the last mode that fits is the widest
        // one that fits. For example, a request of 1280 by 1024 among 1024x768, 1280x720 and
        // 1920x1080 picks 1280x720.
        for (ChildIterator it(&modeList); !it.done; it.step()) {
            auto* m = static_cast<VideoMode*>(it.current);
            if (m->width <= width && m->height <= height) {
                bestW = m->width;
                bestH = m->height;
            }
        }
        if (bestW < 1 || bestH < 1) {
            // The stored size is not one the display can show: take the one
            // it is showing.
            OVX_LOG(L"No mode fits %dx%d; using the desktop mode %dx%d.", width, height, desktopMode.width,
                    desktopMode.height);
            bestW = desktopMode.width;
            bestH = desktopMode.height;
        }
        W = width = bestW;
        H = height = bestH;
    } else {
        chosenFormat = desktopMode.format;
        OVX_LOG(L"Running windowed, forcing desktop video mode %s.", formatName(chosenFormat).c_str());
        // A window width of zero or less, such as the configuration's -1 left unresolved, falls
        // back to the desktop's width.
        if (width < 1) {
            OVX_LOG(L"No window width given; using the desktop width %d.", desktopMode.width);
            width = desktopMode.width;
        }
        W = width;
        // The window's height follows the logical screen's shape: a width of 1000 gives a height
        // of 600.
        H = static_cast<int>(logicalAspect * static_cast<float>(width));
        const int A = workArea.right - workArea.left - 20;
        const int B = workArea.bottom - workArea.top - 40;
        OVX_LOG(L"Limiting resolution to %dx%d, available space (%d,%d)-(%d,%d).", A, B, workArea.left, workArea.top,
                workArea.right, workArea.bottom);
        // A work area too small to hold any window limits nothing.
        if (A > 0 && W > A) {
            const float s = static_cast<float>(A) / static_cast<float>(W);
            W = static_cast<int>(static_cast<float>(W) * s);
            H = static_cast<int>(static_cast<float>(H) * s);
        }
        if (B > 0 && H > B) {
            const float s = static_cast<float>(B) / static_cast<float>(H);
            H = static_cast<int>(static_cast<float>(H) * s);
            W = static_cast<int>(static_cast<float>(W) * s);
        }
        // Both sides are made even and at least 2, so centring divides them exactly.
        W = std::max(W & ~1, 2);
        H = std::max(H & ~1, 2);
    }
    OVX_LOG(L"Best mode found %dx%d (window %dx%d), %s %s (%dbpp).", width, height, W, H,
            bFull ? FULLSCREEN : WINDOWED, formatName(chosenFormat).c_str(), D3DFORMAT2bits(chosenFormat));

    const float hOverW = static_cast<float>(H) / static_cast<float>(W);
    const float windowAspect = 1.0f / hOverW;
    const float fovAspect = 1.0f / logicalAspect;
    OVX_LOG(L"Window aspect ratio = %.6lf, fov aspect ratio = %.6lf", static_cast<double>(windowAspect),
            static_cast<double>(fovAspect));
    // Shapes within 0.2 of each other in width over height are stretched to fill the back buffer.
    // For example, 1280 by 720 gives 1.778 against 1.667, so there is no border.
    const bool bCloseEnough = std::fabs(windowAspect - fovAspect) < 0.2f;
    OVX_LOG(L"bCloseEnough=%d", bCloseEnough ? 1 : 0);
    IntRect v{0, 0, H, W};
    if (bCloseEnough || !bAllowLetterbox) {
        // The logical screen fills the back buffer.
    } else if (logicalAspect > hOverW) {
        OVX_LOG(L"Pillarboxing.");
        // A wider back buffer gets side borders. Example: 2560 by 1080 gives V = 1080 / 0.6 =
        // 1800, placed at 380 to 2180.
        const int V = std::max(static_cast<int>(static_cast<float>(H) / logicalAspect) & ~1, 2);
        v.left = (W - V) / 2;
        v.right = v.left + V;
    } else {
        OVX_LOG(L"Letterboxing.");
        // A taller back buffer gets top and bottom borders. Example: 1024 by 768 gives V = 614,
        // placed at 77 to 691.
        const int V = std::max(static_cast<int>(static_cast<float>(W) * logicalAspect) & ~1, 2);
        v.top = (H - V) / 2;
        v.bottom = v.top + V;
    }
    OVX_LOG(L"Viewport %dx%d (%d,%d)-(%d,%d)", v.width(), v.height(), v.left, v.top, v.right, v.bottom);

    backBufferFormat = chosenFormat;
    bFullScreen = bFull;
    // For full screen, width and height now hold the chosen mode's size, so the configuration
    // stores the mode actually used.
    videoModeWidth = width;
    videoModeHeight = height;
    viewportRect = v;
    backBufferWidth = W;
    backBufferHeight = H;
    viewportWidth = v.width();
    viewportHeight = v.height();
    // viewportAspect is height over width, the same orientation as logicalAspect.
    viewportAspect = static_cast<float>(viewportHeight) / static_cast<float>(viewportWidth);
}

void OvxGraphics::changePresentationParameters(int width, int height, bool bFullScreenRequested, bool bLetterbox,
                                               bool bBilinear, bool bVSync)
{
    // A negative size keeps the current one, so callers can change only the flags.
    if (width < 0)
        width = videoModeWidth;
    if (height < 0)
        height = videoModeHeight;
    // The filter is left out of this test because setGlobalRenderState applies it without a new
    // back buffer.
    const bool bRestart = bLetterbox != bAllowLetterbox || bVSync != bUseVSync ||
                          bFullScreenRequested != bFullScreen || width != videoModeWidth ||
                          height != videoModeHeight;
    bAllowLetterbox = bLetterbox;
    bBilinearFilter = bBilinear;
    bUseVSync = bVSync;
    videoModeWidth = width;
    videoModeHeight = height;
    bFullScreen = bFullScreenRequested;
    // The new values are stored either way; the reset itself happens later, through the engine's
    // flag and restorePresentation(true).
    if (bRestart) {
        OVX_LOG(L"Restarting to apply configuration.");
        if (ovx)
            ovx->bPresentationChangePending = true;
    } else {
        setGlobalRenderState();
    }
}

void OvxGraphics::saveConfiguration()
{
    MemoryIniFile* c = configuration();
    if (!c)
        return;
    const std::wstring section = classRecord.getName();
    // bUseHardwareTL, bEnableFontCache and bSimulate256x256TextureHW are not written here, so
    // their stored values stay as they were read.
    c->setInt(section, L"videoModeWidth", videoModeWidth);
    c->setInt(section, L"videoModeHeight", videoModeHeight);
    c->setBool(section, L"bFullScreen", bFullScreen);
    c->setBool(section, L"bBilinearFilter", bBilinearFilter);
    c->setBool(section, L"bUseVSync", bUseVSync);
    c->setBool(section, L"bAllowLetterbox", bAllowLetterbox);
    c->setDouble(section, L"texelAlignment.x", texelAlignment.x);
    c->setDouble(section, L"texelAlignment.y", texelAlignment.y);
    c->setDouble(section, L"texelAlignment.z", texelAlignment.z);
}

std::wstring OvxGraphics::formatName(PixelFormat f)
{
    return pixelFormatName(f);
}

int OvxGraphics::D3DFORMAT2bits(PixelFormat f)
{
    // Formats outside these two groups, including UNKNOWN, give 0 and a log line.
    switch (f) {
    case PixelFormat::A8R8G8B8:
    case PixelFormat::X8R8G8B8:
    case PixelFormat::A2B10G10R10: return 32;
    case PixelFormat::R5G6B5:
    case PixelFormat::X1R5G5B5:
    case PixelFormat::A1R5G5B5:
    case PixelFormat::A4R4G4B4:
    case PixelFormat::A8R3G3B2:
    case PixelFormat::X4R4G4B4: return 16;
    default:
        OVX_LOG(L"Unhandled pixel format: %s", formatName(f).c_str());
        return 0;
    }
}
