// The target search on full boards (ball tracks) and on scattered pixels: the plain quadratic form
// against the engine's.
#include <benchmark/benchmark.h>

#include "game/engine.h"
#include "tests/core/engine_boards.h"
#include "tests/core/engine_oracle.h"

namespace {

template <Point (*Search)(const EngineLists&)>
void RunSearch(benchmark::State& state) {
    const EngineLists lists = boards::FullBoard(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(Search(lists));
    state.counters["other_points"] = static_cast<double>(lists.otherPoints.size());
}

void BM_FindBestTarget_Literal(benchmark::State& state) {
    RunSearch<literal::FindBestTarget>(state);
}
void BM_FindBestTarget(benchmark::State& state) {
    RunSearch<Engine::FindBestTarget>(state);
}

// As many other-colour pixels as same-colour ones, scattered over the whole board: most lines of
// fire are blocked, and the target is one of the clusters just beyond 50 pixels from the shooter.
// A board without a target would time a search that never takes the corridor test's early exits,
// so the run stops with an error if there is none.
template <Point (*Search)(const EngineLists&)>
void RunScattered(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const EngineLists lists = boards::ScatteredBoard(n, n);
    Point target{-1, -1};
    for (auto _ : state) benchmark::DoNotOptimize(target = Search(lists));
    if (target.x < 0) state.SkipWithError("the board has no target");
    state.counters["target_x"] = target.x;
    state.counters["target_y"] = target.y;
}

void BM_FindBestTarget_Scattered_Literal(benchmark::State& state) {
    RunScattered<literal::FindBestTarget>(state);
}
void BM_FindBestTarget_Scattered(benchmark::State& state) {
    RunScattered<Engine::FindBestTarget>(state);
}

}  // namespace

BENCHMARK(BM_FindBestTarget_Literal)->Arg(1000)->Arg(3000)->Arg(6000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindBestTarget)->Arg(1000)->Arg(3000)->Arg(6000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindBestTarget_Scattered_Literal)->Arg(6000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindBestTarget_Scattered)->Arg(6000)->Arg(12000)->Unit(benchmark::kMillisecond);
