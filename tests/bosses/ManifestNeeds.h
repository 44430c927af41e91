#pragma once
// Checks that the generated data set holds each named resource of its kind,
// with the frames the code indexes.
#include <initializer_list>

struct ManifestNeed {
    const char* name;
    const char* kind;   // "texture", "sound", "group", "stream"
    int frames;         // 0: any
};

enum class FrameCount { AtLeast, Exactly };

// Parses the manifest; a failure to parse or a missing name ends the check
// (a fatal failure the calling test reports).
void expectManifestHolds(std::initializer_list<ManifestNeed> needs, FrameCount rule);
