// One whole reading of a play screen by the game reader, on the practice board's 1024 x 768 Chromium
// window with a full chain, the snapshot given: the work ReadScreen does after the window's pixels
// are in the snapshot image (game search, detectors, shot colour, pixel lists). The window's capture
// and the snapshot's conversion are the Windows layer's (timed under Wine by tarvo_read_bench).
#include <benchmark/benchmark.h>

#include "game/game_state.h"
#include "tests/core/board_pictures.h"
#include "tools/board/browser.h"
#include "tools/board/game.h"

namespace {

using practice::BrowserKind;
using practice::BrowserView;
using practice::Canvas;
using practice::Game;
using practice::GameOptions;
using practice::Screen;
using practice_test::PictureReader;

// The play screen once the chain has rolled in and stands still.
const Canvas& PlayWindow() {
    static const Canvas window = [] {
        GameOptions options;
        options.startScreen = Screen::Play;
        options.freeze = true;
        Game game(options);
        for (int i = 0; i < 500; ++i) game.Step();  // 10 s: rolled in
        Canvas stage, out;
        practice::RenderStage(game.View(), stage);
        BrowserView(BrowserKind::Chrome, 1024, 768).Render(stage, out);
        return out;
    }();
    return window;
}

void CheckPlay(benchmark::State& state) {
    if (!GameFound || !InGame) state.SkipWithError("the play screen was not read as play");
    state.counters["same_pixels"] = static_cast<double>(SameColourPixels.size());
    state.counters["other_pixels"] = static_cast<double>(OtherColourPixels.size());
}

// The game already found: the reading in play that autoplay makes at every tick.
void BM_ReadScreen_Play(benchmark::State& state) {
    PictureReader reader;
    reader.Show(PlayWindow());
    StateString reading = reader.ReadUntilFound();
    for (auto _ : state) benchmark::DoNotOptimize(reading = reader.Read());
    CheckPlay(state);
}

// The first reading of a fresh reader, which searches the phases' regions for the game.
void BM_ReadScreen_First(benchmark::State& state) {
    StateString reading;
    for (auto _ : state) {
        state.PauseTiming();
        PictureReader reader;
        reader.Show(PlayWindow());
        state.ResumeTiming();
        benchmark::DoNotOptimize(reading = reader.ReadUntilFound());
    }
    CheckPlay(state);
}

}  // namespace

BENCHMARK(BM_ReadScreen_Play)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadScreen_First)->Unit(benchmark::kMillisecond);
