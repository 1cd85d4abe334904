/*
 * Tests the glyph-learning aid: the CRC step and pixel checksum, the run text that forms a table
 * row, the dump-folder prefix taken from a module path, the developer log, and the dumper that
 * saves and logs each unseen glyph. The tests that touch files build their own TempDir, a
 * DeveloperLog inside it and a GlyphDumper on that log, then check the saved BMPs and the log
 * lines. The last test drives TextRecog with the dumper as its callback, so glyphs go from a drawn
 * scene through the reader into saved files and table rows.
 */
#include "screen/glyph_learning.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "glyph_scene.h"
#include "screen/glyph_table.h"
#include "screen/textrecog.h"

using namespace glyphtest;
namespace fs = std::filesystem;

namespace {

// A fresh folder per test, removed afterwards.
class TempDir {
public:
    // Names the folder after the suite and the test so that tests do not share one; remove_all
    // first clears anything an earlier crashed run left, so each test starts with an empty folder.
    TempDir() {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        path_ = fs::temp_directory_path() / (std::string("tarvo_") + info->test_suite_name() + "_" + info->name());
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    // Removes the folder and everything written into it, saved BMPs and logs included.
    ~TempDir() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Reads a text file into lines without their line breaks; a missing file gives an empty list.
std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Runs UpdateCrc32 over each byte from an all-ones register and returns the register with no final
// complement, so empty input gives 0xFFFFFFFF; every step is expected to return 0.
uint32_t CrcOf(std::string_view bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (char c : bytes) EXPECT_EQ(UpdateCrc32(static_cast<uint8_t>(c), &crc), 0);
    return crc;
}

}  // namespace

TEST(GlyphLearning, Crc32StepComplementsEveryByte) {
    EXPECT_EQ(CrcOf("abc"), 0xA6FFBCB0u);  // the standard CRC-32 of "abc" is 0x352441C2
    EXPECT_EQ(CrcOf("a"), 0xE8B7BE43u);    // one byte: the standard value
    EXPECT_EQ(CrcOf(""), 0xFFFFFFFFu);
}

TEST(GlyphLearning, PixelChecksumCoversPixelBytesOnly) {
    // 1 x 2 pixels: 3 bytes per row and 1 byte of padding, which does not count.
    CxImage image;
    MakeImage(&image, 1, 2, kBlack);
    SetPixel(image, 0, 0, CxRgb(3, 2, 1));  // top row: bytes 1, 2, 3 (blue first)
    SetPixel(image, 0, 1, CxRgb(6, 5, 4));
    // Writes into byte 3 of each stored row, the padding after the three pixel bytes, so a
    // checksum that read padding would come out different.
    image.GetBits(0)[3] = 0xAB;
    image.GetBits(1)[3] = 0xCD;
    uint32_t crc = 0;
    EXPECT_TRUE(ImagePixelCrc(image, &crc));
    // The expected order 1..6 shows the checksum reads the top row first, which is the last stored
    // row, blue byte first in each pixel.
    EXPECT_EQ(crc, CrcOf("\x01\x02\x03\x04\x05\x06"));

    CxImage palette;
    palette.Create(2, 2, 8, 0);
    // An 8-bit picture still reports success but hashes nothing, leaving the all-ones start value;
    // only an image with no bits fails.
    EXPECT_TRUE(ImagePixelCrc(palette, &crc));
    EXPECT_EQ(crc, 0xFFFFFFFFu);
    CxImage empty;
    EXPECT_FALSE(ImagePixelCrc(empty, &crc));
}

TEST(GlyphLearning, RunTextIsTheTableRowSyntax) {
    CxImage glyph;
    ImageFromArt(&glyph, {".#.", ".#."});
    // Each row lists its runs from the left, background first, then 0: '.#.' gives 1,1,1,0, twice
    // here, and -1 follows the last row.
    EXPECT_EQ(GlyphRunText(glyph, kBlack), ",1,1,1,0,1,1,1,0,-1");
    ScoreGlyphImage(&glyph, 9, '7');
    const std::string text = GlyphRunText(glyph, kBlack);
    EXPECT_EQ(text.front(), ',');
    // A scored glyph's last row also ends in its 0, followed by the closing -1.
    EXPECT_EQ(text.substr(text.size() - 5), ",0,-1");
    CxImage palette;
    palette.Create(2, 2, 8, 0);
    // A palette picture yields no run text at all.
    EXPECT_EQ(GlyphRunText(palette, kBlack), "");
}

TEST(GlyphLearning, DumpPrefix) {
    struct Case {
        const char* path;
        const char* expected;
    } cases[] = {
        {"C:\\Work\\Release\\reader.exe", "C:\\Work\\unknown\\new_lett_"},
        {"C:\\Ravok\\Release\\tarvo.exe", "C:\\Ravok\\unknown\\new_lett_"},  // only the last R counts
        {"C:\\Ravok\\bin\\tarvo.exe", "C:\\unknown\\new_lett_"},
        {"c:\\tools\\tarvo.exe", "unknown\\new_lett_"},  // no R: nothing kept
        {"", "unknown\\new_lett_"},
    };
    // Keeps the text before the last capital R and appends unknown\new_lett_:
    // C:\Work\Release\reader.exe keeps C:\Work\, while lower-case r never counts.
    for (const Case& c : cases) EXPECT_EQ(DumpPrefixFromModulePath(c.path), c.expected) << c.path;
}

TEST(GlyphLearning, LogFirstLineOfARunReplacesThePreviousLog) {
    TempDir dir;
    const fs::path file = dir.path() / "DebugLog.txt";
    // Seeds the file with an earlier run's text to show that the first write truncates instead of
    // appending.
    std::ofstream(file) << "left from an earlier run\n";
    {
        DeveloperLog log(file.string());
        log.Write("first %d", 1);
        log.Write("second %s", "line");
        EXPECT_EQ(Lines(file), (std::vector<std::string>{"first 1", "second line"}));
    }
    // A new DeveloperLog on the same path truncates again on its first Write; later writes of one
    // object append.
    DeveloperLog nextRun(file.string());
    nextRun.Write("%s", "again");
    EXPECT_EQ(Lines(file), std::vector<std::string>{"again"});

    // A file that cannot be opened loses its line; nothing else happens.
    DeveloperLog nowhere((dir.path() / "missing" / "DebugLog.txt").string());
    nowhere.Write("lost");
    // The failed write does not create the missing folder.
    EXPECT_FALSE(fs::exists(dir.path() / "missing"));
}

TEST(GlyphLearning, LogLinesAreCutToTheBuffer) {
    TempDir dir;
    const fs::path file = dir.path() / "DebugLog.txt";
    DeveloperLog log(file.string());
    // The text is 100 characters longer than the buffer: the line keeps kDebugLogBufferSize - 1 of
    // them, and the next Write still starts a line of its own.
    const std::string longText(kDebugLogBufferSize + 100, 'x');
    log.Write("%s", longText.c_str());
    log.Write("after");
    const std::vector<std::string> lines = Lines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(kDebugLogBufferSize - 1, 'x'));
    EXPECT_EQ(lines[1], "after");
}

TEST(GlyphLearning, EachGlyphSavedAndLoggedOnceNumberedWithoutGaps) {
    TempDir dir;
    DeveloperLog log((dir.path() / "DebugLog.txt").string());
    GlyphDumper dumper(&log);
    const std::string prefix = (dir.path() / "new_lett_").string();

    // Glyphs as the reader cuts them, not binarised: grey levels within tolerance are ink.
    CxImage a, b, aAgain, blank, c;
    ImageFromArt(&a, {".#.", ".#."});
    // b's ink differs from white by at most 20 per channel, inside the tolerance 25 passed to
    // Dump, so it masks as ink.
    ImageFromArt(&b, {".##.", ".#.."}, CxRgb(240, 250, 235));
    ImageFromArt(&aAgain, {".#.", ".#."}, CxRgb(231, 231, 231));  // masks to the same picture as a
    ImageFromArt(&blank, {"...", "..."});
    ImageFromArt(&c, {".#.", "..."});
    // Five dumps, but aAgain repeats a after masking and blank holds no ink, so only a, b and c
    // are saved, as 1, 2 and 3.
    for (const CxImage* glyph : {&a, &b, &aAgain, &blank, &c}) dumper.Dump(*glyph, kWhite, kBlack, 25, prefix);

    EXPECT_EQ(dumper.Counter(), 3);
    for (int n = 1; n <= 3; ++n) EXPECT_TRUE(fs::exists(prefix + std::to_string(n) + ".bmp")) << n;
    EXPECT_FALSE(fs::exists(prefix + "4.bmp"));
    const std::vector<std::string> lines = Lines(dir.path() / "DebugLog.txt");
    ASSERT_EQ(lines.size(), 3u);
    CxImage masked;
    // Recomputes the value the dumper logs after case: the CRC of the masked picture, not of the
    // grey original.
    MaskImage(a, kWhite, kBlack, 25, &masked);
    uint32_t crc = 0;
    ImagePixelCrc(masked, &crc);
    char expected[128];
    std::snprintf(expected, sizeof expected, "case 0x%x: return 'new lett 1' ; ,1,1,1,0,1,1,1,0,-1", crc);
    EXPECT_EQ(lines[0], expected);
    EXPECT_NE(lines[1].find("'new lett 2' ; ,1,2,1,0,1,1,2,0,-1"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("'new lett 3' ; ,1,1,1,0,3,0,-1"), std::string::npos) << lines[2];

    // The saved file is the binarised glyph: a 3 x 2 24-bit BMP.
    std::ifstream saved(prefix + "1.bmp", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    // 14-byte file header, 40-byte info header and two rows of 3 pixels at 3 bytes each, padded
    // from 9 to 12 bytes.
    EXPECT_EQ(bytes.size(), 14u + 40u + 2 * 12u);
}

TEST(GlyphLearning, AFileThatCannotBeWrittenKeepsItsNumber) {
    TempDir dir;
    DeveloperLog log((dir.path() / "DebugLog.txt").string());
    GlyphDumper dumper(&log);
    CxImage a, b;
    ImageFromArt(&a, {"#."});
    ImageFromArt(&b, {".#"});
    const std::string missingFolder = (dir.path() / "unknown" / "new_lett_").string();
    // The folder does not exist yet, so this save fails.
    dumper.Dump(a, kWhite, kBlack, 25, missingFolder);
    dumper.Dump(a, kWhite, kBlack, 25, missingFolder);  // not tried again
    fs::create_directories(dir.path() / "unknown");
    dumper.Dump(b, kWhite, kBlack, 25, missingFolder);
    // The failed save still used number 1 and logged its line, so b becomes 2.
    EXPECT_EQ(dumper.Counter(), 2);
    EXPECT_FALSE(fs::exists(missingFolder + "1.bmp"));
    EXPECT_TRUE(fs::exists(missingFolder + "2.bmp"));
    EXPECT_EQ(Lines(dir.path() / "DebugLog.txt").size(), 2u);  // the line is logged all the same
}

TEST(GlyphLearning, PaletteGlyphsAreSavedButNotLogged) {
    TempDir dir;
    DeveloperLog log((dir.path() / "DebugLog.txt").string());
    GlyphDumper dumper(&log);
    CxImage palette;
    palette.Create(3, 2, 8, 0);
    palette.GetPalette()[1] = CxRgbQuad{255, 255, 255, 0};
    // Sets palette entry 1 to white and one pixel to it, giving the glyph one ink pixel.
    palette.SetPixelIndex(1, 1, 1);
    const std::string prefix = (dir.path() / "new_lett_").string();
    dumper.Dump(palette, kWhite, kBlack, 25, prefix);
    EXPECT_EQ(dumper.Counter(), 1);
    EXPECT_TRUE(fs::exists(prefix + "1.bmp"));
    // No log file appears, so not even an empty line was written for this glyph.
    EXPECT_FALSE(fs::exists(dir.path() / "DebugLog.txt"));
}

TEST(GlyphLearning, ReadingWithTheAidOn) {
    // A reading against a section without glyphs hands every glyph to the aid; repeated digits are
    // saved and logged once.
    TempDir dir;
    DeveloperLog log((dir.path() / "DebugLog.txt").string());
    GlyphDumper dumper(&log);
    const std::string prefix = (dir.path() / "new_lett_").string();
    CxImage scene;
    MakeImage(&scene, 200, 60, kBlack);
    ASSERT_TRUE(DrawScoreText(PixelsOf(scene), 20, 20, 13, "31013"));
    TextRecog reader;
    // No glyph table is passed, so no glyph matches: each of the five digits reads as '.' and is
    // handed to the callback.
    reader.Init(nullptr, 0, 0, kGlyphSetTokens);
    const std::string text = reader.ReadText(
        CaptureFrom(scene), Rect{10, 10, 107, 33}, kWhite, kBlack,
        [&](const CxImage& glyph) { dumper.Dump(glyph, kWhite, kBlack, 25, prefix); }, 25, 1, true);
    EXPECT_EQ(text, ".....");
    // Five glyphs reach the dumper, but 3 and 1 repeat, so only 3, 1 and 0 are saved.
    EXPECT_EQ(dumper.Counter(), 3);
    const std::vector<std::string> lines = Lines(dir.path() / "DebugLog.txt");
    ASSERT_EQ(lines.size(), 3u);
    // The logged rows are the table's: the 13-row '3' logged first matches the table's glyph.
    CxImage three;
    ScoreGlyphImage(&three, 13, '3');
    EXPECT_NE(lines[0].find("'new lett 1' ; " + GlyphRunText(three, kBlack)), std::string::npos) << lines[0];
}
