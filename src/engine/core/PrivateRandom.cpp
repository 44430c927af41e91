/*
 * Defines the single process-wide seed that the private generator advances; it starts at zero.
 */
#include "engine/core/PrivateRandom.h"

uint32_t privateRandomSeed = 0;
