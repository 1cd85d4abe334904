#include "app/play_controller.h"

#include <cstdint>
#include <cstdio>

#include "app/play_again.h"
#include "app/play_flags.h"
#include "game/game_screen.h"
#include "game/settings_values.h"

namespace {

std::string Counted(const char* label, int32_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "%s: %d", label, static_cast<int>(value));
    return text;
}

}  // namespace

int64_t PlayTimeLimitMs(int32_t playTime) {
    static constexpr int64_t kHours[] = {1, 2, 4, 8, 16, 24};
    static_assert(sizeof kHours / sizeof kHours[0] == PlayTimeNeverStop, "one limit per index below never-stop");
    if (playTime >= 0 && playTime < PlayTimeNeverStop) return kHours[playTime] * 3600 * 1000;
    if (playTime == PlayTimeNeverStop) return 0;
    return -1;
}

bool PlayActionRules::KeepPlaying() const {
    return AutoPlaying != 0;
}

bool PlayActionRules::MayPlayAgain() const {
    return MayPressPlayAgain(PlayHintMode != 0);
}

PlayController::PlayController(PlayClock& clock, PlayGame& game, PlayWindow& window)
    : clock_(clock), game_(game), window_(window) {}

uint32_t PlayController::SpeedIntervalMs() {
    if (PlayForFruits) return kFruitTickMs;
    // PlaySpeed is 1..10 after a load; a value outside that still gives a sane period.
    const int64_t speed = PlaySpeed < 1 ? 1 : PlaySpeed;
    return static_cast<uint32_t>(speed * kSpeedTickMs);
}

void PlayController::OnTimer(uint32_t id) {
    switch (id) {
        case IDT_TRAY_HIDE:
            clock_.KillTimer(IDT_TRAY_HIDE);
            window_.HideToTray();
            break;
        case IDT_MONITOR:
            OnMonitorTick();
            break;
        case IDT_AUTOPLAY:
            OnAutoPlayTick();
            break;
        case IDT_PLAY_TIME_LIMIT:
            clock_.KillTimer(IDT_PLAY_TIME_LIMIT);
            EndRunAtNextGameOver();
            break;
        case IDT_CLOCK:
            OnClockTick();
            break;
        case IDT_CLOCK_ENABLE:
            clock_.KillTimer(IDT_CLOCK_ENABLE);
            ClockEnabled = 1;
            break;
        case IDT_KEEP_IN_FRONT:
            OnKeepInFrontTick();
            break;
        case IDT_SHOW_HINT_WAIT:
            OnShowHintWait();
            break;
        case IDT_AUTOPLAY_WAIT:
            OnAutoPlayWait();
            break;
        default:
            break;
    }
}

// ---- Monitoring ----

void PlayController::OnMonitorTick() {
    clock_.KillTimer(IDT_MONITOR);
    // While the user writes a bug report, nothing is read and the activity line keeps its text.
    if (window_.IsBugReportOpen()) {
        clock_.SetTimer(IDT_MONITOR, kMonitorPeriodMs);
        return;
    }
    if (game_.IsReady() || game_.FindGame()) {
        MonitorGame();
    } else if (!game_.HasWindow()) {
        window_.SetStatusText(kStatusActivity, "Game Not Found");
    } else if (!game_.IsReady()) {
        window_.SetStatusText(kStatusActivity,
                              game_.IsNewWindowPending() ? "searching for game area" : "Searching for game area");
    }
    clock_.SetTimer(IDT_MONITOR, kMonitorPeriodMs);
}

void PlayController::MonitorGame() {
    if (!AutoPlaying) {
        const StateString state = game_.ReadScreen();
        UpdateCounters(state);
        window_.SetBoardState(state);
        if (AlwaysHint) window_.SetHint(game_.GetActions(state));
    }
    const char* activity = game_.IsEngineBusy() ? "Thinking..." : AutoPlaying ? "Playing..." : "Monitoring game...";
    window_.SetStatusText(kStatusActivity, activity);
}

// ---- Autoplay ----

