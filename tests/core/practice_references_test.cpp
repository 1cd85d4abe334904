// The practice game's reference bitmaps: the committed files, their sizes and the generator.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "tests/core/board_pictures.h"
#include "tools/board/bmpio.h"
#include "tools/board/references.h"

using namespace practice;

namespace {

// Sizes as the reader's tables give them (width x height).
struct SizeCase {
    // The template's id, which also names its file res/ref/<id>.bmp, and the bitmap's expected
    // width and height in pixels.
    int id, width, height;
};
// Forty-nine entries, each with a distinct id; the first test below requires the generator's
// catalogue to hold exactly these ids.
constexpr SizeCase kReaderSizes[] = {
    {157, 13, 13}, {166, 9, 9},   {169, 15, 15}, {172, 12, 27}, {175, 12, 27}, {176, 13, 9},  {185, 9, 9},
    {988, 23, 23}, {996, 7, 25},  {997, 6, 25},  {998, 7, 23},  {167, 21, 7},  {168, 21, 7},  {170, 21, 7},
    {171, 21, 7},  {173, 12, 27}, {174, 12, 27}, {177, 5, 13},  {178, 5, 13},  {186, 21, 7},  {187, 21, 7},
    {203, 13, 9},  {206, 30, 22}, {207, 23, 23}, {208, 22, 17}, {209, 23, 28}, {210, 16, 15}, {211, 15, 11},
    {212, 12, 11}, {213, 11, 16}, {179, 4, 4},   {180, 3, 3},   {181, 4, 4},   {182, 4, 4},   {183, 4, 4},
    {184, 3, 3},   {188, 3, 3},   {189, 3, 3},   {190, 3, 3},   {191, 3, 3},   {192, 3, 3},   {193, 4, 4},
    {194, 5, 5},   {195, 5, 4},   {196, 3, 3},   {197, 3, 3},   {198, 3, 3},   {199, 3, 3},   {200, 3, 3},
};

std::string ReadText(const std::string& path) {
    // Binary mode keeps the file's bytes as they are, so the exact line matching in the generator
    // test sees them unchanged.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(PracticeReferences, EveryTemplateOfTheReaderIsCommittedAtItsSize) {
    std::set<int> catalogue;
    for (const ReferenceEntry& s : References()) catalogue.insert(s.id);
    // The set drops repeated ids, so an equal size plus the per-id lookup below means the
    // catalogue and this table hold the same ids.
    EXPECT_EQ(catalogue.size(), std::size(kReaderSizes));
    for (const SizeCase& c : kReaderSizes) {
        SCOPED_TRACE(testing::Message() << "template " << c.id);
        EXPECT_TRUE(catalogue.count(c.id));
        // The file name is built from the bare id: template 988, for example, is read from
        // res/ref/988.bmp.
        const std::optional<Canvas> file = ReadBmpFile(practice_test::SourcePath("res/ref/" + std::to_string(c.id) + ".bmp"));
        ASSERT_TRUE(file.has_value());
        EXPECT_EQ(file->Width(), c.width);
        EXPECT_EQ(file->Height(), c.height);
    }
}

TEST(PracticeReferences, CommittedFilesAreWhatTheGeneratorMakes) {
    // A change to the art that is not regenerated (tools/board/make_references res) shows here.
    std::string rc = ReadText(practice_test::SourcePath("res/reference.rc"));
    for (const ReferenceEntry& s : References()) {
        SCOPED_TRACE(testing::Message() << "template " << s.id << ": " << s.what);
        const std::string path = practice_test::SourcePath("res/ref/" + std::to_string(s.id) + ".bmp");
        std::ifstream in(path, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The whole encoded file must match byte for byte, header included, not only the pixels it
        // decodes to.
        EXPECT_EQ(bytes, EncodeBmp(MakeReference(s)));
        const std::string line = std::to_string(s.id) + " BITMAP \"res/ref/" + std::to_string(s.id) + ".bmp\"\n";
        const size_t at = rc.find(line);
        EXPECT_NE(at, std::string::npos);
        // Only the first match is removed, so a second copy of the same line survives and fails
        // the comment-only check.
        if (at != std::string::npos) rc.erase(at, line.size());
    }
    // Nothing but the comment lines is left over.
    std::istringstream rest(rc);
    // rfind from position 0 only tests whether the line starts with //; a blank line in the middle
    // of the file fails this check too.
    for (std::string line; std::getline(rest, line);) EXPECT_EQ(line.rfind("//", 0), 0u) << line;
}

TEST(PracticeReferences, BallTemplatesHoldTheReadersPixels) {
    struct Pixel {
        int id, x, y;
        uint32_t rgb;
    } cases[] = {
        {179, 0, 0, 0x4BBDDD}, {179, 3, 3, 0x3DA5D6}, {195, 4, 3, 0xDB1733}, {195, 2, 1, 0xF492A9},
        {194, 1, 3, 0xFFFFFA}, {189, 1, 1, 0xFFFFFF}, {197, 2, 2, 0xE32FF9}, {200, 0, 2, 0xF17791},
    };
    for (const Pixel& c : cases) {
        SCOPED_TRACE(testing::Message() << "template " << c.id << " pixel (" << c.x << "," << c.y << ")");
        const std::optional<Canvas> file = ReadBmpFile(practice_test::SourcePath("res/ref/" + std::to_string(c.id) + ".bmp"));
        ASSERT_TRUE(file.has_value());
        const Rgb p = file->Get(c.x, c.y);
        // Packs the decoded pixel as 0xRRGGBB to compare with the table; r=1, g=2, b=3 would give
        // 0x010203.
        EXPECT_EQ((p.r << 16) | (p.g << 8) | p.b, static_cast<int>(c.rgb));
    }
}

TEST(PracticeReferences, BmpFilesRoundTrip) {
    Canvas c(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) c.Set(x, y, {static_cast<uint8_t>(x * 50), static_cast<uint8_t>(y * 80), 7});
    const std::vector<uint8_t> bytes = EncodeBmp(c);
    // A 54-byte header, then three rows of 5 pixels at 3 bytes each, 15 bytes padded to the next
    // multiple of 4: 54 + 48 = 102.
    EXPECT_EQ(bytes.size(), 54u + 3 * 16);  // rows of 15 bytes padded to 16
    const std::optional<Canvas> back = DecodeBmp(bytes);
    ASSERT_TRUE(back.has_value());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(back->Get(x, y), c.Get(x, y));
    // A file one byte short of the encoded length must be rejected as a whole rather than partly
    // decoded.
    EXPECT_FALSE(DecodeBmp(std::vector<uint8_t>(bytes.begin(), bytes.end() - 1)).has_value());
}
