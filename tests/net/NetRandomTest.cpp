/*
 * Checks the networked generator three ways: that an explicit seed of 5489 and an unseeded
 * generator's first draw both reproduce a fixed reference sequence, that an out-of-range draw
 * index leads to regeneration instead of a read, and that draws and their scaling into integer and
 * float ranges are allowed only while the current role runs code on both server and client. The
 * helper makes a role current and sets both execution flags around a lambda, so draws inside it
 * pass that check.
 */
#include "support/NetTestWorld.h"

#include "engine/net/NetRandom.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
// Runs `fn` as code that runs on every machine of `role`.
template <class Fn>
void onEveryMachine(NetRole& role, Fn&& fn)
{
    // The scope makes `role` the current one that the draw checks consult; both flags are cleared
    // again afterwards, so draws made later outside the helper fail the check.
    NetRole::Scope scope(&role);
    role.bExecutesOnServer = role.bExecutesOnClient = true;
    fn();
    role.bExecutesOnServer = role.bExecutesOnClient = false;
}
} // namespace

TEST(NetRandomTest, ReproducesTheReferenceSequence)
{
    const uint32_t reference[] = {3499211612u, 581869302u, 3890346734u, 3586334585u, 545404204u,
                                  4161255391u, 3922919429u, 949333985u,  2715962298u, 1323567403u};
    NetRandom seeded;
    seeded.seed(5489);
    NetRandom fresh; // never seeded: starts from 5489 at its first draw
    // A fresh generator only marks itself as never seeded; its first next() seeds with 5489, so
    // both columns must agree value for value.
    EXPECT_EQ(fresh.index, NetRandom::NEVER_SEEDED);
    for (uint32_t expected : reference) {
        EXPECT_EQ(seeded.next(), expected);
        EXPECT_EQ(fresh.next(), expected);
    }
    // The 10000th output of the reference generator.
    NetRandom r;
    r.seed(5489);
    uint32_t v = 0;
    for (int i = 0; i < 10000; ++i)
        v = r.next();
    EXPECT_EQ(v, 4123659995u);
}

TEST(NetRandomTest, AnyIndexFromOutsideRegeneratesInsteadOfReadingPastTheState)
{
    NetRandom a, b;
    a.seed(7);
    b.seed(7);
    // An index of 100000 lies outside the state, yet the draw still equals that of an untouched
    // generator with the same seed, because next() regenerates instead of reading there.
    b.index = 100000;
    EXPECT_EQ(a.next(), b.next());
    // A negative index is handled the same way: after one draw the index is 1, meaning one value
    // of the new block has been used.
    b.index = -3;
    b.next();
    EXPECT_EQ(b.index, 1);
}

TEST(NetRandomTest, DrawsOnlyInCodeThatRunsOnEveryMachine)
{
    RecordingRole role(true);
    NetRandom& r = role.netRandom;
    r.seed(5489);
    onEveryMachine(role, [&] {
        // A byte copy of the whole generator, so a limit of 0 can be shown to return 0 without
        // changing any state.
        NetRandom before = r;
        EXPECT_EQ(r.getI(0), 0);
        EXPECT_EQ(r.getF(0.0f), 0.0f);
        EXPECT_EQ(std::memcmp(&before, &r, sizeof r), 0) << "no draw for 0";
        // A limit of 1 yields 0 but still uses a draw, so the next getI sees the second reference
        // value: 581869302 % 1000 = 302.
        EXPECT_EQ(r.getI(1), 0);
        EXPECT_EQ(r.index, 1) << "getI(1) still draws";
        EXPECT_EQ(r.getI(1000), static_cast<int>(581869302u % 1000));
    });

    // scaleDraw maps a 32-bit draw onto [0, limit): 2^31 of 2.0 gives exactly 1.0, while the
    // largest draw gives 0.0, so no result reaches the limit.
    EXPECT_EQ(NetRandom::scaleDraw(2147483648u, 2.0f), 1.0f);
    EXPECT_EQ(NetRandom::scaleDraw(4294967295u, 2.0f), 0.0f);
    EXPECT_EQ(NetRandom::scaleDraw(0u, 2.0f), 0.0f);
    onEveryMachine(role, [&] {
        for (int i = 0; i < 1000; ++i) {
            float f = r.getF(2.0f);
            EXPECT_GE(f, 0.0f);
            EXPECT_LT(f, 2.0f);
        }
    });

    // A role is current but both flags are false, so the draw meets the fatal check whose text
    // names both flags.
    std::wstring text = expectFatal([&] {
        NetRole::Scope scope(&role);
        r.getI(10);
    });
    EXPECT_NE(text.find(L"Statement: THEROLE->bExecutesOnServer && THEROLE->bExecutesOnClient"), std::wstring::npos);
    // With no current role at all, the same check fails.
    text = expectFatal([&] { r.getF(1.0f); }); // no role at all
    EXPECT_NE(text.find(L"THEROLE->bExecutesOnServer"), std::wstring::npos);
}
