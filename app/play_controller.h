// The play controller: the program's main loop. Monitoring, Show Hint, Play Hint and autoplay are
// driven from the main dialog's timers and play buttons; the controller reads the game, hands the
// readings to the counters, the miniature board and the engine, shows the engine's choice as a hint
// or has the reader click it, and writes the activity and elapsed-time status lines. It also keeps
// the game counters and the play-time limit.
//
// Portable: the dialog forwards WM_TIMER and the buttons here, and everything the controller does
// to the outside goes through three small interfaces (timers and clock, the game, the window), so
// that the rules can be run with a fake clock and a scripted game. User-interface thread only; the
// engine's worker thread is seen only through PlayGame's IsEngineBusy and Target.
#pragma once

#include <cstdint>
#include <string>

#include "framework/date_time.h"
#include "game/action_walk.h"
#include "game/game_state.h"
#include "screen/geometry.h"

// The main dialog's timers.
inline constexpr uint32_t IDT_TRAY_HIDE = 103;        // one shot, 100 ms after a minimise to the tray
inline constexpr uint32_t IDT_MONITOR = 104;          // the 500 ms monitor tick, re-armed on every path
inline constexpr uint32_t IDT_AUTOPLAY = 105;         // the autoplay tick, re-armed while autoplay runs
inline constexpr uint32_t IDT_PLAY_TIME_LIMIT = 106;  // one shot, 1 to 24 hours after autoplay starts
inline constexpr uint32_t IDT_CLOCK = 107;            // every second while autoplay runs
inline constexpr uint32_t IDT_CLOCK_ENABLE = 108;     // one shot, 60 s after start-up
inline constexpr uint32_t IDT_KEEP_IN_FRONT = 109;    // 500 or 3000 ms while autoplay runs
inline constexpr uint32_t IDT_SHOW_HINT_WAIT = 110;   // every 20 ms while Show Hint waits for the worker
inline constexpr uint32_t IDT_AUTOPLAY_WAIT = 112;    // every 20 ms while a decision waits for the worker

inline constexpr uint32_t kMonitorPeriodMs = 500;
inline constexpr uint32_t kAutoPlayFirstTickMs = 500;
inline constexpr uint32_t kGemTargetTickMs = 300;
inline constexpr uint32_t kFruitTickMs = 1590;
inline constexpr uint32_t kSpeedTickMs = 301;  // times PlaySpeed
inline constexpr uint32_t kClockPeriodMs = 1000;
inline constexpr uint32_t kClockEnableMs = 60000;
inline constexpr uint32_t kKeepInFrontMs = 500;
inline constexpr uint32_t kKeepInFrontPatienceMs = 3000;
inline constexpr uint32_t kEngineWaitMs = 20;
inline constexpr uint32_t kTrayHideMs = 100;
inline constexpr uint32_t kHoldStillMs = 3000;
inline constexpr float kHoldStillRadius = 15.0f;
inline constexpr uint32_t kPlayHintGiveUpMs = 3000;
inline constexpr int32_t kCursorLiftOnStart = 25;

// The status lines the controller writes.
inline constexpr int kStatusActivity = 0;
inline constexpr int kStatusElapsed = 1;
inline constexpr int kStatusGames = 2;
inline constexpr int kStatusHiScore = 3;
inline constexpr int kStatusTokens = 4;

// The timer limit of a PlayTime index 0..5 (1, 2, 4, 8, 16, 24 hours) in ms; 0 for "Never Stop"
// (PlayTimeNeverStop) and -1 for any other value, which neither arms nor kills the timer.
int64_t PlayTimeLimitMs(int32_t playTime);

// The main dialog's timers and the clocks.
class PlayClock {
public:
    virtual ~PlayClock() = default;
    // Arms a timer of the dialog; arming one that is armed replaces it. Timers repeat until killed.
    virtual void SetTimer(uint32_t id, uint32_t ms) = 0;
    virtual void KillTimer(uint32_t id) = 0;
    // Milliseconds since the system started, wrapping at 2^32.
    virtual uint32_t TickCount() = 0;
    virtual COleDateTime Now() = 0;
};

// The game: the reader of the browser window and the shot engine.
class PlayGame {
public:
    virtual ~PlayGame() = default;
    // The game window is known and the anchor found.
    virtual bool IsReady() = 0;
    // A game window is known.
    virtual bool HasWindow() = 0;
    // A full search; true when the game and its anchor were found.
    virtual bool FindGame() = 0;
    virtual bool IsGameForeground() = 0;
    virtual void BringToFront() = 0;
    // A fresh reading (28 characters); renews the pixel lists, the board picture and GemTargetPoint.
    virtual StateString ReadScreen() = 0;
    // Clicks the actions as the rules allow; keeps the window's messages flowing meanwhile.
    virtual bool ExecuteActions(const ActionList& actions, const ActionRules& rules) = 0;
    virtual int32_t ReadScore() = 0;
    virtual int32_t ReadTokens() = 0;
    // The engine's next action (at most one); may start a search, after which IsEngineBusy holds.
    virtual ActionList GetActions(const StateString& state) = 0;

