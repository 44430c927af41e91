// Development only: switches the "Allow cheats" setting on (or off with
// "off") in the settings file of the user data folder ($XDG_DATA_HOME, else
// ~/.local/share), which no screen of the game offers. With it on, F5 to F8
// act in a game on this machine; the warp and F7's extra weapon power also
// need the engine's debug lock open (the debug code in PV7Emberfeast.cfg).
// Run it while the game is not running: the game saves its settings when it
// ends.
//
//   allow_cheats [off]
#include "game/app/GameConfiguration.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    const bool bOn = !(argc > 1 && std::strcmp(argv[1], "off") == 0);
    GameConfiguration settings; // loads what is there
    settings.bDebugKeys = bOn;
    if (!settings.save()) {
        std::fprintf(stderr, "the settings could not be stored\n");
        return 1;
    }
    std::printf("Allow cheats: %s\n", bOn ? "on" : "off");
    return 0;
}
