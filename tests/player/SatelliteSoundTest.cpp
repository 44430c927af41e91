// The satellite weapons' sounds on a client role with the audio service on a
// scripted output: the spin-up on the press, the loop from the start of a
// burst, the fades that end the channels, and nothing left playing when a
// satellite goes mid-burst.
#include "present/AudioFixture.h"

#include "engine/present/Sound.h"
#include "game/player/satellites/SatelliteFlamethrower.h"
#include "game/player/satellites/SatelliteMicrogun.h"
#include "support/NetTestWorld.h"

#include <memory>
#include <string>
#include <vector>

namespace {

struct SatelliteSoundFixture : AudioFixture {
    std::vector<std::unique_ptr<Sound>> sounds;
    std::unique_ptr<RecordingRole> client;

    void SetUp() override
    {
        AudioFixture::SetUp();
        startAudio();
        setTime(10.0);
        struct Key {
            const wchar_t* name;
            bool bLoop;
        };
        for (const Key& k : {Key{L"satelliteMicrogunSpinUp", false}, Key{L"satelliteMicrogunSpinDown", false},
                             Key{L"satelliteMicrogunFireLoop", true}, Key{L"satelliteFlamethrowerFire", false},
                             Key{L"satelliteFlamethrowerFireLoop", true}}) {
            sounds.push_back(std::make_unique<Sound>(k.bLoop ? Sound::FLAG_LOOP : 0, 4,
                                                     writeOgg(wideToUtf8(k.name) + ".ogg", 1.0)));
            engine.pResourceManager->addResource(sounds.back().get(), k.name);
        }
        client = std::make_unique<RecordingRole>(false);
    }
    void TearDown() override
    {
        client.reset();
        for (auto& s : sounds)
            s.reset();
        AudioFixture::TearDown();
    }
};

} // namespace

TEST_F(SatelliteSoundFixture, TheMicrogunSpinsUpLoopsAndFadesItsChannelsOutInAQuarterSecond)
{
    NetRole::Scope scope(client.get());
    SatelliteMicrogun gun;
    gun.local_onTriggerPressed();
    ASSERT_NE(gun.spinEmitter.channel, nullptr);
    EXPECT_EQ(mixer().countPlaying(), 1) << "the spin-up";
    pull(0.8);
    gun.local_onFiringStarted();
    ASSERT_NE(gun.loopEmitter.channel, nullptr);
    EXPECT_EQ(mixer().countPlaying(), 2) << "and the loop";
    pull(0.1);
    // End of the burst: released, then stopped.
    gun.local_onTriggerReleased();
    gun.local_onFiringStopped();
    EXPECT_EQ(gun.spinEmitter.channel, nullptr);
    EXPECT_EQ(gun.loopEmitter.channel, nullptr);
    EXPECT_EQ(mixer().countPlaying(), 3) << "two fading, the spin-down";
    pull(0.3);
    EXPECT_EQ(mixer().countPlaying(), 1) << "the spin-down alone";
}

TEST_F(SatelliteSoundFixture, TheBarbequersLoopFadesOverHalfASecond)
{
    NetRole::Scope scope(client.get());
    SatelliteFlamethrower flamer;
    flamer.local_onTriggerPressed();
    pull(1.3); // the ignition (at most 1.1 s at its lowest pitch) has played out
    flamer.local_onFiringStarted();
    EXPECT_EQ(mixer().countPlaying(), 1);
    flamer.local_onFiringStopped();
    pull(0.3);
    EXPECT_EQ(mixer().countPlaying(), 1) << "still fading";
    pull(0.3);
    EXPECT_EQ(mixer().countPlaying(), 0);
}

TEST_F(SatelliteSoundFixture, NothingPlaysOnWhenASatelliteGoesMidBurst)
{
    NetRole::Scope scope(client.get());
    {
        SatelliteMicrogun gun;
        gun.local_onTriggerPressed();
        pull(0.8);
        gun.local_onFiringStarted();
        EXPECT_EQ(mixer().countPlaying(), 2);
    }
    pull(0.3);
    EXPECT_EQ(mixer().countPlaying(), 0);
}
