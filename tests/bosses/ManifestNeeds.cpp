/*
 * Parses the generated asset manifest and checks each need. The name must exist with the given
 * kind, and when frames is above 0, its "frames" value, read as 1 when absent, must equal or reach
 * the need as rule says.
 */
#include "ManifestNeeds.h"

#include "assetgen/Manifest.h"
#include "support/TestSupport.h"
#include "support/BuildPaths.h"

#include <gtest/gtest.h>

#include <string>

void expectManifestHolds(std::initializer_list<ManifestNeed> needs, FrameCount rule)
{
    assetgen::Manifest manifest;
    std::string error;
    ASSERT_TRUE(assetgen::parseManifest(readFileBytes(assetManifestPath()), manifest, error)) << error;
    for (const ManifestNeed& n : needs) {
        SCOPED_TRACE(n.name);
        const assetgen::ManifestEntry* e = manifest.find(n.name);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->kind, n.kind);
        if (n.frames > 0) {
            if (rule == FrameCount::Exactly)
                EXPECT_EQ(e->getInt("frames", 1), n.frames);
            else
                EXPECT_GE(e->getInt("frames", 1), n.frames);
        }
    }
}
