// The score reading: one 98 x 24 area read as the score reader does, and the table lookup alone for
// the glyph found last in the table.
#include <benchmark/benchmark.h>

#include <string>

#include "screen/glyph_table.h"
#include "screen/score_font.h"
#include "screen/textrecog.h"
#include "screen/ximage.h"

namespace {

// A black 98 x 24 picture with text drawn in the score font, height pixels tall, from column 2 and
// top row 23 - height (6 for height 17). The view starts at GetBits(23), the stored row that is
// the top on screen, with a negative stride, so DrawScoreText counts rows from the top.
void ScoreArea(CxImage* area, int height, const std::string& text) {
    area->Create(98, 24, 24, 0);
    std::fill(area->GetDIB() + sizeof(CxBitmapInfoHeader), area->GetDIB() + area->GetSize(), 0);
    const ScorePixels pixels{area->GetBits(23), 98, 24, -static_cast<std::ptrdiff_t>(area->GetEffWidth()), 3};
    DrawScoreText(pixels, 2, 23 - height, height, text);
}

// Copies the inclusive rectangle r (left 1 to right 6 is 6 wide) into a new 24-bit image, turning
// top-down row numbers into bottom-up stored rows on both sides; returns false when Create fails.
bool Copy(const CxImage& from, const Rect& r, CxImage* to) {
    const int w = r.right - r.left + 1, h = r.bottom - r.top + 1;
    if (to->Create(w, h, 24, 0) == nullptr) return false;
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = from.GetBits(from.GetHeight() - 1 - (r.top + y)) + 3 * r.left;
        std::copy(src, src + 3 * w, to->GetBits(to->GetHeight() - 1 - y));
    }
    return true;
}

// Reads "98765432" at heights 17 and 9 over the whole area, 0 to 97 by 0 to 23, in white; the
// remaining ReadText arguments are passed as they stand.
void BM_ReadScore(benchmark::State& state) {
    const int height = static_cast<int>(state.range(0));
    CxImage area;
    ScoreArea(&area, height, "98765432");
    TextRecog reader;
    reader.Init(nullptr, 0, 0, kGlyphSetScore);
    const GlyphCapture capture = [&area](const Rect& r, CxImage* out) { return Copy(area, r, out); };
    for (auto _ : state) {
        std::string text = reader.ReadText(capture, Rect{0, 0, 97, 23}, CxRgb(255, 255, 255), 0, {}, 25, 1, true);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_ReadScore)->Arg(17)->Arg(9);

// Cuts the 6 x 9 '1' drawn at height 9 (top row 14 = 23 - 9) and times only its table lookup; the
// run stops with an error when the lookup does not give '1'.
void BM_MatchLastGlyph(benchmark::State& state) {
    CxImage glyph;
    ScoreArea(&glyph, 9, "1");  // learned last
    CxImage cut;
    Copy(glyph, Rect{1, 14, 6, 22}, &cut);
    GlyphSignature signature;
    BuildGlyphSignature(cut, 0, &signature);
    if (MatchGlyphSignature(GlyphTable(), kGlyphSetScore, signature) != '1') state.SkipWithError("not read as 1");
    for (auto _ : state) benchmark::DoNotOptimize(MatchGlyphSignature(GlyphTable(), kGlyphSetScore, signature));
}
BENCHMARK(BM_MatchLastGlyph);

}  // namespace
