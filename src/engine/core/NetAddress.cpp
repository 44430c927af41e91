/*
 * Formats and parses IPv4 endpoints kept in host byte order. setFromString splits "host:port" at
 * the first colon, reads the port the way %d would, and passes both to setBoth. setBoth clears the
 * address, answers "localhost" itself and sends any other name to the platform resolver.
 */
#include "engine/core/NetAddress.h"

#include "engine/core/SystemUtils.h"
#include "platform/Sockets.h"

#include <cwctype>

std::wstring NetAddress::toString() const
{
    return format(L"%d.%d.%d.%d:%d", static_cast<int>(ip >> 24), static_cast<int>((ip >> 16) & 0xFF),
                  static_cast<int>((ip >> 8) & 0xFF), static_cast<int>(ip & 0xFF), static_cast<int>(port));
}

bool NetAddress::setBoth(uint16_t newPort, const std::wstring& host)
{
    family = FAMILY_INET;
    ip = 0;
    port = 0;
    if (host == L"localhost") {
        ip = LOCALHOST;
        port = newPort;
        return true;
    }
    uint32_t found = 0;
    if (!platform::resolveIPv4(wideToUtf8(host), found))
        return false;
    ip = found;
    port = newPort;
    return true;
}

bool NetAddress::setFromString(const std::wstring& text)
{
    const size_t colon = text.find(L':');
    if (colon == std::wstring::npos)
        return setBoth(0, text);
    // As "%d" reads it: spaces, a sign, digits; what does not fit in 16 bits
    // is cut to them.
    size_t i = colon + 1;
    while (i < text.size() && std::iswspace(text[i]))
        ++i;
    bool bNegative = false;
    if (i < text.size() && (text[i] == L'-' || text[i] == L'+'))
        bNegative = text[i++] == L'-';
    uint32_t value = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i)
        value = value * 10u + static_cast<uint32_t>(text[i] - L'0');
    // Unsigned wraparound, then the cut to 16 bits: "-1" gives 65535, and "70000" gives 4464.
    if (bNegative)
        value = 0u - value;
    return setBoth(static_cast<uint16_t>(value), text.substr(0, colon));
}
