// The learning run that section 2002 of the glyph table comes from: draws each score of a training
// file in the score font into a 98 x 24 score area, reads it with the glyph reader as the score
// reader does (white on black, tol 25, advance 1, trimRows) against a score section that knows no
// glyph yet, and lets the learning aid save and log every glyph. Writes OUTDIR/DebugLog.txt (the
// learning aid's log), OUTDIR/unknown/new_lett_N.bmp and OUTDIR/labels.txt, the digit each numbered
// glyph shows ("N digit" per line), as the developer who looked at the pictures would write it.
//
//   glyph_learn TRAINING OUTDIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "screen/glyph_learning.h"
#include "screen/glyph_table.h"
#include "screen/score_font.h"
#include "screen/textrecog.h"
#include "screen/ximage.h"

namespace {

constexpr int kAreaWidth = 98, kAreaHeight = 24;
constexpr CxColorRef kInk = CxRgb(255, 255, 255), kBackground = CxRgb(0, 0, 0);
// The score section as it stood before anything was learned.
constexpr int32_t kUnlearnedTable[] = {kGlyphSetTokens, 2, 1, kGlyphSectionEnd, kGlyphSetScore, 9, 1, kGlyphSectionEnd};

int Fail(const std::string& message) {
    std::fprintf(stderr, "glyph_learn: %s\n", message.c_str());
    return 1;
}

// Crops an inclusive rectangle of a 24-bit picture; the reader's view of the frozen screen.
bool Crop(const CxImage& scene, const Rect& r, CxImage* out) {
    const int width = r.right - r.left + 1, height = r.bottom - r.top + 1;
    if (width <= 0 || height <= 0 || r.left < 0 || r.top < 0 || r.right >= static_cast<int>(scene.GetWidth()) ||
        r.bottom >= static_cast<int>(scene.GetHeight()) || out->Create(width, height, 24, 0) == nullptr)
        return false;
    for (int y = 0; y < height; ++y) {
        const uint8_t* from = scene.GetBits(scene.GetHeight() - 1 - (r.top + y)) + 3 * r.left;
        uint8_t* to = out->GetBits(out->GetHeight() - 1 - y);
        std::copy(from, from + 3 * width, to);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return Fail("usage: glyph_learn TRAINING OUTDIR");
    std::ifstream training(argv[1]);
    if (!training) return Fail(std::string("cannot read ") + argv[1]);
    const std::filesystem::path out = argv[2];
    std::filesystem::create_directories(out / "unknown");

    DeveloperLog log((out / "DebugLog.txt").string());
    GlyphDumper dumper(&log);
    const std::string prefix = (out / "unknown" / "new_lett_").string();

    TextRecog reader;
    reader.Init(nullptr, 0, 0, kGlyphSetScore);
    CxImage scene;
    scene.Create(kAreaWidth, kAreaHeight, 24, 0);
    const Rect area{0, 0, kAreaWidth - 1, kAreaHeight - 1};

    std::set<std::pair<int, char>> seen;
    std::vector<char> labels;
    std::string line;
    for (int lineNumber = 1; std::getline(training, line); ++lineNumber) {
        std::istringstream fields(line);
        int height = 0;
        std::string digits;
        if (line.empty() || line[0] == '#') continue;
        if (!(fields >> height >> digits)) return Fail("line " + std::to_string(lineNumber) + ": want HEIGHT DIGITS");
        const int width = ScoreTextWidth(digits, height);
        // A blank column on each side and the area's last row free, as the reader needs.
        if (width < 0 || width > kAreaWidth - 2 || height > kAreaHeight - 1)
            return Fail("line " + std::to_string(lineNumber) + ": not a score that fits the area");

        std::fill(scene.GetBits(0), scene.GetBits(0) + scene.GetEffWidth() * kAreaHeight, 0);
        const ScorePixels pixels{scene.GetBits(kAreaHeight - 1), kAreaWidth, kAreaHeight,
                                 -static_cast<std::ptrdiff_t>(scene.GetEffWidth()), 3};
        DrawScoreText(pixels, (kAreaWidth - width) / 2, (kAreaHeight - height) / 2, height, digits);

        const std::string text = reader.ReadText(
            [&](const Rect& r, CxImage* image) { return Crop(scene, r, image); }, area, kInk, kBackground,
            [&](const CxImage& glyph) { dumper.Dump(glyph, kInk, kBackground, 25, prefix); }, 25, 1, true, kUnlearnedTable);
        if (text != std::string(digits.size(), '.'))
            return Fail("line " + std::to_string(lineNumber) + ": read " + text + " before learning");
        for (char d : digits)
            if (seen.insert({height, d}).second) labels.push_back(d);
        // One picture per digit and height: the aid numbers exactly the new ones.
        if (dumper.Counter() != static_cast<int>(labels.size()))
            return Fail("line " + std::to_string(lineNumber) + ": " + std::to_string(dumper.Counter()) + " glyphs saved for " +
                        std::to_string(labels.size()) + " digit shapes");
    }

    std::ofstream labelFile(out / "labels.txt", std::ios::binary);
    for (size_t k = 0; k < labels.size(); ++k) labelFile << (k + 1) << ' ' << labels[k] << '\n';
    return labelFile ? 0 : Fail("cannot write labels.txt");
}
