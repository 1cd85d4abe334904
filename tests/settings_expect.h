// Comparison of settings for the native and the Wine tests, driven by the key table so that a new
// setting is compared without a test edit; a failure names the key that differs.
#pragma once

#include <gtest/gtest.h>

#include "app/settings.h"

inline void ExpectSettingsEqual(const SettingValues& actual, const SettingValues& expected) {
    for (const SettingKey& k : SettingKeys) {
        if (k.number)
            EXPECT_EQ(actual.*k.number, expected.*k.number) << "[" << k.section << "] " << k.key;
        else
            EXPECT_EQ(actual.*k.text, expected.*k.text) << "[" << k.section << "] " << k.key;
    }
}

// The process-wide settings against expected values.
inline void ExpectGlobalSettings(const SettingValues& expected) {
    ExpectSettingsEqual(CurrentSettingValues(), expected);
}
