// Walk rules that the test sets: autoplay runs and play-again may be pressed until it says otherwise.
#pragma once

#include "game/action_walk.h"

struct ScriptedActionRules : ActionRules {
    bool playing = true;
    bool playAgain = true;
    bool KeepPlaying() const override { return playing; }
    bool MayPlayAgain() const override { return playAgain; }
};
