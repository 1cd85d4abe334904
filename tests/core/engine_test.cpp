/*
 * Tests the engine's single-threaded hand-over: HeldSearches is installed so a started search
 * waits until FinishAll runs it, which lets each test look at EngineBusy, TargetPoint and the
 * attempt count between the start and the end of a search. The readings, GemTargetPoint,
 * OptionsChanged and EngineCopies are process-wide, so they are reset around every test, and
 * table-driven tests call SetUp and TearDown again for each case. The EngineSearch tests call the
 * static search helpers directly and check Engine::FindBestTarget against literal::FindBestTarget.
 */
#include "game/engine.h"

#include <gtest/gtest.h>

#include "tests/core/engine_fixture.h"
#include "tests/core/engine_oracle.h"
#include "tests/core/same_point.h"

namespace {

class EngineTest : public testing::Test {
protected:
    void SetUp() override {
        ResetProcessState();
        // Assigning a fresh HeldSearches clears attempts and fail left over from an earlier case,
        // because loops call SetUp again inside one test.
        searches = HeldSearches();
        searches.Install();
    }
    void TearDown() override {
        // Running the held searches first brings EngineBusy back to 0, so no pending search is
        // left to write TargetPoint after the reset.
        searches.FinishAll();
        ResetProcessState();
    }
    ActionList Ask(const StateString& state) {
        // GetActions' result is compared whole, so a leftover 99 in the answer would make the
        // expectation fail.
        ActionList out{99};  // the engine empties it first
        return engine.GetActions(out, state);
    }

    Engine engine;
    HeldSearches searches;
};

// The three points lie within 30 of each other, so they form one cluster of three; the shooter
// sits 200 rows below the first of them.
const std::vector<Point> kRow = {{100, 100}, {101, 100}, {102, 100}};
const Point kShooter{100, 300};

}  // namespace

// Without obstacles the search ends on (100,100) and the repeated reading answers ActionShoot.
// With the obstacle at (100,200) the search ends on (-1,-1) and the answer stays empty.
TEST_F(EngineTest, ExampleBoardAndItsBlockedForm) {
    struct Case {
        std::vector<Point> other;
        Point target;
        ActionList answer;
    } cases[] = {
        {{}, {100, 100}, {ActionShoot}}, {{{100, 200}}, {-1, -1}, {}},  // on each line of fire, 100 pixels from the shooter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.other.size() << " obstacles");
        SetUp();
        SetReading(kRow, c.other, kShooter);
        EXPECT_EQ(Ask(PlayState()), ActionList{});  // the search starts; TargetPoint was reset
        EXPECT_EQ(searches.attempts, 1);
        EXPECT_EQ(EngineBusy.load(), 1);
        searches.FinishAll();
        EXPECT_EQ(EngineBusy.load(), 0);
        EXPECT_TRUE(SamePoint(TargetPoint.Load(), c.target));
        // The same reading again: no second search, the last target answers.
        EXPECT_EQ(Ask(PlayState()), c.answer);
        EXPECT_EQ(searches.attempts, 1);
        TearDown();
    }
}

// From each point of kRow the cluster centre is the expected one, and every centre has all 3
// points within 30 of it.
TEST_F(EngineTest, ExampleBoardClusterCentresAndCounts) {
    const EngineLists lists{kRow, {}, kShooter};
    const EngineBoard board(lists);
    const Point centres[] = {{100, 100}, {101, 100}, {101, 100}};
    for (size_t i = 0; i < kRow.size(); ++i) {
        const Point c = Engine::ClusterCentre(board, kRow[i].x, kRow[i].y, 30);
        EXPECT_TRUE(SamePoint(c, centres[i])) << i;
        EXPECT_EQ(Engine::CountNeighbours(board, c.x, c.y, 30), 3);
    }
    // No point in range: the box of (x-1..x+1) keeps the point itself.
    EXPECT_TRUE(SamePoint(Engine::ClusterCentre(board, 500, 500, 30), {500, 500}));
    // An empty spot has no neighbours, so the point itself does not count there.
    EXPECT_EQ(Engine::CountNeighbours(board, 500, 500, 30), 0);
}

// A search still starts when there are no same-colour points. It ends on (-1,-1), and the
// identical reading neither shoots nor searches again.
TEST_F(EngineTest, EmptyBoardFindsNoTarget) {
    SetReading({}, {{10, 10}}, kShooter);
    EXPECT_EQ(Ask(PlayState()), ActionList{});
    searches.FinishAll();
    EXPECT_TRUE(SamePoint(TargetPoint.Load(), {-1, -1}));
    EXPECT_EQ(Ask(PlayState()), ActionList{});
    EXPECT_EQ(searches.attempts, 1);
}

