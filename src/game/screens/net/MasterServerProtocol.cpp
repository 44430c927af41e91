/*
 * Writes the datagrams the game sends to the master server or to a matched peer, and reads the
 * server's replies. Each writer puts the engine's special marker first and, except for the probe,
 * a type after it. readReply starts at the type and checks the packet's error flag after each
 * step. It returns a Reply whose bValid is set only at the very end, once every check for its type
 * has passed.
 */
#include "game/screens/net/MasterServerProtocol.h"

#include "engine/core/Packet.h"
#include "engine/net/NetHost.h"

#include <algorithm>
#include <cmath>

namespace {

void writeMarker(Packet& p)
{
    uint32_t marker = NetHost::SPECIAL_MARKER;
    p.doInt32(marker);
}

void writeType(Packet& p, int type)
{
    p.doInt(type);
}

} // namespace

void MasterServerProtocol::writeHeartbeat(Packet& p, const Heartbeat& h)
{
    writeMarker(p);
    writeType(p, HEARTBEAT);
    uint32_t requestId = h.requestId;
    p.doInt32(requestId);
    bool bHosting = h.bHosting;
    bool bReplyRequested = h.bReplyRequested;
    bool bDoNotMatch = h.bDoNotMatch;
    bool bFriendsGame = h.bFriendsGame;
    p.doBool(bHosting);
    p.doBool(bReplyRequested);
    p.doBool(bDoNotMatch);
    // Language is clamped into one byte: -5 goes out as 0, and 300 goes out as 255.
    uint8_t language = static_cast<uint8_t>(std::clamp(h.language, 0, 255));
    p.doBytes(&language, 1);
    // Strings are cut before writing, and the same limit is also passed to doUString.
    std::wstring product = h.product.substr(0, PRODUCT_MAX);
    p.doUString(product, PRODUCT_MAX);
    float version = static_cast<float>(h.version);
    p.doRawFloat(version);
    p.doBool(bFriendsGame); // bit 3 of the bit byte above
    float x = h.location[0];
    float y = h.location[1];
    float z = h.location[2];
    p.doFloat(x);
    p.doFloat(y);
    p.doFloat(z);
    int searchRange = h.searchRange;
    int playerCount = h.playerCount;
    int maxPlayers = h.maxPlayers;
    p.doInt(searchRange);
    p.doInt(playerCount);
    p.doInt(maxPlayers);
    std::wstring keyword = h.keyword.substr(0, KEYWORD_MAX);
    p.doUString(keyword, KEYWORD_MAX);
}

void MasterServerProtocol::writeLeave(Packet& p)
{
    writeMarker(p);
    writeType(p, LEAVE);
}

void MasterServerProtocol::writeProbe(Packet& p)
{
    writeMarker(p);
}

bool MasterServerProtocol::isSingleHost(const NetAddress& a)
{
    // Port 0, address 0 and the all-ones broadcast address are rejected outright.
    if (a.port == 0 || a.ip == 0 || a.ip == 0xFFFFFFFFu)
        return false;
    const uint32_t first = a.ip >> 24;
    // The top octet decides multicast: 192 passes (below 224), 224 and 239 fail, and 240 passes.
    return first < 224 || first > 239;
}

MasterServerProtocol::Reply MasterServerProtocol::readReply(Packet& p, bool bMatchLocation)
{
    Reply r;
    p.doInt(r.type);
    if (p.bError) {
        r.problem = L"no type";
        return r;
    }
    switch (r.type) {
    case ERROR_REPLY: {
        std::wstring text;
        p.doUString(text, -1);
        if (p.bError) {
            r.problem = L"unreadable error text";
            return r;
        }
        // Shown in a one-line log: control characters would break it.
        for (wchar_t& c : text)
            if (c < 0x20 || c == 0x7F)
                c = L' ';
        // The text is made safe first and then cut, so a 500-character text keeps its first 200.
        r.errorText = text.substr(0, ERROR_TEXT_MAX);
        break;
    }
    case REGISTERED: {
        float interval = 0.0f;
        p.doRawFloat(interval); // a value that is no finite number is an error
        if (p.bError || !std::isfinite(interval)) {
            r.problem = L"unreadable heartbeat interval";
            return r;
        }
        // An interval of 0 or less would send a heartbeat every frame.
        r.interval = std::max(static_cast<double>(interval), MIN_INTERVAL);
        break;
    }
    case MATCH: {
        p.doBool(r.bHost);
        // With bMatchLocation false and the host bit clear, the reply ends up valid with peer left
        // unread at its default.
        if (!bMatchLocation && !r.bHost && !p.bError)
            break; // a match during a hosted game naming the other as host
        p.doSockAddr(r.peer);
        if (bMatchLocation) {
            p.doFloat(r.location[0]);
            p.doFloat(r.location[1]);
            p.doFloat(r.location[2]);
            r.bLocation = true;
        }
        if (p.bError) {
            r.problem = L"truncated match";
            return r;
        }
        if (!isSingleHost(r.peer)) {
            r.problem = L"match address is not a single host";
            return r;
        }
        break;
    }
    default:
        r.problem = L"unknown type";
        return r;
    }
    r.bValid = true;
    return r;
}
