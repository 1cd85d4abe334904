/*
 * Checks the options dialog's model without a window: how stored settings turn into what the
 * controls show (ticks, slider position, list selection), how the speed caption is worded, and how
 * unticking the play-again box changes the play-time list. It also checks that saving and
 * reloading through a settings store keep those rules. Settings are written to an in-memory store,
 * and one test goes through the process-wide settings.
 */
#include "app/options_model.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "app/ini_file.h"

namespace {

// Serves SettingsStore reads and writes from an IniText held in memory, so the write-and-reload
// test needs no file on disk.
class MemoryStore : public SettingsStore {
public:
    int32_t GetInt(const char* section, const char* key, int32_t def) const override { return ini_.GetInt(section, key, def); }
    std::string GetString(const char* section, const char* key, const char* def) const override {
        return ini_.GetString(section, key, def);
    }
    void WriteString(const char* section, const char* key, const char* value) override { ini_.WriteString(section, key, value); }

private:
    IniText ini_;
};

}  // namespace

TEST(OptionsModel, PlayTimeListIndexIsThePlayTimeValue) {
    const char* expected[] = {"1 hour", "2 hour", "4 hour", "8 hour", "16 hour", "24 hour", "Never Stop"};
    ASSERT_EQ(kPlayTimeItemCount, 7);
    for (int i = 0; i < kPlayTimeItemCount; ++i) EXPECT_STREQ(PlayTimeItems[i], expected[i]);

    struct Case {
        int32_t playTime;
        int selection;
    } cases[] = {{0, 0}, {3, 3}, {6, 6}, {7, -1}, {9, -1}, {-1, -1}, {INT32_MIN, -1}, {INT32_MAX, -1}};
    // Only 0 to 6, the indexes of the seven items, select themselves; every other value, including
    // both int32 limits, gives -1, no selection.
    for (const Case& c : cases) EXPECT_EQ(PlayTimeSelection(c.playTime), c.selection) << "PlayTime " << c.playTime;
}

TEST(OptionsModel, SpeedPositionKeepsOneToTenElseTheDefault) {
    struct Case {
        int32_t speed;
        int position;
    } cases[] = {{1, 1}, {7, 7}, {10, 10}, {0, 2}, {11, 2}, {-5, 2}, {INT32_MIN, 2}, {INT32_MAX, 2}};
    // Values outside 1 to 10 put the slider at 2 rather than clamping to the nearest end.
    for (const Case& c : cases) EXPECT_EQ(SpeedPosition(c.speed), c.position) << "PlaySpeed " << c.speed;
    EXPECT_EQ(kSpeedTrackMin, 1);
    EXPECT_EQ(kSpeedTrackMax, 10);
}

TEST(OptionsModel, SpeedCaptionHasEightBlanksBeforeAndTwoAfterTheNumber) {
    EXPECT_EQ(SpeedCaption(7), "Play Speed        7  ");
    EXPECT_EQ(SpeedCaption(10), "Play Speed        10  ");
    EXPECT_EQ(SpeedCaption(INT_MIN), "Play Speed        -2147483648  ");
}

TEST(OptionsModel, OnlyUntickingPlayAgainSelectsNeverStop) {
    struct Case {
        bool was, is;
        int selection, after;
    } cases[] = {
        {true, false, 2, 6},     // the user unticks: "Never Stop"
        {true, false, -1, 6},    // also without a selection
        {false, true, 6, 6},     // ticking again keeps "Never Stop"
        {false, true, 3, 3},     //
        {true, true, 3, 3},      // re-exchanged after Default or the opening: unchanged
        {false, false, -1, -1},  //
    };
    // Only a change from ticked to unticked forces index 6, "Never Stop"; every other pair returns
    // the selection it was given, -1 included.
    for (const Case& c : cases)
        EXPECT_EQ(PlayTimeAfterPlayAgainClick(c.was, c.is, c.selection), c.after)
            << c.was << " -> " << c.is << ", " << c.selection;
}

TEST(OptionsModel, ShownValuesAreTicksPositionAndSelection) {
    SettingValues settings = DefaultSettingValues();
    settings.alwaysHint = 5, settings.playForFruits = 255, settings.minimizeToTray = 0;
    settings.playSpeed = 11, settings.playTime = 9, settings.soundFile = "C:\\a b.wav";
    // Any nonzero flag shows as ticked (1), a speed of 11 shows at the default position 2, and
    // PlayTime 9 has no list entry; the sound file passes through unchanged.
    const SettingValues shown = OptionsShownFor(settings);
    EXPECT_EQ(shown.alwaysHint, 1);
    EXPECT_EQ(shown.playForFruits, 1);
    EXPECT_EQ(shown.minimizeToTray, 0);
    EXPECT_EQ(shown.playSpeed, 2);
    EXPECT_EQ(shown.playTime, kNoPlayTimeSelection);
    EXPECT_EQ(shown.soundFile, "C:\\a b.wav");
}

TEST(OptionsModel, NoSelectionIsSavedAsMinusOneAndReloadsForcingPlayAgain) {
    // PlayTime 9 opens without a selection; OK saves what the controls hold, and the reload keeps
    // -1, which is below "Never Stop" and so turns "Always play again" on.
    SettingValues settings = DefaultSettingValues();
    settings.playTime = 9;
    settings.alwaysPlayAgain = 0;
    settings.alwaysHint = 5;
    MemoryStore store;
    WriteSettingValues(store, OptionsShownFor(settings));
    // The default 77 cannot be mistaken for a written value, so these checks prove the keys were
    // written, with the tick normalised to 1.
    EXPECT_EQ(store.GetInt("AUTO-PLAY", "PlayTime:", 77), -1);
    EXPECT_EQ(store.GetInt("GENERAL", "AlwaysHint:", 77), 1);
    const SettingValues loaded = ReadSettingValues(store);
    EXPECT_EQ(loaded.playTime, -1);
    EXPECT_EQ(loaded.alwaysPlayAgain, 1);
}

TEST(OptionsModel, CurrentSettingValuesReadsTheProcessSettings) {
    SettingValues values = DefaultSettingValues();
    values.playSpeed = 9, values.minimizeToTray = 1, values.playTime = 3, values.soundFile = "x.wav", values.playForGapShots = 1;
    // ApplySettingValues changes settings shared by the whole process, so the defaults are applied
    // again before checking, leaving later tests unaffected.
    ApplySettingValues(values);
    const SettingValues current = CurrentSettingValues();
    ApplySettingValues(DefaultSettingValues());
    EXPECT_EQ(current.playSpeed, 9);
    EXPECT_EQ(current.minimizeToTray, 1);
    EXPECT_EQ(current.playTime, 3);
    EXPECT_EQ(current.soundFile, "x.wav");
    EXPECT_EQ(current.playForGapShots, 1);
    // alwaysHint was not set here, so its 1 comes from the defaults.
    EXPECT_EQ(current.alwaysHint, 1);
}
