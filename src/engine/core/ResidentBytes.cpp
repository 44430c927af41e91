/*
 * Storage for the four resident-byte counters, each starting at zero.
 */
#include "engine/core/ResidentBytes.h"

int32_t textureBytes = 0;
int32_t imageFileBytes = 0;
int32_t soundBytes = 0;
int32_t streamBytes = 0;
