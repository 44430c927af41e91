// The master server's replies are known only by their sender's address:
// any bytes. Each input is read as a reply while waiting for a match (the
// location too) and as one that arrives during a hosted game, and what the
// reader accepts must be usable as it stands.
#include "engine/core/Packet.h"
#include "game/screens/net/MasterServerProtocol.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The biggest UDP datagram there is.
    if (size > 65507)
        return 0;
    for (bool bLocation : {true, false}) {
        Packet p(Packet::NETWORK);
        p.setContent(data, static_cast<int>(size));
        const MasterServerProtocol::Reply r = MasterServerProtocol::readReply(p, bLocation);
        if (!r.bValid)
            continue;
        bool bSound = true;
        if (r.type == MasterServerProtocol::REGISTERED)
            bSound = std::isfinite(r.interval) && r.interval >= MasterServerProtocol::MIN_INTERVAL;
        if (r.type == MasterServerProtocol::MATCH && (bLocation || r.bHost))
            bSound = MasterServerProtocol::isSingleHost(r.peer);
        if (r.type == MasterServerProtocol::ERROR_REPLY) {
            bSound = r.errorText.size() <= static_cast<size_t>(MasterServerProtocol::ERROR_TEXT_MAX);
            for (wchar_t c : r.errorText)
                bSound = bSound && c >= 0x20 && c != 0x7F;
        }
        if (!bSound)
            std::abort();
    }
    return 0;
}
