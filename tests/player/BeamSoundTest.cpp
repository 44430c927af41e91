// The timed beams' looping sound on a client, on the audio service's mixer
// pulled by the test: it fades in over the growing time, slides out over the
// fading time once the hold ends (and stops at the end of the slide), stops
// at once with no fade, and never plays on after the beam is gone, whatever
// rate and fraction a launch carried.
#include "game/player/hostile/BulletElectricityArcA.h"
#include "game/player/hostile/BulletTaperGold.h"
#include "engine/present/Sound.h"
#include "engine/present/SoundChannel.h"
#include "present/AudioFixture.h"
#include "support/NetTestWorld.h"

#include <functional>
#include <memory>

using namespace platform;

namespace {

struct BeamSoundFixture : AudioFixture {
    void SetUp() override
    {
        AudioFixture::SetUp();
        startAudio();
        setTime(10.0);
    }
    // The running volume slide of the beam's channel: its target and the
    // milliseconds left (false for none).
    bool slide(HostileBeam& beam, float& target, int& msLeft)
    {
        return beam.soundEmitter.channel &&
               mixer().getSlide(beam.soundEmitter.channel->channel, AudioAttribute::VOLUME, target, msLeft);
    }
};

// A beam of either kind behind one launch call, as a client runs it inside
// the launch message.
struct Kind {
    const char* name;
    std::function<HostileBeam*()> make;
    std::function<void(HostileBeam&, double rate, double fraction)> launch;
};

} // namespace

TEST_F(BeamSoundFixture, TheLoopFadesWithTheBeamAndNeverPlaysOnAfterIt)
{
    const Kind kinds[] = {
        {"arc", [] { return new BulletElectricityArcA; },
         [](HostileBeam& b, double rate, double fraction) {
             static_cast<BulletElectricityArc&>(b).local_launch(nullptr, {0, 0, 0}, 0.0f, rate, fraction);
         }},
        {"taper", [] { return new BulletTaperGold; },
         [](HostileBeam& b, double rate, double fraction) {
             static_cast<BulletTaper&>(b).local_launch(nullptr, {0, 0, 0}, 0.0f, 0.5f, rate, fraction);
         }},
    };
    struct Case {
        double rate, fraction;
        int fadeMs;       // in at launch and out at the hold's end; 0: none
        double holdEnds;  // seconds; < 0: never within the beam's life
    };
    const Case cases[] = {
        {0.5, 0.25, 500, 1.5}, // grows 0.5 s, holds 1 s, fades 0.5 s
        {2.0, 0.25, 125, 0.375},
        {1.0, 0.0, 0, 1.0},    // cut at once at the end
        {0.0, 0.25, 0, -1.0},  // never moves; no fade
        {1.0, 130000.0, 1000, -1.0}, // a fraction of 1: no hold to end
    };
    Sound loop(Sound::FLAG_LOOP, 2, writeOgg("beam.ogg", 0.5));
    RecordingRole client(false);
    NetRole::Scope scope(&client);
    for (const Kind& k : kinds)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << k.name << " rate " << c.rate << " fraction " << c.fraction);
            std::unique_ptr<HostileBeam> beam(k.make());
            beam->sound = &loop;
            // Inside an every-machine message.
            client.bExecutesOnServer = client.bExecutesOnClient = true;
            k.launch(*beam, c.rate, c.fraction);
            ASSERT_NE(beam->soundEmitter.channel, nullptr);
            EXPECT_EQ(mixer().countPlaying(), 1);
            float target = 0.0f;
            int msLeft = 0;
            EXPECT_EQ(slide(*beam, target, msLeft), c.fadeMs > 0) << "the fade-in";
            if (c.fadeMs > 0) {
                EXPECT_EQ(target, 1.0f);
                EXPECT_EQ(msLeft, c.fadeMs);
            }
            double t = 0.0;
            const double dt = 1.0 / 64.0;
            // (A beam's life runs from the frame after its launch.)
            auto step = [&] {
                ++engine.frameNumber;
                beam->tick(t, dt);
            };
            for (; t < c.holdEnds - 1e-9; t += dt)
                step();
            if (c.holdEnds >= 0.0) {
                step(); // the frame the hold ends
                if (c.fadeMs > 0) {
                    ASSERT_EQ(beam->soundEmitter.channel, nullptr) << "let go";
                    EXPECT_EQ(mixer().countPlaying(), 1) << "sliding out";
                    pull(c.fadeMs / 1000.0 + 0.05);
                }
                EXPECT_EQ(mixer().countPlaying(), 0) << "no loop left behind";
            }
            beam.reset(); // the beam's layer destroys it
            pull(0.3);
            EXPECT_EQ(mixer().countPlaying(), 0);
        }
}
