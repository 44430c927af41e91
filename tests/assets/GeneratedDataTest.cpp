// The data set the build generates beside the program: the manifest against
// the names the game registers, and the generated archives read through the
// engine's own file manager and audio path.
#include "CatalogueNames.h"
#include "assetgen/Manifest.h"
#include "engine/core/FileManager.h"
#include "engine/core/Logger.h"
#include "engine/core/MemoryBlock.h"
#include "engine/core/MemoryIniFile.h"
#include "engine/core/Ovx.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/SystemUtils.h"
#include "engine/core/TimeKeeper.h"
#include "engine/core/WadEntry.h"
#include "engine/present/OvxAudio.h"
#include "engine/present/Sound.h"
#include "engine/present/SoundStream.h"
#include "platform/AudioMixer.h"
#include "platform/null/ScriptedAudioOutput.h"
#include "support/BuiltManifest.h"
#include "support/TestSupport.h"
#include "support/BuildPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Computed once when the program starts. Both the fixture and the configuration tests read the
// generated files under this folder.
const std::string RUNTIME_DIR = buildRuntimeDir();
// Every decoded sound and stream must report this frequency. The length limits below are counted
// in frames of this rate, so 4 * SAMPLE_RATE is 88200 frames, or four seconds.
constexpr int SAMPLE_RATE = 22050;

// Keeps manifest order, because the registration test compares whole vectors rather than sets. An
// unknown kind gives an empty vector.
std::vector<std::string> namesOf(const std::string& kind)
{
    std::vector<std::string> out;
    for (const assetgen::ManifestEntry& e : manifest().entries)
        if (e.kind == kind)
            out.push_back(e.name);
    return out;
}

// Keeps entries that carry a "loop" key, whatever its value, in manifest order, so the result can
// be compared element by element with the catalogue's looping lists.
std::vector<std::string> loopingNamesOf(const std::string& kind)
{
    std::vector<std::string> out;
    for (const assetgen::ManifestEntry& e : manifest().entries)
        if (e.kind == kind && e.has("loop"))
            out.push_back(e.name);
    return out;
}

// The names in `a` that `b` lacks, joined for a short message.
std::string missingFrom(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    // Duplicates in `b` collapse in the set, but each duplicate in `a` is reported. For example, a
    // = {x, y, x} and b = {y} give " x x".
    const std::set<std::string> in(b.begin(), b.end());
    std::string out;
    for (const std::string& n : a)
        if (!in.count(n))
            out += " " + n;
    return out;
}

// The pointers point into the entries that manifest() holds. Order follows the manifest, not
// `kinds`, and an entry matching two listed kinds would be added twice.
std::vector<const assetgen::ManifestEntry*> entriesOf(std::initializer_list<const char*> kinds)
{
    std::vector<const assetgen::ManifestEntry*> out;
    for (const assetgen::ManifestEntry& e : manifest().entries)
        for (const char* k : kinds)
            if (e.kind == k)
                out.push_back(&e);
    return out;
}

// One channel's largest jumps: the seam from the last frame to the first,
// and the step inside the data that only one in a thousand steps exceeds.
struct Seam {
    // The absolute difference between the channel's first and last samples, which is the step
    // heard when playback wraps around.
    int jump = 0;
    // The step at the 99.9th percentile of absolute differences between neighbouring frames.
    int rareStep = 0;
};

// The caller must supply at least two frames, because at(0) and at(frames - 1) are read without a
// check. The loop test asserts more than 1000 frames first.
Seam seamOf(const platform::PcmData& pcm, int channel)
{
    const int64_t frames = pcm.frames();
    // Samples are interleaved, so frame f of channel c is at f * channels + c. In stereo, frame 3
    // of channel 1 is index 7.
    auto at = [&](int64_t f) { return static_cast<int>(pcm.values[static_cast<size_t>(f * pcm.channels + channel)]); };
    std::vector<int> steps;
    for (int64_t f = 1; f < frames; ++f)
        steps.push_back(std::abs(at(f) - at(f - 1)));
    std::sort(steps.begin(), steps.end());
    Seam s;
    s.jump = std::abs(at(0) - at(frames - 1));
    // With 22049 sorted steps, 22049 * 999 / 1000 is index 22026, and 22 entries lie above it.
    s.rareStep = steps.empty() ? 0 : steps[steps.size() * 999 / 1000];
    return s;
}

// ---- The manifest ----

