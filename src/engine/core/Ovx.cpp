#include "engine/core/Ovx.h"

#include "engine/core/Logger.h"
#include "engine/core/MemoryIniFile.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/TimeKeeper.h"

OVX_DEFINE_CLASS_NO_FACTORY(Ovx, Ovx)

Ovx* ovx = nullptr;
std::wstring executableName;
std::vector<std::wstring> commandLineParameters;

Ovx::Ovx() = default;

double Ovx::getTime() const
{
    return pTimeKeeper ? pTimeKeeper->getTime() : 0.0;
}

Ovx::~Ovx()
{
    if (shutdownHook)
        shutdownHook(*this);
    // Objects may outlive the engine (statics, leaks): let go of their live
    // links so that neither side touches the other afterwards. The list does
    // not own them, so the head must be empty before it ends.
    while (BasicLink* link = liveObjects.lastChild)
        liveObjects.removeChild(link);
    if (ovx == this)
        ovx = nullptr;
}

void Ovx::saveConfiguration()
{
    if (!pConfiguration || !configurationProblem.empty())
        return;
    if (saveServicesHook)
        saveServicesHook(*this);
    pConfiguration->setInt(L"Ovx", L"defaultLanguage", defaultLanguage);
    if (!pConfiguration->save())
        ovxLogFrom(L"Ovx::saveConfiguration", L"The user configuration could not be saved.");
}
