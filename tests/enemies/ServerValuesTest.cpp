// What a client takes from its server (or a recording) is range-checked on
// arrival: a chicken's look mode and skin frame, in its copy and in its
// calls. Each forged value ends the session; the chicken keeps its looks.
#include "EnemiesWorld.h"

#include "engine/core/Packet.h"
#include "engine/core/RuntimeClass.h"
#include "game/enemies/chickens/Chicken.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <vector>

TEST_F(EnemiesWorld, OutOfRangeChickenLooksFromTheServerAreRefused)
{
    int id = 0;
    everywhere([&](GameController& gc) { id = placeEnemy<Chicken>(gc, 100.0f, 200.0f)->objectUID; });
    auto* chicken = dynamic_cast<Chicken*>(server.lookupObject(id));
    ASSERT_NE(chicken, nullptr);
    onServer([&] {
        chicken->setSkin(Chicken::SKIN_STRIPES, -5);
        chicken->setLookMode(Chicken::LOOK_AT_PLAYER);
    });
    frame();
    auto copyWith = [&](int frame, int mode) {
        return forgedCopy(server, *chicken, {{&chicken->skinFrame, frame}, {&chicken->lookMode, mode}});
    };
    auto intsCall = [&](const wchar_t* name, std::vector<int> values) {
        return callCommand(classIdOf(name), id, [values](Packet& p) {
            for (int v : values) {
                int w = v;
                p.doInt(w);
            }
        });
    };
    struct Case {
        const char* what;
        std::function<Bytes()> payload;
        bool bRefused;
    };
    const Case cases[] = {
        {"a copy with look mode 3", [&] { return copyWith(0, 3); }, true},
        {"a copy with look mode -1", [&] { return copyWith(0, -1); }, true},
        {"a copy with look mode INT_MIN", [&] { return copyWith(0, INT_MIN); }, true},
        {"a copy with skin frame INT_MIN", [&] { return copyWith(INT_MIN, 0); }, true},
        {"a copy with skin frame INT_MAX", [&] { return copyWith(INT_MAX, 0); }, true},
        {"a look mode call of 3", [&] { return intsCall(L"ChickenSetLookModeCall", {3}); }, true},
        {"a look mode call of INT_MAX", [&] { return intsCall(L"ChickenSetLookModeCall", {INT_MAX}); }, true},
        {"a skin call with frame INT_MIN", [&] { return intsCall(L"ChickenSetSkinCall", {0, INT_MIN}); }, true},
        {"a copy with a small negative frame", [&] { return copyWith(-40, Chicken::LOOK_GLANCING); }, false},
        {"a skin call with frame 47", [&] { return intsCall(L"ChickenSetSkinCall", {1, 47}); }, false},
    };
    uint32_t hostUID = 0x3000u;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto client = std::make_unique<PipeClient>();
        join(*client, ++hostUID, L"Z");
        client->tick(0, 0);
        ASSERT_FALSE(client->bFirstPayload);
        EXPECT_EQ(clientRefuses(*client, c.payload()), c.bRefused);
        auto* copy = dynamic_cast<Chicken*>(client->lookupObject(id));
        ASSERT_NE(copy, nullptr);
        EXPECT_TRUE(Chicken::isLookMode(copy->lookMode));
        EXPECT_TRUE(Chicken::isSkinFrame(copy->skinFrame));
        if (c.bRefused) {
            EXPECT_EQ(copy->lookMode, Chicken::LOOK_AT_PLAYER);
            EXPECT_EQ(copy->skinFrame, -5);
        }
        leave(*client);
        frame();
    }
}