TEST(AssetManifestTest, ListsExactlyTheGamesNamesInRegistrationOrder)
{
    struct Case {
        const char* kind;
        const std::vector<std::string>* names;
    };
    // The closing size check assumes these five kinds are the only kinds the manifest may hold.
    const Case cases[] = {
        {"stream", &catalogue::STREAMS}, {"texture", &catalogue::TEXTURES}, {"sound", &catalogue::SOUNDS},
        {"group", &catalogue::SOUND_GROUPS}, {"font", &catalogue::FONTS},
    };
    // Summed over the listed kinds so the last check catches entries of any unlisted kind.
    size_t total = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::vector<std::string> listed = namesOf(c.kind);
        // The two one-way differences name which side lacks a name. The equality check after them
        // also catches the same names in another order, or a duplicate.
        EXPECT_EQ(missingFrom(*c.names, listed), "") << "missing from the manifest";
        EXPECT_EQ(missingFrom(listed, *c.names), "") << "listed but not registered by the game";
        EXPECT_TRUE(listed == *c.names) << "the order differs";
        total += listed.size();
    }
    EXPECT_EQ(manifest().entries.size(), total) << "entries of other kinds";
}

TEST(AssetManifestTest, LoopsExactlyWhereTheGameLoops)
{
    // Vector equality makes the order of looping names count, not just membership. The diff
    // messages are built only when the check fails.
    EXPECT_TRUE(loopingNamesOf("sound") == catalogue::LOOPING_SOUNDS)
        << "missing:" << missingFrom(catalogue::LOOPING_SOUNDS, loopingNamesOf("sound"))
        << " extra:" << missingFrom(loopingNamesOf("sound"), catalogue::LOOPING_SOUNDS);
    EXPECT_TRUE(loopingNamesOf("stream") == catalogue::LOOPING_STREAMS)
        << "missing:" << missingFrom(catalogue::LOOPING_STREAMS, loopingNamesOf("stream"))
        << " extra:" << missingFrom(loopingNamesOf("stream"), catalogue::LOOPING_STREAMS);
}

// ---- The generated files ----

// An engine reading the generated archives, with the audio service on a
// scripted output.
struct GeneratedDataFixture : ::testing::Test {
    TempFolder tmp;
    FatalErrorHook fatal;
    Ovx engine;

    void SetUp() override
    {
        // Set before any subsystem is constructed and cleared only after all are deleted, so it
        // points at engine for their whole lifetime.
        ovx = &engine;
        // Turned off before any resource is built, because the sound tests check isLoaded and
        // isCreated straight after construction.
        engine.bDeferredLoading = false;
        engine.pLogger = new Logger();
        // An empty in-memory configuration, so no configuration file is read from disk.
        engine.pConfiguration = new MemoryIniFile(MemoryBlock());
        engine.pFileManager = new FileManager();
        engine.pFileManager->setDiskBaseFolder(utf8ToWide(RUNTIME_DIR));
        // All manifest archives are mounted. The placement test then checks which archive each
        // entry was found in.
        for (const assetgen::ManifestArchive& a : manifest().archives)
            engine.pFileManager->useWad(utf8ToWide(a.file));
        engine.pResourceManager = new ResourceManager();
        TimeKeeper::Clocks clocks;
        // Both clocks always return zero, so no time passes for the engine during a test.
        clocks.counter = [] { return int64_t(0); };
        clocks.frequency = 1000000000;
        clocks.milliseconds = [] { return uint32_t(0); };
        engine.pTimeKeeper = new TimeKeeper(clocks);
        auto out = std::make_unique<platform::ScriptedAudioOutput>();
        out->devices.push_back({"Test output", "scripted", 0});
        // The output is moved in, so OvxAudio owns it from here on.
        engine.pOvxAudio = new OvxAudio(std::move(out));
    }

    void TearDown() override
    {
        // Deleted in the reverse order of creation, with each pointer nulled so nothing left in
        // engine refers to a deleted subsystem.
        delete engine.pOvxAudio;
        engine.pOvxAudio = nullptr;
        delete engine.pTimeKeeper;
        engine.pTimeKeeper = nullptr;
        delete engine.pResourceManager;
        engine.pResourceManager = nullptr;
        delete engine.pFileManager;
        engine.pFileManager = nullptr;
        delete engine.pConfiguration;
        engine.pConfiguration = nullptr;
        delete engine.pLogger;
        engine.pLogger = nullptr;
        ovx = nullptr;
    }

    FileManager& files() { return *engine.pFileManager; }

    // Returns the whole file as a std::string. It may hold zero bytes, so it works both as decoder
    // input and as a map key for comparing files.
    std::string bytesOf(const std::string& path)
    {
        MemoryBlock block;
        files().readFile(utf8ToWide(path), block);
        return std::string(reinterpret_cast<const char*>(block.data()), static_cast<size_t>(block.size()));
    }

