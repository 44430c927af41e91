/*
 * Implements the shared helpers over the platform layer: wide formatting through one per-thread
 * buffer, string and UTF-8 conversions, and file and folder calls that turn wide paths into UTF-8
 * first. The user data path is rebuilt on each call, creating every folder level it names.
 */
#include "engine/core/SystemUtils.h"

#include "engine/core/Product.h"
#include "platform/System.h"

#include <filesystem>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <cwchar>
#include <cwctype>

std::wstring getGameName()
{
    return GAME_NAME;
}

std::wstring getNetRecordingFileName()
{
    return L"crash." + getGameName() + L".net";
}

std::wstring getNetRecordingPath()
{
    return getUserDataPath() + getNetRecordingFileName();
}

std::wstring formatV(const wchar_t* fmt, va_list args)
{
    constexpr size_t BUFFER_UNITS = 65536;
    // Wide printf writes at most BUFFER_UNITS units; kept off the stack (256 KiB
    // here) and per thread, since the HTTP workers format too.
    thread_local std::wstring buffer(BUFFER_UNITS, L'\0');
    // A null format gives the same marker as an overflow, not an empty string.
    if (!fmt)
        return L"<XXX>";
    // Rewriting a copy leaves the caller's format intact; "%ls" is what the wide printf family
    // takes for a wchar_t string.
    std::wstring f(fmt);
    replaceAll(f, L"%s", L"%ls");
    va_list copy;
    va_copy(copy, args);
    int n = std::vswprintf(buffer.data(), BUFFER_UNITS, f.c_str(), copy);
    va_end(copy);
    // For wide output vswprintf returns a negative value both on error and when the text does not
    // fit, so this check covers both.
    if (n < 0 || static_cast<size_t>(n) >= BUFFER_UNITS)
        return L"<XXX>";
    return std::wstring(buffer.data(), static_cast<size_t>(n));
}

std::wstring format(const wchar_t* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::wstring s = formatV(fmt, args);
    va_end(args);
    return s;
}

void formatTo(std::wstring& out, const wchar_t* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    out = formatV(fmt, args);
    va_end(args);
}

