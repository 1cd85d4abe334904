/*
 * Carries out an action list in order. Each action is first checked against the rules and the game
 * being in front. A shot clicks a small box around the target, an element code clicks its laid-out
 * rectangle, and ActionPauseMs separates two actions.
 */
#include "game/action_walk.h"

#include <algorithm>
#include <climits>

#include "game/game_screen.h"
#include "game/settings_values.h"

unsigned ActionPauseMs() {
    // Computed in 64 bits and clamped: PlaySpeed 2 gives 602 ms, a negative speed 0.
    const int64_t ms = int64_t{PlaySpeed} * 301;
    return static_cast<unsigned>(std::clamp<int64_t>(ms, 0, UINT_MAX));
}

bool RunActions(const ActionList& actions, ActionTarget& target, const ActionRules& rules) {
    if (!target.IsReady() || target.IsPrimaryButtonDown()) return true;
    if (actions.empty()) return true;
    size_t done = 0;
    for (const int32_t code : actions) {
        if (!rules.KeepPlaying()) break;
        if (code == ElementPlayAgain && !rules.MayPlayAgain()) break;
        if (!target.IsGameForeground()) break;
        if (code == ActionShoot) {
            const Point t = target.Target();
            // A box 3 pixels to each side of the target, clicked only when both its corners lie in
            // the window.
            const Rect r{t.x - 3, t.y - 3, t.x + 3, t.y + 3};
            if (target.IsPointInWindow(r.left, r.top) && target.IsPointInWindow(r.right, r.bottom)) target.Click(r, 20, 100);
        } else if (code >= 0 && code < kElementCount) {
            // Only an element with a layout can be clicked: one without keeps a rectangle with no
            // inside, whose click would land on its corner.
            const Rect r = target.ElementRect(code);
            if (r.right > r.left && r.bottom > r.top && target.IsPointInWindow(r.left, r.top) &&
                target.IsPointInWindow(r.right, r.bottom))
                target.Click(r, 20, 0);
        }
        ++done;
        if (done < actions.size()) target.Wait(ActionPauseMs());
    }
    return true;
}
