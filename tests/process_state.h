// Every process-wide value of the program back as it is at start-up, so that what one test or one
// benchmark run leaves never decides the next: the reader's and the game finder's values, the
// reading's pixel lists and targets, the engine's copies and thread start, the settings (their
// defaults), the play controller's flags, the miniature board's blink, the match tolerance and, on
// Windows, the window handles and pictures the reader keeps. Header only: the native and the Wine
// tests and both benchmarks include it (their programs link tarvo_app).
//
// Not reset: what the dialogs load once and keep (the options dialog's button icons, the tray
// record), and the reader's template cache, which only ever holds the program's own bitmaps.
#pragma once

#include <memory>

#include "app/play_flags.h"
#include "app/settings.h"
#include "app/tarvo_display.h"
#include "game/engine.h"
#include "game/game_screen.h"
#include "game/game_state.h"
#include "screen/match.h"

#ifdef _WIN32
#include <windows.h>

#include "game/game_screen_win.h"
#include "screen/capture_win.h"
#endif

inline void ResetProcessState() {
    // The reading's values (game/game_state.h).
    BlankStateString = StateString(static_cast<size_t>(kStateLength), '.');
    ScreenLastState.reset();
    TargetPoint.Store(kNoPoint);
    EngineBusy.store(0);
    GemTargetPoint = kNoPoint;
    OptionsChanged = 0;
    SameColourPixels.clear();
    OtherColourPixels.clear();
    ShooterPoint = {};
    BoardArea = {};
    InGame = 0;
    NewWindowPending = 0;
    GameAreaInLeftThird = 0;
    GameFound = 0;
    GapShotSeen = 0;
    CurrentBallColour = 0;
    PreviousBallColour = 0;

    // The game finder (game/game_screen.h).
    SearchPhase = 0;
    LastAnchorMatch = {0, 0};
    ResizePending = 0;
    ResizeMarkerPoint = {0, 0};
    GameWindowRect = {};
    PreviousGameWindowRect = {};
    NewWindowTick = 0;
    BoardImageRect = {};
    MatchTolerance = 0;

    // The engine (game/engine.h).
    EngineCopies = std::make_shared<EngineLists>();
    EngineStateText.clear();
    EngineLastSearchState.clear();
    EnginePrevSamePoints.clear();
    SetEngineThreadStart({});

    // The settings, the play controller's flags and the miniature board's blink.
    ApplySettingValues(DefaultSettingValues());
    AutoPlaying = 0;
    PlayHintMode = 0;
    BlinkPhase = 0;
    BlinkCount = 0;
    PrevHints = {};

#ifdef _WIN32
    MainWindow = nullptr;
    LockedGameWindow = nullptr;
    LastGameWindow = nullptr;
    BoardImage.DeleteObject();
    for (CTransBmp& thumbnail : ElementThumbnails) thumbnail.DeleteObject();
    if (WindowSnapshot) ::DeleteObject(WindowSnapshot);
    WindowSnapshot = nullptr;
#endif
}
