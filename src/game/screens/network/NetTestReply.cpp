/*
 * Checks and reads the connection test's reply. decode validates the magic, the length and the
 * digest, then copies out the payload. readPayload parses that payload as ini text into an
 * optional master-server address and an optional message. The address must be dotted decimal with
 * a port.
 */
#include "game/screens/network/NetTestReply.h"

#include "engine/core/MemoryIniFile.h"
#include "engine/core/Logger.h"
#include "engine/core/SystemUtils.h"
#include "game/screens/net/MasterServerProtocol.h"

#include <cstring>
#include <cwctype>

namespace {

uint32_t readU32(const uint8_t* b)
{
    // Reads little-endian: the bytes 04 03 02 01 give 0x01020304, the magic.
    return uint32_t{b[0]} | (uint32_t{b[1]} << 8) | (uint32_t{b[2]} << 16) | (uint32_t{b[3]} << 24);
}

// Decimal digits from `pos` up to `maxDigits`, the value in `out`.
bool readNumber(const std::wstring& s, size_t& pos, int maxDigits, uint32_t& out)
{
    const size_t start = pos;
    out = 0;
    // At most maxDigits digits are taken, and leading zeros count toward that limit, so "0001"
    // with three digits fails.
    while (pos < s.size() && s[pos] >= L'0' && s[pos] <= L'9' && pos - start < static_cast<size_t>(maxDigits)) {
        out = out * 10 + static_cast<uint32_t>(s[pos] - L'0');
        ++pos;
    }
    // Fails when no digit is read or when another digit follows the last one taken. "256" with
    // three digits reads 256 and passes, leaving the range to the caller; "1234" stops at 123 and
    // fails.
    return pos > start && !(pos < s.size() && s[pos] >= L'0' && s[pos] <= L'9');
}

} // namespace

bool NetTestReply::beginsWithMagic(const uint8_t* body, size_t size)
{
    return size >= 4 && readU32(body) == MAGIC;
}

std::optional<MemoryBlock> NetTestReply::decode(const uint8_t* body, size_t size)
{
    // Checking size against HEADER first keeps size - HEADER below from wrapping.
    if (size < HEADER || size > MAX_BODY || readU32(body) != MAGIC)
        return std::nullopt;
    const uint32_t n = readU32(body + 4);
    if (n != size - HEADER)
        return std::nullopt;
    uint8_t digest[16];
    // The digest covers only the payload and is compared with header bytes 8 to 23.
    md5Digest(digest, body + HEADER, n);
    if (!md5Equal(digest, body + 8))
        return std::nullopt;
    return MemoryBlock(body + HEADER, static_cast<int32_t>(n));
}

bool NetTestReply::isPrintable(const uint8_t* body, size_t size)
{
    if (size == 0)
        return false;
    // Only the first four bytes are examined; later bytes may hold anything.
    for (size_t i = 0; i < size && i < 4; ++i)
        if (body[i] < 0x20 || body[i] > 0x7F)
            return false;
    return true;
}

bool NetTestReply::parseAddress(const std::wstring& text, NetAddress& out)
{
    size_t pos = 0;
    uint32_t ip = 0;
    for (int i = 0; i < 4; ++i) {
        uint32_t octet = 0;
        if (!readNumber(text, pos, 3, octet) || octet > 255)
            return false;
        ip = (ip << 8) | octet;
        const wchar_t separator = i < 3 ? L'.' : L':';
        if (pos >= text.size() || text[pos] != separator)
            return false;
        ++pos;
    }
    uint32_t port = 0;
    if (!readNumber(text, pos, 5, port) || port == 0 || port > 65535 || pos != text.size())
        return false;
    out = NetAddress(ip, static_cast<uint16_t>(port));
    return true;
}

NetTestReply::Payload NetTestReply::readPayload(const MemoryBlock& payload)
{
    Payload p;
    MemoryIniFile ini(payload);
    if (ini.exists(L"", L"masterServer")) {
        const std::wstring text = ini.getString(L"", L"masterServer");
        p.bMasterServer = parseAddress(text, p.masterServer) && MasterServerProtocol::isSingleHost(p.masterServer);
        if (!p.bMasterServer)
            ovxLogFrom(L"NetTestReply::readPayload", L"The master-server address of the reply is not a single host.");
    }
    if (ini.exists(L"", L"message")) {
        p.bMessage = true;
        p.message = ini.getString(L"", L"message");
        // Control characters become spaces, so the message stays on one line.
        for (wchar_t& c : p.message)
            if (c < 0x20 || c == 0x7F)
                c = L' ';
    }
    return p;
}
