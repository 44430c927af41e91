/*
 * Tests StateBase's countdown and the order in which OvxBase ticks. A positive stateLeft drops by
 * dt each tick; in the tick where it reaches zero or below, state becomes stateGoto, onStateChange
 * runs once and timeInState restarts at 0, with the overshoot dropped. A stateLeft of zero or less
 * means no countdown, and timeInState just grows by dt.
 */
#include "engine/core/OvxBase.h"
#include "engine/core/StateBase.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Counts onStateChange calls so a test can see that the hook ran exactly once.
struct Counting : StateBase {
    int changes = 0;
    void onStateChange() override { ++changes; }
};

} // namespace

TEST(StateBaseTest, CountdownFiresOnceInTheTickThatReachesZero)
{
    struct Case {
        double stateLeft;
        double dt;
        int ticks;
        int changeTick; // 0: never
    };
    const Case cases[] = {
        {0.5, 0.2, 6, 3}, // 0.3, 0.1, -0.1
        {0.4, 0.2, 6, 2}, // exactly 0 counts
        {0.2, 0.5, 3, 1},
        {0.0, 0.2, 10, 0}, // no countdown, whatever stateGoto holds
        {-1.0, 0.2, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stateLeft " << c.stateLeft << " dt " << c.dt);
        Counting s;
        s.state = 1;
        s.stateGoto = 7;
        s.stateLeft = c.stateLeft;
        for (int t = 1; t <= c.ticks; ++t) {
            s.tick(100.0, c.dt);
            // From the change tick on, state stays at stateGoto and no second change fires, since
            // stateLeft stays at or below zero.
            bool changed = c.changeTick && t >= c.changeTick;
            EXPECT_EQ(s.state, changed ? 7 : 1) << "tick " << t;
            EXPECT_EQ(s.changes, changed ? 1 : 0) << "tick " << t;
            if (t == c.changeTick) {
                EXPECT_EQ(s.timeInState, 0.0) << "the overshoot is dropped";
            }
        }
        if (c.changeTick) {
            EXPECT_LE(s.stateLeft, 0.0) << "not clamped, and idle afterwards";
            EXPECT_GT(s.stateLeft, -c.dt);
        } else {
            EXPECT_DOUBLE_EQ(s.timeInState, c.ticks * c.dt);
        }
    }
}

TEST(StateBaseTest, ObjectTicksItsStateBeforeItsChildren)
{
    struct Child : OvxBase {
        std::vector<double>* seen;
        explicit Child(std::vector<double>* seen) : seen(seen) {}
        void tick(double time, double dt) override
        {
            // The child reads its parent's timeInState during its own tick; seeing 0.25 after the
            // first tick shows the parent's state advanced before its children ran.
            seen->push_back(static_cast<StateBase*>(getParentObject())->timeInState);
            OvxBase::tick(time, dt);
        }
    };
    std::vector<double> seen;
    OvxBase parent;
    Child* child = new Child(&seen);
    parent.addChild(child);
    parent.tick(0.0, 0.25);
    parent.tick(0.0, 0.25);
    EXPECT_EQ(seen, (std::vector<double>{0.25, 0.5}));
    EXPECT_EQ(child->timeInState, 0.5);
}
