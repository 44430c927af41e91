#include "engine/core/Ovx.h"

Ovx* ovx = nullptr;
std::wstring executableName;
std::vector<std::wstring> commandLineParameters;

Ovx::Ovx() = default;
Ovx::~Ovx()
{
    if (ovx == this)
        ovx = nullptr;
}
