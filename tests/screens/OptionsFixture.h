#pragma once
// The options screens over the menu fixture's fonts and frames, with an
// application object (its settings, detached from any file, and its count of
// settings applications) and an audio service without a device.
#include "app/MenuFixture.h"
#include "engine/core/Global.h"
#include "engine/present/FadingText.h"
#include "engine/present/OvxAudio.h"
#include "platform/AudioMixer.h"
#include "platform/AudioOutput.h"
#include "game/app/GlobalGame.h"
#include "game/app/menu/MenuItem.h"

#include <memory>
#include <string>
#include <vector>

class OptionsFixture : public MenuFixture {
protected:
    static constexpr int HEBREW = 6;

    void SetUp() override
    {
        MenuFixture::SetUp();
        audio = std::make_unique<OvxAudio>();
        engine.pOvxAudio = audio.get();
        app = std::make_unique<GlobalGame>();
        app->config.setDefaults();
        global = app.get();
    }
    void TearDown() override
    {
        manager.reset();
        global = nullptr;
        app.reset();
        engine.pOvxAudio = nullptr;
        audio.reset();
        language->setCurrentLanguage(0);
        MenuFixture::TearDown();
    }

    GameConfiguration& config() { return app->config; }
    Context* top() const { return manager->getTop(); }
    template <class T> T* topAs() const { return dynamic_cast<T*>(top()); }

    // Pushes a new screen of kind T and lets it come on top.
    template <class T> T* open()
    {
        auto* screen = new T();
        manager->pushContext(screen);
        step();
        step();
        return screen;
    }
    // A press at a point of the screen's world, held for a frame, then let go.
    void clickAt(float x, float y)
    {
        movePointerTo(x, y);
        step();
        step();
        pressMouse(x, y);
        step();
        releaseMouse();
        step();
        step();
    }
    // Clicks an item where it stands (its own point, mirrored or not).
    void clickItem(const MenuItem* item, float dx = 0.0f) { clickAt(item->position.x + dx, item->position.y); }
    // Escape, then a frame for the stack to settle.
    void escape()
    {
        tapKey(1);
        step();
        step();
    }
    // The texts of every FadingText under `node`, depth first.
    static void collectTexts(OvxBase* node, std::vector<std::wstring>& out)
    {
        for (BasicLink* l = node->firstChild; l; l = l->next) {
            auto* child = static_cast<OvxBase*>(l);
            if (auto* t = dynamic_cast<FadingText*>(child))
                out.push_back(t->text);
            collectTexts(child, out);
        }
    }
    std::wstring text(int id) const { return language->getString(id); }

    std::unique_ptr<OvxAudio> audio;
    std::unique_ptr<GlobalGame> app;
};
