// Program entry. Everything else lives in the libraries.
#include "engine/core/ErrorManager.h"
#include "engine/core/Product.h"
#include "engine/core/SystemUtils.h"
#include "engine/shell/DefaultEngineServices.h"
#include "engine/shell/WMhooks.h"
#include "game/screens/GameApplication.h"
#include "platform/AudioOutput.h"
#include "platform/CrashHandler.h"
#include "platform/GraphicsDevice.h"
#include "platform/Input.h"
#include "platform/System.h"
#include "platform/SystemFonts.h"
#include "platform/Window.h"

#include "engine/core/Ovx.h"

namespace {

// Error-manager messages arrive as wide text and are shown in a platform message box after
// conversion to UTF-8.
void showErrorBox(const std::wstring& text)
{
    platform::showMessageBox("Error", wideToUtf8(text), true);
}

} // namespace

int main(int argc, char** argv)
{
    platform::keepFreedMemory();
    std::string dataPath = wideToUtf8(getUserDataPath());
    std::string name = wideToUtf8(getGameName());
    // The crash trace and the two logs go into the user data path, and each file name carries the
    // game name.
    platform::installCrashHandler(dataPath + "crash." + name + ".trace", dataPath + name + ".log",
                                  dataPath + "crash." + name + ".log");

    // argv[0] can be missing when argc is 0. Only its file name is kept, and every later argument
    // is stored as a wide string.
    if (argc > 0)
        executableName = getFileName(utf8ToWide(argv[0]));
    for (int i = 1; i < argc; ++i)
        commandLineParameters.push_back(utf8ToWide(argv[i]));
    ErrorManager::setMessageHook(showErrorBox);
    platform::installSystemFonts(platform::createFreeTypeFonts());

    auto window = platform::createSdlWindow("Plumovar QV", 50, 50, 100, 100);
    // If the window cannot be created, the program ends with status 0 and nothing else is set up.
    if (!window)
        return 0;
    window->show();

    // The setup holds factories, not objects, so the services (GL device, SDL input, SDL audio
    // output) and the application exist only once WMhooks::run calls them. The program's exit
    // status is whatever run returns.
    WMhooks::Setup setup;
    setup.window = window.get();
    setup.makeServices = [] {
        return static_cast<EngineServices*>(new DefaultEngineServices(
            [](platform::Window& w, std::string* failure) { return platform::createGlDevice(w, failure); },
            [](platform::Window* w) { return platform::createSdlInput(w); }, platform::createSdlAudioOutput));
    };
    setup.makeGlobal = [] { return static_cast<Global*>(new GameApplication()); };
    return WMhooks::run(setup);
}
