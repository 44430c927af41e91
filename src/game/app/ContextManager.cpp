#include "game/app/ContextManager.h"

#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"
#include "engine/core/TimeKeeper.h"
#include "engine/present/FontQuad.h"
#include "engine/present/InputEventRoot.h"
#include "engine/present/OvxGraphics.h"
#include "engine/present/OvxInput.h"
#include "game/app/ContextMessageBox.h"
#include "game/app/GameConfiguration.h"
#include "game/app/GlobalFunctions.h"
#include "game/app/MousePointer.h"
#include "game/app/ScreenFader.h"
#include "game/app/TextIds.h"

OVX_DEFINE_CLASS(ContextManager, Context)

namespace {

OvxInput* input()
{
    return ovx ? ovx->pOvxInput : nullptr;
}

} // namespace

ContextManager::ContextManager()
{
    pointerLayer = new Context();
    mousePointer = new MousePointer();
    pointerLayer->addChild(mousePointer);
    fadeLayer = new Context();
    screenFader = new ScreenFader();
    fadeLayer->addChild(screenFader);
}

ContextManager::~ContextManager()
{
    // The pointer and the fader go with their layers.
    mousePointer = nullptr;
    screenFader = nullptr;
    delete pointerLayer;
    pointerLayer = nullptr;
    delete fadeLayer;
    fadeLayer = nullptr;
}

Context* ContextManager::pushContext(Context* screen)
{
    screen->bFinished = 0;
    addChild(screen);
    return screen;
}

Context* ContextManager::getTop() const
{
    return static_cast<Context*>(lastChild);
}

void ContextManager::clearFocus()
{
    if (ovx && ovx->pInputEventRoot)
        ovx->pInputEventRoot->setFocus(nullptr);
}

void ContextManager::tickContents(double, double)
{
    // Finished screens leave from the top; several may go in one frame.
    while (Context* top = getTop()) {
        if (!top->bFinished)
            break;
        removeChild(top);
        top->onDeactivate(true);
        clearFocus();
        previousTop.set(nullptr);
        if (top->bDeleteOnClose)
            top->destroy();
    }

    Context* top = getTop();
    if (!top) {
        bQuit = 1;
        return;
    }

    if (top != previousTop.target) {
        // A popped screen has been told already: previousTop was cleared.
        if (previousTop.target)
            static_cast<Context*>(previousTop.target)->onDeactivate(false);
        clearFocus();
        top->onActivate(top->bFirstActivation != 0);
        top->bFirstActivation = 0;
        screenFader->target = 0.0f;
        previousTop.set(top);
    }

    // Screens below the top are not ticked: their clocks stand still.
    Context* pointers = top->pointerLayer ? top->pointerLayer : pointerLayer;
    pointers->tick(0.0, 0.0);
    fadeLayer->tick(0.0, 0.0);
    top->tick(0.0, 0.0);
    // A screen that pushed another in its tick (its own question, say) has
    // already answered this frame's input.
    if (getTop() != top)
        return;

    OvxInput* in = input();
    if (top->bEscapeCloses && in && in->isPressed(KEY_ESCAPE))
        escape(*top);

    if (top->bAnyKeyCloses && anyKeyOrClick())
        top->bFinished = 1;

    // "Yes" closes the screen that asked, just below the box (which closes
    // itself). "No" is left in the slot and does nothing; the next box
    // clears it.
    if (escapeAnswer == 0) {
        if (top->prev)
            static_cast<Context*>(top->prev)->bFinished = 1;
        escapeAnswer = -1;
    }
}

void ContextManager::escape(Context& screen)
{
    if (screen.bConfirmEscape)
        askToConfirm(); // the asking screen stays open below the box
    else
        screen.bFinished = 1;
}

void ContextManager::askToConfirm()
{
    ContextMessageBox* box = new ContextMessageBox();
    box->text = languageText(text::CONFIRM);
    box->button1Text = languageText(text::YES);
    box->button2Text = languageText(text::NO);
    box->answer = &escapeAnswer;
    box->layout();
    pushContext(box);
}

bool ContextManager::anyKeyOrClick() const
{
    const OvxInput* in = input();
    if (!in)
        return false;
    if (config) {
        // 0 is an unbound key.
        for (int player = 0; player < 2; ++player) {
            const int32_t key = config->getKey(GameConfiguration::KEY_FIRE, player);
            if (key > 0 && in->isPressed(key))
                return true;
        }
    }
    return in->anyPointerDown();
}

void ContextManager::renderContents()
{
    Context* top = getTop();
    if (!top)
        return;
    top->render();
    if (top->bShowPointer && (!ovx || ovx->bHasFocus)) {
        Context* pointers = top->pointerLayer ? top->pointerLayer : pointerLayer;
        pointers->render();
    }
    screenFader->config = config;
    fadeLayer->render();
    if (!top->bHideFrameRate && config && config->bShowFps)
        showFrameRate();
}

void ContextManager::showFrameRate()
{
    if (ovx && ovx->pTimeKeeper) {
        const double now = ovx->pTimeKeeper->getPhysicalTime();
        if (now > nextFpsSample) {
            nextFpsSample = now + FPS_SAMPLE_INTERVAL;
            shownFps = static_cast<float>(ovx->frameRate);
        }
    }
    FontQuad* font = findFont(L"fontSmall");
    if (!font) {
        if (!bFrameRateFontMissingLogged) {
            bFrameRateFontMissingLogged = true;
            OVX_LOG(L"The frame rate is not shown: there is no font 'fontSmall'.");
        }
        return;
    }
    // The upper right corner of the logical screen, less 2 units; y points
    // up and the text hangs below its anchor. The figure changes several
    // times a second, so it stays out of the font cache.
    const OvxGraphics* g = ovx->pOvxGraphics;
    const float halfWidth = static_cast<float>(g ? g->logicalWidth : OvxInput::LOGICAL_WIDTH) / 2.0f;
    const float halfHeight = static_cast<float>(g ? g->logicalHeight : OvxInput::LOGICAL_HEIGHT) / 2.0f;
    font->drawTextAt(halfWidth - 2.0f, halfHeight - 2.0f, 0.0f, 0xFFFFFFFF,
                     FontQuad::FLAG_RIGHT | FontQuad::FLAG_NO_CACHE,
                     format(L"%.1lf", static_cast<double>(shownFps)));
}

OvxBase* ContextManager::findHit(int& skip)
{
    Context* top = getTop();
    return top ? top->findHit(skip) : nullptr;
}

void ContextManager::showNotice(const std::wstring& text)
{
    ContextMessageBox* box = new ContextMessageBox();
    box->text = text;
    box->layout();
    pushContext(box);
}
