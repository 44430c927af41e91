// What a client takes from its server (or a recording) is range-checked on
// arrival: a chicken's skin frame, in its copy and in its calls. Each forged
// frame ends the session; the chicken keeps its looks. Any look mode is
// taken: one the chicken does not know changes nothing.
#include "EnemiesWorld.h"

#include "engine/core/Packet.h"
#include "engine/core/RuntimeClass.h"
#include "game/enemies/chickens/Chicken.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <vector>

TEST_F(EnemiesWorld, OutOfRangeChickenSkinFramesFromTheServerAreRefusedAndAnyLookModeTaken)
{
    int id = 0;
    // The chicken is placed on every role so that all machines hold it under one id. The id kept
    // is the one from the last placement run.
    everywhere([&](GameController& gc) { id = placeEnemy<Chicken>(gc, 100.0f, 200.0f)->objectUID; });
    auto* chicken = dynamic_cast<Chicken*>(server.lookupObject(id));
    ASSERT_NE(chicken, nullptr);
    onServer([&] {
        // Frame -5 is in range, and it is not a default value. So if a refused payload were
        // applied anyway, the check at the end of each case would catch it.
        chicken->setSkin(Chicken::SKIN_STRIPES, -5);
        chicken->setLookMode(Chicken::LOOK_AT_PLAYER);
    });
    // The frame spreads the new skin and look mode before any case's client joins.
    frame();
    // Builds a copy of the server's chicken in which only these two fields are overwritten.
    auto copyWith = [&](int frame, int mode) {
        return forgedCopy(server, *chicken, {{&chicken->skinFrame, frame}, {&chicken->lookMode, mode}});
    };
    // Writes each value as an int into a call packet addressed to the chicken's id.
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
        int mode; // the copy's look mode afterwards
    };
    const Case cases[] = {
        {"a copy with skin frame INT_MIN", [&] { return copyWith(INT_MIN, 0); }, true, Chicken::LOOK_AT_PLAYER},
        {"a copy with skin frame INT_MAX", [&] { return copyWith(INT_MAX, 0); }, true, Chicken::LOOK_AT_PLAYER},
        {"a skin call with frame INT_MIN", [&] { return intsCall(L"ChickenSetSkinCall", {0, INT_MIN}); }, true,
         Chicken::LOOK_AT_PLAYER},
        {"a copy with a small negative frame", [&] { return copyWith(-40, Chicken::LOOK_GLANCING); }, false,
         Chicken::LOOK_GLANCING},
        {"a skin call with frame 47", [&] { return intsCall(L"ChickenSetSkinCall", {1, 47}); }, false,
         Chicken::LOOK_AT_PLAYER},
        {"a copy with look mode 3", [&] { return copyWith(0, 3); }, false, 3},
        {"a copy with look mode -1", [&] { return copyWith(0, -1); }, false, -1},
        {"a copy with look mode INT_MIN", [&] { return copyWith(0, INT_MIN); }, false, INT_MIN},
        {"a look mode call of 3", [&] { return intsCall(L"ChickenSetLookModeCall", {3}); }, false, 3},
        {"a look mode call of INT_MAX", [&] { return intsCall(L"ChickenSetLookModeCall", {INT_MAX}); }, false,
         INT_MAX},
    };
    // Each case gets a fresh client with a new host id, so a session ended by one refusal does not
    // affect the next case.
    uint32_t hostUID = 0x3000u;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto client = std::make_unique<PipeClient>();
        join(*client, ++hostUID, L"Z");
        client->tick(0, 0);
        // With the first payload already taken, the forged one lands on an existing copy of the
        // chicken.
        ASSERT_FALSE(client->bFirstPayload);
        EXPECT_EQ(clientRefuses(*client, c.payload()), c.bRefused);
        auto* copy = dynamic_cast<Chicken*>(client->lookupObject(id));
        ASSERT_NE(copy, nullptr);
        // This holds whether the payload was refused or accepted. Accepted frames such as -40 or
        // 47 are expected to be in range.
        EXPECT_TRUE(Chicken::isSkinFrame(copy->skinFrame));
        EXPECT_EQ(copy->lookMode, c.mode);
        if (c.bRefused) {
            EXPECT_EQ(copy->skinFrame, -5);
        }
        leave(*client);
        // The frame lets the server drop the departed client before the next case joins.
        frame();
    }
}
