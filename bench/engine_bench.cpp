// The target search on full boards: the plain quadratic form against the engine's.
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

}  // namespace

BENCHMARK(BM_FindBestTarget_Literal)->Arg(1000)->Arg(3000)->Arg(6000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindBestTarget)->Arg(1000)->Arg(3000)->Arg(6000)->Unit(benchmark::kMillisecond);
