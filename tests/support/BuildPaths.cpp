/*
 * Each function copies a compiled-in build path into a function-local static string once.
 */
#include "support/BuildPaths.h"

const std::string& buildRuntimeDir()
{
    static const std::string dir = PV7_RUNTIME_DIR;
    return dir;
}

const std::string& buildDir()
{
    static const std::string dir = PV7_BUILD_DIR;
    return dir;
}

const std::string& assetManifestPath()
{
    static const std::string path = PV7_ASSET_MANIFEST;
    return path;
}
