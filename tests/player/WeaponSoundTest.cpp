// The beam weapons', the Laser Cannon's and the launcher's sounds on a
// client, heard through the audio service on a scripted output: the miss loop
// when fire starts, the hit loop while a target is held and the miss loop
// again when it dies, the pan following the target, the fade of 0.25 s when
// fire ends or the outlet goes; the cannon's pitch by level; the missile's
// launch sound and the mine's silence.
#include "BeamWorld.h"
#include "engine/core/FileManager.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/OvxAudio.h"
#include "engine/present/Sound.h"
#include "engine/present/SoundChannel.h"
#include "game/objects/ObjectSounds.h"
#include "game/player/weapons/LightningFryer.h"
#include "platform/null/ScriptedAudioOutput.h"
#include "present/ScriptedHearing.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace {

struct WeaponSoundFixture : BeamWeaponFixture {
    ScriptedHearing hearing;
    std::unique_ptr<Sound> miss, hit, laser, launch;

    void SetUp() override
    {
        BeamWeaponFixture::SetUp();
        hearing.install(engine);
        for (const char* name : {"miss.ogg", "hit.ogg", "laser.ogg", "launch.ogg"})
            hearing.writeTone(name, 0.5);
        miss = std::make_unique<Sound>(Sound::FLAG_LOOP, 4, L"miss.ogg");
        hit = std::make_unique<Sound>(Sound::FLAG_LOOP, 4, L"hit.ogg");
        resources.addResource(miss.get(), L"lightningMiss");
        resources.addResource(hit.get(), L"lightningHit");
        laser = std::make_unique<Sound>(0, 8, L"laser.ogg");
        launch = std::make_unique<Sound>(0, 8, L"launch.ogg");
        resources.addResource(laser.get(), L"laserWeaponSound");
        resources.addResource(launch.get(), L"missileLaunch");
    }
    void TearDown() override
    {
        // The roles outlive the fixture's own members: their outlets let go
        // of their channels before the audio service goes.
        forEachRole([&](NetRole& r) {
            if (PlayerObject* ship = p ? shipOn(r, p) : nullptr)
                if (auto* w = dynamic_cast<BeamWeapon*>(ship->getWeapon()))
                    for (OutletContinuous* o : w->outlets())
                        o->loopSound.stop(0.0);
        });
        for (auto* s : {&miss, &hit, &laser, &launch})
            s->reset();
        ScriptedHearing::remove(engine);
        BeamWeaponFixture::TearDown();
    }
    platform::AudioMixer& mixer() { return engine.pOvxAudio->getMixer(); }
    int playing(Sound& s)
    {
        std::vector<platform::AudioHandle> channels;
        mixer().getSampleChannels(s.getSample(), &channels);
        int n = 0;
        for (platform::AudioHandle h : channels)
            n += mixer().isActive(h) == platform::AUDIO_PLAYING ? 1 : 0;
        return n;
    }
    void pull(double seconds)
    {
        auto frames = static_cast<int>(std::lround(seconds * mixer().getOutputFrequency()));
        std::vector<float> out(2 * static_cast<size_t>(frames));
        mixer().mix(out.data(), frames);
    }
    std::vector<float> frequencies(Sound& s)
    {
        std::vector<platform::AudioHandle> channels;
        mixer().getSampleChannels(s.getSample(), &channels);
        std::vector<float> out;
        for (platform::AudioHandle h : channels) {
            float v = 0.0f;
            mixer().getAttribute(h, platform::AudioAttribute::FREQUENCY, v);
            out.push_back(v / static_cast<float>(s.getSampleInfo().frequency));
        }
        return out;
    }
    void stopAll(Sound& s)
    {
        std::vector<platform::AudioHandle> channels;
        mixer().getSampleChannels(s.getSample(), &channels);
        for (platform::AudioHandle h : channels)
            mixer().stop(h);
    }
    float pan(OutletContinuous* o)
    {
        float v = -99.0f;
        mixer().getAttribute(o->loopSound.channel->channel, platform::AudioAttribute::PAN, v);
        return v;
    }
};

} // namespace

