/*
 * Tests the INI reader and writer: IniText parses text held in memory, finds the first entry of a
 * key in the first section of a name, and rewrites only the line a write touches. ParseProfileInt
 * turns values into 32-bit numbers, and the file functions and IniFileStore read and write through
 * the same rules on disk. The write tests check both the exact new text and that Find reads the
 * written value back, and the hand-edited sample checks that every other line survives byte for
 * byte and in order.
 */
#include "app/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Reads the bytes unchanged, CR characters included, so line breaks can be compared exactly.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes in binary so CRLF is stored as given.
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Splits on LF only, so each line of a CRLF file keeps a trailing '\r', which the hand-edited test
// allows for.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A file as a user may leave it after editing it by hand.
const std::string kHandEdited =
    "; Glimmerix settings, edited by hand\r\n"
    "stray=before any section\r\n"
    "\r\n"
    "[speed]\r\n"
    "  PlaySpeed:   =   7   \r\n"
    "PlaySpeed:=9\r\n"
    "   ; a comment with PlaySpeed:=3 in it\r\n"
    "Unknown=kept\r\n"
    "\r\n"
    "\r\n"
    "[ GENERAL ]\r\n"
    "AlwaysHint:=0\r\n"
    "NoEqualsSign\r\n"
    "Long=" +
    std::string(100000, 'x') +
    "\r\n"
    "\r\n"
    "[SOUND]\r\n"
    "SoundFile:=\"C:\\My Sounds\\a b.wav\"\r\n"
    "[SPEED]\r\n"
    "PlaySpeed:=4\r\n"
    "Other=second section of the name\r\n";

}  // namespace

TEST(IniText, Reads) {
    struct Case {
        const char* name;
        std::string text;
        const char* section;
        const char* key;
        std::optional<std::string> value;
    } cases[] = {
        {"plain", "[SPEED]\r\nPlaySpeed:=2\r\n", "SPEED", "PlaySpeed:", "2"},
        {"letter case of names", "[speed]\nplayspeed:=3\n", "SPEED", "PlaySpeed:", "3"},
        {"blanks around names and value", "  [SPEED]  \n\t PlaySpeed: \t=  4 \t\n", "SPEED", "PlaySpeed:", "4"},
        {"blanks inside the brackets", "[ SPEED ]\nPlaySpeed:=4\n", "SPEED", "PlaySpeed:", "4"},
        {"LF only", "[A]\nk=v\n", "A", "k", "v"},
        {"last line without break", "[A]\nk=v", "A", "k", "v"},
        {"blanks inside a value stay", "[A]\nk= a  b \n", "A", "k", "a  b"},
        {"double quotes", "[A]\nk=\" a b \"\n", "A", "k", " a b "},
        {"single quotes", "[A]\nk='x'\n", "A", "k", "x"},
        {"unmatched quote stays", "[A]\nk=\"x\n", "A", "k", "\"x"},
        {"one quote stays", "[A]\nk=\"\n", "A", "k", "\""},
        {"empty value", "[SOUND]\nSoundFile:=\n", "SOUND", "SoundFile:", ""},
        {"equals sign in the value", "[A]\nk=a=b\n", "A", "k", "a=b"},
        {"key without its colon is another key", "[SPEED]\nPlaySpeed=5\n", "SPEED", "PlaySpeed:", std::nullopt},
        {"a line without = is no entry", "[SOUND]\nSoundFile:\n", "SOUND", "SoundFile:", std::nullopt},
        {"first entry of a key", "[A]\nk=1\nk=2\n", "A", "k", "1"},
        {"first section of a name only", "[A]\nx=1\n[B]\nk=2\n[A]\nk=3\n", "A", "k", std::nullopt},
        {"entries before any section", "k=1\n[A]\n", "A", "k", std::nullopt},
        {"other section", "[A]\nk=1\n[B]\nj=2\n", "B", "k", std::nullopt},
        {"header without closing bracket is no header", "[A]\n[B\nk=1\n", "A", "k", "1"},
        {"text after the closing bracket", "[A] ; note\nk=1\n", "A", "k", "1"},
        {"comment line holding the key", "[A]\n; k=1\nk=2\n", "A", "k", "2"},
        {"byte order mark", "\xEF\xBB\xBF[A]\nk=1\n", "A", "k", "1"},
        {"missing section", "[A]\nk=1\n", "Z", "k", std::nullopt},
        {"empty text", "", "A", "k", std::nullopt},
    };
    // The cases pin the lookup rules: names match regardless of letter case and surrounding
    // blanks, the colon is part of the key, one pair of matching quotes is stripped, a byte order
    // mark is skipped, and a repeated section or key is never searched past its first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IniText(c.text).Find(c.section, c.key), c.value);
    }
}

