#pragma once
// The asset manifest the build generated its data set from, read once in
// each test file that looks at it.
#include "assetgen/Manifest.h"
#include "support/BuildPaths.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

inline const assetgen::Manifest& manifest()
{
    static const assetgen::Manifest m = [] {
        assetgen::Manifest parsed;
        std::string error;
        if (!assetgen::parseManifest(readFileBytes(assetManifestPath()), parsed, error))
            ADD_FAILURE() << error;
        return parsed;
    }();
    return m;
}

// Its entries of `kind`, in the manifest's order.
inline std::vector<const assetgen::ManifestEntry*> manifestEntries(const std::string& kind)
{
    std::vector<const assetgen::ManifestEntry*> out;
    for (const assetgen::ManifestEntry& e : manifest().entries)
        if (e.kind == kind)
            out.push_back(&e);
    return out;
}

} // namespace
