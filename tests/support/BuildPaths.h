#pragma once
// Folders of the build these tests belong to. They are compiled into one
// file only: a path in a compile definition would differ between two
// checkouts of the same commit and make every file that carries it miss the
// compiler cache.
#include <string>

// The program's folder, where the build generates the data set (no trailing
// slash).
const std::string& buildRuntimeDir();
// The build folder itself (no trailing slash).
const std::string& buildDir();
// The data set's manifest in the source tree.
const std::string& assetManifestPath();
