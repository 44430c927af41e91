// Sound groups: the choice among their members and the group's interval.
#include "AudioFixture.h"
#include "engine/core/PrivateRandom.h"
#include "engine/present/Sound.h"
#include "engine/present/SoundGroup.h"

#include <map>

using namespace platform;

namespace {

struct SoundGroupFixture : AudioFixture {
    void SetUp() override
    {
        AudioFixture::SetUp();
        // Audio is started after the base setup, so every test has a working mixer.
        startAudio();
    }
    // Sounds of one file each, owned by the fixture.
    std::vector<std::unique_ptr<Sound>> makeSounds(int count, const std::string& base = "hit", int maxPlaybacks = 3)
    {
        // Each sound reads its own half-second file, `hit1.ogg` and so on. The fixture returns
        // them as owners so they outlive the groups that only point at them.
        std::vector<std::unique_ptr<Sound>> out;
        for (int i = 1; i <= count; ++i) {
            std::string name = base + std::to_string(i) + ".ogg";
            out.push_back(std::make_unique<Sound>(0, maxPlaybacks, writeOgg(name, 0.5)));
        }
        return out;
    }
};

} // namespace

TEST_F(SoundGroupFixture, ThreeOrMoreMembersNeverRepeatTheLastOne)
{
    // With three or four members, 500 picks never repeat the previous pick and still reach every
    // member. Seed 777 makes the sequence repeatable.
    for (int members : {3, 4}) {
        SCOPED_TRACE(members);
        auto sounds = makeSounds(members);
        SoundGroup group(0.0);
        for (auto& s : sounds)
            group.add(s.get());
        privateRandomSeed = 777;
        std::map<Sound*, int> seen;
        Sound* last = nullptr;
        for (int i = 0; i < 500; ++i) {
            Sound* s = group.pick();
            EXPECT_NE(s, last) << "pick " << i;
            last = s;
            ++seen[s];
        }
        EXPECT_EQ(seen.size(), static_cast<size_t>(members));
    }
}

TEST_F(SoundGroupFixture, OneOrTwoMembersMayRepeat)
{
    auto sounds = makeSounds(2);
    SoundGroup group(0.0);
    group.add(sounds[0].get());
    group.add(sounds[1].get());
    privateRandomSeed = 777;
    int repeats = 0;
    Sound* last = nullptr;
    // With two members, repeats must happen at least once in 100 picks.
    for (int i = 0; i < 100; ++i) {
        Sound* s = group.pick();
        repeats += s == last;
        last = s;
    }
    EXPECT_GT(repeats, 0);

    SoundGroup single(0.0);
    single.add(sounds[0].get());
    // A single member is returned without a random draw, so the shared seed stays unchanged.
    uint32_t seed = privateRandomSeed;
    EXPECT_EQ(single.pick(), sounds[0].get());
    EXPECT_EQ(single.pick(), sounds[0].get());
    EXPECT_EQ(privateRandomSeed, seed) << "one member needs no draw";
}

TEST_F(SoundGroupFixture, PicksWithinTheGroupIntervalStaySilent)
{
    auto sounds = makeSounds(3);
    // The group interval is 0.2 s. A pick is heard only when it comes at least 0.2 s after the
    // last heard one. For example, 0.2 is only 0.15 after 0.05 and stays silent, while 0.3 is 0.25
    // after and is heard.
    SoundGroup group(0.2);
    for (auto& s : sounds)
        group.add(s.get());
    struct Step {
        double time;
        bool bHeard;
    };
    const Step steps[] = {{0.05, true}, {0.15, false}, {0.2, false}, {0.3, true}, {0.35, false}, {0.55, true}};
    privateRandomSeed = 99;
    int heard = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "t=" << s.time);
        setTime(s.time);
        Sound* sound = group.pick();
        sound->play();
        heard += s.bHeard;
        // A playback that was let through stamps its time, so a matching `lastPlayTime` marks the
        // heard steps.
        EXPECT_EQ(sound->lastPlayTime == engine.getTime(), s.bHeard);
        // No member holds more than three playbacks here, so none was overridden.
        EXPECT_EQ(mixer().countPlaying(), heard);
    }
    EXPECT_DOUBLE_EQ(group.lastPlayTime, 0.55);
}

TEST_F(SoundGroupFixture, AddingGivesTheSoundTheGroupsInterval)
{
    auto sounds = makeSounds(1);
    sounds[0]->minInterval = 1.5;
    SoundGroup slow(0.5), fast(0.05);
    // Adding overwrites the sound's own interval with the group's, and the last group added to
    // wins.
    slow.add(sounds[0].get());
    EXPECT_DOUBLE_EQ(sounds[0]->minInterval, 0.5);
    fast.add(sounds[0].get());
    EXPECT_DOUBLE_EQ(sounds[0]->minInterval, 0.05);
    EXPECT_EQ(fast.sounds.countChildren(), 1);
}

TEST_F(SoundGroupFixture, PickingFromAnEmptyGroupIsFatal)
{
    SoundGroup group(0.1);
    std::wstring text = expectFatal([&] { group.pick(); });
    // `rfind` at position 0 checks that the text starts with the assertion message.
    EXPECT_EQ(text.rfind(L"Error: Assertion failed.\n Statement: !sounds.isEmpty()\n Function: SoundGroup::pick()", 0),
              0u);
}

TEST_F(SoundGroupFixture, GroupIsBuiltFromTheSoundsOfItsBaseName)
{
    auto sounds = makeSounds(3, "shout");
    ResourceManager& resources = *engine.pResourceManager;
    for (int i = 0; i < 3; ++i)
        resources.addResource(sounds[static_cast<size_t>(i)].get(), format(L"shout%d", i + 1));
    // A resource of another kind under the next name ends the members.
    SoundGroup notASound(0.0);
    // `create` collects `shout1`, `shout2` and so on while each name holds a sound. The group at
    // `shout4` stops the scan at three.
    resources.addResource(&notASound, L"shout4");

    std::unique_ptr<SoundGroup> group(SoundGroup::create(L"shouts", L"shout", 0.3));
    EXPECT_EQ(resources.find(false, L"shouts"), group.get());
    EXPECT_EQ(group->sounds.countChildren(), 3);
    EXPECT_DOUBLE_EQ(sounds[2]->minInterval, 0.3);
    EXPECT_TRUE(has(log(), "SoundGroup::create(): Creating sound group 'shouts' (3 sounds).\r\n"));

    // A base name with no members fails the assertion that at least one was found.
    std::wstring text = expectFatal([] { SoundGroup::create(L"nothing", L"none", 0.1); });
    EXPECT_EQ(text.rfind(L"Error: Assertion failed.\n Statement: i>0\n", 0), 0u);
    // The program would have ended here; the test cleans up after it.
    delete resources.find(true, L"nothing");
}
