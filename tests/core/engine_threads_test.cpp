// The hand-over between the user-interface thread and the engine's worker threads, on real
// threads. These also run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "game/engine.h"
#include "tests/core/engine_boards.h"
#include "tests/core/engine_fixture.h"
#include "tests/core/engine_oracle.h"
#include "tests/core/same_point.h"

namespace {

// What the play controller does: poll EngineBusy (acquire) until the worker is done.
bool WaitForWorker() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (EngineBusy.load(std::memory_order_acquire) != 0) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class EngineThreads : public testing::Test {
protected:
    void SetUp() override { ResetProcessState(); }
    void TearDown() override {
        WaitForWorker();
        ResetProcessState();
    }
    Engine engine;
    ActionList out;
};

}  // namespace

TEST_F(EngineThreads, WorkerHandsOverItsTarget) {
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        EngineLists lists = boards::FullBoard(800, static_cast<uint32_t>(round + 1));
        if (round == 3) lists.otherPoints.clear();  // a free line of fire: a target for sure
        const Point expected = literal::FindBestTarget(lists);
        SetReading(lists.samePoints, lists.otherPoints, lists.shooterPoint);
        engine.GetActions(out, PlayState(round));
        ASSERT_TRUE(WaitForWorker());
        EXPECT_TRUE(SamePoint(TargetPoint.Load(), expected));
        const ActionList answer = expected.x > -1 ? ActionList{ActionShoot} : ActionList{};
        EXPECT_EQ(engine.GetActions(out, PlayState(round)), answer);
        EXPECT_EQ(EngineBusy.load(std::memory_order_acquire), 0);  // the same reading started nothing
    }
}

namespace {

// Starts each search on a thread of its own, as the engine does, and joins them all at the end;
// keeps the target each search must end with.
class CountedSearches {
public:
    ~CountedSearches() {
        for (std::thread& worker : workers_) worker.join();
    }
    // current is the reading the next search copies; targets() holds each started search's target.
    void Install(const EngineLists& current) {
        SetEngineThreadStart([this, &current](void* task) {
            targets_.push_back(literal::FindBestTarget(current));
            workers_.emplace_back(EngineWorkerProc, task);
            return true;
        });
    }
    const std::vector<Point>& targets() const { return targets_; }

private:
    std::vector<std::thread> workers_;
    std::vector<Point> targets_;
};

}  // namespace

TEST_F(EngineThreads, ReadingsWhileTheWorkerRuns) {
    // The monitor tick keeps reading and asking while a search runs: the reader refills its lists,
    // the engine copies nothing and starts nothing, and the gem short-cut writes TargetPoint. Once a
    // search has ended, the next call finds a changed reading and rightly starts a search of it,
    // which ends with that reading's own target.
    EngineLists lists = boards::FullBoard(3000);
    lists.otherPoints.clear();
    const Point expected = literal::FindBestTarget(lists);
    ASSERT_GT(expected.x, -1);
    EngineLists reading = lists;
    CountedSearches searches;
    searches.Install(reading);
    SetReading(lists.samePoints, lists.otherPoints, lists.shooterPoint);
    engine.GetActions(out, PlayState());
    ASSERT_EQ(searches.targets().size(), 1u);
    const Point gem{250, 80};
    const auto searched = [&](Point p) {
        for (const Point t : searches.targets())
            if (SamePoint(p, t)) return true;
        return false;
    };
    for (int i = 0; EngineBusy.load(std::memory_order_acquire) != 0 && i < 200; ++i) {
        reading = {{{i, i}, {i + 1, i}}, {{i, 0}}, {i, 300}};
        SetReading(reading.samePoints, reading.otherPoints, reading.shooterPoint);
        GemTargetPoint = i % 2 ? gem : Point{-1, -1};
        engine.GetActions(out, PlayState(i % 7 + 1));
        const Point seen = TargetPoint.Load();
        EXPECT_TRUE(SamePoint(seen, {-1, -1}) || SamePoint(seen, gem) || searched(seen)) << seen.x << "," << seen.y;
    }
    ASSERT_TRUE(WaitForWorker());
    // The last search's target (the first's, expected, unless the loop started one), or the gem's.
    const Point last = TargetPoint.Load();
    EXPECT_TRUE(SamePoint(last, searches.targets().back()) || SamePoint(last, gem)) << last.x << "," << last.y;
}

TEST_F(EngineThreads, WorkerKeepsItsInputsWhenTheEngineLetsGoOfThem) {
    // At exit the engine's copies are destroyed while a worker may still run: the worker holds its
    // own share of them.
    HeldSearches held;
    held.Install();
    const EngineLists lists{{{100, 100}, {101, 100}, {102, 100}}, {}, {100, 300}};
    SetReading(lists.samePoints, lists.otherPoints, lists.shooterPoint);
    engine.GetActions(out, PlayState());
    ASSERT_EQ(held.tasks.size(), 1u);
    EngineCopies.reset();
    std::thread worker(EngineWorkerProc, held.tasks[0]);
    held.tasks.clear();
    worker.join();
    EXPECT_EQ(EngineBusy.load(std::memory_order_acquire), 0);
    EXPECT_TRUE(SamePoint(TargetPoint.Load(), {100, 100}));
}
