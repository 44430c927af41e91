#pragma once
// One datagram on its way between two emulated localhost endpoints, queued in
// the network service.
#include "engine/core/NetAddress.h"
#include "engine/core/OvxBase.h"

#include <cstdint>
#include <vector>

class EmulatedDatagram : public OvxBase {
public:
    NetAddress source;
    NetAddress destination;
    std::vector<uint8_t> data;
    double time = 0.0; // engine seconds when it was queued
};
