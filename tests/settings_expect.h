// Field-by-field comparison of settings for the native and the Wine tests; a failure names the
// setting that differs.
#pragma once

#include <gtest/gtest.h>

#include "app/settings.h"

inline void ExpectSettingsEqual(const SettingValues& actual, const SettingValues& expected) {
    EXPECT_EQ(actual.playSpeed, expected.playSpeed);
    EXPECT_EQ(actual.alwaysHint, expected.alwaysHint);
    EXPECT_EQ(actual.minimizeToTray, expected.minimizeToTray);
    EXPECT_EQ(actual.alwaysOnTop, expected.alwaysOnTop);
    EXPECT_EQ(actual.alwaysPlayAgain, expected.alwaysPlayAgain);
    EXPECT_EQ(actual.playTime, expected.playTime);
    EXPECT_EQ(actual.playSoundOnStart, expected.playSoundOnStart);
    EXPECT_EQ(actual.soundFile, expected.soundFile);
    EXPECT_EQ(actual.playForFruits, expected.playForFruits);
    EXPECT_EQ(actual.playForGapShots, expected.playForGapShots);
}

// The process-wide settings against expected values.
inline void ExpectGlobalSettings(const SettingValues& expected) { ExpectSettingsEqual(CurrentSettingValues(), expected); }