TEST(IniText, DefaultsWhenMissing) {
    const IniText ini("[A]\nk=\nq=''\nn=12\n");
    EXPECT_EQ(ini.GetString("A", "missing", "Glimmerix.wav"), "Glimmerix.wav");
    EXPECT_EQ(ini.GetString("A", "k", "Glimmerix.wav"), "");  // present, empty
    EXPECT_EQ(ini.GetInt("A", "missing", 6), 6);
    // GetInt falls back to the default for an empty value and for '', which is empty once its
    // quotes are stripped, while GetString returns the present empty value itself.
    EXPECT_EQ(ini.GetInt("A", "k", 6), 6);  // an empty value is no number
    EXPECT_EQ(ini.GetInt("A", "q", 6), 6);
    EXPECT_EQ(ini.GetInt("A", "n", 6), 12);
}

TEST(IniText, ParsesIntegersLikeTheProfileFunctions) {
    struct Case {
        const char* value;
        int32_t expected;
    } cases[] = {
        {"2", 2},
        {"10", 10},
        {"-1", -1},
        {"+5", 5},
        {" \t 7", 7},
        {"12abc", 12},
        {"abc", 0},
        {"-", 0},
        {"- 5", 0},
        {"0x1F", 31},
        {"0o17", 15},
        {"0b101", 5},
        {"0X10", 0},  // upper-case prefixes are not prefixes
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MIN},  // 32-bit wrap-around
        {"4294967295", -1},
        {"4294967296", 0},
        {"-2147483648", INT32_MIN},
        {"0000000000000000000000000001", 1},      // 28 zeros and the 1: within 29 characters
        {"00000000000000000000000000000001", 0},  // the 1 lies beyond them
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Values are read in 32 bits, so 2147483648 wraps to INT32_MIN and 4294967296 to 0;
        // lower-case 0x, 0o and 0b select base 16, 8 and 2; reading stops at the first non-digit,
        // as 12abc gives 12; only the first 29 characters are examined.
        EXPECT_EQ(ParseProfileInt(c.value, 77), c.expected);
    }
    // Only the empty string returns the default 77; text with no digits, like abc, gives 0.
    EXPECT_EQ(ParseProfileInt("", 77), 77);
}