    // A failed decode is reported with its path but does not stop the test. The PCM, possibly
    // empty, is still returned, which is why callers assert on its size before indexing.
    platform::PcmData decode(const std::string& path)
    {
        const std::string bytes = bytesOf(path);
        platform::PcmData pcm;
        EXPECT_EQ(platform::decodeOggVorbis(bytes.data(), bytes.size(), pcm), platform::AUDIO_OK) << path;
        return pcm;
    }
};

TEST_F(GeneratedDataFixture, EverySoundAndStreamLiesInTheMainArchiveAtItsPath)
{
    // archive("main") is dereferenced directly, so the manifest must name an archive with that id.
    const std::wstring mainArchive = utf8ToWide(manifest().archive("main")->file);
    for (const assetgen::ManifestEntry* e : entriesOf({"sound", "stream"})) {
        // Even with every archive mounted, the entry found for the path must come from the main
        // archive.
        const WadEntry* entry = files().findEntry(utf8ToWide(e->path));
        ASSERT_NE(entry, nullptr) << e->name << " " << e->path;
        EXPECT_EQ(entry->wadPath, mainArchive) << e->name;
    }
}

TEST_F(GeneratedDataFixture, EverySoundDecodesThroughTheEnginesSamples)
{
    for (const assetgen::ManifestEntry* e : entriesOf({"sound"})) {
        SCOPED_TRACE(e->name);
        // Built as the manifest describes it: looping when "loop" is present, and "max" defaulting
        // to 1.
        Sound sound(e->has("loop") ? Sound::FLAG_LOOP : 0, e->getInt("max", 1), utf8ToWide(e->path));
        ASSERT_TRUE(sound.isLoaded());
        const platform::AudioSampleInfo& info = sound.getSampleInfo();
        EXPECT_EQ(info.frequency, SAMPLE_RATE);
        EXPECT_EQ(info.channels, 1);
        // Effects are short.
        EXPECT_GT(info.lengthFrames, 0);
        EXPECT_LE(info.lengthFrames, 4 * SAMPLE_RATE);
    }
}

TEST_F(GeneratedDataFixture, EveryStreamPlaysAsAFewSecondsOfStereoMusic)
{
    for (const assetgen::ManifestEntry* e : entriesOf({"stream"})) {
        SCOPED_TRACE(e->name);
        // Construction only shows the streaming path accepts the file. Layout and length are
        // checked on a separate full decode.
        SoundStream stream(e->has("loop") ? SoundStream::FLAG_LOOP : 0, utf8ToWide(e->path));
        ASSERT_TRUE(stream.isCreated());
        const platform::PcmData pcm = decode(e->path);
        EXPECT_EQ(pcm.channels, 2);
        EXPECT_EQ(pcm.frequency, SAMPLE_RATE);
        // Between two and twenty seconds, that is 44100 to 441000 stereo frames.
        EXPECT_GE(pcm.frames(), 2 * SAMPLE_RATE);
        EXPECT_LE(pcm.frames(), 20 * SAMPLE_RATE);
    }
}

TEST_F(GeneratedDataFixture, LoopsRepeatWithoutAClick)
{
    for (const assetgen::ManifestEntry* e : entriesOf({"sound", "stream"})) {
        if (!e->has("loop"))
            continue;
        const platform::PcmData pcm = decode(e->path);
        // More than 1000 frames ensures seamOf has two frames to read and enough steps for a
        // meaningful percentile.
        ASSERT_GT(pcm.frames(), 1000) << e->name;
        for (int c = 0; c < pcm.channels; ++c) {
            // A click is a jump at the seam larger than what the sound does
            // anywhere else.
            const Seam s = seamOf(pcm, c);
            // The floor of 100 tolerates a small seam in a loop whose interior barely moves. With
            // rareStep 40, a jump of 90 passes and a jump of 150 fails.
            EXPECT_LE(s.jump, std::max(s.rareStep, 100)) << e->name << " channel " << c;
        }
    }
}

TEST_F(GeneratedDataFixture, OneShotSoundsEndInSilence)
{
    // A sound cut off in the middle of a wave ends in a click.
    for (const assetgen::ManifestEntry* e : entriesOf({"sound", "stream"})) {
        // Loops are skipped because their end leads back to their start, which the seam test
        // covers.
        if (e->has("loop"))
            continue;
        const platform::PcmData pcm = decode(e->path);
        ASSERT_FALSE(pcm.values.empty()) << e->name;
        // The last frame fills the final `channels` values. In stereo, channel 0 is at size - 2
        // and channel 1 at size - 1, and each must lie within 300 of zero.
        for (int c = 0; c < pcm.channels; ++c)
            EXPECT_LE(std::abs(pcm.values[pcm.values.size() - static_cast<size_t>(pcm.channels - c)]), 300)
                << e->name;
    }
}

