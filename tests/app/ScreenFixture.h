#pragma once
// The screen tree's root over a bare engine with a log, the graphics service
// on a recording device, scripted keys and pointers, a fake clock, the event
// root and the English texts. step() runs one engine frame over the root:
// the frame's timer and poll, the tick, the pointer dispatch and the render.
//
// The window of 800 by 480 pixels maps one to one onto the logical screen
// (y turned over), and a screen's world has its origin in the middle.
#include "engine/present/InputEventRoot.h"
#include "engine/present/InputPointer.h"
#include "game/app/ContextManager.h"
#include "game/app/menu/ContextMenu.h"
#include "lang/Language.h"
#include "present/ContextFixture.h"

#include <memory>
#include <string>
#include <vector>

// A screen that writes what happens to it into a shared list of lines.
struct ProbeScreen : Context {
    std::string name;
    std::vector<std::string>& lines;

    ProbeScreen(std::string name_, std::vector<std::string>& lines_) : name(std::move(name_)), lines(lines_) {}
    ~ProbeScreen() override { lines.push_back("delete " + name); }
    void onActivate(bool bFirst) override { lines.push_back("activate " + name + (bFirst ? " first" : "")); }
    void onDeactivate(bool bClosing) override
    {
        lines.push_back("deactivate " + name + (bClosing ? " closing" : ""));
    }
    void tickContents(double time_, double dt_) override
    {
        lines.push_back("tick " + name);
        Context::tickContents(time_, dt_);
    }
    void renderContents() override
    {
        lines.push_back("render " + name);
        Context::renderContents();
    }
};

class ScreenFixture : public ContextFixture {
protected:
    void SetUp() override
    {
        ContextFixture::SetUp();
        engine.pInputEventRoot = &events;
        language = std::make_unique<Language>();
        engine.pLanguage = language.get();
        input->setInputMode(OvxInput::INPUT_MOUSE);
        manager = std::make_unique<ContextManager>();
        resetMenuGlobals();
    }

    // What menu screens share across screens goes back to how a run starts.
    static void resetMenuGlobals()
    {
        ContextMenu::menuNavigationMode = ContextMenu::MODE_POINTER;
        ContextMenu::menuNavigationModeFrame = -1;
        ContextMenu::setReadingDirection(0);
    }

    void TearDown() override
    {
        manager.reset();
        resetMenuGlobals();
        events.focus.set(nullptr);
        events.hot.set(nullptr);
        engine.pInputEventRoot = nullptr;
        engine.pLanguage = nullptr;
        language.reset();
        ContextFixture::TearDown();
    }

    // One engine frame of `seconds` over the root.
    void step(double seconds = 0.02)
    {
        frame(seconds);
        manager->tick(0.0, 0.0);
        events.tick(manager.get());
        manager->render();
    }
    // Holds a key through one frame and lets it go before the next.
    void tapKey(int code)
    {
        keyboard->setKey(code, true);
        step();
        keyboard->setKey(code, false);
    }
    // A mouse press at a point of the screens' world, seen in the next frame.
    void pressMouse(float x, float y)
    {
        const int px = static_cast<int>(x + 400), py = static_cast<int>(240 - y);
        input->onMouseMove(px, py);
        input->onMouseButtonDown(0);
        input->deletePointers();
        input->pressPointer(px, py, 0);
    }
    void releaseMouse()
    {
        input->onMouseButtonUp(0);
        if (InputPointer* p = input->getPointer(0))
            input->releasePointer(p, static_cast<int>(input->mouseX), static_cast<int>(input->mouseY));
    }

    ProbeScreen* probe(const std::string& name, bool bDeleteOnClose = true)
    {
        auto* s = new ProbeScreen(name, lines);
        s->bDeleteOnClose = bDeleteOnClose ? 1 : 0;
        return s;
    }
    // The lines so far, and the list emptied.
    std::vector<std::string> take()
    {
        std::vector<std::string> out;
        out.swap(lines);
        return out;
    }

    InputEventRoot events;
    std::unique_ptr<Language> language;
    std::vector<std::string> lines;
    std::unique_ptr<ContextManager> manager;
};
