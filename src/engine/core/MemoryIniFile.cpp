#include "engine/core/MemoryIniFile.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/FileData.h"
#include "engine/core/FileManager.h"
#include "engine/core/FileStream.h"
#include "engine/core/Logger.h"
#include "engine/core/MemoryBlock.h"
#include "engine/core/Ovx.h"
#include "engine/core/SystemUtils.h"
#include "platform/System.h"

#include <climits>
#include <cwchar>

MemoryIniFile::MemoryIniFile(const std::wstring& name) : fileName(name)
{
    FileManager* fm = ovx ? ovx->pFileManager : nullptr;
    const bool bExists = fm ? fm->exists(fileName) : FileStream(FileStream::READ, fileName).bOpen;
    if (!bExists)
        return;
    FileData data(0, fileName);
    parse(data.getMemoryBlock());
}

MemoryIniFile::MemoryIniFile(const MemoryBlock& block)
{
    parse(block);
}

MemoryIniFile::~MemoryIniFile() = default;

void MemoryIniFile::parse(const MemoryBlock& block)
{
    std::wstring current;
    for (std::wstring line : splitLines(block.toText())) {
        trim(line);
        if (line.empty())
            continue;
        const size_t eq = line.find(L'=');
        if (eq == std::wstring::npos) {
            current = line.size() >= 2 ? line.substr(1, line.size() - 2) : std::wstring();
            continue;
        }
        sections[current].emplace(line.substr(0, eq), line.substr(eq + 1)); // a repeated key keeps its first value
    }
}

bool MemoryIniFile::exists(const std::wstring& section, const std::wstring& key)
{
    Section& s = sections[section];
    return s.find(key) != s.end();
}

std::wstring MemoryIniFile::getString(const std::wstring& section, const std::wstring& key)
{
    Section& s = sections[section];
    auto it = s.find(key);
    OVX_CHECK(it != s.end(),
              format(L"Key '%s' could not be found in section '%s'.", key.c_str(), section.c_str()));
    return it->second;
}

int32_t MemoryIniFile::getInt(const std::wstring& section, const std::wstring& key)
{
    const std::wstring value = getString(section, key);
    const wchar_t* start = value.c_str();
    wchar_t* end = nullptr;
    // wcstoll reads what "%d" reads, and saturates instead of overflowing.
    long long v = std::wcstoll(start, &end, 10);
    if (end == start)
        return 0;
    if (v > INT32_MAX)
        return INT32_MAX;
    if (v < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

double MemoryIniFile::getDouble(const std::wstring& section, const std::wstring& key)
{
    return parseDouble(getString(section, key));
}

bool MemoryIniFile::getBool(const std::wstring& section, const std::wstring& key)
{
    const std::wstring value = getString(section, key);
    return !value.empty() && value[0] == L'Y';
}

void MemoryIniFile::setString(const std::wstring& section, const std::wstring& key, const std::wstring& value)
{
    sections[section][key] = value;
}

void MemoryIniFile::setInt(const std::wstring& section, const std::wstring& key, int32_t value)
{
    setString(section, key, format(L"%d", static_cast<int>(value)));
}

void MemoryIniFile::setDouble(const std::wstring& section, const std::wstring& key, double value)
{
    setString(section, key, format(L"%.8lf", value));
}

void MemoryIniFile::setBool(const std::wstring& section, const std::wstring& key, bool value)
{
    setString(section, key, value ? L"Yes" : L"No");
}

bool MemoryIniFile::save() const
{
    if (fileName.empty())
        return false;
    std::string bytes = "\xEF\xBB\xBF";
    for (const auto& [name, section] : sections) {
        // Joined, not formatted: the formatter caps its result, values are not.
        bytes += "[" + wideToUtf8(name) + "]\r\n";
        for (const auto& [key, value] : section)
            bytes += wideToUtf8(key) + "=" + wideToUtf8(value) + "\r\n";
        bytes += "\r\n";
    }
    const FileManager* fm = ovx ? ovx->pFileManager : nullptr;
    const std::wstring path = fm ? fm->resolveDiskPath(fileName) : fileName;
    if (!platform::writeFileAtomically(wideToUtf8(path), bytes.data(), bytes.size())) {
        OVX_LOG(L"Failed to write %s.", path.c_str());
        return false;
    }
    return true;
}
