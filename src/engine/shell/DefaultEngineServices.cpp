/*
 * Creates each engine service on the engine object, deletes it and nulls its pointer, and forwards
 * the frame loop's calls to whichever services exist, doing nothing or returning a neutral value
 * when one is absent. Graphics creation installs the error manager's display hook, and network
 * creation points the network roles' hooks at the free functions above, which read the global
 * engine and its input and language services. Deleting the graphics service removes its hook
 * first; deleting the network clears three role hooks and leaves frameDelta and NetHost::textOf
 * set, both of which check the engine before use.
 */
#include "engine/shell/DefaultEngineServices.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/Product.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/Console.h"
#include "engine/present/FontGDI.h"
#include "engine/present/InputEventRoot.h"
#include "engine/present/OvxAudio.h"
#include "engine/present/OvxGraphics.h"
#include "engine/present/OvxInput.h"
#include "engine/net/NetHost.h"
#include "engine/net/NetRole.h"
#include "engine/net/OvxNetwork.h"
#include "engine/shell/NetStatsPainter.h"
#include "engine/shell/StatisticsOverlay.h"
#include "engine/shell/WMhooks.h"
#include "lang/Language.h"
#include "platform/AudioOutput.h"
#include "platform/GraphicsDevice.h"
#include "platform/Input.h"
#include "platform/Window.h"

namespace {

// The error report keeps a picture of the screen as it was (the frame is
// not drawn again), then takes the display back to a window before its
// message.
void saveCrashScreenshotAndLeaveFullScreen()
{
    // Without the engine or its graphics service there is no screen to save.
    if (!ovx || !ovx->pOvxGraphics)
        return;
    ovx->pOvxGraphics->saveScreenshot(nullptr, getUserDataPath() + L"crash." + getGameName() + L".jpg");
    ovx->pOvxGraphics->returnToWindow();
}

// What the network roles read of the engine: the frame delta (with the
// debug keys), the controls, and the texts of the current language.
double engineFrameDelta()
{
    // Without the engine the roles see a zero frame delta, so no time passes for them.
    return ovx ? ovx->getFrameDelta() : 0.0;
}

bool engineControlHeld(int code, bool bPrevious)
{
    if (!ovx || !ovx->pOvxInput)
        return false;
    // bPrevious reads the state of the previous poll instead of the current one.
    return bPrevious ? ovx->pOvxInput->wasHeld(code) : ovx->pOvxInput->isHeld(code);
}

int engineModifiers()
{
    return ovx && ovx->pOvxInput ? ovx->pOvxInput->modifiers : 0;
}

// The text hook NetHost held before createNetwork replaced it, used as the fallback while no
// language is loaded.
std::wstring (*englishNetText)(int) = nullptr;

std::wstring languageText(int id)
{
    if (ovx && ovx->pLanguage)
        return ovx->pLanguage->getString(id);
    // With neither a language nor a fallback every text is empty.
    return englishNetText ? englishNetText(id) : std::wstring();
}

} // namespace

void DefaultEngineServices::createNetwork(Ovx& e)
{
    e.pOvxNetwork = new OvxNetwork();
    NetRole::frameDelta = &engineFrameDelta;
    NetRole::controlHeld = &engineControlHeld;
    NetRole::controlModifiers = &engineModifiers;
    NetRole::statsPainter = &paintNetStats;
    // The check keeps a second createNetwork from storing languageText as its own fallback, which
    // would make it call itself without end while no language is loaded.
    if (NetHost::textOf != &languageText) {
        englishNetText = NetHost::textOf;
        NetHost::textOf = &languageText;
    }
}

void DefaultEngineServices::deleteNetwork(Ovx& e)
{
    NetRole::controlHeld = nullptr;
    NetRole::controlModifiers = nullptr;
    NetRole::statsPainter = nullptr;
    delete e.pOvxNetwork;
    e.pOvxNetwork = nullptr;
}

