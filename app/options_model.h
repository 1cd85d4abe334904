// What the options dialog's controls show for the settings and what they give back: the play-speed
// trackbar's range and caption, the play-time list, and the rules that tie "Always play again" to
// that list. Portable: the dialog's Win32 layer only moves these values in and out of controls.
#pragma once

#include <cstdint>
#include <string>

#include "app/settings.h"

// The play-speed trackbar: one position per PlaySpeed, 1 at the "fast" end, a tick at each.
constexpr int kSpeedTrackMin = 1;
constexpr int kSpeedTrackMax = 10;
constexpr int kSpeedTickFrequency = 1;

// The play-time list; an item's index is the PlayTime value it stands for.
inline constexpr const char* PlayTimeItems[] = {"1 hour", "2 hour", "4 hour", "8 hour", "16 hour", "24 hour", "Never Stop"};
constexpr int kPlayTimeItemCount = static_cast<int>(sizeof(PlayTimeItems) / sizeof(PlayTimeItems[0]));
static_assert(kPlayTimeItemCount == PlayTimeNeverStop + 1, "the last item never stops");
// What the list gives without a selection (the platform's CB_ERR); saved as PlayTime unchanged.
constexpr int kNoPlayTimeSelection = -1;

// The speed group box's caption for a trackbar position: "Play Speed        7  ".
std::string SpeedCaption(int position);

// The list item shown for a PlayTime: the value itself in 0..6, otherwise no selection.
int PlayTimeSelection(int32_t playTime);

// The trackbar position shown for a PlaySpeed: the value in 1..10, otherwise the default 2.
int SpeedPosition(int32_t playSpeed);

// The list's selection after "Always play again" is clicked: unticking it picks "Never Stop";
// ticking it, or no change, keeps the selection.
int PlayTimeAfterPlayAgainClick(bool wasTicked, bool isTicked, int selection);

// The dialog's controls as values: flags as ticks (0 or 1), playSpeed as the trackbar position,
// playTime as the list's selection (kNoPlayTimeSelection for none).
SettingValues OptionsShownFor(const SettingValues& settings);
