#pragma once
// The services of the running program. Services not built yet are absent:
// the engine then runs without them (no drawing, sound or input), logging
// each creation and shutdown step all the same.
#include "engine/shell/EngineServices.h"

#include <functional>
#include <memory>

namespace platform {
class Input;
class Window;
} // namespace platform

class DefaultEngineServices : public EngineServices {
public:
    // Makes the input devices for the engine's window; without it the input
    // service has none (only the window's mouse, touch and text reach it).
    using InputFactory = std::function<std::unique_ptr<platform::Input>(platform::Window*)>;
    explicit DefaultEngineServices(InputFactory makeInput = {});

    void createInput(Ovx& e) override;
    void deleteInput(Ovx& e) override;
    void centerPointer(Ovx& e) override;
    void createLanguage(Ovx& e) override;
    void deleteLanguage(Ovx& e) override;

    void notifyModeChange(Ovx& e, int oldMode, int newMode) override;
    void pollInput(Ovx& e) override;
    void clearTypedChar(Ovx& e) override;
    bool isControlHeld(Ovx& e, int code) override;
    bool wasControlHeld(Ovx& e, int code) override;
    // Keys to the input devices; mouse, touch and text to the window hooks.
    void onWindowEvent(Ovx& e, const platform::WindowEvent& event) override;

private:
    InputFactory makeInput;
};
