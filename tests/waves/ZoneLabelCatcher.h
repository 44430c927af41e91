#pragma once
// A fixture that records the zone labels a wave's start asks for instead of
// making them, from its SetUp to its TearDown. Labels show on the clients
// only, so each records which role asked.
#include "engine/net/NetRole.h"
#include "game/flow/Wave.h"

#include <vector>

struct CaughtZoneLabel {
    bool bOnServer;
    Vector3 at;
    float size;
    bool bSafe;
};

// Every label asked for since the running test's SetUp, in order.
inline std::vector<CaughtZoneLabel> caughtZoneLabels;

template <class World>
struct ZoneLabelCatcher : World {
    void SetUp() override
    {
        World::SetUp();
        caughtZoneLabels.clear();
        saved = Wave::makeZoneLabel;
        Wave::makeZoneLabel = [](const Vector3& at, float size, bool bSafe) -> OvxBase* {
            caughtZoneLabels.push_back({THEROLE->isServer, at, size, bSafe});
            return nullptr;
        };
    }
    void TearDown() override
    {
        Wave::makeZoneLabel = saved;
        World::TearDown();
    }

private:
    OvxBase* (*saved)(const Vector3&, float, bool) = nullptr;
};
