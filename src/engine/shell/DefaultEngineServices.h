#pragma once
// The services of the running program. Services not built yet are absent:
// the engine then runs without them (no drawing, sound or input), logging
// each creation and shutdown step all the same.
#include "engine/shell/EngineServices.h"

class DefaultEngineServices : public EngineServices {
public:
    void createLanguage(Ovx& e) override;
    void deleteLanguage(Ovx& e) override;
};
