#pragma once
// Bytes held in memory by each kind of resource, kept by the resource classes
// and shown by the frame statistics.
#include <cstdint>

extern int32_t textureBytes;
extern int32_t imageFileBytes;
extern int32_t soundBytes;
extern int32_t streamBytes;
