#include "engine/shell/DefaultEngineServices.h"

#include "engine/core/Ovx.h"
#include "engine/present/OvxInput.h"
#include "engine/shell/WMhooks.h"
#include "lang/Language.h"
#include "platform/Input.h"
#include "platform/Window.h"

DefaultEngineServices::DefaultEngineServices(InputFactory makeInput) : makeInput(std::move(makeInput)) {}

void DefaultEngineServices::createInput(Ovx& e)
{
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
    // The audio and the graphics service hear of a step before the input
    // service.
    if (e.pOvxInput)
        e.pOvxInput->onOVXmodeChange(oldMode, newMode);
}

void DefaultEngineServices::pollInput(Ovx& e)
{
    // The frame delta reads F10 and F11 as the previous poll left them.
    if (e.pOvxInput)
        e.pOvxInput->poll(e.getFrameDelta());
}

void DefaultEngineServices::clearTypedChar(Ovx& e)
{
    if (e.pOvxInput)
        e.pOvxInput->typedChar = 0;
}

bool DefaultEngineServices::isControlHeld(Ovx& e, int code)
{
    return e.pOvxInput && e.pOvxInput->isHeld(code);
}

bool DefaultEngineServices::wasControlHeld(Ovx& e, int code)
{
    return e.pOvxInput && e.pOvxInput->wasHeld(code);
}

void DefaultEngineServices::onWindowEvent(Ovx& e, const platform::WindowEvent& event)
{
    using platform::WindowEvent;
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
