#include "engine/shell/DefaultEngineServices.h"

#include "engine/core/Ovx.h"
#include "lang/Language.h"

void DefaultEngineServices::createLanguage(Ovx& e)
{
    e.pLanguage = new Language();
}

void DefaultEngineServices::deleteLanguage(Ovx& e)
{
    delete e.pLanguage;
    e.pLanguage = nullptr;
}
