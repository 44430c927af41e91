#pragma once
// The asset manifest (data/assets/manifest): every resource the game
// registers, one per line, in the order the loader registers them.
//
//   archive    ID FILE [codepage]     an archive written beside the program
//   configfile FILE                   the static configuration's file
//   config     SECTION key=value      one key of it
//   stream     NAME PATH [loop] tune=TUNE
//   sound      NAME PATH max=N [loop] [interval=S] voice=VOICE [len=S] [pitch=F]
//   group      NAME prefix=P members=N interval=S
//   texture    NAME PATH [flags=N] [archive=ID] [anchors=SKIN:ANCHOR,...]
//              [frames=N] [size=WxH]
//   font       NAME folder=F glyphs=PREFIX space=N spacing=N capTop=N
//              lowerTop=N cache=used|unused clear=white|black
//              [firstpage] [composite] [enablecache] [outline]
//              [px=N] [face=regular|bold]     the glyphs' em size in pixels, the face
//
// PATH is the entry's full name in its archive. Bare words are flags; the
// rest are key=value fields. '#' starts a comment.
#include <map>
#include <set>
#include <string>
#include <vector>

namespace assetgen {

struct ManifestEntry {
    int line = 0;
    std::string kind; // stream, sound, group, texture, font
    std::string name;
    std::string path; // empty for groups and fonts
    std::map<std::string, std::string> fields;
    std::set<std::string> flags;

    bool has(const std::string& flag) const { return flags.count(flag) != 0; }
    std::string get(const std::string& key, const std::string& fallback = "") const;
    int getInt(const std::string& key, int fallback) const;
    float getFloat(const std::string& key, float fallback) const;
};

struct ManifestArchive {
    std::string id;   // "main", "language", or a code page such as "1252"
    std::string file; // beside the program
    bool bCodePage = false;
};

struct ConfigKey {
    std::string section, key, value;
};

struct Manifest {
    std::vector<ManifestArchive> archives;
    std::string configFile;
    std::vector<ConfigKey> config;
    std::vector<ManifestEntry> entries;

    const ManifestEntry* find(const std::string& name) const;
    const ManifestArchive* archive(const std::string& id) const;
    // The archive an entry is stored in ("main" unless the entry says).
    std::string archiveOf(const ManifestEntry& e) const { return e.get("archive", "main"); }
};

bool parseInt(const std::string& text, int& out);
bool parseFloat(const std::string& text, float& out);

// Reads and checks the manifest's text: known kinds and fields, numbers that
// parse, unique names, known archives, group members registered before their
// group and numbered from 1 without gaps, and one archive path per file
// (two entries may share a file only when they make it alike). False with a
// message naming the line on the first error.
[[nodiscard]] bool parseManifest(const std::string& text, Manifest& out, std::string& error);

} // namespace assetgen