void DefaultEngineServices::createGraphics(Ovx& e)
{
    std::unique_ptr<platform::GraphicsDevice> device;
    // With no window or no device factory the device stays null and the graphics service is made
    // without one.
    if (e.hWindowHandle && makeDevice) {
        std::string failure;
        device = makeDevice(*e.hWindowHandle, &failure);
        // The factory's reason comes as UTF-8 and is logged as wide text.
        if (!device)
            OVX_LOG(L"%s", utf8ToWide(failure).c_str());
    }
    // Without a device the service reports the fatal error itself.
    e.pOvxGraphics = new OvxGraphics(std::move(device), e.hWindowHandle);
    ErrorManager::setDisplayHook(saveCrashScreenshotAndLeaveFullScreen);
}

void DefaultEngineServices::deleteGraphics(Ovx& e)
{
    // The hook is removed before the delete, so the screenshot hook cannot run while the service
    // is being destroyed.
    ErrorManager::setDisplayHook(nullptr);
    delete e.pOvxGraphics;
    e.pOvxGraphics = nullptr;
}

// makeInput is a std::function and is moved in; the other factories are plain function pointers.
DefaultEngineServices::DefaultEngineServices(DeviceFactory makeDevice, InputFactory makeInput, AudioFactory makeAudio)
    : makeDevice(makeDevice), makeInput(std::move(makeInput)), makeAudio(makeAudio)
{
}

void DefaultEngineServices::createInputEventRoot(Ovx& e)
{
    e.pInputEventRoot = new InputEventRoot();
}

void DefaultEngineServices::deleteInputEventRoot(Ovx& e)
{
    delete e.pInputEventRoot;
    e.pInputEventRoot = nullptr;
}

void DefaultEngineServices::createInput(Ovx& e)
{
    // Without an input factory the service is built with null.
    e.pOvxInput = new OvxInput(makeInput ? makeInput(e.hWindowHandle) : nullptr);
}

void DefaultEngineServices::deleteInput(Ovx& e)
{
    delete e.pOvxInput;
    e.pOvxInput = nullptr;
}

void DefaultEngineServices::centerPointer(Ovx& e)
{
    if (e.pOvxInput)
        e.pOvxInput->initPointer();
}

void DefaultEngineServices::createAudio(Ovx& e)
{
    // Without an audio factory the service is built with a null output.
    e.pOvxAudio = new OvxAudio(makeAudio ? makeAudio() : nullptr);
}

void DefaultEngineServices::deleteAudio(Ovx& e)
{
    delete e.pOvxAudio;
    e.pOvxAudio = nullptr;
}

double DefaultEngineServices::audioLoad(Ovx& e)
{
    // 0 without audio; drawStatistics passes this value to the overlay.
    return e.pOvxAudio ? e.pOvxAudio->getCPU() : 0.0;
}

void DefaultEngineServices::createLanguage(Ovx& e)
{
    e.pLanguage = new Language();
}

void DefaultEngineServices::deleteLanguage(Ovx& e)
{
    delete e.pLanguage;
    e.pLanguage = nullptr;
    // The text conventions are reset with the language so none of the old language's settings
    // remain.
    e.textConventions = {};
}

void DefaultEngineServices::createDefaultFont(Ovx& e)
{
    e.pDefaultFont = new FontGDI(12, {1.0f, 1.0f, 1.0f}, L"Arial");
}

void DefaultEngineServices::deleteDefaultFont(Ovx& e)
{
    delete e.pDefaultFont;
    e.pDefaultFont = nullptr;
}

void DefaultEngineServices::createConsole(Ovx& e)
{
    e.pConsole = new Console();
}

void DefaultEngineServices::deleteConsole(Ovx& e)
{
    delete e.pConsole;
    e.pConsole = nullptr;
}

void DefaultEngineServices::tickConsole(Ovx& e)
{
    // A context takes its own time step; the arguments are unused.
    if (e.pConsole)
        e.pConsole->tick(0.0, 0.0);
}

void DefaultEngineServices::renderConsole(Ovx& e)
{
    if (e.pConsole)
        e.pConsole->render();
}

void DefaultEngineServices::drawStatistics(Ovx& e)
{
    drawStatisticsOverlay(e, audioLoad(e));
}

