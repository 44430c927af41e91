// assetgen: builds the placeholder data set the game reads beside its
// executable, from the asset manifest and the tunes file.
//
//   assetgen --manifest FILE --tunes FILE --out FOLDER
//
// Writes every archive the manifest lists and the static configuration into
// FOLDER. The same inputs give the same bytes on every run.
#include "Glyphs.h"
#include "Manifest.h"
#include "Music.h"
#include "Sprites.h"
#include "Tunes.h"
#include "VorbisEncoder.h"
#include "Voices.h"
#include "engine/core/SystemUtils.h"
#include "engine/core/WadWriter.h"
#include "platform/System.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace assetgen;

namespace {

// Variable bit rate qualities: effects are short, music is most of the bytes.
constexpr float EFFECT_QUALITY = 0.1f;
constexpr float MUSIC_QUALITY = 0.0f;

// The keys the engine refuses to start without.
const ConfigKey REQUIRED_CONFIG[] = {
    {"Language", "singleLanguage", ""},
    {"Language", "languageMask", ""},
    {"Edition", "bHoliday", ""},
    {"Graphics", "ditherDepth", ""},
};

struct Options {
    std::string manifest, tunes, out;
};

bool readText(const std::string& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

bool parseOptions(int argc, char** argv, Options& o)
{
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--manifest")
            o.manifest = argv[i + 1];
        else if (key == "--tunes")
            o.tunes = argv[i + 1];
        else if (key == "--out")
            o.out = argv[i + 1];
        else
            return false;
    }
    return argc % 2 == 1 && !o.manifest.empty() && !o.tunes.empty() && !o.out.empty();
}

uint32_t serialOf(const std::string& path)
{
    uint32_t h = 2166136261u; // FNV-1a
    for (unsigned char c : path) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

// One file of the data set to make: which archive, its name there, and the
// entry that says how.
struct Job {
    std::string archive;
    std::string path;
    const ManifestEntry* entry = nullptr;
    std::string bytes;
    SpriteSheet sheet; // for a texture: its image is in sheet.imageBytes
    std::string error;
};

// Checks what only the generator knows: voices, tunes and instruments exist,
// and every name fits the archive format.
bool checkRecipes(const Manifest& m, const std::map<std::string, Tune>& tunes, std::string& error)
{
    for (const ManifestEntry& e : m.entries) {
        const std::string where = "manifest:" + std::to_string(e.line) + ": ";
        if (!e.path.empty() && !WadWriter::nameFits(utf8ToWide(e.path))) {
            error = where + "'" + e.path + "' does not fit an archive entry's name";
            return false;
        }
        if (e.kind == "texture" && !WadWriter::nameFits(utf8ToWide(e.path + ".ini.preload"))) {
            error = where + "'" + e.path + ".ini.preload' does not fit an archive entry's name";
            return false;
        }
        if (e.kind == "font" && e.get("face", "regular") != "regular" && e.get("face") != "bold") {
            error = where + "unknown face '" + e.get("face") + "'";
            return false;
        }
        if (e.kind == "sound" && !isVoice(e.get("voice"))) {
            error = where + "unknown voice '" + e.get("voice") + "'";
            return false;
        }
        if (e.kind == "stream") {
            const auto t = tunes.find(e.get("tune"));
            if (t == tunes.end()) {
                error = where + "unknown tune '" + e.get("tune") + "'";
                return false;
            }
            for (const std::string* v : {&t->second.leadVoice, &t->second.bassVoice, &t->second.chordVoice})
                if (!isInstrument(*v)) {
                    error = "tunes:" + std::to_string(t->second.line) + ": unknown instrument '" + *v + "'";
                    return false;
                }
        }
    }
    for (const ConfigKey& required : REQUIRED_CONFIG) {
        bool bFound = false;
        for (const ConfigKey& k : m.config)
            bFound = bFound || (k.section == required.section && k.key == required.key);
        if (!bFound) {
            error = "manifest: the static configuration needs [" + required.section + "] " + required.key;
            return false;
        }
    }
    if (m.configFile.empty()) {
        error = "manifest: no 'configfile'";
        return false;
    }
    return true;
}

std::string makeFile(Job& job, const std::map<std::string, Tune>& tunes)
{
    const ManifestEntry& e = *job.entry;
    if (e.kind == "texture") {
        if (!drawSpriteSheet(e, job.sheet, job.error))
            return {};
        return std::move(job.sheet.imageBytes);
    }
    const bool bLoop = e.has("loop");
    if (e.kind == "sound") {
        VoiceRequest r;
        r.voice = e.get("voice");
        r.seedName = e.name;
        r.seconds = e.getFloat("len", 0.0f);
        r.pitch = e.getFloat("pitch", 1.0f);
        r.bLoop = bLoop;
        const Samples s = renderVoice(r);
        return encodeVorbis({&s}, EFFECT_QUALITY, serialOf(job.path));
    }
    if (e.kind == "stream") {
        const Stereo music = renderTune(tunes.at(e.get("tune")), bLoop);
        return encodeVorbis({&music.left, &music.right}, MUSIC_QUALITY, serialOf(job.path));
    }
    return {};
}

// Runs job(i) for every i below count on every core (up to 16 threads),
// each index once, in no set order.
template <class F>
void runParallel(size_t count, F&& job)
{
    std::atomic<size_t> next{0};
    const unsigned workers = std::max(1u, std::min(std::thread::hardware_concurrency(), 16u));
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w)
        threads.emplace_back([&] {
            for (size_t i = next++; i < count; i = next++)
                job(i);
        });
    for (std::thread& t : threads)
        t.join();
}

// Runs the jobs on every core; each job's bytes depend on its inputs only.
void runJobs(std::vector<Job>& jobs, const std::map<std::string, Tune>& tunes)
{
    runParallel(jobs.size(), [&](size_t i) { jobs[i].bytes = makeFile(jobs[i], tunes); });
}

// The glyph pages of one font in one code page.
struct FontJob {
    const ManifestEntry* font = nullptr;
    std::string codePage;
    std::vector<GlyphPage> pages;
    std::string error;
};

void runFontJobs(std::vector<FontJob>& jobs)
{
    runParallel(jobs.size(), [&](size_t i) {
        if (!drawGlyphPages(*jobs[i].font, jobs[i].codePage, jobs[i].pages, jobs[i].error) && jobs[i].error.empty())
            jobs[i].error = "the glyphs of '" + jobs[i].font->name + "' failed";
    });
}

// Adds a sheet with the record a game in archive mode reads and the ".ini"
// for one that unpacks the archive to loose files.
bool addSheet(WadWriter& wad, const std::string& path, const SpriteSheet& sheet)
{
    const std::wstring name = utf8ToWide(path);
    return wad.addSpriteSheet(name, sheet.imageBytes.data(), sheet.imageBytes.size(), sheet.record) &&
           wad.add(name + L".ini", sheet.ini.data(), sheet.ini.size());
}

std::string staticConfiguration(const Manifest& m)
{
    std::vector<std::string> sections;
    for (const ConfigKey& k : m.config)
        if (std::find(sections.begin(), sections.end(), k.section) == sections.end())
            sections.push_back(k.section);
    std::string out;
    for (const std::string& section : sections) {
        if (!out.empty())
            out += "\n";
        out += "[" + section + "]\n";
        for (const ConfigKey& k : m.config)
            if (k.section == section)
                out += k.key + "=" + k.value + "\n";
    }
    return out;
}

// The data set is read by whoever runs the program: not private like the
// files the program writes for its user.
void makeReadable(const std::string& path)
{
    std::error_code ignored;
    std::filesystem::permissions(path,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                     std::filesystem::perms::group_read | std::filesystem::perms::others_read,
                                 ignored);
}

int fail(const std::string& message)
{
    std::fprintf(stderr, "assetgen: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    const auto start = std::chrono::steady_clock::now();
    Options options;
    if (!parseOptions(argc, argv, options))
        return fail("usage: assetgen --manifest FILE --tunes FILE --out FOLDER");

    std::string manifestText, tunesText, error;
    if (!readText(options.manifest, manifestText))
        return fail("cannot read " + options.manifest);
    if (!readText(options.tunes, tunesText))
        return fail("cannot read " + options.tunes);
    Manifest manifest;
    if (!parseManifest(manifestText, manifest, error))
        return fail(error);
    std::vector<Tune> tuneList;
    if (!parseTunes(tunesText, tuneList, error))
        return fail(error);
    std::map<std::string, Tune> tunes;
    for (const Tune& t : tuneList)
        tunes[t.name] = t;
    if (!checkRecipes(manifest, tunes, error))
        return fail(error);

    // One job per file; entries that share a file share its job.
    std::vector<Job> jobs;
    for (const ManifestEntry& e : manifest.entries) {
        if (e.kind != "sound" && e.kind != "stream" && e.kind != "texture")
            continue;
        const std::string archive = manifest.archiveOf(e);
        const bool bKnown = std::any_of(jobs.begin(), jobs.end(),
                                        [&](const Job& j) { return j.archive == archive && j.path == e.path; });
        if (!bKnown)
            jobs.push_back({archive, e.path, &e, {}, {}, {}});
    }
    std::vector<FontJob> fontJobs;
    for (const ManifestArchive& a : manifest.archives)
        if (a.bCodePage)
            for (const ManifestEntry& e : manifest.entries)
                if (e.kind == "font")
                    fontJobs.push_back({&e, a.id, {}, {}});
    runJobs(jobs, tunes);
    runFontJobs(fontJobs);

    size_t bytes = 0, images = 0, glyphPages = 0;
    for (const ManifestArchive& a : manifest.archives) {
        WadWriter wad;
        for (const Job& j : jobs) {
            if (j.archive != a.id)
                continue;
            const std::string where = "manifest:" + std::to_string(j.entry->line) + ": ";
            if (!j.error.empty())
                return fail(where + j.error);
            if (j.bytes.empty())
                return fail(where + "the encoder refused '" + j.path + "'");
            const std::wstring name = utf8ToWide(j.path);
            if (j.entry->kind == "texture") {
                // The archive holds the record a game in archive mode reads,
                // and the ".ini" for one that unpacks it to loose files.
                const std::string& ini = j.sheet.ini;
                if (!wad.addSpriteSheet(name, j.bytes.data(), j.bytes.size(), j.sheet.record) ||
                    !wad.add(name + L".ini", ini.data(), ini.size()))
                    return fail("cannot add '" + j.path + "' to " + a.file);
                ++images;
            } else if (!wad.add(name, j.bytes.data(), j.bytes.size())) {
                return fail("cannot add '" + j.path + "' to " + a.file);
            }
        }
        for (const FontJob& f : fontJobs) {
            if (f.codePage != a.id)
                continue;
            if (!f.error.empty())
                return fail("manifest:" + std::to_string(f.font->line) + ": " + f.error);
            for (const GlyphPage& page : f.pages) {
                if (!addSheet(wad, page.path, page.sheet))
                    return fail("cannot add '" + page.path + "' to " + a.file);
                ++glyphPages;
            }
        }
        const std::string path = options.out + "/" + a.file;
        if (!wad.layOut(true) || !wad.writeFile(utf8ToWide(path)))
            return fail("cannot write " + path);
        makeReadable(path);
        for (const WadEntry& e : wad.getEntries())
            bytes += e.storedSize;
    }

    const std::string config = staticConfiguration(manifest);
    const std::string configPath = options.out + "/" + manifest.configFile;
    if (!platform::writeFileAtomically(configPath, config.data(), config.size()))
        return fail("cannot write " + configPath);
    makeReadable(configPath);

    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("assetgen: %zu archives, %zu images, %zu glyph pages, %zu sound and music files, %zu KiB, in %.1f s\n",
                manifest.archives.size(), images, glyphPages, jobs.size() - images, bytes / 1024, seconds);
    return 0;
}
