// The glyph reader on real GDI: a window paints a score in the score font, a snapshot of it is taken
// and the reader reads the score area through CaptureRect and MaskColour's rule. Also registered for
// a 16-bit screen.
#include "screen/textrecog_win.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "framework/gdi_win.h"
#include "screen/capture_win.h"
#include "screen/match.h"
#include "screen/score_font.h"
#include "screen/ximage_win.h"
#include "tests/win/dib.h"
#include "tests/win/test_window.h"

namespace {

constexpr int kClientWidth = 400, kClientHeight = 300;
// The score area in window coordinates (a popup window: window and client coordinates agree).
constexpr Rect kArea{150, 80, 247, 103};
constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);

// The window's picture: 32-bit pixels, rows from the top.
struct Picture {
    std::vector<uint8_t> pixels = std::vector<uint8_t>(kClientWidth * kClientHeight * 4);

    void Clear() {
        for (int y = 0; y < kClientHeight; ++y)
            for (int x = 0; x < kClientWidth; ++x) {
                const bool inArea = x >= kArea.left && x <= kArea.right && y >= kArea.top && y <= kArea.bottom;
                uint8_t* p = &pixels[(y * kClientWidth + x) * 4];
                p[0] = inArea ? 0 : 160;  // blue
                p[1] = inArea ? 0 : 90;
                p[2] = inArea ? 0 : 40;
            }
    }
    void DrawScore(int x, int y, int height, const std::string& text) {
        ASSERT_TRUE(DrawScoreText(ScorePixels{pixels.data(), kClientWidth, kClientHeight, kClientWidth * 4, 4}, kArea.left + x,
                                  kArea.top + y, height, text));
    }
    // Moves every channel of the area by up to the reader's tolerance, in steps a 16-bit screen keeps.
    void AddNoise(std::mt19937& random) {
        for (int y = kArea.top; y <= kArea.bottom; ++y)
            for (int x = kArea.left; x <= kArea.right; ++x)
                for (int ch = 0; ch < 3; ++ch) {
                    uint8_t& v = pixels[(y * kClientWidth + x) * 4 + ch];
                    if (random() % 2) v = v == 255 ? 231 : 24;
                }
    }
    void Paint(HDC dc, const RECT&) const {
        const BITMAPINFO info = TopDownBitmapInfo(kClientWidth, kClientHeight, 32);
        ::SetDIBitsToDevice(dc, 0, 0, kClientWidth, kClientHeight, 0, 0, 0, kClientHeight, pixels.data(), &info, DIB_RGB_COLORS);
    }
};

// Owns WindowSnapshot for one test.
struct Snapshot {
    explicit Snapshot(HWND window) { SnapshotWindow(window, &WindowSnapshot); }
    ~Snapshot() {
        if (WindowSnapshot) ::DeleteObject(WindowSnapshot);
        WindowSnapshot = nullptr;
    }
};

