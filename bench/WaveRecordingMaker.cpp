// Makes a network recording of one wave for the real program's --replay:
// a server and a client in one process on a fake clock at 60 frames a
// second, the campaign put at the wave, the client recording every payload
// from before it joins. The ships' shapes are off on the server, so no
// death ends the wave early; nobody fires, so the wave plays at its fullest.
//
//   make_wave_recording FILE [SECONDS [WAVE]]     (35 s of wave 82 unless told)
//
// With XDG_DATA_HOME set, it also stores the player's settings there with a
// 60 Hz frame-rate limit in a window, for the program that plays the file.
//
// The stream names classes by their index in the sorted class list, so this
// program links every class library the game links and leaves out the test
// world's own classes before the list is built: the indexes are then the
// program's.
#include "WaveBenchSession.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/RuntimeClassManager.h"
#include "engine/core/SystemUtils.h"
#include "game/app/GameConfiguration.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

namespace {

constexpr int FRAME_RATE = 60; // the fake clock's frames a second

// The classes tests/support/NetTestWorld.cpp defines (its drones, root and
// calls): none of them is in the game.
const std::set<std::wstring> TEST_WORLD_CLASSES = {L"BoostCall",       L"Drone",          L"NudgeCall",
                                                   L"SetHpCall",       L"SetPlayersCall", L"SpawnDronesCall",
                                                   L"TestRoot",        L"UndeclaredBoostCall"};

int dropTestWorldClasses()
{
    RuntimeClassManager* classes = RuntimeClassManager::getInstance();
    int dropped = 0;
    for (RuntimeClass** link = &classes->head; *link;) {
        if (TEST_WORLD_CLASSES.count((*link)->name)) {
            *link = (*link)->next;
            ++dropped;
        } else {
            link = &(*link)->next;
        }
    }
    classes->buildClassArray();
    return dropped;
}

void storeSettings()
{
    GameConfiguration settings; // loads what is there
    settings.maxFps = FRAME_RATE;
    settings.bFullScreen = false;
    if (!settings.save())
        std::fprintf(stderr, "the settings could not be stored\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: %s FILE [SECONDS [WAVE]]\n", argv[0]);
        return 2;
    }
    const double seconds = argc > 2 ? std::atof(argv[2]) : 35.0;
    const int number = argc > 3 ? std::atoi(argv[3]) : 82;
    if (!(seconds > 0.0 && seconds < 3600.0) || number < 0) {
        std::fprintf(stderr, "SECONDS must be in (0, 3600) and WAVE a wave number\n");
        return 2;
    }
    if (std::getenv("XDG_DATA_HOME"))
        storeSettings();
    const int dropped = dropTestWorldClasses();

    WaveBenchSession s(1, 0.001, utf8ToWide(argv[1]));
    if (!s.bRecording) {
        std::fprintf(stderr, "%s cannot be written\n", argv[1]);
        return 1;
    }
    Wave* wave = s.makeWave(number);
    if (!wave) {
        std::fprintf(stderr, "no class makes wave %d\n", number);
        return 1;
    }
    s.build(wave);
    const int frames = static_cast<int>(seconds * FRAME_RATE);
    for (int f = 0; f < frames; ++f) {
        {
            NetRole::Scope scope(&s.server);
            shieldShipsOf(*static_cast<MyRootObject*>(s.server.root));
        }
        s.frame();
    }
    std::printf("%s: wave %d, %d frames, %zu bytes to the client; %d test classes left out, %zu classes\n", argv[1],
                number, frames, s.bytesToClient, dropped, RuntimeClassManager::getInstance()->classArray.size());
    return 0;
}
