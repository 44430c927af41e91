/*
 * Parses and checks the asset manifest, one line at a time, into archives, configuration keys and
 * resource entries. Each entry kind's allowed and required fields, bare flags and path extensions
 * come from one rule table. A second table gives the numeric fields their least values. The parser
 * stops at the first bad line, and its message carries that line's number. It keeps a map from
 * (archive, path) to the first entry that writes that file, so a later entry can share the file
 * only by giving the same kind, fields and flags.
 */
#include "Manifest.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace assetgen {

namespace {

// The rule for one entry kind: whether a path follows the name, the keys a key=value word may use,
// the keys that must appear, the bare words accepted as flags, and the suffixes a path may end
// with (an empty set for kinds without a path).
struct KindRule {
    bool bPath;
    std::set<std::string> fields;
    std::set<std::string> required;
    std::set<std::string> flags;
    std::set<std::string> extensions;
};

const std::map<std::string, KindRule>& rules()
{
    // Built on the first call and shared after that; a kind missing from the table is rejected as
    // unknown.
    static const std::map<std::string, KindRule> table = {
        {"stream", {true, {"tune"}, {"tune"}, {"loop"}, {".ogg"}}},
        {"sound", {true, {"max", "interval", "voice", "len", "pitch"}, {"max", "voice"}, {"loop"}, {".ogg"}}},
        {"group", {false, {"prefix", "members", "interval"}, {"prefix", "members", "interval"}, {}, {}}},
        {"texture", {true, {"flags", "archive", "anchors", "frames", "size"}, {}, {}, {".tga", ".jpg"}}},
        {"font",
         {false,
          {"folder", "glyphs", "space", "spacing", "capTop", "lowerTop", "cache", "clear", "px", "face"},
          {"folder", "glyphs", "space", "spacing", "capTop", "lowerTop", "cache", "clear"},
          {"firstpage", "composite", "enablecache", "outline"},
          {}}},
    };
    return table;
}

// Fields that hold numbers, and the least value each may take.
const std::map<std::string, float>& numericFields()
{
    // Values are compared as floats against these minimums. Only interval, len and pitch may hold
    // fractions, so "spacing=-16" passes and "spacing=-17" fails.
    static const std::map<std::string, float> table = {
        {"max", 1},    {"interval", 0}, {"len", 0.01f}, {"pitch", 0.05f}, {"members", 1},  {"flags", 0},
        {"frames", 1}, {"space", 0},    {"spacing", -16}, {"capTop", 0}, {"lowerTop", 0},
        {"px", 4},
    };
    return table;
}

bool endsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// "0:7,1:1" or "*:5": skin index (or every skin) and keypad anchor 1..9.
bool validAnchors(const std::string& text)
{
    std::istringstream in(text);
    std::string item;
    bool bAny = false;
    // Items are split on commas. An empty item between two commas has no colon and fails the whole
    // text. Empty text yields no item and returns false, through bAny.
    while (std::getline(in, item, ',')) {
        const size_t colon = item.find(':');
        if (colon == std::string::npos)
            return false;
        int skin = 0, anchor = 0;
        const std::string s = item.substr(0, colon);
        // "*" stands for every skin and is the only non-numeric skin accepted.
        if (s != "*" && (!parseInt(s, skin) || skin < 0))
            return false;
        if (!parseInt(item.substr(colon + 1), anchor) || anchor < 1 || anchor > 9)
            return false;
        bAny = true;
    }
    return bAny;
}

bool validSize(const std::string& text)
{
    const size_t x = text.find('x');
    int w = 0, h = 0;
    // "64x32" gives w=64 and h=32. Each side must lie in 1..4096, and text without an 'x' fails.
    return x != std::string::npos && parseInt(text.substr(0, x), w) && parseInt(text.substr(x + 1), h) && w > 0 &&
           h > 0 && w <= 4096 && h <= 4096;
}

// What makes two entries' file the same: everything but the name and line.
bool sameRecipe(const ManifestEntry& a, const ManifestEntry& b)
{
    // The path is not compared because the caller only pairs entries that already share an archive
    // and a path.
    return a.kind == b.kind && a.fields == b.fields && a.flags == b.flags;
}

} // namespace

