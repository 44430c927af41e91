// The sounds wave 9 plays are in the generated data set: the boss's cry and
// the short tune of the ship's quip.
#include "assetgen/Manifest.h"
#include "support/TestSupport.h"
#include "support/BuildPaths.h"

#include <gtest/gtest.h>

#include <string>

TEST(BossWaveSoundsTest, TheCryAndTheQuipsTuneAreInTheDataSet)
{
    assetgen::Manifest manifest;
    std::string error;
    ASSERT_TRUE(assetgen::parseManifest(readFileBytes(assetManifestPath()), manifest, error)) << error;
    struct Named {
        const char* name;
        const char* kind;
    };
    for (const Named& n : {Named{"chickBossCry", "sound"}, Named{"soundMinorWinFail", "stream"}}) {
        SCOPED_TRACE(n.name);
        const assetgen::ManifestEntry* e = manifest.find(n.name);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->kind, n.kind);
    }
}
