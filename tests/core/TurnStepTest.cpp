// A step an object takes in each of its turns, as the current role's turns
// count them: it has passed in this turn only inside the turn it ran in. The
// code a call runs as the turn's own sets the call's flags aside.
#include "FakeRole.h"

#include <gtest/gtest.h>

TEST(TurnStepTest, HasPassedOnlyInsideTheTurnItRanIn)
{
    // A FakeRole exists only inside the inner block, so the checks before and after it see no
    // current role and expect false. The test relies on the FakeRole becoming the current role
    // while it lives.
    TurnStep step;
    EXPECT_FALSE(step.passedInThisTurn()) << "no role is current";
    {
        FakeRole role;
        role.turn = 7;
        role.bInTurn = true;
        // The role reports turn 7 and inside a turn when taken is called, so the step records turn
        // 7 along with the time and dt it was given.
        step.taken(2.5, 0.125);
        EXPECT_EQ(step.turn, 7u);
        EXPECT_EQ(step.time, 2.5);
        EXPECT_EQ(step.dt, 0.125);
        struct Case {
            const char* what;
            uint32_t turn;
            bool bInTurn;
            bool bPassed;
        };
        // Only the first row passes. The step counts as passed only when the role's turn equals
        // the recorded turn and the role is inside a turn. Being between turns gives false even in
        // turn 7, and turn 8 gives false either way.
        const Case cases[] = {
            {"in the turn it ran in", 7, true, true},
            {"between turns, the turn it ran in the last", 7, false, false},
            {"in the next turn", 8, true, false},
            {"between turns, the next the last", 8, false, false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            role.turn = c.turn;
            role.bInTurn = c.bInTurn;
            EXPECT_EQ(step.passedInThisTurn(), c.bPassed);
        }
    }
    EXPECT_FALSE(step.passedInThisTurn()) << "no role is current";
}

TEST(TurnCodeScopeTest, SetsTheCallsFlagsAsideAndGivesBothBack)
{
    struct Case {
        const char* what;
        bool bOnServer;
        bool bOnClient;
    };
    const Case cases[] = {
        {"an every-machine call", true, true},
        {"a server call", true, false},
        {"a client call", false, true},
        {"per-frame code", false, false},
    };
    FakeRole role;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        role.bExecutesOnServer = c.bOnServer;
        role.bExecutesOnClient = c.bOnClient;
        {
            TurnCodeScope asTurnCode;
            EXPECT_FALSE(role.bExecutesOnServer);
            EXPECT_FALSE(role.bExecutesOnClient);
            {
                // The nested scope finds both flags already false. On leaving, it gives back
                // false, not the row's values. Only the outer scope's exit brings the row's values
                // back.
                TurnCodeScope nested;
                EXPECT_FALSE(role.bExecutesOnServer);
                EXPECT_FALSE(role.bExecutesOnClient);
            }
            EXPECT_FALSE(role.bExecutesOnServer) << "the inner scope gives back the outer's";
            EXPECT_FALSE(role.bExecutesOnClient) << "the inner scope gives back the outer's";
        }
        EXPECT_EQ(role.bExecutesOnServer, c.bOnServer);
        EXPECT_EQ(role.bExecutesOnClient, c.bOnClient);
    }
}

TEST(TurnCodeScopeTest, WithoutACurrentRoleDoesNothing)
{
    FakeRole role;
    role.bExecutesOnServer = true;
    role.bExecutesOnClient = true;
    // With no current role, the scope has nothing to clear or restore, so both flags stay true
    // throughout. The last statement points current back at the role.
    NetRoleBase::current = nullptr;
    {
        TurnCodeScope asTurnCode;
        EXPECT_TRUE(role.bExecutesOnServer);
        EXPECT_TRUE(role.bExecutesOnClient);
    }
    EXPECT_TRUE(role.bExecutesOnServer);
    EXPECT_TRUE(role.bExecutesOnClient);
    NetRoleBase::current = &role;
}