TEST_F(WeaponSoundFixture, TheLoopFollowsTheTargetAndFadesWhenFireEnds)
{
    arm(LightningFryer::TYPE, 0);
    ASSERT_TRUE(miss->isLoaded());
    holdKey(GameConfiguration::KEY_FIRE, true);
    frames(0.1);
    forEachRole([&](NetRole& r) {
        OutletContinuous* o = beamsOn(r)[0];
        EXPECT_EQ(o->loopPlaying, r.isServer ? nullptr : miss.get()) << "the miss loop on activation";
    });
    EXPECT_EQ(playing(*miss), 2) << "one loop per client";
    EXPECT_EQ(playing(*hit), 0);
    // A target to the right: the hit loop, panned by it.
    const Vector3 origin = beamsOn(server)[0]->worldOrigin();
    TargetEnemy* e = enemyAt(ahead(origin, 150, -20), 20, 1500);
    frames(0.3);
    OutletContinuous* copy = beamsOn(first)[0];
    ASSERT_EQ(copy->loopPlaying, hit.get());
    EXPECT_FLOAT_EQ(pan(copy), screenPan(e->position.x));
    pull(0.3);
    EXPECT_EQ(playing(*hit), 2);
    EXPECT_EQ(playing(*miss), 0) << "the miss loop faded out";
    // The target dies: back to the miss loop.
    onServer([&] { e->bDead = true; });
    frames(0.1);
    EXPECT_EQ(beamsOn(first)[0]->loopPlaying, miss.get());
    EXPECT_FLOAT_EQ(pan(beamsOn(first)[0]), screenPan(shipOn(first, p)->position.x));
    // Letting go fades the loop over 0.25 s to its end.
    holdKey(GameConfiguration::KEY_FIRE, false);
    frames(0.1);
    EXPECT_EQ(beamsOn(first)[0]->loopSound.channel, nullptr);
    pull(0.3);
    EXPECT_EQ(playing(*miss) + playing(*hit), 0) << "nothing left playing";
}

TEST_F(WeaponSoundFixture, AnOutletThatGoesFadesItsLoop)
{
    arm(LightningFryer::TYPE, 0);
    holdKey(GameConfiguration::KEY_FIRE, true);
    frames(0.1);
    EXPECT_EQ(playing(*miss), 2);
    // A new power level replaces the outlets while fire is held.
    onServer([&] { p->getShip()->getWeapon()->setPowerLevel(6); });
    frame();
    pull(0.1);
    EXPECT_EQ(playing(*miss), 2) << "still fading";
    pull(0.2);
    EXPECT_EQ(playing(*miss), 0);
    holdKey(GameConfiguration::KEY_FIRE, false);
    frames(0.1);
}

TEST_F(WeaponSoundFixture, TheCannonsSoundRisesWithTheLevel)
{
    struct Case {
        int level;
        float ratio;
    };
    for (const Case& c : {Case{0, 0.75f}, Case{5, 1.0f}, Case{10, 1.25f}, Case{20, 1.25f}}) {
        SCOPED_TRACE(c.level);
        arm(LaserCannon::TYPE, c.level);
        frames(2.0);
        stopAll(*laser);
        holdKey(GameConfiguration::KEY_FIRE, true);
        frame();
        frame();
        holdKey(GameConfiguration::KEY_FIRE, false);
        const std::vector<float> heard = frequencies(*laser);
        ASSERT_EQ(heard.size(), 2u) << "one shot heard on each client";
        for (float f : heard)
            EXPECT_NEAR(f, c.ratio, 1e-4f);
    }
}

TEST_F(WeaponSoundFixture, OnlyTheMissileIsHeardLeaving)
{
    arm(LaserCannon::TYPE, 0);
    for (bool bMine : {true, false}) {
        SCOPED_TRACE(bMine ? "mine" : "missile");
        stopAll(*launch);
        forEachRole([&](NetRole& r) {
            controllerOf(r).unlockables[GameControllerFace::UNLOCKABLE_ALTERNATIVE_SUPER] = bMine;
        });
        onServer([&] { p->setMissiles(1); });
        frame();
        holdKey(GameConfiguration::KEY_MISSILE, true);
        frame();
        frame();
        holdKey(GameConfiguration::KEY_MISSILE, false);
        frames(1.5);
        ASSERT_EQ(controllerOf(server).waveStats.missilesUsed, bMine ? 1 : 2);
        EXPECT_EQ(frequencies(*launch).size(), bMine ? 0u : 2u);
    }
}
