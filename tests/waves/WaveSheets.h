#pragma once
// Every sprite sheet of the generated data set's main archive on an engine
// while one lives, registered by the game's names (checked now, read when
// first drawn), so that scripts that look frames up find them.
#include "support/DataSetResources.h"

class WaveSheets : public DataSetResources {
public:
    explicit WaveSheets(Ovx& engine);
};
