// Program entry. Everything else lives in the libraries.
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/SystemUtils.h"

int main(int argc, char** argv)
{
    if (argc > 0)
        executableName = getFileName(utf8ToWide(argv[0]));
    for (int i = 1; i < argc; ++i)
        commandLineParameters.push_back(utf8ToWide(argv[i]));

    // There is no window yet: start the log, then end cleanly.
    Ovx* engine = new Ovx();
    ovx = engine;
    engine->pLogger = new Logger();
    OVX_LOG(L"Done. Clean exit.");
    delete engine->pLogger;
    delete engine;
    return 0;
}