bool parseInt(const std::string& text, int& out)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    // strtol skips leading whitespace and stops at the first non-digit. A leftover character, such
    // as 'a' in "12a", leaves *end non-zero and the call fails. errno is cleared first so that an
    // earlier error cannot be mistaken for an overflow here.
    const long v = std::strtol(text.c_str(), &end, 10);
    // Limiting values to ±1e9 keeps them inside int's range before the cast.
    if (*end || errno != 0 || v < -1000000000L || v > 1000000000L)
        return false;
    out = static_cast<int>(v);
    return true;
}

bool parseFloat(const std::string& text, float& out)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    // Rejects trailing text as well as infinities and NaN, so "inf", "nan" and out-of-range values
    // such as "1e99" all fail.
    if (*end || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

std::string ManifestEntry::get(const std::string& key, const std::string& fallback) const
{
    const auto it = fields.find(key);
    return it == fields.end() ? fallback : it->second;
}

int ManifestEntry::getInt(const std::string& key, int fallback) const
{
    int v = fallback;
    const auto it = fields.find(key);
    // Falls back when the key is absent and also when its text does not parse as a whole number.
    return it != fields.end() && parseInt(it->second, v) ? v : fallback;
}

float ManifestEntry::getFloat(const std::string& key, float fallback) const
{
    float v = fallback;
    const auto it = fields.find(key);
    return it != fields.end() && parseFloat(it->second, v) ? v : fallback;
}

const ManifestEntry* Manifest::find(const std::string& name) const
{
    // A linear search. The returned pointer points into entries and is only valid until that
    // vector grows.
    for (const ManifestEntry& e : entries)
        if (e.name == name)
            return &e;
    return nullptr;
}

const ManifestArchive* Manifest::archive(const std::string& id) const
{
    for (const ManifestArchive& a : archives)
        if (a.id == id)
            return &a;
    return nullptr;
}

bool parseManifest(const std::string& text, Manifest& out, std::string& error)
{
    // Clears the output first, so an early failure never leaves entries from an earlier call
    // behind.
    out = Manifest();
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    // (archive, path) -> index of the entry that makes the file.
    std::map<std::pair<std::string, std::string>, size_t> files;
    // Captures number by reference, so each message names the line being read at the moment it
    // fails.
    auto fail = [&](const std::string& message) {
        error = "manifest:" + std::to_string(number) + ": " + message;
        return false;
    };
    while (std::getline(in, raw)) {
        ++number;
        // A '#' anywhere cuts off the rest of the line, even in the middle of a word; a line left
        // blank is skipped.
        if (const size_t hash = raw.find('#'); hash != std::string::npos)
            raw.erase(hash);
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back(word);
        if (w.empty())
            continue;
        const std::string& kind = w[0];

        if (kind == "archive") {
            // The optional fourth word must be exactly "codepage", and it sets bCodePage.
            if (w.size() < 3 || w.size() > 4 || (w.size() == 4 && w[3] != "codepage"))
                return fail("expected 'archive ID FILE [codepage]'");
            if (out.archive(w[1]))
                return fail("archive '" + w[1] + "' is listed twice");
            out.archives.push_back({w[1], w[2], w.size() == 4});
            continue;
        }
        if (kind == "configfile") {
            if (w.size() != 2 || !out.configFile.empty())
                return fail("expected one 'configfile FILE'");
            out.configFile = w[1];
            continue;
        }
        if (kind == "config") {
            // The key=value word must be the third and last word and needs a non-empty key. An
            // empty value, as in "k=", is accepted.
            const size_t eq = w.size() == 3 ? w[2].find('=') : std::string::npos;
            if (eq == std::string::npos || eq == 0)
                return fail("expected 'config SECTION key=value'");
            const std::string key = w[2].substr(0, eq);
            // The same key may appear in different sections, but only once within a section.
            for (const ConfigKey& k : out.config)
                if (k.section == w[1] && k.key == key)
                    return fail("config key '" + key + "' is listed twice");
            out.config.push_back({w[1], key, w[2].substr(eq + 1)});
            continue;
        }

        const auto rule = rules().find(kind);
        if (rule == rules().end())
            return fail("unknown kind '" + kind + "'");
        const KindRule& r = rule->second;
        ManifestEntry e;
        e.line = number;
        e.kind = kind;
        size_t next = 1;
        if (w.size() < 2)
            return fail("expected a name");
        e.name = w[next++];
        // Names must be unique across every kind, not just within one kind.
        if (out.find(e.name))
            return fail("'" + e.name + "' is listed twice");
        if (r.bPath) {
            // A key=value word where the path should be means the path is missing.
            if (w.size() < 3 || w[2].find('=') != std::string::npos)
                return fail("expected a path after '" + e.name + "'");
            e.path = w[next++];
            bool bExtension = false;
            for (const std::string& ext : r.extensions)
                bExtension = bExtension || endsWith(e.path, ext);
            if (!bExtension)
                return fail("'" + e.path + "' has the wrong extension for a " + kind);
        }
        // The remaining words are bare flags or key=value fields. A repeated flag is absorbed by
        // the set, but a repeated field fails.
        for (; next < w.size(); ++next) {
            const size_t eq = w[next].find('=');
            if (eq == std::string::npos) {
                if (!r.flags.count(w[next]))
                    return fail("unknown flag '" + w[next] + "' for a " + kind);
                e.flags.insert(w[next]);
                continue;
            }
            const std::string key = w[next].substr(0, eq);
            const std::string value = w[next].substr(eq + 1);
            if (!r.fields.count(key))
                return fail("unknown field '" + key + "' for a " + kind);
            if (value.empty() || e.fields.count(key))
                return fail("field '" + key + "' is empty or given twice");
            // A numeric field must first parse as a float at or above its minimum. Any field other
            // than the three fractional ones must also parse as an int, so "members=1.5" fails.
            if (const auto numeric = numericFields().find(key); numeric != numericFields().end()) {
                float v = 0.0f;
                if (!parseFloat(value, v) || v < numeric->second)
                    return fail("field '" + key + "' needs a number of at least " + std::to_string(numeric->second));
                int whole = 0;
                if (key != "interval" && key != "len" && key != "pitch" && !parseInt(value, whole))
                    return fail("field '" + key + "' needs a whole number");
            }
            e.fields[key] = value;
        }
        for (const std::string& key : r.required)
            if (!e.fields.count(key))
                return fail("a " + kind + " needs '" + key + "'");
        if (e.fields.count("anchors") && !validAnchors(e.get("anchors")))
            return fail("bad anchors '" + e.get("anchors") + "'");
        if (e.fields.count("size") && !validSize(e.get("size")))
            return fail("bad size '" + e.get("size") + "'");
        if (e.fields.count("cache") && e.get("cache") != "used" && e.get("cache") != "unused")
            return fail("cache is 'used' or 'unused'");
        if (e.fields.count("clear") && e.get("clear") != "white" && e.get("clear") != "black")
            return fail("clear is 'white' or 'black'");
        if (e.fields.count("archive") && !out.archive(e.get("archive")))
            return fail("unknown archive '" + e.get("archive") + "'");
        // With prefix=hit and members=2, hit1 and hit2 must already be listed as sounds, and hit3
        // must not be listed yet.
        if (kind == "group") {
            // The loader takes prefix1, prefix2, ... while they exist.
            const std::string prefix = e.get("prefix");
            const int members = e.getInt("members", 0);
            for (int i = 1; i <= members + 1; ++i) {
                const ManifestEntry* m = out.find(prefix + std::to_string(i));
                if (i <= members && (!m || m->kind != "sound"))
                    return fail("group member '" + prefix + std::to_string(i) + "' is not a sound listed before it");
                if (i == members + 1 && m)
                    return fail("'" + m->name + "' would join the group too");
            }
        }
        if (!e.path.empty()) {
            // The index recorded is the one this entry will have after the push_back below. When
            // the pair is new, the entry is compared with itself and passes.
            const auto [it, bNew] = files.emplace(std::make_pair(out.archiveOf(e), e.path), out.entries.size());
            const ManifestEntry& first = bNew ? e : out.entries[it->second];
            if (!sameRecipe(first, e))
                return fail("'" + e.path + "' is made differently by '" + first.name + "'");
        }
        out.entries.push_back(e);
    }
    // The number still holds the last line read, so this message names the end of the text.
    if (out.archives.empty() || !out.archive("main"))
        return fail("no 'main' archive");
    return true;
}

} // namespace assetgen
