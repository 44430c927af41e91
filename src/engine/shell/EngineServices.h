#pragma once
// The seam between the engine object and the services built above the core
// (input, graphics, audio, fonts, console, network, language). The engine
// creates, notifies, drives and deletes them only through this interface, in
// the order it logs; tests substitute a fake to script device loss, keys and
// screenshots.
#include <cstdint>
#include <string>

class Ovx;
class OvxBase;
namespace platform {
struct WindowEvent;
}

class EngineServices {
public:
    virtual ~EngineServices() = default;

    // Construction, in the engine's order.
    virtual void createInputEventRoot(Ovx&) {}
    virtual void createInput(Ovx&) {}
    virtual void createGraphics(Ovx&) {}
    virtual void centerPointer(Ovx&) {}
    virtual void createAudio(Ovx&) {}
    virtual void createDefaultFont(Ovx&) {}
    virtual void createConsole(Ovx&) {}
    virtual void createNetwork(Ovx&) {}
    virtual void createLanguage(Ovx&) {}

    // Deletion, in the engine's order (the reverse); each clears its pointer.
    virtual void deleteLanguage(Ovx&) {}
    virtual void deleteNetwork(Ovx&) {}
    virtual void deleteConsole(Ovx&) {}
    virtual void deleteDefaultFont(Ovx&) {}
    virtual void deleteAudio(Ovx&) {}
    virtual void deleteGraphics(Ovx&) {}
    virtual void deleteInput(Ovx&) {}
    virtual void deleteInputEventRoot(Ovx&) {}

    // A mode step: the audio, graphics and input services, in that order.
    virtual void notifyModeChange(Ovx&, int /*oldMode*/, int /*newMode*/) {}
    // The graphics service writes its keys into the user configuration.
    virtual void saveGraphicsConfiguration(Ovx&) {}

    // The frame.
    virtual int32_t testCooperativeLevel(Ovx&) { return 0; }
    virtual bool restorePresentation(Ovx&) { return true; }
    virtual void pollInput(Ovx&) {}
    virtual void updateAudio(Ovx&) {}
    virtual void dispatchPointerEvents(Ovx&, OvxBase* /*root*/) {}
    virtual void tickConsole(Ovx&) {}
    virtual void beginScene(Ovx&) {}
    virtual void clearBorders(Ovx&) {}
    virtual void renderConsole(Ovx&) {}
    // The statistics overlay (debugLevel set), inside the scene.
    virtual void drawStatistics(Ovx&) {}
    virtual void endScene(Ovx&) {}
    virtual void present(Ovx&) {}
    virtual void clearTypedChar(Ovx&) {}
    // Control states of the input service: held now, held in the previous frame.
    virtual bool isControlHeld(Ovx&, int /*code*/) { return false; }
    virtual bool wasControlHeld(Ovx&, int /*code*/) { return false; }
    virtual void saveScreenshot(Ovx&, const std::wstring& /*path*/, OvxBase* /*root*/) {}
    // CPU load of the audio mixer in percent, for the statistics overlay.
    virtual double audioLoad(Ovx&) { return 0.0; }

    // Window events for the input service (keys, mouse, touch, typed text).
    virtual void onWindowEvent(Ovx&, const platform::WindowEvent&) {}
};
