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

namespace {

// Control characters cannot be written back (line breaks would split a line;
// others are what a file of another encoding decodes to). A tab may stand
// inside a key or a value.
bool isControl(wchar_t c)
{
    return (c < 0x20 && c != L'\t') || c == 0x7F;
}

bool holdsControl(const std::wstring& text)
{
    for (wchar_t c : text)
        if (isControl(c))
            return true;
    return false;
}

// True when every sequence is a whole UTF-8 sequence of two to four bytes
// or a single ASCII byte.
bool isUtf8(const uint8_t* b, size_t n)
{
    size_t i = 0;
    while (i < n) {
        const unsigned c = b[i];
        size_t more = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 9;
        if (more == 9 || (more > 0 && c < 0xC2) || i + more >= n)
            return false;
        for (size_t k = 1; k <= more; ++k)
            if ((b[i + k] & 0xC0) != 0x80)
                return false;
        i += more + 1;
    }
    return true;
}

// What keeps the block from being a text the writer made; "" when nothing.
std::wstring findDamage(const MemoryBlock& block)
{
    const uint8_t* b = block.data();
    const size_t n = static_cast<size_t>(block.size());
    if (n >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
        for (size_t i = 2; i + 1 < n; i += 2)
            if (b[i] == 0 && b[i + 1] == 0)
                return L"it holds control characters";
        if (n % 2 != 0)
            return L"its last line is cut off";
    } else {
        const size_t start = n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF ? 3 : 0;
        if (!isUtf8(b + start, n - start))
            return L"it is not UTF-8 text";
    }
    const std::wstring text = block.toText();
    for (wchar_t c : text)
        if (isControl(c) && c != L'\r' && c != L'\n')
            return L"it holds control characters";
    // A hand-edited file may well end without a line break; a last line that
    // is neither a section nor a key line is what a cut-off write leaves.
    if (!text.empty() && text.back() != L'\n') {
        std::wstring last = text.substr(text.find_last_of(L'\n') + 1);
        trim(last);
        const bool bSection = last.size() >= 2 && last.front() == L'[' && last.back() == L']';
        if (!last.empty() && !bSection && last.find(L'=') == std::wstring::npos)
            return L"its last line is cut off";
    }
    return L"";
}

} // namespace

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
    damage = findDamage(block);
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
    if (it == s.end()) {
        // Named, so a damaged data file can be told from a fault of the program.
        std::wstring message = format(L"Key '%s' could not be found in section '%s'.", key.c_str(), section.c_str());
        if (!fileName.empty())
            message += L" Data file: " + fileName;
        OVX_FAIL(message);
    }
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
    int numLeftOut = 0;
    for (const auto& [name, section] : sections) {
        if (holdsControl(name)) {
            numLeftOut += 1 + static_cast<int>(section.size());
            continue;
        }
        // Joined, not formatted: the formatter caps its result, values are not.
        bytes += "[" + wideToUtf8(name) + "]\r\n";
        for (const auto& [key, value] : section) {
            if (holdsControl(key) || holdsControl(value)) {
                ++numLeftOut;
                continue;
            }
            bytes += wideToUtf8(key) + "=" + wideToUtf8(value) + "\r\n";
        }
        bytes += "\r\n";
    }
    if (numLeftOut > 0)
        OVX_LOG(L"Left %d sections and keys holding control characters out of %s.", numLeftOut, fileName.c_str());
    const FileManager* fm = ovx ? ovx->pFileManager : nullptr;
    const std::wstring path = fm ? fm->resolveDiskPath(fileName) : fileName;
    if (!platform::writeFileAtomically(wideToUtf8(path), bytes.data(), bytes.size())) {
        OVX_LOG(L"Failed to write %s.", path.c_str());
        return false;
    }
    return true;
}