std::vector<std::string> Lines(const char* path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

TEST(TextRecogWin, ReadsScoresFromTheWindowSnapshot) {
    Picture picture;
    TestWindow window({100, 100, 100 + kClientWidth, 100 + kClientHeight}, WS_POPUP | WS_VISIBLE, "TarvoTestWindow", "score",
                      [&picture](HDC dc, const RECT& client) { picture.Paint(dc, client); });
    ASSERT_NE(window.hwnd(), nullptr);
    TextRecog reader;
    std::mt19937 random(4);
    for (int height : kScoreFontHeights)
        for (int k = 0; k < 4; ++k) {
            const std::string text = std::to_string(std::uniform_int_distribution<int>(0, 99999999)(random));
            const int width = ScoreTextWidth(text, height);
            const int x = 1 + std::uniform_int_distribution<int>(0, 96 - width)(random);
            picture.Clear();
            picture.DrawScore(x, 23 - height, height, text);
            if (k % 2) picture.AddNoise(random);
            window.Flush();
            Snapshot snapshot(window.hwnd());
            reader.Init(window.hwnd(), 353, 251, kGlyphSetScore);
            const std::string read = reader.ReadText(kArea, kWhite, kBlack, false, 25, 1, true);
            EXPECT_EQ(read, text) << "height " << height << (k % 2 ? " with noise" : "");
            EXPECT_EQ(TextRecog::ToNumber(read), std::stoi(text));
        }

    // The token set right after: no glyphs, only dots; and the score set again after that.
    picture.Clear();
    picture.DrawScore(10, 4, 13, "1250");
    window.Flush();
    Snapshot snapshot(window.hwnd());
    reader.Init(window.hwnd(), 0, 0, kGlyphSetTokens);
    EXPECT_EQ(reader.ReadText(kArea, kWhite, kBlack, false, 25, 1, true), "....");
    reader.Init(window.hwnd(), 0, 0, kGlyphSetScore);
    EXPECT_EQ(reader.ReadText(kArea, kWhite, kBlack, false, 25, 1, true), "1250");
}

TEST(TextRecogWin, LearningModeSavesAndLogsUnknownGlyphs) {
    // The dump folder is the program's path up to its last capital R, then "unknown\"; the log has
    // its fixed place.
    const std::string prefix = MakeDumpPrefix();
    const std::string name = "unknown\\new_lett_";
    ASSERT_GE(prefix.size(), name.size());
    ASSERT_EQ(prefix.substr(prefix.size() - name.size()), name);
    const std::string folder = prefix.substr(0, prefix.size() - 9);
    ::CreateDirectoryA(folder.c_str(), nullptr);
    {
        std::ofstream old(kDeveloperLogPath);
        ASSERT_TRUE(old) << "no folder for " << kDeveloperLogPath;
        old << "an earlier run's line\n";
    }
    const int before = ProcessGlyphDumper().Counter();

    Picture picture;
    TestWindow window({100, 100, 100 + kClientWidth, 100 + kClientHeight}, WS_POPUP | WS_VISIBLE, "TarvoTestWindow", "score",
                      [&picture](HDC dc, const RECT& client) { picture.Paint(dc, client); });
    picture.Clear();
    picture.DrawScore(10, 4, 12, "3113");
    window.Flush();
    Snapshot snapshot(window.hwnd());
    TextRecog reader;
    reader.Init(window.hwnd(), 0, 0, kGlyphSetTokens);  // knows no glyph
    EXPECT_EQ(reader.ReadText(kArea, kWhite, kBlack, true, 25, 1, true), "....");

    EXPECT_EQ(ProcessGlyphDumper().Counter(), before + 2);
    for (int n = before + 1; n <= before + 2; ++n) {
        const std::string file = prefix + std::to_string(n) + ".bmp";
        HANDLE h = ::CreateFileA(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_NE(h, INVALID_HANDLE_VALUE) << file;
        if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
        ::DeleteFileA(file.c_str());
    }
    ::RemoveDirectoryA(folder.c_str());
    const std::vector<std::string> lines = Lines(kDeveloperLogPath);
    ASSERT_EQ(lines.size(), 2u);  // the earlier run's log is gone
    EXPECT_NE(lines[0].find("return 'new lett " + std::to_string(before + 1) + "' ; ,"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("return 'new lett " + std::to_string(before + 2) + "' ; ,"), std::string::npos) << lines[1];
    ::DeleteFileA(kDeveloperLogPath);
}

TEST(TextRecogWin, BitmapForms) {
    Dib32 dib(3, 2, kBlack);
    dib.Set(1, 0, kWhite);
    dib.Set(2, 1, RGB(240, 250, 230));

    // FindColourPixel reads the shared template tolerance.
    POINT found{7, 7};
    MatchTolerance = 0;
    EXPECT_TRUE(FindColourPixel(dib.Get(), kWhite, &found, 0, 0, 3, 2, 1, 1, false));
    EXPECT_EQ(found.x, 1);
    EXPECT_EQ(found.y, 0);
    {
        const MatchToleranceScope tolerance(25);
        EXPECT_TRUE(FindColourPixel(dib.Get(), kWhite, &found, 0, 0, 3, 2, 1, 1, false));
        EXPECT_EQ(found.x, 2);
        EXPECT_EQ(found.y, 1);
    }
    found = POINT{7, 7};
    EXPECT_FALSE(FindColourPixel(dib.Get(), kWhite, &found, 3, 0, 5, 2, 1, 0, false));
    EXPECT_EQ(found.x, 7);

    // Columns of a masked bitmap, and one glyph recognised from a bitmap.
    EXPECT_EQ(TextRecog::FindGlyphStart(dib.Get(), 0, 0, 2, 1, 0, kWhite), 0);
    EXPECT_EQ(TextRecog::FindBlankColumn(dib.Get(), 0, 0, 2, 1, 1, kWhite), 2);  // near-white is no ink here

    // The checksum and the file of the same picture.
    CxImage image;
    CreateFromHBITMAP(image, dib.Get());
    uint32_t fromImage = 0, fromBitmap = 0;
    ASSERT_TRUE(ImagePixelCrc(image, &fromImage));
    EXPECT_TRUE(BitmapPixelCrc(dib.Get(), &fromBitmap));
    EXPECT_EQ(fromBitmap, fromImage);
    EXPECT_FALSE(BitmapPixelCrc(nullptr, &fromBitmap));
    const char* path = "textrecog_win_test.bmp";
    ASSERT_TRUE(SaveBitmapToFile(dib.Get(), path));
    std::ifstream saved(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    saved.close();
    EXPECT_EQ(bytes.size(), 78u);  // 14 + 40 + 2 rows of 12 bytes
    ::DeleteFileA(path);
    EXPECT_FALSE(SaveBitmapToFile(nullptr, path));
}

TEST(TextRecogWin, RecogniseGlyphFromABitmap) {
    const ScoreGlyph& g = *FindScoreGlyph(10, '4');
    Dib32 dib(g.width + 2, g.height, kBlack);
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            if (g.Ink(x, y)) dib.Set(x + 1, y, RGB(235, 240, 250));
    TextRecog reader;
    reader.Init(nullptr, 0, 0, kGlyphSetScore);
    EXPECT_EQ(reader.RecogniseGlyph(dib.Get(), kWhite, kBlack, 25), '4');
    EXPECT_EQ(reader.RecogniseGlyph(dib.Get(), kWhite, kBlack, 4), '.');  // no ink within 4
}