    // What the last search and reading left (the game's process-wide values on Windows):
    // A search runs on the engine's worker.
    virtual bool IsEngineBusy() = 0;
    // The point to shoot at; read only once the engine is not busy. IsValidPoint tells a point.
    virtual Point Target() = 0;
    // The last reading's free gem spot to shoot at; kNoPoint when there is none.
    virtual Point GemTarget() = 0;
    // A newly found game window still awaits its zoom reset.
    virtual bool IsNewWindowPending() = 0;
    // The game area of the last game-over screen found lay in the window's left third.
    virtual bool IsGameAreaInLeftThird() = 0;
};

// The main window: its status lines and buttons, the miniature board, the tray and the mouse.
class PlayWindow {
public:
    virtual ~PlayWindow() = default;
    // Sets a status line and repaints it.
    virtual void SetStatusText(int slot, const std::string& text) = 0;
    // The buttons' looks and enabling for the playing state.
    virtual void SetPlaying(bool playing) = 0;
    virtual void SetBoardState(const StateString& state) = 0;
    virtual void SetHint(const ActionList& actions) = 0;
    // Hides the window and shows the tray icon.
    virtual void HideToTray() = 0;
    // The bug-report window of the help library is open.
    virtual bool IsBugReportOpen() = 0;
    virtual bool IsPrimaryButtonDown() = 0;
    virtual Point CursorPos() = 0;
    virtual void SetCursorPos(Point p) = 0;
    // The window under the cursor is the AutoPlay button.
    virtual bool IsCursorOnAutoPlayButton() = 0;
};

// The controller's rules for a walk over an action list: autoplay's flag, and the play-again rule.
class PlayActionRules final : public ActionRules {
public:
    bool KeepPlaying() const override;
    bool MayPlayAgain() const override;
};

class PlayController {
public:
    PlayController(PlayClock& clock, PlayGame& game, PlayWindow& window);

    // The dialog's WM_TIMER.
    void OnTimer(uint32_t id);
    // "AutoPlay": starts or stops autoplay; also the controller's own way to stop.
    void OnAutoPlay();
    // "Play Hint": autoplay for one decision.
    void OnPlayHint();
    // "Show Hint": one reading and one hint.
    void OnShowHint();

    // The monitor work of a tick while the game is found.
    void MonitorGame();
    // One autoplay decision.
    void AutoPlayStep();

    // Counts the game-over and token screens of a fresh reading, each once.
    void UpdateCounters(StateString state);
    // Arms or kills the play-time limit as PlayTime says.
    void StartPlayTimeTimer();
    // BlankStateString := 28 '.'.
    static void InitBlankState();

    // No autoplay decision is waiting for the engine's worker; while 0, Show Hint, Play Hint and new
    // decisions are refused.
    uint8_t DecisionReady = 1;
    // The elapsed-time line may be written (60 s after start-up).
    uint8_t ClockEnabled = 0;
    // Local time of the last autoplay start.
    COleDateTime AutoPlayStart;
    // GetTickCount at the last accepted Play Hint click.
    uint32_t PlayHintTick = 0;
    // The hold-still rule: the cursor sample and the start of the current hold.
    Point HoldAnchor{0, 0};
    uint32_t HoldTick = 0;
    // The keep-in-front tick found the game behind another window.
    uint8_t KeepFrontPending = 0;

    // The counters of this run and their edge triggers.
    int32_t GamesCount = 0;
    int32_t HiScore = 0;
    int32_t TokensTotal = 0;
    uint8_t GameOverArmed = 1;
    uint8_t TokenScreenArmed = 1;

private:
    void OnMonitorTick();
    void OnAutoPlayTick();
    void OnAutoPlayWait();
    void OnShowHintWait();
    void OnKeepInFrontTick();
    void OnClockTick();
    // Stops a running autoplay (OnAutoPlay while AutoPlaying is set); nothing otherwise.
    void StopAutoPlay();
    // The hold-still rule of an autoplay tick.
    void ApplyHoldStill();
    // The autoplay tick's period after a decision.
    static uint32_t SpeedIntervalMs();

    PlayClock& clock_;
    PlayGame& game_;
    PlayWindow& window_;
    PlayActionRules actionRules_;
    bool holdTickSet_ = false;
};
