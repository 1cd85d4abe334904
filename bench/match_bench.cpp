// Template search speed on the pictures the reader meets: a busy screen without the template, a flat
// area that agrees with the template everywhere but in its last row, a near-flat page (one off pixel
// in every 30 x 30 window) searched for a plain 30 x 30 template, at 640 x 512 and 1920 x 1080, and
// the game finder's tolerant search at the window's right edge. The *_PlainScan variants run the
// plain row-by-row scan on the same input for comparison.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/screen_picture.h"
#include "screen/match.h"
#include "tests/core/match_reference.h"

namespace {

// All the pictures the benchmarks search, built in the constructor from the deterministic
// generators of screen_picture.h, so every run and both variants of each pair see the same pixels.
struct Inputs {
    CxImage busy, marble, flat, flatTemplate, edge, grip, nearFlat, nearFlat1080, plain;
    Inputs() {
        bench::BrowserPicture(busy);
        bench::MarbleTemplate(marble);
        flat.Create(640, 512, 24, 0);
        bench::FillRect(flat, 0, 0, 640, 512, 90, 120, 160);
        flatTemplate.Create(13, 13, 24, 0);
        bench::FillRect(flatTemplate, 0, 0, 13, 13, 90, 120, 160);
        // Only row 12 (y from 12 to 13) turns red: the flat picture matches the template's first
        // twelve rows at every position and differs only in its last row, so a scan that compares
        // rows in order does almost the whole template before it rejects a position.
        bench::FillRect(flatTemplate, 0, 12, 13, 13, 200, 40, 40);
        bench::RightEdgePicture(edge);
        bench::GripTemplate(grip);
        bench::NearFlatPicture(nearFlat, 640, 512);
        bench::NearFlatPicture(nearFlat1080, 1920, 1080);
        // The plain template has the near-flat page's colour, 250 grey, and is 30 x 30, so each
        // position on the page covers exactly one 190 pixel and fails by that one pixel.
        bench::PlainTemplate(plain, 30, 30, 250, 250, 250);
    }
};

// Built on the first call and then shared by every benchmark, so building the pictures stays
// outside the timed loops; a function-local static is initialised only once.
const Inputs& Get() {
    static const Inputs inputs;
    return inputs;
}

// Stops the run with an error when found is true: every input here is built so that the template
// fits nowhere, and a match would time another path of the search.
void Require(bool found, benchmark::State& state) {
    if (found) state.SkipWithError("the template was found: the input is not what this benchmark measures");
}

// The busy browser picture searched for the marble template, whose colours all occur in the
// picture but never in its arrangement; the Require check sits inside the timed loop, so its cost
// is timed with the search.
void BM_MatchTemplate_NoMatch(benchmark::State& state) {
    const Inputs& in = Get();
    Point centre;
    for (auto _ : state) {
        const bool found = MatchImage(in.busy, in.marble, 25, &centre);
        benchmark::DoNotOptimize(found);
        Require(found, state);
    }
}

// The same input through ReferenceMatch with its tolerant flag false and 0 as its extra argument,
// the plain row-by-row scan; its result is not checked.
void BM_MatchTemplate_NoMatch_PlainScan(benchmark::State& state) {
    const Inputs& in = Get();
    Point centre;
    for (auto _ : state) benchmark::DoNotOptimize(ReferenceMatch(in.busy, in.marble, 25, false, 0, &centre));
}

void BM_MatchTemplate_Flat(benchmark::State& state) {
    const Inputs& in = Get();
    Point centre;
    for (auto _ : state) {
        const bool found = MatchImage(in.flat, in.flatTemplate, 25, &centre);
        benchmark::DoNotOptimize(found);
        Require(found, state);
    }
}

void BM_MatchTemplate_Flat_PlainScan(benchmark::State& state) {
    const Inputs& in = Get();
    Point centre;
    for (auto _ : state) benchmark::DoNotOptimize(ReferenceMatch(in.flat, in.flatTemplate, 25, false, 0, &centre));
}

// The 640 x 512 near-flat page, where every position misses the plain template by exactly one
// pixel.
void BM_MatchTemplate_NearFlat(benchmark::State& state) {
    const Inputs& in = Get();
    Point centre;
    for (auto _ : state) {
        const bool found = MatchImage(in.nearFlat, in.plain, 25, &centre);
        benchmark::DoNotOptimize(found);
        Require(found, state);
    }
}

void BM_MatchTemplate_NearFlat_PlainScan(benchmark::State& state) {
    const Inputs& in = Get();
    Point centre;
    for (auto _ : state) benchmark::DoNotOptimize(ReferenceMatch(in.nearFlat, in.plain, 25, false, 0, &centre));
}

// The same page at 1920 x 1080, 2,073,600 pixels against 327,680, about 6.3 times as many, to show
// how the search grows with the screen.
void BM_MatchTemplate_NearFlat1080(benchmark::State& state) {
    const Inputs& in = Get();
    Point centre;
    for (auto _ : state) {
        const bool found = MatchImage(in.nearFlat1080, in.plain, 25, &centre);
        benchmark::DoNotOptimize(found);
        Require(found, state);
    }
}

void BM_MatchTemplate_NearFlat1080_PlainScan(benchmark::State& state) {
    const Inputs& in = Get();
    Point centre;
    for (auto _ : state) benchmark::DoNotOptimize(ReferenceMatch(in.nearFlat1080, in.plain, 25, false, 0, &centre));
}

// The finder's tolerant search, with 15 as its extra argument, for the 23 x 23 grip in the 55 x
// 305 right edge, which holds a scroll bar and text but no grip lines.
void BM_MatchTemplateTolerant(benchmark::State& state) {
    const Inputs& in = Get();
    Point centre;
    for (auto _ : state) {
        const bool found = MatchImageTolerant(in.edge, in.grip, 25, 15, &centre);
        benchmark::DoNotOptimize(found);
        Require(found, state);
    }
}

// The tolerant flag true and the same 15 give the plain scan the arguments of MatchImageTolerant.
void BM_MatchTemplateTolerant_PlainScan(benchmark::State& state) {
    const Inputs& in = Get();
    Point centre;
    for (auto _ : state) benchmark::DoNotOptimize(ReferenceMatch(in.edge, in.grip, 25, true, 15, &centre));
}

// Writes the benchmark pictures as BMP files to look at: TARVO_BENCH_PICTURES=directory.
[[maybe_unused]] const bool kPicturesWritten = [] {
    // Runs during static initialisation, before any benchmark; without the variable it returns
    // false and builds nothing. Only five of the pictures are written.
    const char* dir = std::getenv("TARVO_BENCH_PICTURES");
    if (!dir) return false;
    // Get hands out a const reference; Save is reached through the cast.
    Inputs& in = const_cast<Inputs&>(Get());
    const std::string base(dir);
    in.busy.Save((base + "/busy.bmp").c_str(), CxImage::kFormatBmp);
    in.marble.Save((base + "/marble.bmp").c_str(), CxImage::kFormatBmp);
    in.edge.Save((base + "/edge.bmp").c_str(), CxImage::kFormatBmp);
    in.grip.Save((base + "/grip.bmp").c_str(), CxImage::kFormatBmp);
    in.nearFlat.Save((base + "/near-flat.bmp").c_str(), CxImage::kFormatBmp);
    return true;
}();

}  // namespace

BENCHMARK(BM_MatchTemplate_NoMatch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MatchTemplate_NoMatch_PlainScan)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MatchTemplate_Flat)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MatchTemplate_Flat_PlainScan)->Unit(benchmark::kMicrosecond);
// The near-flat pairs report in milliseconds, the others in microseconds.
BENCHMARK(BM_MatchTemplate_NearFlat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchTemplate_NearFlat_PlainScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchTemplate_NearFlat1080)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchTemplate_NearFlat1080_PlainScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchTemplateTolerant)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MatchTemplateTolerant_PlainScan)->Unit(benchmark::kMicrosecond);
