#include "engine/shell/WMhooks.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/InputPointer.h"
#include "engine/present/OvxInput.h"
#include "engine/shell/EngineServices.h"
#include "platform/Window.h"

#include <cstdio>
#include <exception>
#include <string>

bool bRestartRequested = false;

namespace WMhooks {
namespace {

Setup current;

OvxInput* input()
{
    return ovx ? ovx->pOvxInput : nullptr;
}

// The address is opened after the engine has gone, and its log with it: the
// failure goes to standard error, and to the log only if one is still open.
void reportUnopenedUrl(const std::wstring& url, const std::string& problem)
{
    const std::string line = "Could not open '" + wideToUtf8(url) + "': " + problem;
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    OVX_LOG(L"%s", utf8ToWide(line).c_str());
}

} // namespace

void createOVX()
{
    EngineServices* services = current.makeServices ? current.makeServices() : new EngineServices();
    new Ovx(current.window, services); // stores itself in `ovx`
    if (current.makeGlobal) {
        global = current.makeGlobal();
        global->initPreLoader();
    }
    ovxLogFrom(L"createOVX", L"Entering game loop.");
}

void destroyOVX()
{
    delete global;
    global = nullptr;
    delete ovx;
    ovx = nullptr;
}

bool doFrame()
{
    try {
        // A window manager may never focus a minimised window, so the engine
        // is built on the first idle pass rather than the first one in front.
        if (!ovx)
            createOVX();
        ovx->frame(global ? global->getRoot() : nullptr);
        if (global && global->isQuitRequested())
            return false;
        if (bRestartRequested) {
            destroyOVX();
            bRestartRequested = false;
        }
    } catch (const std::exception& ex) {
        ErrorManager::error(L"Error: %s\n Function: %s()\n File: %s\n Line: %d",
                            format(L"Unhandled exception: %s", utf8ToWide(ex.what()).c_str()).c_str(),
                            L"WMhooks::doFrame", ovxSourceName(__FILE__).c_str(), __LINE__);
    } catch (...) {
        ErrorManager::error(L"Error: %s\n Function: %s()\n File: %s\n Line: %d", L"Unhandled exception.",
                            L"WMhooks::doFrame", ovxSourceName(__FILE__).c_str(), __LINE__);
    }
    return true;
}

void windowClose()
{
    if (!ovx)
        return;
    std::wstring url = global ? global->exitURL : std::wstring();
    destroyOVX();
    if (url.empty())
        return;
    std::string problem;
    if (!platform::openUrl(wideToUtf8(url), problem))
        reportUnopenedUrl(url, problem);
}

void windowFocusGained()
{
    if (!ovx)
        return;
    OVX_LOG(L"Window focus gained.");
    ovx->bHasFocus = true;
}

void windowFocusLost()
{
    if (!ovx)
        return;
    OVX_LOG(L"Window focus lost.");
    ovx->bHasFocus = false;
}

int pointerTouchId(int64_t contactId)
{
    // Contacts are usually numbered from 0 or 1; moving them up by one keeps
    // them apart from the mouse, and the fold keeps any 64-bit id positive.
    return static_cast<int>(static_cast<uint64_t>(contactId) % 0x7FFFFFFEu) + 1;
}

void charTyped(uint32_t code)
{
    if (OvxInput* in = input())
        in->onCharTyped(static_cast<uint16_t>(code));
}

void mouseButtonDown(int x, int y, int button)
{
    OvxInput* in = input();
    if (!in)
        return;
    in->setInputMode(OvxInput::INPUT_MOUSE);
    in->onMouseButtonDown(button);
    if (in->inputMode == OvxInput::INPUT_MOUSE && button == 0) {
        in->deletePointers();
        in->pressPointer(x, y, 0);
    }
}

void mouseButtonUp(int x, int y, int button)
{
    OvxInput* in = input();
    if (!in)
        return;
    in->onMouseButtonUp(button);
    // Any button's release ends the mouse's pointer.
    if (in->inputMode == OvxInput::INPUT_MOUSE)
        if (InputPointer* p = in->getPointer(0))
            in->releasePointer(p, x, y);
}

void mouseMove(int x, int y)
{
    OvxInput* in = input();
    if (!in)
        return;
    in->setInputMode(OvxInput::INPUT_MOUSE);
    in->onMouseMove(x, y);
    if (in->inputMode == OvxInput::INPUT_MOUSE)
        if (InputPointer* p = in->getPointer(0))
            in->movePointer(p, x, y);
}

void mouseWheel(int delta)
{
    if (OvxInput* in = input())
        in->onMouseWheel(delta);
}

void touchDown(int x, int y, int64_t contactId)
{
    OvxInput* in = input();
    if (!in)
        return;
    const int id = pointerTouchId(contactId);
    // A contact that is still tracked went down again: its old pointer ends.
    if (InputPointer* old = in->findPointerByTouchId(id)) {
        old->upFrame = ovx->frameNumber + 1;
        old->touchId = -1;
    }
    in->setInputMode(OvxInput::INPUT_TOUCH);
    in->pressPointer(x, y, id);
}

void touchMove(int x, int y, int64_t contactId)
{
    OvxInput* in = input();
    if (!in)
        return;
    if (InputPointer* p = in->findPointerByTouchId(pointerTouchId(contactId)))
        in->movePointer(p, x, y);
}

void touchUp(int x, int y, int64_t contactId)
{
    OvxInput* in = input();
    if (!in)
        return;
    if (InputPointer* p = in->findPointerByTouchId(pointerTouchId(contactId)))
        in->releasePointer(p, x, y);
}

bool handleEvent(const platform::WindowEvent& event)
{
    switch (event.type) {
    case platform::WindowEvent::CLOSE:
        windowClose();
        return false;
    case platform::WindowEvent::FOCUS_GAINED:
        windowFocusGained();
        break;
    case platform::WindowEvent::FOCUS_LOST:
        windowFocusLost();
        break;
    default:
        if (ovx && ovx->pServices)
            ovx->pServices->onWindowEvent(*ovx, event);
        break;
    }
    return true;
}

void configure(const Setup& setup)
{
    current = setup;
}

int run(const Setup& setup)
{
    configure(setup);
    for (;;) {
        platform::WindowEvent event;
        if (current.window && current.window->pollEvent(event)) {
            if (!handleEvent(event))
                return 0;
            // The input holds one typed unit a frame: a second one handled
            // before a frame would overwrite the first, so fast typing (or a
            // character beyond U+FFFF, two units) gets a frame per unit.
            if (event.type != platform::WindowEvent::CHAR || !ovx)
                continue;
        }
        if (!doFrame()) {
            windowClose();
            return 0;
        }
    }
}

} // namespace WMhooks
