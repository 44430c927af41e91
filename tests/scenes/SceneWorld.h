#pragma once
// The scenes suite's world: the game session of tests/support (a server and
// two clients with the game's root, the engine's frame timer on a fake clock)
// with what the story scenes ask for - the generated data set's sprites,
// sounds and music registered by the names the scenes use (each name checked
// against the game's catalogue), the fonts built in memory, the audio service
// on a scripted output whose mixer shows what started, slid and is current.
//
// Scenes run on the first client: scene(...) builds one there, step(dt)
// ticks it through its context with the engine's step set to dt.
#include "support/GameSession.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class DataSetResources;
class FontQuad;
class Logger;
class MemoryIniFile;
class OvxAudio;
class ResourceManager;
class Scene;
class ScreenFader;
class Sound;
class SoundStream;
class Texture;
class TimeKeeper;
namespace platform {
class AudioMixer;
class ScriptedAudioOutput;
} // namespace platform

// The private generator on its own copy of the seed.
struct PrivateDraws {
    uint32_t seed;
    uint32_t next()
    {
        seed = seed * 214013u + 2531011u;
        return seed >> 16;
    }
    double fraction() { return next() / 65536.0; }
};

// How many private draws lead from `from` to `to` (-1 past `limit`).
int drawsBetween(uint32_t from, uint32_t to, int limit = 100000);

struct SceneWorld : GameSessionFixture {
    SceneWorld();
    ~SceneWorld() override;

    static const std::vector<std::wstring>& textureNames();
    static const std::vector<std::wstring>& soundNames();
    static const std::vector<std::wstring>& musicNames();

    void SetUp() override;
    void TearDown() override;
    // Runs once the configuration exists and before any resource is made
    // (a graphics service must come first: textures size themselves by it).
    virtual void beforeResources() {}

    // Makes `scene` the first client's, as the overlay stack would: built,
    // then activated. Owned by the world until the test ends.
    template <class T>
    T* scene()
    {
        T* made = nullptr;
        onClient([&] { made = new T(); });
        adopt(made);
        return made;
    }
    void adopt(Scene* scene);
    // One tick of the current scene of the first client with an engine
    // step of `dt` seconds (capped as the engine caps it).
    void step(double dt);
    // Ticks until the scene's clock reaches `seconds` in steps of `dt`.
    void runUntil(double seconds, double dt);
    // The first client's role is current while `fn` runs.
    template <class Fn>
    void onClient(Fn&& fn)
    {
        NetRole::Scope scope(&first);
        fn();
    }

    // The channels of a sound that exist (started and not played out: the
    // mixer is pulled only by tests that say so).
    int startedChannels(const std::wstring& sound);
    // Stops every channel of the sound.
    void silence(const std::wstring& sound);
    SoundStream* stream(const std::wstring& name);
    Sound* sound(const std::wstring& name);
    SoundStream* currentMusic();
    // The running volume slide of a stream: its target and milliseconds left.
    bool volumeSlide(SoundStream* stream, float& target, int& msLeft);
    FontQuad* font(const wchar_t* name);
    // Whether a line of the log so far holds `part`.
    bool logged(const std::wstring& part) const;
    void setLanguage(int language);

    TempFolder userFolder; // the user data folder, where the log goes
    std::unique_ptr<Logger> logger;
    std::unique_ptr<MemoryIniFile> config;
    std::unique_ptr<TimeKeeper> timeKeeper; // on the fake clock: sounds keep their intervals
    std::unique_ptr<DataSetResources> dataSet;
    ResourceManager* resources = nullptr; // the data set's
    std::unique_ptr<OvxAudio> audio;
    platform::ScriptedAudioOutput* output = nullptr; // owned by the audio service
    std::vector<std::unique_ptr<Texture>> pages;
    std::vector<std::unique_ptr<FontQuad>> fonts;
    std::unique_ptr<ScreenFader> fader;
    std::unique_ptr<Scene> current;
    double savedMaxFrame = 0.0;
};
