#include "engine/shell/DefaultEngineServices.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/Product.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/OvxGraphics.h"
#include "lang/Language.h"
#include "platform/GraphicsDevice.h"
#include "platform/Window.h"

namespace {

// The error report keeps a picture of the screen as it was (the frame is
// not drawn again), then takes the display back to a window before its
// message.
void saveCrashScreenshotAndLeaveFullScreen()
{
    if (!ovx || !ovx->pOvxGraphics)
        return;
    ovx->pOvxGraphics->saveScreenshot(nullptr, getUserDataPath() + L"crash." + getGameName() + L".jpg");
    ovx->pOvxGraphics->returnToWindow();
}

} // namespace

void DefaultEngineServices::createGraphics(Ovx& e)
{
    std::unique_ptr<platform::GraphicsDevice> device;
    if (e.hWindowHandle && makeDevice) {
        std::string failure;
        device = makeDevice(*e.hWindowHandle, &failure);
        if (!device)
            OVX_LOG(L"%s", utf8ToWide(failure).c_str());
    }
    // Without a device the service reports the fatal error itself.
    e.pOvxGraphics = new OvxGraphics(std::move(device), e.hWindowHandle);
    ErrorManager::setDisplayHook(saveCrashScreenshotAndLeaveFullScreen);
}

void DefaultEngineServices::deleteGraphics(Ovx& e)
{
    ErrorManager::setDisplayHook(nullptr);
    delete e.pOvxGraphics;
    e.pOvxGraphics = nullptr;
}

void DefaultEngineServices::createLanguage(Ovx& e)
{
    e.pLanguage = new Language();
}

void DefaultEngineServices::deleteLanguage(Ovx& e)
{
    delete e.pLanguage;
    e.pLanguage = nullptr;
}

void DefaultEngineServices::notifyModeChange(Ovx& e, int oldMode, int newMode)
{
    if (e.pOvxGraphics)
        e.pOvxGraphics->onOVXmodeChange(oldMode, newMode);
}

void DefaultEngineServices::saveGraphicsConfiguration(Ovx& e)
{
    if (e.pOvxGraphics)
        e.pOvxGraphics->saveConfiguration();
}

int32_t DefaultEngineServices::testCooperativeLevel(Ovx& e)
{
    if (!e.pOvxGraphics || !e.pOvxGraphics->dxDevice)
        return 0;
    return static_cast<int32_t>(e.pOvxGraphics->dxDevice->testCooperativeLevel());
}

bool DefaultEngineServices::restorePresentation(Ovx& e)
{
    return !e.pOvxGraphics || e.pOvxGraphics->restorePresentation(true);
}

void DefaultEngineServices::beginScene(Ovx& e)
{
    if (e.pOvxGraphics && e.pOvxGraphics->dxDevice)
        e.pOvxGraphics->dxDevice->beginScene();
}

void DefaultEngineServices::clearBorders(Ovx& e)
{
    if (e.pOvxGraphics)
        e.pOvxGraphics->clearBorders();
}

void DefaultEngineServices::endScene(Ovx& e)
{
    if (e.pOvxGraphics && e.pOvxGraphics->dxDevice)
        e.pOvxGraphics->dxDevice->endScene();
}

void DefaultEngineServices::present(Ovx& e)
{
    if (e.pOvxGraphics)
        e.pOvxGraphics->flip();
}

void DefaultEngineServices::saveScreenshot(Ovx& e, const std::wstring& path, OvxBase* root)
{
    if (e.pOvxGraphics)
        e.pOvxGraphics->saveScreenshot(root, path);
}
