// A ship's dock blocks in a saved mission, read back on the server of a
// running game: a satellite of each class comes back on its mount on every
// machine, the one on mount 1 with the shots it had used; a block naming
// anything but a free satellite weapon (or any class a saved mission does not
// hold), or a save that made an object no dock holds, fails the mission and
// leaves nothing of what it made.
#include "SatelliteWorld.h"

#include "engine/core/SavePacket.h"
#include "engine/core/SystemUtils.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/SavedPlayer.h"
#include "game/player/satellites/Dock.h"
#include "game/player/satellites/Satellite.h"
#include "game/player/satellites/SatelliteMicrogun.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct SaveFixture : SatelliteFixture {
    PlayerInfo* saver = nullptr;
    SatelliteMicrogun* gun = nullptr;
    // Written inline ahead of the saver's block and read back there, as a
    // block read before the player's would make them.
    std::vector<OvxBase*> ahead;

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
        for (OvxBase* o : ahead)
            w.doPointer2(o);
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
            for (size_t i = 0; i < ahead.size(); ++i) {
                OvxBase* made = nullptr;
                r.doPointer2(made);
            }
            SavedPlayer block;
            bClean = reader->readSave(r, false, nullptr, block) && r.readCleanly();
            refusal = r.refusal;
            if (bClean)
                reader->applySave(r, false, block);
        });
        frame();
        return reader;
    }
    // The block is refused: the reader's mounts stay empty on every machine;
    // the reader goes with its ship and mounts, and nothing the block made is
    // left on any machine.
    void expectRefusedLeavingNothing(const std::vector<uint8_t>& bytes)
    {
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
        forEachRole([&](NetRole& r) {
            for (auto& [id, object] : r.objectMap)
                EXPECT_LT(id, firstNew) << "left over: " << id;
        });
    }

    std::wstring refusal; // the last read's
};

// With a satellite of each class on mount 3 beside the microgun on mount 1.
struct SaveEachClassFixture : SaveFixture, testing::WithParamInterface<int> {};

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
        expectRefusedLeavingNothing(written(c.forge, c.undo));
    }
}

TEST_P(SaveEachClassFixture, ASatelliteOfEachClassComesBackOnItsMount)
{
    Satellite* docked = dockOnto(saver, 3, GetParam());
    ASSERT_EQ(mountOn(server, saver, 3)->getSatellite(), docked);
    const std::vector<uint8_t> bytes = written();
    bool bClean = false;
    PlayerInfo* reader = readBack(bytes, bClean);
    EXPECT_TRUE(bClean) << "refused: " << wideToUtf8(refusal);
    forEachRole([&](NetRole& r) {
        Satellite* back = mountOn(r, reader, 3)->getSatellite();
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->getClass(), docked->getClass());
        EXPECT_EQ(back->type, GetParam());
        EXPECT_EQ(back->getDock(), mountOn(r, reader, 3));
        EXPECT_NE(dynamic_cast<SatelliteMicrogun*>(mountOn(r, reader, 1)->getSatellite()), nullptr);
    });
}

INSTANTIATE_TEST_SUITE_P(EverySatelliteClass, SaveEachClassFixture, testing::Range(0, Satellite::NUM_TYPES));

TEST_F(SaveFixture, AnObjectTheSaveMadeThatNoDockHoldsFailsTheMissionAndLeavesNothing)
{
    // A floating satellite written ahead of the block: the packet makes it,
    // and no dock names it.
    Satellite* floating = drop(2, {0.0f, 300.0f, 0.0f});
    ahead.push_back(floating);
    const std::vector<uint8_t> bytes = written();
    ASSERT_EQ(floating->getDock(), nullptr);
    expectRefusedLeavingNothing(bytes);
    EXPECT_NE(refusal.find(L"no dock holds"), std::wstring::npos) << wideToUtf8(refusal);
}
