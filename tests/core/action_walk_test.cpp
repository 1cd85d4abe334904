// The walk over an action list: the clicks, the pauses between them and the stop rules.
#include "game/action_walk.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/game_screen.h"
#include "game/settings_values.h"
#include "tests/core/action_rules_fake.h"
#include "tests/process_state.h"

namespace {

// Records what the action walk does.
struct FakeTarget : ActionTarget {
    // The stop-rule inputs that the walk queries; each test sets them to the case it checks.
    bool ready = true;
    bool buttonDown = false;
    bool foreground = true;
    int windowWidth = 800, windowHeight = 600;
    // Element rectangles by element code, read by the walk through ElementRect.
    Rect rects[kElementCount];
    // The point that code 27 clicks around; {-1, -1} until a test sets it.
    Point target{-1, -1};
    // Each Click or Wait appends one line, so a test checks the whole sequence and its order in
    // one comparison.
    std::vector<std::string> log;
    // After this many clicks the game window loses the front.
    int clicksUntilBackground = -1;
    // What happens elsewhere while the walk waits (the window's messages flow meanwhile).
    std::function<void()> duringWait;

    // Every element starts unlaid; only codes 12 to 17 get a 50 x 20 rectangle, shifted 10 px
    // right per code, e.g. 13 gives 230,100,280,120 and 17 gives 270,100,320,120.
    FakeTarget() {
        for (Rect& r : rects) r = kUnlaidRect;
        for (int e = 12; e <= 17; ++e) rects[e] = {100 + 10 * e, 100, 150 + 10 * e, 120};
    }
    bool IsReady() override { return ready; }
    bool IsPrimaryButtonDown() override { return buttonDown; }
    bool IsGameForeground() override { return foreground; }
    // Inclusive on both edges: x = 800 is inside and 801 is not, which the corner test relies on.
    bool IsPointInWindow(int32_t x, int32_t y) override { return x >= 0 && y >= 0 && x <= windowWidth && y <= windowHeight; }
    Rect ElementRect(int32_t element) override { return rects[element]; }
    Point Target() override { return target; }
    // Logs the rectangle and both waits as "click l,t,r,b before/after"; the target click shows
    // 20/100, element clicks 20/0.
    void Click(const Rect& r, unsigned waitBeforeRestore, unsigned waitAfterMove) override {
        log.push_back("click " + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
                      std::to_string(r.bottom) + " " + std::to_string(waitBeforeRestore) + "/" + std::to_string(waitAfterMove));
        // Counts clicks down and takes the window out of the front right after the chosen click,
        // before the walk checks again.
        if (clicksUntilBackground > 0 && --clicksUntilBackground == 0) foreground = false;
    }
    void Wait(unsigned ms) override {
        log.push_back("wait " + std::to_string(ms));
        // Runs after the log line, so a rule changed here only affects what follows the logged
        // pause.
        if (duringWait) duringWait();
    }
};

class ActionWalk : public testing::Test {
protected:
    // PlaySpeed at its default, 2: 602 ms between two actions.
    void SetUp() override { ResetProcessState(); }
    // Also reset after each test, since the first test changes PlaySpeed.
    void TearDown() override { ResetProcessState(); }

    ScriptedActionRules rules;
};

using Log = std::vector<std::string>;

}  // namespace

TEST_F(ActionWalk, ShotsAndButtonsWithPausesBetweenActions) {
    FakeTarget t;
    t.target = {400, 300};
    // 13, the target, then 16: a 602 ms pause lies between each two actions and none follows the
    // last; the target is clicked as the 7 x 7 square around (400, 300).
    EXPECT_TRUE(RunActions({13, 27, 16}, t, rules));
    EXPECT_EQ(t.log, (Log{"click 230,100,280,120 20/0", "wait 602", "click 397,297,403,303 20/100", "wait 602",
                          "click 260,100,310,120 20/0"}));
    FakeTarget one;
    one.target = {400, 300};
    // With a single action there is no pause to show, whatever the speed: the log holds the click
    // alone.
    PlaySpeed = 10;
    RunActions({27}, one, rules);
    EXPECT_EQ(one.log, (Log{"click 397,297,403,303 20/100"}));
}