void PlayController::OnAutoPlayTick() {
    clock_.KillTimer(IDT_AUTOPLAY);
    if (DecisionReady) AutoPlayStep();
    // The game window is gone: stop. (Only a running autoplay is stopped here; a decision above may
    // already have stopped it, and pressing AutoPlay again would start it anew.)
    if (!game_.HasWindow()) StopAutoPlay();
    ApplyHoldStill();
    if (!AutoPlaying) return;
    clock_.SetTimer(IDT_AUTOPLAY, !IsNoPoint(game_.GemTarget()) ? kGemTargetTickMs : SpeedIntervalMs());
}

void PlayController::ApplyHoldStill() {
    if (!holdTickSet_) {
        HoldTick = clock_.TickCount();
        holdTickSet_ = true;
    }
    if (!window_.IsPrimaryButtonDown() || !AutoPlaying) {
        HoldTick = clock_.TickCount();
        return;
    }
    const Point cursor = window_.CursorPos();
    if (Distance(HoldAnchor.x, HoldAnchor.y, cursor.x, cursor.y) > kHoldStillRadius) {
        HoldAnchor = cursor;
        HoldTick = clock_.TickCount();
    }
    if (static_cast<uint32_t>(clock_.TickCount() - HoldTick) >= kHoldStillMs && !window_.IsCursorOnAutoPlayButton())
        StopAutoPlay();
}

void PlayController::AutoPlayStep() {
    const StateString state = game_.ReadScreen();
    UpdateCounters(state);
    window_.SetBoardState(state);
    if (StopsAtGameOver(state)) {
        StopAutoPlay();
        return;
    }
    DecisionReady = 0;
    const ActionList actions = game_.GetActions(state);
    if (game_.IsEngineBusy()) {
        clock_.SetTimer(IDT_AUTOPLAY_WAIT, kEngineWaitMs);
        return;
    }
    // Clicking keeps the window's messages flowing: the user may stop autoplay meanwhile. The
    // decision is done whatever the clicks met; a decision left pending would block every later one.
    game_.ExecuteActions(actions, actionRules_);
    DecisionReady = 1;
    if (!PlayHintMode) return;
    if (!actions.empty() || static_cast<uint32_t>(clock_.TickCount() - PlayHintTick) >= kPlayHintGiveUpMs) StopAutoPlay();
}

void PlayController::OnAutoPlayWait() {
    if (game_.IsEngineBusy()) return;
    clock_.KillTimer(IDT_AUTOPLAY_WAIT);
    // The list the engine returned before the search is not used: the search's target is shot.
    const ActionList actions{ActionShoot};
    // Renews the reader's window, anchor and pixel state before clicking.
    game_.ReadScreen();
    if (IsValidPoint(game_.Target())) {
        if (AutoPlaying) game_.ExecuteActions(actions, actionRules_);
        if (PlayHintMode) StopAutoPlay();
    }
    DecisionReady = 1;
    if (AutoPlaying) clock_.SetTimer(IDT_AUTOPLAY, SpeedIntervalMs());
}

void PlayController::OnAutoPlay() {
    if (!AutoPlaying && !game_.FindGame()) return;
    AutoPlaying = AutoPlaying ? 0 : 1;
    const bool starting = AutoPlaying != 0;
    if (starting && !PlayHintMode) {
        // Off the button, so the hold-still rule does not take the user's next press for a hold.
        const Point c = window_.CursorPos();
        window_.SetCursorPos({c.x, c.y - kCursorLiftOnStart});
    }
    if (!starting) PlayHintMode = 0;
    if (starting) {
        clock_.SetTimer(IDT_AUTOPLAY, kAutoPlayFirstTickMs);
        StartPlayTimeTimer();
        AutoPlayStart = clock_.Now();
        clock_.SetTimer(IDT_CLOCK, kClockPeriodMs);
    } else {
        clock_.KillTimer(IDT_AUTOPLAY);
        clock_.KillTimer(IDT_PLAY_TIME_LIMIT);
        clock_.KillTimer(IDT_CLOCK);
    }
    ApplyPlayTimeToPlayAgain();
    if (starting) {
        if (!game_.IsGameForeground()) game_.BringToFront();
        clock_.SetTimer(IDT_KEEP_IN_FRONT, kKeepInFrontMs);
    } else {
        clock_.KillTimer(IDT_KEEP_IN_FRONT);
    }
    window_.SetPlaying(starting);
}

void PlayController::StopAutoPlay() {
    if (AutoPlaying) OnAutoPlay();
}

