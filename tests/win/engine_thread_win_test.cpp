/*
 * Checks that the engine's searches, started by GetActions on a worker thread, deliver their
 * target: each case fills the global pixel lists and shooter point, waits for EngineBusy to reach
 * zero, then checks TargetPoint and whether a repeat call returns a shot.
 */
#include "game/engine_thread_win.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "game/engine.h"
#include "game/game_state.h"
#include "tests/core/same_point.h"
#include "tests/process_state.h"
#include "tests/state_string.h"

namespace {

bool WaitForWorker() {
    // Polls up to 30000 times with 1 ms sleeps; true only if the worker finished.
    for (int i = 0; i < 30000 && EngineBusy.load(std::memory_order_acquire) != 0; ++i) Sleep(1);
    return EngineBusy.load(std::memory_order_acquire) == 0;
}

// The searches' values and thread start as at start-up, before and after.
class EngineThreadWin : public testing::Test {
protected:
    void SetUp() override { ResetProcessState(); }
    void TearDown() override {
        // Waiting before the reset keeps a still-running search from writing after it.
        WaitForWorker();
        ResetProcessState();
    }
};

}  // namespace

TEST_F(EngineThreadWin, SearchesRunOnCRuntimeThreads) {
    UseWindowsThreadStart();
    Engine engine;
    ActionList out;

    struct Case {
        std::vector<Point> same, other;
        Point target;
    } cases[] = {
        {{{100, 100}, {101, 100}, {102, 100}}, {}, {100, 100}},
        {{{100, 100}, {101, 100}, {102, 100}}, {{100, 200}}, {-1, -1}},
        {{{300, 120}, {301, 120}}, {}, {300, 120}},
    };
    int variant = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(variant);
        SameColourPixels = c.same;
        OtherColourPixels = c.other;
        ShooterPoint = {100, 300};
        // The cases read elements 19, 20 and 21 in turn, so no two states are equal.
        const StateString state = StateWith({19 + variant++});
        engine.GetActions(out, state);
        ASSERT_TRUE(WaitForWorker());  // this thread only sleeps: the worker delivers the target
        EXPECT_TRUE(SamePoint(TargetPoint.Load(), c.target));
        // The second case's target is (-1, -1), so it expects no shot.
        EXPECT_EQ(engine.GetActions(out, state), IsValidPoint(c.target) ? ActionList{ActionShoot} : ActionList{});
    }
}
