// A ship's dock blocks in a saved mission, read back on the server of a
// running game: a satellite on mount 1 comes back there on every machine
// with the shots it had used; a block naming anything but a free satellite
// weapon (or any class a saved mission does not hold) fails the mission and
// leaves nothing of what it made.
#include "SatelliteWorld.h"

#include "engine/core/SavePacket.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/SavedPlayer.h"
#include "game/player/satellites/Dock.h"
#include "game/player/satellites/SatelliteMicrogun.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct SaveFixture : SatelliteFixture {
    PlayerInfo* saver = nullptr;
    SatelliteMicrogun* gun = nullptr;

    void SetUp() override
    {
        SatelliteFixture::SetUp();
        saver = pilot();
        gun = static_cast<SatelliteMicrogun*>(dockOnto(saver, 1, 0));
        for (int i = 0; i < 5; ++i)
            inNextFrame([&] { gun->fire(); });
    }
    // The saver's block, written with `forge` in force on the server.
    std::vector<uint8_t> written(const std::function<void()>& forge = {}, const std::function<void()>& undo = {})
    {
        NetRole::Scope scope(&server);
        if (forge)
            forge();
        SavePacket w;
        saver->writeSave(w, false, nullptr);
        if (undo)
            undo();
        EXPECT_FALSE(w.bError);
        return {w.data(), w.data() + w.contentLength()};
    }
    // A new player (its ship made) reads the block inside a server frame.
    PlayerInfo* readBack(const std::vector<uint8_t>& bytes, bool& bClean)
    {
        PlayerInfo* reader = join(OTHER_UID);
        frame();
        inNextFrame([&] {
            SavePacket r;
            r.setContent(bytes.data(), static_cast<int>(bytes.size()));
            r.creatableClasses = Dock::savedClasses();
            SavedPlayer block;
            bClean = reader->readSave(r, false, nullptr, block) && r.readCleanly();
            if (bClean)
                reader->applySave(r, false, block);
        });
        frame();
        return reader;
    }
};

} // namespace

TEST_F(SaveFixture, ASatelliteOnMountOneComesBackThereWithItsShotsUsed)
{
    const std::vector<uint8_t> bytes = written();
    bool bClean = false;
    PlayerInfo* reader = readBack(bytes, bClean);
    EXPECT_TRUE(bClean);
    forEachRole([&](NetRole& r) {
        auto* back = dynamic_cast<SatelliteMicrogun*>(mountOn(r, reader, 1)->getSatellite());
        ASSERT_NE(back, nullptr);
        EXPECT_NE(back, on<SatelliteMicrogun>(r, gun)) << "a new satellite";
        EXPECT_EQ(back->shotsFired, 5);
        EXPECT_EQ(back->shotCounter, 5);
        EXPECT_EQ(back->getDock(), mountOn(r, reader, 1));
        EXPECT_EQ(back->getPlayerOwnerObject(), on(r, reader));
        for (int m = 2; m <= 6; ++m)
            EXPECT_EQ(mountOn(r, reader, m)->getSatellite(), nullptr);
    });
}

TEST_F(SaveFixture, ABlockNamingAnotherClassOrClaimingAnotherDockFailsAndLeavesNothing)
{
    TargetEnemy* enemy = makeEnemy({0.0f, 300.0f, 0.0f}, 10.0f, 100);
    Dock* one = mountOn(server, saver, 1);
    Dock* three = mountOn(server, saver, 3);
    struct Case {
        const char* what;
        std::function<void()> forge, undo;
    };
    const Case cases[] = {
        {"an enemy", [&] { one->satellite.set(enemy); }, [&] { one->satellite.set(gun); }},
        {"another dock's", [&] { gun->dock.set(three); }, [&] { gun->dock.set(one); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes = written(c.forge, c.undo);
        const int firstNew = server.nextObjectUID;
        bool bClean = true;
        PlayerInfo* reader = readBack(bytes, bClean);
        EXPECT_FALSE(bClean);
        forEachRole([&](NetRole& r) {
            for (int m = 1; m <= 6; ++m)
                EXPECT_EQ(mountOn(r, reader, m)->getSatellite(), nullptr);
        });
        inNextFrame([&] { reader->destroy(); });
        frame();
        // The reader went with its ship and mounts; nothing the block made
        // is left on any machine.
        forEachRole([&](NetRole& r) {
            for (auto& [id, object] : r.objectMap)
                EXPECT_LT(id, firstNew) << "left over: " << id;
        });
    }
}