TEST(IniText, Writes) {
    struct Case {
        const char* name;
        std::string before;
        const char* section;
        const char* key;
        const char* value;
        std::string after;
    } cases[] = {
        {"new file", "", "SPEED", "PlaySpeed:", "2", "[SPEED]\r\nPlaySpeed:=2\r\n"},
        {"value replaced, the line's spacing kept", "[SPEED]\r\n  PlaySpeed: =  5  \r\n", "speed", "playspeed:", "7",
         "[SPEED]\r\n  PlaySpeed: =  7  \r\n"},
        {"empty value filled", "[SOUND]\nSoundFile:=\n[GAME]\n", "SOUND", "SoundFile:", "a.wav",
         "[SOUND]\nSoundFile:=a.wav\n[GAME]\n"},
        {"value emptied", "[SOUND]\nSoundFile:=a.wav\n", "SOUND", "SoundFile:", "", "[SOUND]\nSoundFile:=\n"},
        {"new key after the section's last entry", "[A]\nx=1\n; note\n\n[B]\ny=2\n", "A", "k", "v",
         "[A]\nx=1\nk=v\n; note\n\n[B]\ny=2\n"},
        {"new key in an empty section", "[A]\n\n[B]\n", "A", "k", "v", "[A]\nk=v\n\n[B]\n"},
        {"new key at the end without a final line break", "[A]\nx=1", "A", "k", "v", "[A]\nx=1\nk=v\n"},
        {"new section at the end", "[A]\r\nx=1\r\n", "B", "k", "v", "[A]\r\nx=1\r\n[B]\r\nk=v\r\n"},
        {"new section after a last line without break", "[A]\nx=1", "B", "k", "v", "[A]\nx=1\n[B]\nk=v\n"},
        {"first of duplicate keys", "[A]\nk=1\nk=2\n", "A", "k", "9", "[A]\nk=9\nk=2\n"},
        {"first of duplicate sections", "[A]\nx=1\n[B]\n[A]\nk=3\n", "A", "k", "9", "[A]\nx=1\nk=9\n[B]\n[A]\nk=3\n"},
        {"not the key of a comment", "[A]\n;k=1\n", "A", "k", "2", "[A]\n;k=1\nk=2\n"},
        {"byte order mark kept", "\xEF\xBB\xBF[A]\nk=1\n", "A", "k", "2", "\xEF\xBB\xBF[A]\nk=2\n"},
        {"blanks around the names dropped", "", " A ", " k ", "v", "[A]\r\nk=v\r\n"},
    };
    // The cases show where a write lands: an existing line keeps its own spelling and spacing with
    // only the value swapped, a new key follows the section's last entry ahead of trailing
    // comments and blank lines, a new section is appended with the file's own line break (CRLF for
    // a new file), and a missing final break is added first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IniText ini(c.before);
        EXPECT_TRUE(ini.WriteString(c.section, c.key, c.value));
        EXPECT_EQ(ini.Text(), c.after);
        // Reading back through Find checks that the written line parses to the same value.
        EXPECT_EQ(ini.Find(c.section, c.key), c.value);
    }
}

TEST(IniText, RefusesWhatWouldNotReadBackAsOneEntry) {
    struct Case {
        const char* section;
        const char* key;
        std::string value;
    } cases[] = {
        {"A", "k", "two\nlines"}, {"A", "k", "a\rb"}, {"A\nB", "k", "v"}, {"A", "k\rj", "v"}, {"A]", "k", "v"},
        {"A", "k=j", "v"},        {"A", "[k", "v"},   {"", "k", "v"},     {"A", "", "v"},     {"A", "  ", "v"},
    };
    const std::string text = "[A]\r\nk=1\r\n";
    // Each case would put a line break into the text, close the section header early, split the
    // key at '=', make the key look like a header, or leave a name empty; the write must fail and
    // leave the text exactly as it was.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.section << "] " << c.key << "=" << c.value);
        IniText ini(text);
        EXPECT_FALSE(ini.WriteString(c.section, c.key, c.value));
        EXPECT_EQ(ini.Text(), text);
    }
}

TEST(IniText, WritingOneKeyKeepsEveryOtherLineOfAHandEditedFile) {
    struct Case {
        const char* section;
        const char* key;
        const char* value;
        const char* replacedLine;  // the line that changes, or null for a new key
        size_t addedLines;
    } cases[] = {
        {"SPEED", "PlaySpeed:", "3", "  PlaySpeed:   =   7   ", 0},
        {"GENERAL", "AlwaysHint:", "1", "AlwaysHint:=0", 0},
        {"GENERAL", "AlwaysOnTop:", "1", nullptr, 1},
        {"SOUND", "SoundFile:", "b.wav", "SoundFile:=\"C:\\My Sounds\\a b.wav\"", 0},
        {"GAME", "fruits", "1", nullptr, 2},  // a new section
    };
    // The sample's lines, each still ending in '\r'.
    const std::vector<std::string> original = SplitLines(kHandEdited);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        IniText ini(kHandEdited);
        // For SPEED the write replaces the line in the first section, spelled [speed]; the later
        // [SPEED] section is left alone.
        ASSERT_TRUE(ini.WriteString(c.section, c.key, c.value));
        const std::vector<std::string> now = SplitLines(ini.Text());
        // A new key adds its one line; a new section adds its header and the entry.
        ASSERT_EQ(now.size(), original.size() + c.addedLines);
        // Every other line is still there, byte for byte and in order.
        size_t at = 0;
        for (const std::string& line : original) {
            // Skips only the line the write replaced, appending '\r' because SplitLines leaves it
            // on.
            if (c.replacedLine && line == std::string(c.replacedLine) + "\r") continue;
            while (at < now.size() && now[at] != line) ++at;
            ASSERT_LT(at, now.size()) << "lost: " << line.substr(0, 60);
            ++at;
        }
        EXPECT_EQ(ini.Find(c.section, c.key), c.value);
        // Unrelated entries, including the 100000-character value, still read back after the
        // rewrite.
        EXPECT_EQ(ini.Find("SPEED", "Unknown"), "kept");
        EXPECT_EQ(ini.Find("GENERAL", "Long"), std::string(100000, 'x'));
    }
}

