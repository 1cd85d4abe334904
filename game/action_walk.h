// The walk over an action list: the clicks that carry out the engine's answer, one after another
// with a pause between two, and the rules that stop the walk before an action. Portable: the
// screen and the mouse come through ActionTarget, which the game reader implements on Windows, and
// the play controller's say through ActionRules; the tests fake both.
#pragma once

#include <cstdint>

#include "game/game_state.h"
#include "screen/geometry.h"

// What carrying out an action list needs from the screen and the mouse.
class ActionTarget {
public:
    virtual ~ActionTarget() = default;
    virtual bool IsReady() = 0;
    virtual bool IsPrimaryButtonDown() = 0;
    virtual bool IsGameForeground() = 0;
    virtual bool IsPointInWindow(int32_t x, int32_t y) = 0;
    virtual Rect ElementRect(int32_t element) = 0;
    virtual Point Target() = 0;
    virtual void Click(const Rect& r, unsigned waitBeforeRestore, unsigned waitAfterMove) = 0;
    virtual void Wait(unsigned ms) = 0;
};

// The play controller's say over a walk. Asked anew before every action: the walk's waits keep the
// window's messages flowing, so the user may stop autoplay, and the play-time limit may end the
// run, while the walk waits.
class ActionRules {
public:
    virtual ~ActionRules() = default;
    // Autoplay runs.
    virtual bool KeepPlaying() const = 0;
    // The game-over screen's play-again button may be pressed.
    virtual bool MayPlayAgain() const = 0;
};

// Clicks the actions in order while the rules keep playing and the game is in front, with
// PlaySpeed x 301 ms between two actions; the walk ends at a play-again press the rules do not
// allow. Codes that are no element with a clickable rectangle click nothing. Always true.
bool RunActions(const ActionList& actions, ActionTarget& target, const ActionRules& rules);
// The pause between two actions.
unsigned ActionPauseMs();
