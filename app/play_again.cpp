/*
 * Implements the play-again rule on the process-wide AlwaysPlayAgain flag: a limited play time
 * sets it, the limit's end clears it, and the game-over checks read it.
 */
#include "app/play_again.h"

#include "game/game_screen.h"
#include "game/settings_values.h"

bool PlayTimeNeedsPlayAgain(int32_t playTime) {
    return playTime < PlayTimeNeverStop;
}

void ApplyPlayTimeToPlayAgain() {
    if (PlayTimeNeedsPlayAgain(PlayTime) && !AlwaysPlayAgain) AlwaysPlayAgain = 1;
}

void EndRunAtNextGameOver() {
    AlwaysPlayAgain = 0;
}

bool StopsAtGameOver(const StateString& state) {
    return !AlwaysPlayAgain && IsShowing(state, ElementPlayAgain);
}

bool MayPressPlayAgain(bool playHint) {
    return AlwaysPlayAgain || playHint;
}