TEST(IniFile, ReadsAndWritesFiles) {
    const std::string dir = testing::TempDir();
    const std::string path = dir + "/ini_file_test_" + std::to_string(getpid()) + ".ini";
    std::filesystem::remove(path);
    // Missing: defaults, and reading makes no file.
    EXPECT_EQ(ReadProfileInt(path, "SPEED", "PlaySpeed:", 2), 2);
    EXPECT_EQ(ReadProfileString(path, "SOUND", "SoundFile:", "Glimmerix.wav"), "Glimmerix.wav");
    EXPECT_FALSE(std::filesystem::exists(path));

    EXPECT_TRUE(WriteProfileString(path, "SPEED", "PlaySpeed:", "5"));
    EXPECT_TRUE(WriteProfileString(path, "SOUND", "SoundFile:", "x.wav"));
    // Two writes to a new file give CRLF lines, with sections in the order they were first
    // written.
    EXPECT_EQ(ReadFile(path), "[SPEED]\r\nPlaySpeed:=5\r\n[SOUND]\r\nSoundFile:=x.wav\r\n");
    EXPECT_EQ(ReadProfileInt(path, "SPEED", "PlaySpeed:", 2), 5);

    // A hand-edited file keeps what it held.
    WriteFile(path, kHandEdited);
    IniFileStore store(path);
    // WriteInt stores -1 as text; the file must equal what IniText produces for the same write on
    // the same sample.
    store.WriteInt("AUTO-PLAY", "PlayTime:", -1);
    IniText expected(kHandEdited);
    ASSERT_TRUE(expected.WriteString("AUTO-PLAY", "PlayTime:", "-1"));
    EXPECT_EQ(ReadFile(path), expected.Text());
    EXPECT_EQ(store.GetInt("AUTO-PLAY", "PlayTime:", 6), -1);

    // A refused write leaves the file alone.
    EXPECT_FALSE(WriteProfileString(path, "A", "k", "two\nlines"));
    EXPECT_EQ(ReadFile(path), expected.Text());
    std::filesystem::remove(path);
}

TEST(IniFile, DoesNotOverwriteAFileItCannotRead) {
    const std::string path = testing::TempDir() + "/ini_file_unreadable_" + std::to_string(getpid()) + ".ini";
    WriteFile(path, "[A]\nkeep=me\n");
    // Makes the file write-only for its owner so that reading fails; a user who can read it anyway
    // has the test skipped.
    chmod(path.c_str(), 0200);
    if (std::ifstream(path)) {
        chmod(path.c_str(), 0600);
        std::filesystem::remove(path);
        GTEST_SKIP() << "permissions do not stop this user from reading";
    }
    // The write fails and the unreadable contents stay as they were.
    EXPECT_FALSE(WriteProfileString(path, "A", "k", "v"));
    chmod(path.c_str(), 0600);
    // Restores read permission first so the untouched contents can be checked.
    EXPECT_EQ(ReadFile(path), "[A]\nkeep=me\n");
    std::filesystem::remove(path);
}
