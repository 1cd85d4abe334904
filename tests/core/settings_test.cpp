/*
 * Checks that settings load from, and write to, INI text through IniTextStore. LoadSettings and
 * ApplySettingValues set the process-wide values (PlaySpeed, AlwaysPlayAgain, PlayTime and the
 * rest). SettingsFileText, WriteSettingValues and ReadSettingValues turn a SettingValues into file
 * text and back. The fixture's TearDown puts the defaults back after each test, so every test
 * starts from the values that the first test checks.
 */
#include "app/settings.h"

#include <gtest/gtest.h>

#include <string>

#include "app/ini_file.h"
#include "tests/settings_expect.h"

namespace {

// The defaults as the users know them.
SettingValues KnownDefaults() {
    // Written out by hand rather than taken from DefaultSettingValues, so a change to the table
    // shows up at the comparison in the first test.
    SettingValues v;
    v.playSpeed = 2;
    v.alwaysHint = 1;
    v.minimizeToTray = 0;
    v.alwaysOnTop = 1;
    v.alwaysPlayAgain = 1;
    v.playTime = 6;
    v.playSoundOnStart = 0;
    v.soundFile = "Glimmerix.wav";
    v.playForFruits = 0;
    v.playForGapShots = 0;
    return v;
}

class Settings : public testing::Test {
protected:
    void TearDown() override { ApplySettingValues(DefaultSettingValues()); }
};

}  // namespace

TEST_F(Settings, DefaultsOfTheProcessTheTableAndAnEmptyFileAgree) {
    // Before any load (no earlier test leaves the settings changed).
    ExpectGlobalSettings(KnownDefaults());
    ExpectSettingsEqual(DefaultSettingValues(), KnownDefaults());

    // None of these texts holds a known key: empty, a blank line, only a comment and an unknown
    // section, and known sections with no keys.
    const char* files[] = {"", "\r\n", "; nothing\r\n[OTHER]\r\nx=1\r\n", "[SPEED]\r\n[GENERAL]\r\n"};
    for (const char* file : files) {
        SCOPED_TRACE(testing::Message() << "file \"" << file << "\"");
        // Every value is moved off its default first, so a load that left a missing key untouched
        // would fail the check after it.
        SettingValues changed = KnownDefaults();
        changed.playSpeed = 9, changed.alwaysHint = 0, changed.minimizeToTray = 1, changed.alwaysOnTop = 0;
        changed.playTime = 2, changed.playSoundOnStart = 1, changed.soundFile = "x.wav";
        changed.playForFruits = 1, changed.playForGapShots = 1;
        ApplySettingValues(changed);
        LoadSettings(IniTextStore(file));
        ExpectGlobalSettings(KnownDefaults());
    }
}

TEST_F(Settings, LoadRules) {
    // From the cases: PlaySpeed outside 1..10, or not a number, falls back to 2; 4294967297 is
    // 2^32 + 1 and wraps to 1. PlayTime is taken as written, even -1 or 9. AlwaysPlayAgain 0 holds
    // only when PlayTime is at least 6 (the default 6 counts), and any other nonzero value loads
    // as 1.
    struct Case {
        const char* file;
        int32_t playSpeed, alwaysPlayAgain, playTime;
    } cases[] = {
        {"[SPEED]\nPlaySpeed:=0\n", 2, 1, 6},
        {"[SPEED]\nPlaySpeed:=11\n", 2, 1, 6},
        {"[SPEED]\nPlaySpeed:=1\n", 1, 1, 6},
        {"[SPEED]\nPlaySpeed:=10\n", 10, 1, 6},
        {"[SPEED]\nPlaySpeed:=-5\n", 2, 1, 6},
        {"[SPEED]\nPlaySpeed:=fast\n", 2, 1, 6},        // no number reads as 0
        {"[SPEED]\nPlaySpeed:=4294967297\n", 1, 1, 6},  // wraps to 1, which is in range
        {"[SPEED]\nPlaySpeed=5\n", 2, 1, 6},            // without its colon: another key
        {"[AUTO-PLAY]\nPlayTime:=3\nAlwaysPlayAgain:=0\n", 2, 1, 3},
        {"[AUTO-PLAY]\nPlayTime:=0\nAlwaysPlayAgain:=0\n", 2, 1, 0},
        {"[AUTO-PLAY]\nPlayTime:=5\nAlwaysPlayAgain:=0\n", 2, 1, 5},
        {"[AUTO-PLAY]\nPlayTime:=6\nAlwaysPlayAgain:=0\n", 2, 0, 6},
        {"[AUTO-PLAY]\nPlayTime:=9\nAlwaysPlayAgain:=0\n", 2, 0, 9},
        {"[AUTO-PLAY]\nPlayTime:=-1\nAlwaysPlayAgain:=0\n", 2, 1, -1},
        {"[AUTO-PLAY]\nAlwaysPlayAgain:=0\n", 2, 0, 6},
        {"[AUTO-PLAY]\nAlwaysPlayAgain:=5\n", 2, 1, 6},
    };
    // No reset between cases: each load must set all three values on its own, because a case that
    // omits a key still expects that key's default.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        LoadSettings(IniTextStore(c.file));
        EXPECT_EQ(PlaySpeed, c.playSpeed);
        EXPECT_EQ(AlwaysPlayAgain, c.alwaysPlayAgain);
        EXPECT_EQ(PlayTime, c.playTime);
    }
}

