#pragma once
// An ini-style text file held in memory: named sections of named text values.
//
// Syntax: lines are trimmed; a line without '=' names the current section (its
// first and last characters dropped, whatever they are); a line with '=' is a
// key and a value split at the first '=', spaces included on both sides. Key
// lines before the first section line belong to the section "". The first
// value of a repeated key stays. There are no comments. Files are UTF-8,
// UTF-8 with a signature, or UTF-16 little-endian with its signature.
//
// Every lookup creates its section, empty, when missing; save writes it.
//
// A text the writer cannot have made (bytes that are not UTF-8 or UTF-16,
// control characters, a last line without its line end) still parses as far
// as it goes, and getDamage() says what is wrong: an owner of a stored file
// sets such a file aside rather than trusting its keys.
#include <cstdint>
#include <string>
#include <unordered_map>

class MemoryBlock;

class MemoryIniFile {
public:
    using Section = std::unordered_map<std::wstring, std::wstring>;

    // Reads the file when the engine's file manager reports it (in its current
    // mode; straight from disk when there is none). A missing file gives an
    // empty configuration.
    explicit MemoryIniFile(const std::wstring& fileName);
    // Parses the block's text; the configuration has no file name.
    explicit MemoryIniFile(const MemoryBlock& block);
    virtual ~MemoryIniFile();

    bool exists(const std::wstring& section, const std::wstring& key);
    // A missing key is fatal: test with exists() first.
    std::wstring getString(const std::wstring& section, const std::wstring& key);
    // The leading number of the value ("%d", "%lf"), 0 when there is none.
    // Integers out of the 32-bit range are clamped to it.
    int32_t getInt(const std::wstring& section, const std::wstring& key);
    double getDouble(const std::wstring& section, const std::wstring& key);
    // True exactly when the value starts with 'Y'.
    bool getBool(const std::wstring& section, const std::wstring& key);

    void setString(const std::wstring& section, const std::wstring& key, const std::wstring& value);
    void setInt(const std::wstring& section, const std::wstring& key, int32_t value);
    void setDouble(const std::wstring& section, const std::wstring& key, double value); // "%.8lf"
    void setBool(const std::wstring& section, const std::wstring& key, bool value);     // "Yes", "No"

    // Writes the whole configuration to its file as UTF-8 with a signature and
    // CR LF line ends, through a temporary file renamed over the old one. A
    // section, key or value holding a control character (tab aside) is left
    // out, with a log line, so it never reaches the file. False
    // when nothing was written: no file name, or the write failed (the old file
    // is then left as it was). A relative name goes where the file manager
    // reads disk files from.
    [[nodiscard]] bool save() const;

    const std::wstring& getFileName() const { return fileName; }
    // Why the text read is not one the writer made; "" when it is sound.
    const std::wstring& getDamage() const { return damage; }
    const std::unordered_map<std::wstring, Section>& getSections() const { return sections; }

private:
    void parse(const MemoryBlock& block);

    std::wstring fileName;
    std::wstring damage;
    std::unordered_map<std::wstring, Section> sections;
};
