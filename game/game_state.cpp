#include "game/game_state.h"

AtomicPoint TargetPoint{{-1, -1}};
std::atomic<uint8_t> EngineBusy{0};
Point GemTargetPoint{-1, -1};
uint8_t OptionsChanged = 0;
std::vector<Point> SameColourPixels;
std::vector<Point> OtherColourPixels;
Point ShooterPoint;
