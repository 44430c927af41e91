/*
 * Builds the data set's resources on the engine, then registers every sprite sheet at once.
 */
#include "waves/WaveSheets.h"

WaveSheets::WaveSheets(Ovx& engine) : DataSetResources(engine)
{
    addEverySheet();
}
