#pragma once
// The services of the running program. Services not built yet are absent:
// the engine then runs without them, logging each creation and shutdown step
// all the same.
#include "engine/shell/EngineServices.h"

#include <functional>
#include <memory>
#include <string>

namespace platform {
class AudioOutput;
class GraphicsDevice;
class Input;
class Window;
} // namespace platform

class DefaultEngineServices : public EngineServices {
public:
    // Makes the graphics device on the program's window (the program passes
    // the OpenGL device); null with the reason when it cannot.
    using DeviceFactory = std::unique_ptr<platform::GraphicsDevice> (*)(platform::Window&, std::string*);
    // Makes the input devices for the engine's window; without it the input
    // service has none (only the window's mouse, touch and text reach it).
    using InputFactory = std::function<std::unique_ptr<platform::Input>(platform::Window*)>;
    // Makes the sound output; without it the audio service is silent.
    using AudioFactory = std::unique_ptr<platform::AudioOutput> (*)();
    explicit DefaultEngineServices(DeviceFactory makeDevice = nullptr, InputFactory makeInput = {},
                                   AudioFactory makeAudio = nullptr);

    void createInputEventRoot(Ovx& e) override;
    void deleteInputEventRoot(Ovx& e) override;
    void createInput(Ovx& e) override;
    void deleteInput(Ovx& e) override;
    void createGraphics(Ovx& e) override;
    void deleteGraphics(Ovx& e) override;
    void centerPointer(Ovx& e) override;
    void createAudio(Ovx& e) override;
    void deleteAudio(Ovx& e) override;
    void createNetwork(Ovx& e) override;
    void deleteNetwork(Ovx& e) override;
    void createLanguage(Ovx& e) override;
    void deleteLanguage(Ovx& e) override;
    // The default font: the system face "Arial", 12 pixels.
    void createDefaultFont(Ovx& e) override;
    void deleteDefaultFont(Ovx& e) override;
    void createConsole(Ovx& e) override;
    void deleteConsole(Ovx& e) override;
    void tickConsole(Ovx& e) override;
    void renderConsole(Ovx& e) override;
    void drawStatistics(Ovx& e) override;

    void notifyModeChange(Ovx& e, int oldMode, int newMode) override;
    void saveGraphicsConfiguration(Ovx& e) override;

    int32_t testCooperativeLevel(Ovx& e) override;
    bool restorePresentation(Ovx& e) override;
    void pollInput(Ovx& e) override;
    void dispatchPointerEvents(Ovx& e, OvxBase* root) override;
    void beginScene(Ovx& e) override;
    void clearBorders(Ovx& e) override;
    void endScene(Ovx& e) override;
    void present(Ovx& e) override;
    double audioLoad(Ovx& e) override;
    void clearTypedChar(Ovx& e) override;
    bool isControlHeld(Ovx& e, int code) override;
    bool wasControlHeld(Ovx& e, int code) override;
    // Keys to the input devices; mouse, touch and text to the window hooks.
    void onWindowEvent(Ovx& e, const platform::WindowEvent& event) override;
    void saveScreenshot(Ovx& e, const std::wstring& path, OvxBase* root) override;

private:
    DeviceFactory makeDevice;
    InputFactory makeInput;
    AudioFactory makeAudio;
};
