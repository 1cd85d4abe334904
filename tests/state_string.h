// Readings written by hand for the native and the Wine tests.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "game/game_state.h"

// A 28-character reading with the given positions "X" and every other one ".".
inline StateString StateWith(const std::vector<int>& showing) {
    StateString s(static_cast<size_t>(kStateLength), '.');
    for (int i : showing) s.at(static_cast<size_t>(i)) = 'X';
    return s;
}
inline StateString StateWith(std::initializer_list<int> showing) {
    return StateWith(std::vector<int>(showing));
}