TEST_F(GeneratedDataFixture, SoundsAreDistinctAndAudible)
{
    // Keyed by full file contents, so two entries with byte-identical files collide. An entry
    // repeated with the same path is accepted.
    std::map<std::string, std::string> fileOf; // bytes -> path
    for (const assetgen::ManifestEntry* e : entriesOf({"sound", "stream"})) {
        const std::string bytes = bytesOf(e->path);
        const auto [it, bNew] = fileOf.emplace(bytes, e->path);
        EXPECT_TRUE(bNew || it->second == e->path) << e->name << " sounds like " << it->second;
        // Silent entries still take part in the duplicate check above; only the loudness checks
        // are skipped for them.
        if (e->get("voice") == "silence")
            continue;
        const platform::PcmData pcm = decode(e->path);
        int peak = 0;
        for (int16_t v : pcm.values)
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        // The peak must exceed one fifth of full scale (6553) and stay below 32767. A sample at
        // either limit, including -32768, fails as clipping.
        EXPECT_GT(peak, 32768 / 5) << e->name;
        EXPECT_LT(peak, 32767) << e->name << " clips";
    }
}

// The game plays effects at full volume, several at once, over music at
// 15/24 of full by default, and the mixer saturates: the files leave room.
// Any effect over the loudest music, with a second effect as loud on top,
// stays below full scale.
TEST_F(GeneratedDataFixture, SoundsAndMusicLeaveHeadroomForTheGamesMixes)
{
    constexpr double FULL = 32768.0;
    constexpr double MUSIC_VOLUME = 15.0 / 24.0;
    double loudestSound = 0.0, loudestMusic = 0.0;
    for (const assetgen::ManifestEntry* e : entriesOf({"sound", "stream"})) {
        const platform::PcmData pcm = decode(e->path);
        int peak = 0;
        for (int16_t v : pcm.values)
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        // The peak as a fraction of full scale, where -32768 gives exactly 1.0.
        const double level = peak / FULL;
        if (e->kind == "sound") {
            EXPECT_LE(level, 0.36) << e->name;
            loudestSound = std::max(loudestSound, level);
        } else {
            EXPECT_LE(level, 0.44) << e->name;
            loudestMusic = std::max(loudestMusic, level);
        }
    }
    // The worst case is the loudest stream at music volume plus two of the loudest effect. Files
    // at both per-file limits give 0.44 * 0.625 + 2 * 0.36 = 0.995, which just passes.
    EXPECT_LT(loudestMusic * MUSIC_VOLUME + 2 * loudestSound, 1.0);
}

TEST(GeneratedConfigurationTest, StaticConfigurationHoldsTheManifestsKeys)
{
    // Read straight from disk beside the archives, so this test needs no fixture or engine.
    const std::string text = readFileBytes(std::filesystem::path(RUNTIME_DIR) / manifest().configFile);
    MemoryIniFile ini(MemoryBlock(text.data(), static_cast<int32_t>(text.size())));
    // Stops an empty key list from letting the loop below pass with nothing checked.
    ASSERT_FALSE(manifest().config.empty());
    // After the round trip through wide strings, the file must yield exactly the manifest's string
    // for each key.
    for (const assetgen::ConfigKey& k : manifest().config)
        EXPECT_EQ(wideToUtf8(ini.getString(utf8ToWide(k.section), utf8ToWide(k.key))), k.value) << k.key;
    // The keys the engine cannot start without, and the debug code's value.
    EXPECT_EQ(ini.getInt(L"Language", L"singleLanguage"), -1);
    EXPECT_EQ(ini.getString(L"Language", L"languageMask"), L"11111111111");
    EXPECT_FALSE(ini.getBool(L"Edition", L"bHoliday"));
    EXPECT_EQ(ini.getInt(L"Graphics", L"ditherDepth"), 0);
    EXPECT_EQ(ini.getInt(L"Debug", L"debugCode"), 61093);
}

TEST(GeneratedConfigurationTest, DataSetStaysSmall)
{
    uintmax_t bytes = 0;
    for (const assetgen::ManifestArchive& a : manifest().archives)
        bytes += std::filesystem::file_size(std::filesystem::path(RUNTIME_DIR) / a.file);
    // The combined size of all archives must stay below 8 << 20, which is 8388608 bytes.
    EXPECT_LT(bytes, uintmax_t(8) << 20);
}

} // namespace
