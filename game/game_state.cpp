/*
 * Definitions of the reading's process-wide values: targets start at kNoPoint, flags and colours
 * at 0, BlankStateString as 28 dots, ScreenLastState empty until the first found game.
 */
#include "game/game_state.h"

AtomicPoint TargetPoint{kNoPoint};
std::atomic<uint8_t> EngineBusy{0};
Point GemTargetPoint = kNoPoint;
uint8_t OptionsChanged = 0;
std::vector<Point> SameColourPixels;
std::vector<Point> OtherColourPixels;
Point ShooterPoint;

StateString BlankStateString(kStateLength, '.');
std::optional<StateString> ScreenLastState;
Rect BoardArea;
uint8_t InGame = 0;
uint8_t NewWindowPending = 0;
uint8_t GameAreaInLeftThird = 0;
uint8_t GameFound = 0;
uint8_t GapShotSeen = 0;
int32_t CurrentBallColour = 0;
int32_t PreviousBallColour = 0;