// Marking a position of the state with 'X' shows that button. Among positions 12 to 17 the lowest
// one shown is answered without a search; 11, 18 and 27 are never answered, and 19 and 26 lose to
// a lower one.
TEST_F(EngineTest, ButtonsComeFirstLowestPositionWins) {
    struct Case {
        std::vector<int> shown;
        ActionList answer;
    } cases[] = {
        {{13, 15}, {13}},     {{12}, {12}},       {{17}, {17}}, {{14, 16, 17}, {14}},
        {{16, 19, 26}, {16}}, {{11, 18, 27}, {}},  // not buttons the engine presses: a search starts instead
    };
    for (const bool gem : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "first shown " << c.shown[0] << (gem ? " with a gem spot" : ""));
            SetUp();
            SetReading(kRow, {}, kShooter);
            StateString state = PlayState();
            for (int i : c.shown) state[static_cast<size_t>(i)] = 'X';
            if (gem) GemTargetPoint = {250, 80};
            ActionList expected = c.answer;
            // When no button is answered, a gem spot replaces the search with ActionShoot, so
            // attempts stays at 0.
            if (expected.empty() && gem) expected = {ActionShoot};
            EXPECT_EQ(Ask(state), expected);
            EXPECT_EQ(searches.attempts, expected.empty() ? 1 : 0);
            TearDown();
        }
    }
}

// A button answer does not record the reading, so the unchanged reading that follows it counts as
// new.
TEST_F(EngineTest, ButtonMakesTheNextReadingCountAsChanged) {
    SetReading(kRow, {}, kShooter);
    Ask(PlayState());
    searches.FinishAll();
    StateString withButton = PlayState();
    withButton[13] = withButton[15] = 'X';
    EXPECT_EQ(Ask(withButton), ActionList{13});
    EXPECT_EQ(searches.attempts, 1);
    // Nothing else changed, yet the reading after the button starts a search.
    EXPECT_EQ(Ask(PlayState()), ActionList{});
    EXPECT_EQ(searches.attempts, 2);
}

// The gem spot is written straight into TargetPoint, and no worker is started.
TEST_F(EngineTest, GemSpotAnswersWithoutSearching) {
    GemTargetPoint = {250, 80};
    EXPECT_EQ(Ask(PlayState()), ActionList{ActionShoot});
    EXPECT_TRUE(SamePoint(TargetPoint.Load(), {250, 80}));
    EXPECT_EQ(searches.attempts, 0);
    EXPECT_EQ(EngineBusy.load(), 0);
}

// While the search is still held, the gem answer overwrites TargetPoint; the search result then
// replaces it when the worker finishes.
TEST_F(EngineTest, GemSpotDuringASearchIsReplacedByItsResult) {
    SetReading(kRow, {}, kShooter);
    Ask(PlayState());
    GemTargetPoint = {250, 80};
    EXPECT_EQ(Ask(PlayState(1)), ActionList{ActionShoot});
    EXPECT_TRUE(SamePoint(TargetPoint.Load(), {250, 80}));
    searches.FinishAll();
    EXPECT_TRUE(SamePoint(TargetPoint.Load(), {100, 100}));
    EXPECT_EQ(searches.attempts, 1);
}

