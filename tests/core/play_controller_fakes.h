// A fake clock with the platform's timer rules, a scripted game and a recording window for the
// play controller's tests. Time passes only through FakePlayClock::Advance (and the game's clicks
// when a test gives them a duration), so hours of play take no time at all.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/play_controller.h"
#include "app/play_flags.h"
#include "game/game_state.h"
#include "tests/state_string.h"

class FakePlayClock : public PlayClock {
public:
    struct Armed {
        uint32_t id;
        uint32_t ms;
        uint32_t at;  // tick count when armed
    };

    void SetTimer(uint32_t id, uint32_t ms) override {
        timers_[id] = Timer{now + ms, ms, ++sequence_};
        armed.push_back({id, ms, now});
    }
    void KillTimer(uint32_t id) override { timers_.erase(id); }
    uint32_t TickCount() override { return now; }
    COleDateTime Now() override {
        return start + COleDateTimeSpan(static_cast<double>(now - startTick) / 86400000.0 + extraDays);
    }

    bool IsArmed(uint32_t id) const { return timers_.count(id) != 0; }
    // The period of an armed timer, 0 when it is not armed.
    uint32_t PeriodOf(uint32_t id) const {
        const auto it = timers_.find(id);
        return it == timers_.end() ? 0 : it->second.period;
    }
    // The period of the latest arming of a timer, 0 when it was never armed.
    uint32_t LastArmed(uint32_t id) const {
        for (auto it = armed.rbegin(); it != armed.rend(); ++it)
            if (it->id == id) return it->ms;
        return 0;
    }

    // Lets ms pass, delivering every expiry on the way to `controller` in time order. A timer
    // repeats from the moment it fires until its handler kills or re-arms it.
    void Advance(uint32_t ms) {
        const uint64_t end = static_cast<uint64_t>(now) + ms;
        for (;;) {
            uint32_t id = 0;
            const Timer* next = nullptr;
            for (const auto& [timerId, timer] : timers_) {
                if (timer.due > end) continue;
                if (!next || timer.due < next->due || (timer.due == next->due && timer.sequence < next->sequence)) {
                    next = &timer;
                    id = timerId;
                }
            }
            if (!next) break;
            if (next->due > now) now = static_cast<uint32_t>(next->due);
            Timer& t = timers_[id];
            t.due = now + t.period;
            fired.push_back({id, 0, now});
            if (onFire) onFire(id);
        }
        // A handler's clicks may have taken the time past the end already.
        if (now < end) now = static_cast<uint32_t>(end);
    }

    uint32_t now = 1000000;
    uint32_t startTick = 1000000;
    COleDateTime start{2026, 12, 12, 10, 0, 0};
    double extraDays = 0.0;
    std::vector<Armed> armed;
    std::vector<Armed> fired;
    std::function<void(uint32_t)> onFire;

private:
    struct Timer {
        uint64_t due;
        uint32_t period;
        uint64_t sequence;
    };
    std::map<uint32_t, Timer> timers_;
    uint64_t sequence_ = 0;
};

// A game whose readings, engine answers and clicks are scripted by the test.
class ScriptedGame : public PlayGame {
public:
    explicit ScriptedGame(FakePlayClock& clock) : clock_(clock) {}

    bool IsReady() override { return ready; }
    bool HasWindow() override { return window; }
    bool FindGame() override {
        ++findCalls;
        return findResult;
    }
    bool IsGameForeground() override { return foreground; }
    void BringToFront() override {
        ++broughtToFront;
        if (frontWhenBrought) foreground = true;
    }
    StateString ReadScreen() override {
        ++readings;
        gemTargetRead_ = gemTarget;
        if (!states.empty()) {
            state = states.front();
            if (states.size() > 1) states.erase(states.begin());
        }
        return state;
    }
    bool ExecuteActions(const ActionList& actions, const ActionRules& rules) override {
        executed.push_back(actions);
        if (rules.KeepPlaying() && !actions.empty()) clicked.push_back(actions);
        clock_.now += clickMs;
        if (duringClicks) duringClicks();
        return true;
    }
    int32_t ReadScore() override {
        ++scoreReads;
        return score;
    }
    int32_t ReadTokens() override {
        ++tokenReads;
        return tokens;
    }
    ActionList GetActions(const StateString& s) override {
        engineStates.push_back(s);
        if (startsSearch) {
            target = kNoPoint;
            busy = true;
            startsSearch = false;
            return {};
        }
        return answer;
    }
    bool IsEngineBusy() override { return busy; }
    Point Target() override { return target; }
    Point GemTarget() override { return gemTargetRead_; }
    bool IsNewWindowPending() override { return newWindowPending; }
    bool IsGameAreaInLeftThird() override { return leftThird; }

    // The worker ends its search with a target (or none, (-1,-1)).
    void FinishSearch(Point found) {
        target = found;
        busy = false;
    }

    bool ready = true;
    bool window = true;
    bool findResult = true;
    bool foreground = true;
    bool frontWhenBrought = true;
    StateString state = StateWith({});
    // Readings to come, one per ReadScreen; the last one stays.
    std::vector<StateString> states;
    // The gem spot each reading finds from now on.
    Point gemTarget = kNoPoint;
    ActionList answer;
    // The next GetActions starts a search: the engine is busy until FinishSearch.
    bool startsSearch = false;
    bool busy = false;
    Point target = kNoPoint;
    bool newWindowPending = false;
    bool leftThird = false;
    int32_t score = 0;
    int32_t tokens = 0;
    uint32_t clickMs = 0;
    std::function<void()> duringClicks;

    int findCalls = 0;
    int readings = 0;
    int broughtToFront = 0;
    int scoreReads = 0;
    int tokenReads = 0;
    std::vector<ActionList> executed;
    std::vector<ActionList> clicked;
    std::vector<StateString> engineStates;

private:
    FakePlayClock& clock_;
    Point gemTargetRead_ = kNoPoint;
};

class RecordingWindow : public PlayWindow {
public:
    void SetStatusText(int slot, const std::string& text) override {
        status[slot] = text;
        writes.push_back({slot, text});
    }
    void SetPlaying(bool p) override {
        playing = p;
        ++playingCalls;
    }
    void SetBoardState(const StateString& s) override { boardStates.push_back(s); }
    void SetHint(const ActionList& actions) override { hints.push_back(actions); }
    void HideToTray() override { ++hiddenToTray; }
    bool IsBugReportOpen() override { return bugReportOpen; }
    bool IsPrimaryButtonDown() override { return buttonDown; }
    Point CursorPos() override { return cursor; }
    void SetCursorPos(Point p) override { cursor = p; }
    bool IsCursorOnAutoPlayButton() override { return overAutoPlay; }

    std::string status[5];
    std::vector<std::pair<int, std::string>> writes;
    bool playing = false;
    int playingCalls = 0;
    std::vector<StateString> boardStates;
    std::vector<ActionList> hints;
    int hiddenToTray = 0;
    bool bugReportOpen = false;
    bool buttonDown = false;
    Point cursor{400, 300};
    bool overAutoPlay = false;
};
