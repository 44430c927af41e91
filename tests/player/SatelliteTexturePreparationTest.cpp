// What a wave's build makes ahead of a satellite: floating or docked, on
// every machine (the glow under it and its gauge are the clients' own), it
// lists every sheet it draws from in its first frames, those of the parts it
// draws beside its skin included; so does an ICBM's rocket of its exhaust.
#include "SatelliteWorld.h"

#include "engine/core/SystemUtils.h"
#include "engine/present/DrawPreparation.h"
#include "game/objects/NamedResources.h"
#include "game/player/satellites/BulletRocket.h"
#include "game/player/satellites/Dock.h"
#include "game/player/satellites/Satellite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

constexpr int FRAMES = 30; // the glow's first pulse, the gauge's first frame

using Listed = std::vector<Texture*>;

bool has(const Listed& listed, const Texture* t)
{
    return t && std::find(listed.begin(), listed.end(), t) != listed.end();
}

// What the build walking a layer lists of `object` and everything below it.
Listed listedFrom(OvxBase& object)
{
    Listed out;
    appendTreeTextures(object, out);
    return out;
}

} // namespace

TEST_F(SatelliteFixture, WhatASatelliteDrawsInItsFirstFramesIsListedWhenItArrives)
{
    struct Case {
        int type;
        std::vector<const wchar_t*> sheets; // of its skin and of the parts it draws by hand
    };
    const Case cases[] = {
        {0, {L"satelliteMicrogun", L"satelliteMicrogunAmmo", L"satelliteMicrogunMuzzle", L"godcorona1"}},
        {1, {L"satelliteFlamethrower", L"satelliteFlamethrowerAmmo", L"godcorona1"}},
        {2, {L"satelliteFlugun", L"satelliteFlugunAmmo", L"godcorona1"}},
        {3, {L"satelliteRocket", L"godcorona1"}},
    };
    PlayerInfo* p = pilot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto expectSheets = [&](const Listed& listed, NetRole& r) {
            for (const wchar_t* sheet : c.sheets)
                EXPECT_TRUE(has(listed, sheetOrNull(sheet)))
                    << wideToUtf8(sheet) << (&r == &server ? " on the server" : " on a client");
        };

        const uint32_t id = drop(c.type, Vector3(200.0f, 300.0f, 0.0f))->objectUID;
        std::map<NetRole*, Listed> listed;
        forEachRole([&](NetRole& r) {
            if (OvxBase* s = r.lookupObject(id))
                listed[&r] = listedFrom(*s);
        });
        ASSERT_EQ(listed.size(), 3u) << "on the server and both clients";
        for (auto& [role, textures] : listed)
            expectSheets(textures, *role);
        int unlistedFrom = -1;
        for (int i = 0; i < FRAMES && unlistedFrom < 0; ++i) {
            frame();
            forEachRole([&](NetRole& r) {
                if (OvxBase* s = r.lookupObject(id))
                    for (const Texture* t : listedFrom(*s))
                        if (!has(listed[&r], t))
                            unlistedFrom = i;
            });
        }
        EXPECT_EQ(unlistedFrom, -1) << "the first frame that draws from a sheet not listed";
        inNextFrame([&] {
            if (OvxBase* s = server.lookupObject(id))
                s->bDead = true;
        });

        // Docked it is drawn by its dock, outside any layer: the dock lists it.
        dockOnto(p, 1, c.type);
        forEachRole([&](NetRole& r) {
            Dock* dock = mountOn(r, p, 1);
            ASSERT_TRUE(dock && dock->getSatellite());
            const Listed onDock = listedFrom(*dock);
            EXPECT_TRUE(has(onDock, sheetOrNull(L"dock"))) << "the beacon's, shown later";
            expectSheets(onDock, r);
        });
        inNextFrame([&] {
            if (Satellite* s = mountOn(server, p, 1)->getSatellite())
                s->bDead = true;
        });
        frames(0.1);
    }
}

TEST_F(SatelliteFixture, AnIcbmRocketListsItsExhaustBeforeItsFirstPuff)
{
    onServer([&] {
        BulletRocket rocket;
        const Listed listed = listedFrom(rocket);
        EXPECT_TRUE(has(listed, sheetOrNull(L"satelliteRocket")));
        EXPECT_TRUE(has(listed, sheetOrNull(L"particleExhaust")));
    });
}