static bool isTrimmed(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

void trim(std::wstring& s)
{
    // Only space, tab, CR and LF count; an all-blank string leaves b at its end and becomes empty.
    size_t b = 0;
    while (b < s.size() && isTrimmed(s[b]))
        ++b;
    size_t e = s.size();
    while (e > b && isTrimmed(s[e - 1]))
        --e;
    s = s.substr(b, e - b);
}

void toUpper(std::wstring& s)
{
    for (wchar_t& c : s)
        c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
}

void replaceAll(std::wstring& s, const std::wstring& pattern, const std::wstring& replacement)
{
    if (pattern.empty())
        return;
    size_t pos = 0;
    while ((pos = s.find(pattern, pos)) != std::wstring::npos) {
        s.replace(pos, pattern.size(), replacement);
        // Skipping past the inserted text keeps a replacement that contains the pattern from being
        // rewritten again: "%s" becomes "%ls" in one pass.
        pos += replacement.size();
    }
}

std::vector<std::wstring> splitLines(const std::wstring& text)
{
    std::vector<std::wstring> lines;
    size_t start = 0;
    for (;;) {
        // A trailing newline adds no empty last line; "a\r\n\nb" gives "a", "" and "b", and empty
        // text gives no lines.
        size_t lf = text.find(L'\n', start);
        if (lf == std::wstring::npos)
            break;
        size_t end = lf;
        if (end > start && text[end - 1] == L'\r')
            --end;
        lines.push_back(text.substr(start, end - start));
        start = lf + 1;
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

std::wstring getFileName(const std::wstring& path)
{
    // Either separator counts, so backslash paths split too; with neither, the whole path is the
    // name.
    size_t p = path.find_last_of(L"\\/");
    return p == std::wstring::npos ? path : path.substr(p + 1);
}

double parseDouble(const std::wstring& text)
{
    double d = 0.0;
    // Reads a leading number and ignores what follows: "1.5x" gives 1.5, "x" gives 0.
    if (std::swscanf(text.c_str(), L"%lf", &d) != 1)
        return 0.0;
    return d;
}

std::string wideToUtf8(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    // Each unit is encoded on its own: é (0xE9 = 233) becomes 0xC0 + 233 / 64 = 0xC3, then 0x80 +
    // 233 % 64 = 0xA9.
    for (wchar_t wc : text) {
        uint32_t u = static_cast<uint32_t>(wc);
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 + u / 64);
            out += static_cast<char>(0x80 + u % 64);
        } else if (u < 0x10000) {
            out += static_cast<char>(0xE0 + u / 4096);
            out += static_cast<char>(0x80 + (u / 64) % 64);
            out += static_cast<char>(0x80 + u % 64);
        } else {
            if (u > 0x10FFFF)
                u = 0xFFFD;
            out += static_cast<char>(0xF0 + u / 262144);
            out += static_cast<char>(0x80 + (u / 4096) % 64);
            out += static_cast<char>(0x80 + (u / 64) % 64);
            out += static_cast<char>(0x80 + u % 64);
        }
    }
    return out;
}

std::wstring utf8ToWide(const char* bytes, size_t count)
{
    std::wstring out;
    out.reserve(count);
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    size_t i = 0;
    while (i < count) {
        // The bytes C3 A9 decode as (0x03 << 6) + 0x29 = 0xE9. A lead byte whose sequence would
        // run past count falls to the last branch, and so does each continuation byte after it.
        unsigned c = b[i];
        if (c < 0x80) {
            out += static_cast<wchar_t>(c);
            i += 1;
        } else if ((c & 0xE0) == 0xC0 && i + 1 < count) {
            out += static_cast<wchar_t>(((c & 0x1F) << 6) + (b[i + 1] & 0x3F));
            i += 2;
        } else if ((c & 0xF0) == 0xE0 && i + 2 < count) {
            out += static_cast<wchar_t>(((c & 0x0F) << 12) + ((b[i + 1] & 0x3F) << 6) + (b[i + 2] & 0x3F));
            i += 3;
        } else if ((c & 0xF8) == 0xF0 && i + 3 < count) {
            uint32_t u = ((c & 0x07) << 18) + ((b[i + 1] & 0x3F) << 12) + ((b[i + 2] & 0x3F) << 6) + (b[i + 3] & 0x3F);
            out += static_cast<wchar_t>(u > 0x10FFFF ? 0xFFFD : u);
            i += 4;
        } else {
            // A stray continuation byte, an invalid lead byte, or a sequence
            // cut off by the end of the input.
            out += static_cast<wchar_t>(0xFFFD);
            i += 1;
        }
    }
    return out;
}

std::wstring utf8ToWide(const std::string& bytes)
{
    return utf8ToWide(bytes.data(), bytes.size());
}

std::wstring narrowToWide(const char* text)
{
    std::wstring out;
    if (!text)
        return out;
    // Each byte becomes the code point of the same value, 0 to 255, with no decoding.
    for (; *text; ++text)
        out += static_cast<wchar_t>(static_cast<unsigned char>(*text));
    return out;
}

std::wstring getProgramFolder()
{
    std::wstring path = utf8ToWide(platform::executablePath());
    size_t p = path.find_last_of(L"\\/");
    // With no separator in the executable path the folder is the current one, ".".
    return p == std::wstring::npos ? std::wstring(L".") : path.substr(0, p);
}

std::wstring getProgramFolderPath()
{
    return getProgramFolder() + L"/";
}

std::wstring getCurrentDirectory()
{
    std::string cwd = platform::currentDirectory();
    if (cwd.empty())
        return L"Unknown";
    std::wstring w = utf8ToWide(cwd);
    if (w.size() > 1024)
        w.resize(1024);
    return w;
}

std::wstring getCommonAppDataFolder()
{
    std::string home = platform::userDataHome();
    // The data home itself may not exist yet on a fresh account; its parents
    // are the user's own.
    std::string partial;
    // Starting at 1 skips a leading "/". For "/home/u/.local/share" it creates "/home", "/home/u",
    // "/home/u/.local" and, once no "/" remains, the whole path.
    size_t pos = 1;
    while (pos != std::string::npos && pos < home.size()) {
        pos = home.find('/', pos);
        partial = home.substr(0, pos);
        platform::createPrivateFolder(partial);
        if (pos != std::string::npos)
            ++pos;
    }
    return utf8ToWide(home);
}

void createPrivateFolder(const std::wstring& path)
{
    platform::createPrivateFolder(wideToUtf8(path));
}

std::wstring buildUserDataPath()
{
    std::wstring path = getCommonAppDataFolder();
    // The adjacent literals join at compile time into one wide literal; each level is created
    // before the next is appended.
    path += L"/" GAME_MAKER;
    createPrivateFolder(path);
    path += L"/" GAME_NAME;
    createPrivateFolder(path);
    path += L"/" GAME_VERSION;
    createPrivateFolder(path);
    return path + L"/";
}

std::wstring getUserDataPath()
{
    return buildUserDataPath();
}

bool fileExists(const std::wstring& path)
{
    return platform::fileReadable(wideToUtf8(path));
}

bool copyFile(const std::wstring& from, const std::wstring& to)
{
    return platform::copyFile(wideToUtf8(from), wideToUtf8(to));
}

std::wstring setFileAside(const std::wstring& path)
{
    constexpr int MAX_SET_ASIDE_NAMES = 100;
    const std::string from = wideToUtf8(path);
    // Tries ".unreadable", then ".unreadable1" to ".unreadable99"; when all 100 are taken it gives
    // up with "".
    for (int n = 0; n < MAX_SET_ASIDE_NAMES; ++n) {
        std::wstring candidate = path + L".unreadable" + (n ? std::to_wstring(n) : L"");
        const std::string to = wideToUtf8(candidate);
        std::error_code ec;
        // symlink_status does not follow links, and when it reports an error the type is not
        // not_found, so that name is skipped too.
        auto status = std::filesystem::symlink_status(std::filesystem::path(to), ec);
        if (status.type() != std::filesystem::file_type::not_found) // a dangling link is taken too
            continue;
        if (!platform::renameFile(from, to))
            return L"";
        return candidate;
    }
    return L"";
}

std::wstring getPlatformName()
{
    return L"LINUX";
}

std::wstring getProductVersionText()
{
    // The product macros pass through "%s", which formatV turns into "%ls", so they must be wide
    // strings.
    return format(L"%s v%s.%s", GAME_NAME, GAME_VERSION, GAME_PATCH);
}

std::wstring getUserLanguageCode()
{
    std::wstring code = utf8ToWide(platform::userLanguageCode());
    if (code.size() > 256)
        code.resize(256);
    return code;
}

std::wstring formatTime(int64_t secondsSince1970)
{
    time_t t = static_cast<time_t>(secondsSince1970);
    tm utc{};
    if (!gmtime_r(&t, &utc))
        return L"";
    wchar_t buf[256];
    // The time of day is written with dots, "%H.%M.%S"; wcsftime returns 0 when the text does not
    // fit in 256 units, which gives an empty string.
    size_t n = std::wcsftime(buf, 256, L"%Y-%m-%d %H.%M.%S", &utc);
    return std::wstring(buf, n);
}

void lerpColor(uint32_t& out, float t, uint32_t from, uint32_t to)
{
    uint32_t result = 0;
    // All four bytes are blended, the top one included: from 0x00 to 0xFF at t 0.5 gives 127.5,
    // truncated to 0x7F.
    for (int shift = 0; shift < 32; shift += 8) {
        float a = static_cast<float>((from >> shift) & 0xFF);
        float b = static_cast<float>((to >> shift) & 0xFF);
        float v = a + (b - a) * t;
        auto c = static_cast<int32_t>(v); // truncates toward zero
        result |= (static_cast<uint32_t>(c) & 0xFF) << shift;
    }
    out = result;
}