// A reading counts as changed only if the number of same-colour points, the state text or
// OptionsChanged differs. Other points with the same count are taken as unchanged and answered
// from the last target with ActionShoot.
TEST_F(EngineTest, WhatCountsAsAChangedReading) {
    struct Case {
        const char* what;
        std::vector<Point> same;
        int variant;
        bool options;
        bool searches;
    } cases[] = {
        {"same reading", kRow, 0, false, false},
        {"other points, same number", {{200, 50}, {201, 50}, {202, 51}}, 0, false, false},
        {"one point more", {{100, 100}, {101, 100}, {102, 100}, {103, 100}}, 0, false, true},
        {"other state text", kRow, 5, false, true},
        {"options changed", kRow, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        SetReading(kRow, {}, kShooter);
        Ask(PlayState());
        searches.FinishAll();
        SetReading(c.same, {}, kShooter);
        OptionsChanged = c.options;
        EXPECT_EQ(Ask(PlayState(c.variant)), c.searches ? ActionList{} : ActionList{ActionShoot});
        EXPECT_EQ(searches.attempts, c.searches ? 2 : 1);
        // OptionsChanged is cleared by every call, whether or not a search starts.
        EXPECT_EQ(OptionsChanged, 0);
        TearDown();
    }
}

// A flag raised while a search runs is cleared without being remembered. After the search
// finishes, the same reading shoots and no second search starts.
TEST_F(EngineTest, OptionsChangedDuringASearchIsConsumedWithoutEffect) {
    SetReading(kRow, {}, kShooter);
    Ask(PlayState());
    OptionsChanged = 1;
    EXPECT_EQ(Ask(PlayState()), ActionList{});
    EXPECT_EQ(OptionsChanged, 0);
    searches.FinishAll();
    EXPECT_EQ(Ask(PlayState()), ActionList{ActionShoot});
    EXPECT_EQ(searches.attempts, 1);
}

TEST_F(EngineTest, ReadingsDuringASearchLeaveItsInputsAlone) {
    SetReading(kRow, {}, kShooter);
    Ask(PlayState());
    // A new reading arrives while the worker runs: nothing is copied and nothing started.
    SetReading({{300, 120}, {301, 120}}, {}, {300, 300});
    EXPECT_EQ(Ask(PlayState(3)), ActionList{});
    // While busy, the engine keeps the first reading's three points and its state text.
    EXPECT_EQ(EngineCopies->samePoints.size(), 3u);
    EXPECT_EQ(EngineStateText, PlayState());
    searches.FinishAll();
    EXPECT_TRUE(SamePoint(TargetPoint.Load(), {100, 100}));
    // The next call copies the new reading and searches it.
    EXPECT_EQ(Ask(PlayState(3)), ActionList{});
    searches.FinishAll();
    EXPECT_TRUE(SamePoint(TargetPoint.Load(), {300, 120}));
    EXPECT_EQ(searches.attempts, 2);
}

// When the thread start fails, EngineBusy stays 0 and TargetPoint is reset from (5,5) to (-1,-1).
// The same reading is not retried; only a changed state text (variant 1) retries.
TEST_F(EngineTest, FailedThreadStartDropsTheSearchUntilTheReadingChanges) {
    SetReading(kRow, {}, kShooter);
    TargetPoint.Store({5, 5});
    searches.fail = true;
    EXPECT_EQ(Ask(PlayState()), ActionList{});
    EXPECT_EQ(EngineBusy.load(), 0);
    EXPECT_TRUE(SamePoint(TargetPoint.Load(), {-1, -1}));
    EXPECT_EQ(Ask(PlayState()), ActionList{});
    EXPECT_EQ(searches.attempts, 1);
    searches.fail = false;
    EXPECT_EQ(Ask(PlayState(1)), ActionList{});
    EXPECT_EQ(searches.attempts, 2);
    EXPECT_EQ(EngineBusy.load(), 1);
}

TEST_F(EngineTest, ShortStateShowsNoButtonAtItsMissingPositions) {
    // A StateString always has 28 characters; a shorter one must not be read past its end.
    struct Case {
        StateString state;
        ActionList answer;
    } cases[] = {{"", {}}, {"............X", {12}}, {"...............", {}}, {"..............X", {14}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "\"" << c.state << "\"");
        SetUp();
        SetReading(kRow, {}, kShooter);
        EXPECT_EQ(Ask(c.state), c.answer);
        TearDown();
    }
}

// The cases trace these rules: a candidate must be more than 50 from the shooter; obstacles within
// 50 of the shooter or behind it are ignored; an obstacle blocks only if it lies less than 25 from
// the line and at least 16 nearer than the target. For example, target (400,300) gives the line
// y=300, so (200,325) is clear and (200,324) blocks.
TEST(EngineSearch, TargetsAndObstaclesAtTheLimits) {
    // Shooter (100,300); one same-colour point is its own cluster of one.
    struct Case {
        const char* what;
        std::vector<Point> same;
        std::vector<Point> other;
        Point target;
    } cases[] = {
        {"candidate exactly 50 away is skipped", {{130, 260}}, {}, {-1, -1}},
        {"candidate 50.99 away is taken", {{130, 259}}, {}, {130, 259}},
        {"straight above, exactly 50 away", {{100, 250}}, {}, {-1, -1}},
        {"straight above, 51 away", {{100, 249}}, {}, {100, 249}},
        {"obstacle exactly 50 from the shooter is ignored", {{100, 100}}, {{100, 250}}, {100, 100}},
        {"obstacle 51 from the shooter blocks", {{100, 100}}, {{100, 249}}, {-1, -1}},
        {"vertical shot, obstacle exactly 25 beside", {{100, 100}}, {{125, 200}, {75, 200}}, {100, 100}},
        {"vertical shot, obstacle 24 beside", {{100, 100}}, {{124, 200}}, {-1, -1}},
        {"vertical shot, obstacle 24 beside on the left", {{100, 100}}, {{76, 200}}, {-1, -1}},
        {"obstacle only 15 nearer than the target", {{100, 100}}, {{100, 115}}, {100, 100}},
        {"obstacle 16 nearer than the target", {{100, 100}}, {{100, 116}}, {-1, -1}},
        {"obstacle behind the shooter", {{100, 100}}, {{100, 400}}, {100, 100}},
        {"slanted shot, obstacle exactly 25 off the line", {{400, 300}}, {{200, 325}}, {400, 300}},
        {"slanted shot, obstacle 24 off the line", {{400, 300}}, {{200, 324}}, {-1, -1}},
        {"diagonal shot blocked on the line", {{300, 100}}, {{200, 200}}, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const EngineLists lists{c.same, c.other, kShooter};
        const Point t = Engine::FindBestTarget(lists);
        EXPECT_TRUE(SamePoint(t, c.target));
        // The engine and the literal oracle must agree on every case.
        EXPECT_TRUE(SamePoint(literal::FindBestTarget(lists), c.target));
    }
}

// Both clusters have two points and a free line from (170,300), so the one listed first wins.
TEST(EngineSearch, TiesGoToTheEarlierPointInListOrder) {
    const std::vector<Point> left = {{40, 100}, {41, 100}}, right = {{300, 100}, {301, 100}};
    std::vector<Point> leftFirst = left, rightFirst = right;
    leftFirst.insert(leftFirst.end(), right.begin(), right.end());
    rightFirst.insert(rightFirst.end(), left.begin(), left.end());
    EXPECT_TRUE(SamePoint(Engine::FindBestTarget({leftFirst, {}, {170, 300}}), {40, 100}));
    EXPECT_TRUE(SamePoint(Engine::FindBestTarget({rightFirst, {}, {170, 300}}), {300, 100}));
    // A bigger cluster later in the list wins; a blocked one does not.
    std::vector<Point> bigger = leftFirst;
    bigger.push_back({302, 100});
    EXPECT_TRUE(SamePoint(Engine::FindBestTarget({bigger, {}, {170, 300}}), {300, 100}));
    // (235,200) is the midpoint of the line from (170,300) to (300,100), so it blocks the bigger
    // cluster and the left one is chosen.
    EXPECT_TRUE(SamePoint(Engine::FindBestTarget({bigger, {{235, 200}}, {170, 300}}), {40, 100}));
}

// Side is judged on the shot's dominant axis: if |dy| > |dx| the obstacle's row must lie strictly
// on the target's side of the shooter's row, otherwise its column must. For target (0,200), dx =
// dy = -100, so columns decide and column 99 is on the target's side of 100.
TEST(EngineSearch, SameSideBySplitOfTheShot) {
    const Point s{100, 300};
    struct Case {
        Point target, obstacle;
        bool same;
    } cases[] = {
        {{110, 100}, {150, 200}, true},                                    // mostly vertical: rows decide
        {{110, 100}, {50, 200}, true},   {{110, 100}, {150, 300}, false},  // on the shooter's own row
        {{110, 100}, {100, 310}, false}, {{110, 500}, {0, 301}, true},
        {{300, 290}, {101, 0}, true},                                    // mostly horizontal: columns decide
        {{300, 290}, {100, 0}, false},                                   // on the shooter's own column
        {{0, 200}, {99, 400}, true},                                     // |dx| == |dy| counts as horizontal
        {{0, 200}, {101, 200}, false},   {{100, 300}, {50, 50}, false},  // target on the shooter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "target (" << c.target.x << "," << c.target.y << ") obstacle (" << c.obstacle.x << ","
                                        << c.obstacle.y << ")");
        EXPECT_EQ(Engine::IsSameSide(s, c.target.x, c.target.y, c.obstacle.x, c.obstacle.y), c.same);
    }
}

// Both coordinates come back together after each Store, the extreme int values included.
TEST(EngineSearch, TargetPointIsOneValue) {
    AtomicPoint p({-1, -1});
    for (const Point v : {Point{-1, -1}, Point{0, 0}, Point{-2147483647 - 1, 2147483647}, Point{356, -304}}) {
        p.Store(v);
        EXPECT_TRUE(SamePoint(p.Load(), v));
    }
}