void PlayController::OnPlayHint() {
    if (!game_.IsReady() || AutoPlaying || !DecisionReady) return;
    PlayHintTick = clock_.TickCount();
    PlayHintMode = 1;
    OnAutoPlay();
    // Play Hint mode lasts only while its run goes: a run refused (the game not found anew) leaves
    // none, and the next AutoPlay must not become a Play Hint.
    if (!AutoPlaying) PlayHintMode = 0;
}

// ---- Show Hint ----

void PlayController::OnShowHint() {
    if (!game_.IsReady() || AutoPlaying || !DecisionReady) return;
    const StateString state = game_.ReadScreen();
    window_.SetBoardState(state);
    UpdateCounters(state);
    const ActionList actions = game_.GetActions(state);
    if (game_.IsEngineBusy())
        clock_.SetTimer(IDT_SHOW_HINT_WAIT, kEngineWaitMs);
    else
        window_.SetHint(actions);
}

void PlayController::OnShowHintWait() {
    if (game_.IsEngineBusy()) return;
    clock_.KillTimer(IDT_SHOW_HINT_WAIT);
    const ActionList actions{ActionShoot};
    const StateString state = game_.ReadScreen();
    if (!IsValidPoint(game_.Target())) return;
    window_.SetBoardState(state);
    window_.SetHint(actions);
}

// ---- Keep in front, elapsed time ----

void PlayController::OnKeepInFrontTick() {
    clock_.KillTimer(IDT_KEEP_IN_FRONT);
    if (game_.IsGameForeground() || window_.IsPrimaryButtonDown()) {
        clock_.SetTimer(IDT_KEEP_IN_FRONT, kKeepInFrontMs);
    } else if (KeepFrontPending) {
        game_.BringToFront();
        KeepFrontPending = 0;
        clock_.SetTimer(IDT_KEEP_IN_FRONT, kKeepInFrontMs);
    } else {
        KeepFrontPending = 1;
        clock_.SetTimer(IDT_KEEP_IN_FRONT, kKeepInFrontPatienceMs);
    }
}

void PlayController::OnClockTick() {
    if (!ClockEnabled) return;
    const COleDateTimeSpan elapsed = clock_.Now() - AutoPlayStart;
    window_.SetStatusText(kStatusElapsed, elapsed.Format("%H:%M:%S"));
}

// ---- Counters and the play-time limit ----

void PlayController::UpdateCounters(StateString state) {
    if (IsShowing(state, ElementPlayAgain)) {
        if (!GameOverArmed) return;
        GameOverArmed = 0;
        // A game area in the window's left third is not counted as a game.
        if (!game_.IsGameAreaInLeftThird()) ++GamesCount;
        int32_t score = game_.ReadScore();
        if (score < 0) score = 0;
        if (score > HiScore) HiScore = score;
        window_.SetStatusText(kStatusGames, Counted("Games", GamesCount));
        window_.SetStatusText(kStatusHiScore, Counted("HiScore", HiScore));
    } else if (IsShowing(state, ElementTokens)) {
        if (!TokenScreenArmed) return;
        TokenScreenArmed = 0;
        int32_t tokens = game_.ReadTokens();
        if (tokens < 0) tokens = 0;
        // A run never counts past the largest total rather than wrapping to a negative one.
        TokensTotal = tokens > INT32_MAX - TokensTotal ? INT32_MAX : TokensTotal + tokens;
        window_.SetStatusText(kStatusTokens, Counted("Tokens", TokensTotal));
    } else if (game_.IsGameForeground()) {
        // Re-armed only by a reading of the game itself in front, not of another window over it.
        GameOverArmed = 1;
        TokenScreenArmed = 1;
    }
}

void PlayController::StartPlayTimeTimer() {
    const int64_t limit = PlayTimeLimitMs(PlayTime);
    if (limit > 0)
        clock_.SetTimer(IDT_PLAY_TIME_LIMIT, static_cast<uint32_t>(limit));
    else if (limit == 0)
        clock_.KillTimer(IDT_PLAY_TIME_LIMIT);
}

void PlayController::InitBlankState() {
    BlankStateString.clear();
    for (int32_t i = 0; i < kStateLength; ++i) BlankStateString += '.';
}
