#pragma once
// The services of the running program. Services not built yet are absent:
// the engine then runs without them, logging each creation and shutdown step
// all the same.
#include "engine/shell/EngineServices.h"

#include <memory>
#include <string>

namespace platform {
class GraphicsDevice;
class Window;
}

class DefaultEngineServices : public EngineServices {
public:
    // Makes the graphics device on the program's window (the program passes
    // the OpenGL device); null with the reason when it cannot.
    using DeviceFactory = std::unique_ptr<platform::GraphicsDevice> (*)(platform::Window&, std::string*);
    explicit DefaultEngineServices(DeviceFactory makeDevice = nullptr) : makeDevice(makeDevice) {}

    void createGraphics(Ovx& e) override;
    void deleteGraphics(Ovx& e) override;
    void createLanguage(Ovx& e) override;
    void deleteLanguage(Ovx& e) override;

    void notifyModeChange(Ovx& e, int oldMode, int newMode) override;
    void saveGraphicsConfiguration(Ovx& e) override;

    int32_t testCooperativeLevel(Ovx& e) override;
    bool restorePresentation(Ovx& e) override;
    void beginScene(Ovx& e) override;
    void clearBorders(Ovx& e) override;
    void endScene(Ovx& e) override;
    void present(Ovx& e) override;
    void saveScreenshot(Ovx& e, const std::wstring& path, OvxBase* root) override;

private:
    DeviceFactory makeDevice;
};