TEST_F(ActionWalk, ATargetWhoseCornerLeavesTheWindowIsNotShotButTheListGoesOn) {
    FakeTarget t;
    t.target = {2, 50};  // (-1, 47) is outside
    // The target's square reaches 3 px past the point on each side; with a corner outside the
    // window the shot is skipped, yet RunActions still returns true.
    EXPECT_TRUE(RunActions({27}, t, rules));
    EXPECT_TRUE(t.log.empty());
    FakeTarget two;
    two.target = {798, 50};  // (801, 53) is outside
    two.rects[15] = {10, 10, 30, 30};
    RunActions({27, 15}, two, rules);
    // The skipped target still keeps its pause before the next action.
    EXPECT_EQ(two.log, (Log{"wait 602", "click 10,10,30,30 20/0"}));
}

TEST_F(ActionWalk, PlayAgainIsPressedOnlyWhenTheRulesAllowIt) {
    // With play-again refused, code 17 ends the walk: 17 is not clicked and the last 13 is never
    // reached.
    rules.playAgain = false;
    FakeTarget t;
    EXPECT_TRUE(RunActions({13, 17, 13}, t, rules));
    EXPECT_EQ(t.log, (Log{"click 230,100,280,120 20/0", "wait 602"}));  // the list ends at 17
    rules.playAgain = true;
    FakeTarget allowed;
    RunActions({17}, allowed, rules);
    EXPECT_EQ(allowed.log, (Log{"click 270,100,320,120 20/0"}));
}

TEST_F(ActionWalk, NothingIsClickedWhenAStopRuleHolds) {
    struct Case {
        const char* name;
        bool autoplay, ready, buttonDown, foreground;
    } cases[] = {
        {"autoplay off", false, true, false, true},
        {"not ready", true, false, false, true},
        {"button held", true, true, true, true},
        {"not in front", true, true, false, false},
    };
    // Each stop rule alone blocks every click, the first included, while RunActions still returns
    // true.
    for (const Case& c : cases) {
        rules.playing = c.autoplay;
        FakeTarget t;
        t.ready = c.ready;
        t.buttonDown = c.buttonDown;
        t.foreground = c.foreground;
        t.target = {400, 300};
        EXPECT_TRUE(RunActions({13, 27}, t, rules)) << c.name;
        EXPECT_TRUE(t.log.empty()) << c.name;
    }
    rules.playing = true;
    FakeTarget empty;
    // An empty list neither clicks nor waits.
    EXPECT_TRUE(RunActions({}, empty, rules));
    EXPECT_TRUE(empty.log.empty());
}

TEST_F(ActionWalk, TheRulesAreTestedAgainBeforeEveryAction) {
    FakeTarget t;
    // The window leaves the front after the first click; the check before 14 sees it, so only the
    // pause after 13 is logged.
    t.clicksUntilBackground = 1;
    RunActions({13, 14, 15}, t, rules);
    EXPECT_EQ(t.log, (Log{"click 230,100,280,120 20/0", "wait 602"}));
    // The user stops autoplay, or the play-time limit ends, while the walk waits.
    FakeTarget stopped;
    // A rule changed during the pause is seen by the check that follows it.
    stopped.duringWait = [this] { rules.playing = false; };
    RunActions({13, 14}, stopped, rules);
    EXPECT_EQ(stopped.log, (Log{"click 230,100,280,120 20/0", "wait 602"}));
    rules.playing = true;
    FakeTarget limit;
    limit.duringWait = [this] { rules.playAgain = false; };
    RunActions({13, 17}, limit, rules);
    EXPECT_EQ(limit.log, (Log{"click 230,100,280,120 20/0", "wait 602"}));
}

TEST_F(ActionWalk, CodesWithoutAClickableElementClickNothing) {
    // Out of range, or an element without a layout (its rectangle has no inside): skipped, yet the
    // pause after them stays.
    FakeTarget t;
    // None of -1, 28, 1000 or 18 gets a laid-out rectangle here: each leaves only its pause, and
    // 13 at the end is clicked with no pause after it.
    RunActions({-1, 28, 1000, 18, 13}, t, rules);
    EXPECT_EQ(t.log, (Log{"wait 602", "wait 602", "wait 602", "wait 602", "click 230,100,280,120 20/0"}));
}
