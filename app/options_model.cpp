/*
 * Maps stored settings to what the options dialog's controls show; OptionsShownFor applies the
 * per-value rules to a copy, so fields with no rule pass through unchanged.
 */
#include "app/options_model.h"

#include <cstdio>

std::string SpeedCaption(int position) {
    char text[48];
    std::snprintf(text, sizeof(text), "Play Speed        %d  ", position);
    return text;
}

int PlayTimeSelection(int32_t playTime) {
    return playTime >= 0 && playTime < kPlayTimeItemCount ? static_cast<int>(playTime) : kNoPlayTimeSelection;
}

int SpeedPosition(int32_t playSpeed) {
    if (playSpeed < kSpeedTrackMin || playSpeed > kSpeedTrackMax) return DefaultSettingValues().playSpeed;
    return static_cast<int>(playSpeed);
}

int PlayTimeAfterPlayAgainClick(bool wasTicked, bool isTicked, int selection) {
    return wasTicked && !isTicked ? PlayTimeNeverStop : selection;
}

SettingValues OptionsShownFor(const SettingValues& settings) {
    SettingValues shown = settings;
    // Each flag key is reached through its member pointer, and any nonzero value, such as 5, shows
    // as a tick of 1.
    for (const SettingKey& key : SettingKeys)
        if (key.rule == SettingRule::Flag) shown.*key.number = settings.*key.number != 0;
    shown.playSpeed = SpeedPosition(settings.playSpeed);
    shown.playTime = PlayTimeSelection(settings.playTime);
    return shown;
}
