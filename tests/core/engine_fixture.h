// Engine tests share the engine's process-wide values: each test starts from the start-up state
// (ResetProcessState) and leaves it behind.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/engine.h"
#include "game/game_state.h"
#include "tests/process_state.h"
#include "tests/state_string.h"

// A thread start that keeps the searches it is given instead of running them: the test finishes
// them (on its own thread) when it likes, or lets the start fail.
class HeldSearches {
public:
    void Install() {
        SetEngineThreadStart([this](void* task) {
            ++attempts;
            if (fail) return false;
            tasks.push_back(task);
            return true;
        });
    }
    void FinishAll() {
        for (void* task : tasks) EngineWorkerProc(task);
        tasks.clear();
    }
    int attempts = 0;
    bool fail = false;
    std::vector<void*> tasks;
};

// A play-screen reading: no button; the bits of variant mark positions 19 to 26, so that readings
// differ by text.
inline StateString PlayState(int variant = 0) {
    std::vector<int> showing;
    for (int i = 0; i < 8; ++i) {
        if (variant >> i & 1) showing.push_back(19 + i);
    }
    return StateWith(showing);
}

inline void SetReading(std::vector<Point> same, std::vector<Point> other, Point shooter) {
    SameColourPixels = std::move(same);
    OtherColourPixels = std::move(other);
    ShooterPoint = shooter;
}
