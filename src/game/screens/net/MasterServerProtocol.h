#pragma once
// The datagrams an internet game exchanges with the master server, and the
// probe it sends to the player it is matched with. Ours begin with the
// engine's special marker (FB FC FD FE) so that a game host never takes them
// for its protocol; the master server's replies carry no marker and start
// with their type.
//
// Heartbeat bytes: marker 0-3, type 4 (0x01), request id 5-8 (raw), the bit
// byte 9 (bit 0 hosting, 1 reply requested, 2 do not match, 3 friends game),
// language 10, then the product code (string of at most 32), the version as
// a raw single, the location as three 16-bit floats, search range, player
// count and maximum players as signed varints, the keyword (at most 15).
//
// Replies are outside input: readReply never trusts a field it could not
// read cleanly, and the fields after the listed ones are ignored.
#include "engine/core/NetAddress.h"

#include <cstdint>
#include <string>

class Packet;

class MasterServerProtocol {
public:
    enum Type { ERROR_REPLY = 0, HEARTBEAT = 1, REGISTERED = 2, MATCH = 3, LEAVE = 4 };
    static constexpr int PRODUCT_MAX = 32;  // characters
    static constexpr int KEYWORD_MAX = 15;  // characters
    static constexpr int ERROR_TEXT_MAX = 200; // characters of an error reply shown
    static constexpr double MIN_INTERVAL = 1.0; // seconds between heartbeats

    struct Heartbeat {
        uint32_t requestId = 0;
        bool bHosting = false;
        bool bReplyRequested = false;
        bool bDoNotMatch = false;
        bool bFriendsGame = false;
        int language = 0; // below 0 goes out as 0
        std::wstring product;
        double version = 0.0;
        float location[3] = {0.0f, 0.0f, -1.0f};
        int searchRange = 2;
        int playerCount = 0;
        int maxPlayers = 4;
        std::wstring keyword; // cut to KEYWORD_MAX
    };

    // What a reply said. `bValid` is false when the listed fields did not
    // read cleanly or a value is unusable; `problem` then says why.
    struct Reply {
        bool bValid = false;
        int type = -1;
        std::wstring errorText;  // type 0, cut to ERROR_TEXT_MAX
        double interval = 0.0;   // type 2, seconds, at least MIN_INTERVAL
        bool bHost = false;      // type 3
        NetAddress peer;         // type 3
        float location[3] = {};  // type 3 (only with bLocation)
        bool bLocation = false;
        std::wstring problem;
    };

    static void writeHeartbeat(Packet& p, const Heartbeat& h);
    static void writeLeave(Packet& p);
    static void writeProbe(Packet& p);
    // Reads a reply from the packet's read position (a received datagram's
    // start). With bMatchLocation false a match is read only up to the
    // address, and not past a clear host bit (a match during a hosted game).
    static Reply readReply(Packet& p, bool bMatchLocation = true);
    // An address a probe or a game's connection request may go to: a port
    // other than 0 and a single host (not 0.0.0.0, the broadcast address or
    // a multicast group).
    static bool isSingleHost(const NetAddress& a);
};
