#pragma once
// Free functions the whole program shares: the formatter, small string
// helpers, UTF-8 conversion, folders, product texts, digests and colours.
#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

// Formats with the wide printf family. "%s" takes a wide string: the exact
// pair "%s" is rewritten to "%ls" before formatting. A result that does not
// fit in 65536 units (terminator included), or a failed format, is "<XXX>".
// Never pass outside text as the format: pass it as an argument to "%s".
std::wstring formatV(const wchar_t* fmt, va_list args);
std::wstring format(const wchar_t* fmt, ...);
void formatTo(std::wstring& out, const wchar_t* fmt, ...);

void trim(std::wstring& s);
void toUpper(std::wstring& s);
void replaceAll(std::wstring& s, const std::wstring& pattern, const std::wstring& replacement);
std::vector<std::wstring> splitLines(const std::wstring& text);
std::wstring getFileName(const std::wstring& path);
double parseDouble(const std::wstring& text);

// UTF-8 <-> wide. Units up to 0xFFFF take one to three bytes, surrogates
// included one by one; a unit above 0xFFFF (wchar_t is 32-bit here) takes
// four. Bytes that start no sequence, and cut-off sequences, decode to U+FFFD.
std::string wideToUtf8(const std::wstring& text);
std::wstring utf8ToWide(const std::string& bytes);
std::wstring utf8ToWide(const char* bytes, size_t count);
std::wstring narrowToWide(const char* text);

// Folders. Every folder path returned with "Path" in its name ends in "/".
std::wstring getProgramFolder();
std::wstring getProgramFolderPath();
std::wstring getCurrentDirectory();  // "Unknown" when it cannot be read
std::wstring getCommonAppDataFolder(); // the per-user data home, "." when unknown
std::wstring buildUserDataPath();
std::wstring getUserDataPath();
// Creates a folder readable by its owner only; failures are ignored (a later
// open of a file there reports its own error).
void createPrivateFolder(const std::wstring& path);
bool fileExists(const std::wstring& path);
bool copyFile(const std::wstring& from, const std::wstring& to);
// Renames a stored file that does not load out of the way, so defaults can be
// saved without losing it: to path + ".unreadable", or ".unreadable1" and up
// when that name is taken (an older set-aside file is never replaced).
// Returns the new path, "" when it could not be renamed.
std::wstring setFileAside(const std::wstring& path);

std::wstring getPlatformName();
std::wstring getProductVersionText();
std::wstring getUserLanguageCode();
std::wstring formatTime(int64_t secondsSince1970);

// MD5 (RFC 1321).
void md5Digest(uint8_t out[16], const void* bytes, size_t count);
// MD5 of the key's 4 little-endian bytes followed by the bytes.
void md5DigestKeyed(uint8_t out[16], uint32_t key, const void* bytes, size_t count);
bool md5Equal(const uint8_t a[16], const uint8_t b[16]);

// Each 8-bit channel becomes from + (to - from) * t in single precision,
// truncated toward zero.
void lerpColor(uint32_t& out, float t, uint32_t from, uint32_t to);
