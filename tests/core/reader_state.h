// Puts the game reader's process-wide values, and the flags and settings it reads, back as they are
// at start-up (fruit play on, gap shots off, play again on), so that one reading's leftovers never
// decide the next test's. Header only: the native tests, the Wine tests and the Wine benchmark
// share it; the Windows ones also clear the window handles.
#pragma once

#include "game/game_screen.h"
#include "game/game_state.h"
#include "game/settings_values.h"
#include "screen/match.h"

inline void ResetReaderState() {
    GameFound = 0;
    SearchPhase = 0;
    LastAnchorMatch = {0, 0};
    ResizePending = 0;
    ResizeMarkerPoint = {0, 0};
    GameWindowRect = {};
    PreviousGameWindowRect = {};
    NewWindowTick = 0;
    InGame = 0;
    NewWindowPending = 0;
    GapShotSeen = 0;
    GameAreaInLeftThird = 0;
    ScreenLastState.reset();
    GemTargetPoint = {-1, -1};
    TargetPoint.Store({-1, -1});
    SameColourPixels.clear();
    OtherColourPixels.clear();
    ShooterPoint = {0, 0};
    BoardArea = {};
    CurrentBallColour = 0;
    PreviousBallColour = 0;
    MatchTolerance = 0;
    PlayForFruits = 1;
    PlayForGapShots = 0;
    AlwaysPlayAgain = 1;
    PlaySpeed = 1;
}
