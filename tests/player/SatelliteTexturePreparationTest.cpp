// What a wave's build makes ahead of a satellite: floating or docked, on
// every machine (the glow under it and its gauge are the clients' own), it
// lists every sheet it draws from in its first frames, those of the parts it
// draws beside its skin included.
#include "SatelliteWorld.h"

#include "engine/present/DrawPreparation.h"
#include "game/player/PlayerInfo.h"
#include "game/player/satellites/Dock.h"
#include "game/player/satellites/Satellite.h"
#include "game/objects/NamedResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace {

constexpr int FRAMES = 30; // the glow's first pulse, the gauge's first frame

using Listed = std::vector<Texture*>;

bool has(const Listed& listed, const Texture* t)
{
    return std::find(listed.begin(), listed.end(), t) != listed.end();
}

} // namespace

TEST_F(SatelliteFixture, WhatASatelliteDrawsInItsFirstFramesIsListedWhenItArrives)
{
    struct Case {
        int type;
        std::vector<const wchar_t*> sheets; // beside whatever its skin shows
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
        const uint32_t id = drop(c.type, Vector3(200.0f, 300.0f, 0.0f))->objectUID;
        std::map<NetRole*, Listed> listed;
        forEachRole([&](NetRole& r) {
            if (OvxBase* s = r.lookupObject(id))
                appendTreeTextures(*s, listed[&r]);
        });
        ASSERT_EQ(listed.size(), 3u) << "on the server and both clients";
        for (auto& [role, textures] : listed)
            for (const wchar_t* sheet : c.sheets) {
                const Texture* t = sheetOrNull(sheet);
                ASSERT_NE(t, nullptr) << wideToUtf8(sheet);
                EXPECT_TRUE(has(textures, t)) << wideToUtf8(sheet) << (role == &server ? " on the server" : " on a client");
            }
        // What its first frames draw comes from what it listed.
        int unlistedFrom = -1;
        for (int i = 0; i < FRAMES && unlistedFrom < 0; ++i) {
            frame();
            forEachRole([&](NetRole& r) {
                if (OvxBase* s = r.lookupObject(id)) {
                    Listed now;
                    appendTreeTextures(*s, now);
                    for (Texture* t : now)
                        if (!has(listed[&r], t))
                            unlistedFrom = i;
                }
            });
        }
        EXPECT_EQ(unlistedFrom, -1) << "the first frame that draws from a sheet not listed";
        inNextFrame([&] {
            if (OvxBase* s = server.lookupObject(id))
                s->bDead = true;
        });

        // Docked, the dock lists what its satellite draws (it draws it).
        dockOnto(p, 1, c.type);
        forEachRole([&](NetRole& r) {
            Dock* dock = mountOn(r, p, 1);
            ASSERT_NE(dock, nullptr);
            ASSERT_NE(dock->getSatellite(), nullptr);
            Listed onDock;
            appendTreeTextures(*dock, onDock);
            EXPECT_TRUE(has(onDock, sheetOrNull(L"dock")));
            for (const wchar_t* sheet : c.sheets)
                EXPECT_TRUE(has(onDock, sheetOrNull(sheet))) << wideToUtf8(sheet);
        });
        inNextFrame([&] {
            if (Satellite* s = mountOn(server, p, 1)->getSatellite())
                s->bDead = true;
        });
        frames(30);
    }
}
