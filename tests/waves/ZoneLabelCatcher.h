#pragma once
// Records the zone labels a wave's start asks for instead of making them
// (the fixture's SetUp catches, its TearDown releases). Labels show on the
// clients only, so each records which role asked.
#include "engine/net/NetRole.h"
#include "game/flow/Wave.h"

#include <vector>

struct CaughtZoneLabel {
    bool bOnServer;
    Vector3 at;
    float size;
    bool bSafe;
};

// Every label asked for since the last catchZoneLabels, in order.
inline std::vector<CaughtZoneLabel> caughtZoneLabels;

class ZoneLabelCatcher {
public:
    void catchZoneLabels()
    {
        caughtZoneLabels.clear();
        saved = Wave::makeZoneLabel;
        Wave::makeZoneLabel = [](const Vector3& at, float size, bool bSafe) -> OvxBase* {
            caughtZoneLabels.push_back({THEROLE->isServer, at, size, bSafe});
            return nullptr;
        };
    }
    void release() { Wave::makeZoneLabel = saved; }

private:
    OvxBase* (*saved)(const Vector3&, float, bool) = nullptr;
};