void DefaultEngineServices::notifyModeChange(Ovx& e, int oldMode, int newMode)
{
    if (e.pOvxAudio)
        e.pOvxAudio->onOVXmodeChange(oldMode, newMode);
    if (e.pOvxGraphics)
        e.pOvxGraphics->onOVXmodeChange(oldMode, newMode);
    // The audio and the graphics service hear of a step before the input
    // service.
    if (e.pOvxInput)
        e.pOvxInput->onOVXmodeChange(oldMode, newMode);
}

void DefaultEngineServices::saveGraphicsConfiguration(Ovx& e)
{
    if (e.pOvxGraphics)
        e.pOvxGraphics->saveConfiguration();
}

int32_t DefaultEngineServices::testCooperativeLevel(Ovx& e)
{
    // 0 without a graphics service or device; otherwise the device's result as a 32-bit integer.
    if (!e.pOvxGraphics || !e.pOvxGraphics->dxDevice)
        return 0;
    return static_cast<int32_t>(e.pOvxGraphics->dxDevice->testCooperativeLevel());
}

bool DefaultEngineServices::restorePresentation(Ovx& e)
{
    // Without a graphics service there is nothing to restore, so it reports success.
    return !e.pOvxGraphics || e.pOvxGraphics->restorePresentation(true);
}

void DefaultEngineServices::beginScene(Ovx& e)
{
    // Begun only with a device; endScene checks the same, so the two stay paired.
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

void DefaultEngineServices::pollInput(Ovx& e)
{
    // The frame delta reads F10 and F11 as the previous poll left them.
    if (e.pOvxInput)
        e.pOvxInput->poll(e.getFrameDelta());
}

void DefaultEngineServices::dispatchPointerEvents(Ovx& e, OvxBase* root)
{
    if (e.pInputEventRoot)
        e.pInputEventRoot->tick(root);
}

void DefaultEngineServices::clearTypedChar(Ovx& e)
{
    if (e.pOvxInput)
        e.pOvxInput->nextTypedChar();
}

bool DefaultEngineServices::isControlHeld(Ovx& e, int code)
{
    // False without an input service, for this and wasControlHeld alike.
    return e.pOvxInput && e.pOvxInput->isHeld(code);
}

bool DefaultEngineServices::wasControlHeld(Ovx& e, int code)
{
    return e.pOvxInput && e.pOvxInput->wasHeld(code);
}

void DefaultEngineServices::onWindowEvent(Ovx& e, const platform::WindowEvent& event)
{
    using platform::WindowEvent;
    // Keys reach only the input service and are dropped without it; mouse, touch and text go to
    // the window hooks' static functions whatever services exist; any other event type is ignored.
    switch (event.type) {
    case WindowEvent::KEY_DOWN:
    case WindowEvent::KEY_UP:
        if (e.pOvxInput)
            e.pOvxInput->onKeyEvent(event.key, event.type == WindowEvent::KEY_DOWN);
        break;
    case WindowEvent::CHAR:
        WMhooks::charTyped(event.ch);
        break;
    case WindowEvent::MOUSE_DOWN:
        WMhooks::mouseButtonDown(event.x, event.y, event.button);
        break;
    case WindowEvent::MOUSE_UP:
        WMhooks::mouseButtonUp(event.x, event.y, event.button);
        break;
    case WindowEvent::MOUSE_MOVE:
        WMhooks::mouseMove(event.x, event.y);
        break;
    case WindowEvent::MOUSE_WHEEL:
        WMhooks::mouseWheel(event.delta);
        break;
    case WindowEvent::TOUCH_DOWN:
        WMhooks::touchDown(event.x, event.y, event.touchId);
        break;
    case WindowEvent::TOUCH_MOVE:
        WMhooks::touchMove(event.x, event.y, event.touchId);
        break;
    case WindowEvent::TOUCH_UP:
        WMhooks::touchUp(event.x, event.y, event.touchId);
        break;
    default:
        break;
    }
}

void DefaultEngineServices::saveScreenshot(Ovx& e, const std::wstring& path, OvxBase* root)
{
    // Without a graphics service no screenshot is saved.
    if (e.pOvxGraphics)
        e.pOvxGraphics->saveScreenshot(root, path);
}
