// The play-again rule: autoplay goes on past a game-over screen only while AlwaysPlayAgain is on.
// With it off, a run stops at the game-over screen before the engine is asked, and a walk over an
// action list presses no play-again button (a Play Hint's walk still may).
//
// The play-time limit works through the same setting: a PlayTime below PlayTimeNeverStop needs
// AlwaysPlayAgain on, which loading the settings and starting or stopping a run see to, and the
// limit's end turns it off, so that the run ends at the next game-over screen.
//
// Portable; it reads and writes the process-wide settings of game/settings_values.h, user-interface
// thread only.
#pragma once

#include <cstdint>

#include "game/game_state.h"

// The play time needs AlwaysPlayAgain on: it has a limit, or is no item of the list at all (a load
// keeps such a value).
bool PlayTimeNeedsPlayAgain(int32_t playTime);

// A run's start or stop: AlwaysPlayAgain on when PlayTime needs it.
void ApplyPlayTimeToPlayAgain();

// The play-time limit has ended: AlwaysPlayAgain off, so the run ends at the next game-over screen.
void EndRunAtNextGameOver();

// The run stops at this reading: the game-over screen shows and AlwaysPlayAgain is off.
bool StopsAtGameOver(const StateString& state);

// A walk may press the game-over screen's play-again button: AlwaysPlayAgain is on, or the run is a
// Play Hint.
bool MayPressPlayAgain(bool playHint);