TEST_F(Settings, LoadsEveryKeyOfAFullFile) {
    // Flags with values other than 0 or 1 load as 1 (MinimizeToTray 5, AlwaysPlayAgain -3, fruits
    // 2), the [GAME] keys have no colon, and the backslashes in the path are kept.
    LoadSettings(
        IniTextStore("[SPEED]\r\nPlaySpeed:=7\r\n"
                     "[GENERAL]\r\nAlwaysHint:=0\r\nMinimizeToTray:=5\r\nAlwaysOnTop:=0\r\n"
                     "[AUTO-PLAY]\r\nAlwaysPlayAgain:=-3\r\nPlayTime:=4\r\n"
                     "[SOUND]\r\nPlaySoundOnStart2:=1\r\nSoundFile:=D:\\Media\\a.wav\r\n"
                     "[GAME]\r\nfruits=2\r\ngapshot=1\r\n"));
    SettingValues expected;
    expected.playSpeed = 7, expected.alwaysHint = 0, expected.minimizeToTray = 1, expected.alwaysOnTop = 0;
    expected.alwaysPlayAgain = 1, expected.playTime = 4, expected.playSoundOnStart = 1;
    expected.soundFile = "D:\\Media\\a.wav", expected.playForFruits = 1, expected.playForGapShots = 1;
    ExpectGlobalSettings(expected);
}

TEST_F(Settings, EmptySoundFileLoadsEmpty) {
    LoadSettings(IniTextStore("[SOUND]\nPlaySoundOnStart2:=1\nSoundFile:=\n"));
    EXPECT_EQ(PlaySoundOnStart, 1);
    EXPECT_EQ(SoundFile, "");
    // The old "PlaySoundOnStart:" key is not the one read.
    LoadSettings(IniTextStore("[SOUND]\nPlaySoundOnStart:=1\n"));
    EXPECT_EQ(PlaySoundOnStart, 0);
}

TEST_F(Settings, WritingGivesTheFileInTableOrder) {
    EXPECT_EQ(SettingsFileText(DefaultSettingValues()),
              "[SPEED]\r\nPlaySpeed:=2\r\n"
              "[GENERAL]\r\nAlwaysHint:=1\r\nMinimizeToTray:=0\r\nAlwaysOnTop:=1\r\n"
              "[AUTO-PLAY]\r\nAlwaysPlayAgain:=1\r\nPlayTime:=6\r\n"
              "[SOUND]\r\nPlaySoundOnStart2:=0\r\nSoundFile:=Glimmerix.wav\r\n"
              "[GAME]\r\nfruits=0\r\ngapshot=0\r\n");

    // Flags go out as 0 or 1; PlayTime -1 (no selection) as it is; then the load rules apply. Over
    // an existing file every entry is written again, and a file of its own holds the same values.
    SettingValues values = DefaultSettingValues();
    values.playSpeed = 7, values.alwaysHint = 5, values.alwaysPlayAgain = 0, values.playTime = -1;
    values.soundFile = "C:\\Sounds\\b.wav", values.playForGapShots = 1;
    // The store already holds the defaults file, so matching SettingsFileText(values) shows that
    // each entry is overwritten in place and none is duplicated.
    IniTextStore store(SettingsFileText(DefaultSettingValues()));
    WriteSettingValues(store, values);
    EXPECT_EQ(store.GetString("GENERAL", "AlwaysHint:", ""), "1");
    EXPECT_EQ(store.GetString("AUTO-PLAY", "PlayTime:", ""), "-1");
    EXPECT_EQ(store.Text(), SettingsFileText(values));
    SettingValues reread = values;
    // alwaysHint 5 is written as 1, and AlwaysPlayAgain 0 comes back as 1 because PlayTime -1 is
    // below 6.
    reread.alwaysHint = 1, reread.alwaysPlayAgain = 1;
    ExpectSettingsEqual(ReadSettingValues(store), reread);

    // An empty sound file name stays an entry, read back empty.
    values.soundFile = "";
    const std::string text = SettingsFileText(values);
    EXPECT_NE(text.find("\r\nSoundFile:=\r\n"), std::string::npos);
    EXPECT_EQ(ReadSettingValues(IniTextStore(text)).soundFile, "");
}
