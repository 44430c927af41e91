#pragma once
// A phase - a fraction of a cycle in [0, 1) - carried exactly (every bit of
// the float), so that a copy moves in step with the server's object.
#include "engine/core/Packet.h"

#include <string>

// False for a value outside [0, 1) and for one that is not a number.
inline bool isPhase(float v)
{
    return v >= 0.0f && v < 1.0f;
}

// The phase as carried: `phase` goes out on writing, and a received one is
// taken. A received value that is not a phase fails the packet with `what`
// and `phase` keeps its value. Fields read after it (`readAlso`, run before
// the check) and a packet that has already failed leave `phase` as it is.
template <class ReadAlso>
void replicatePhase(Packet& packet, float& phase, const wchar_t* what, ReadAlso readAlso)
{
    float carried = phase;
    packet.doRawFloat(carried);
    readAlso();
    if (packet.bWriting || packet.bError)
        return;
    if (!isPhase(carried)) {
        packet.fail(what);
        return;
    }
    phase = carried;
}

inline void replicatePhase(Packet& packet, float& phase, const wchar_t* what)
{
    replicatePhase(packet, phase, what, [] {});
}
