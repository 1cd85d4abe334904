// Flags of the play controller that the game reader also reads. Process-wide values of the
// user-interface thread; they live from start-up to exit.
#pragma once

#include <cstdint>

// 1 while autoplay runs; toggled only by the play controller's AutoPlay command.
extern uint8_t AutoPlaying;
// 1 while the running autoplay is a single Play Hint decision; cleared when autoplay stops.
extern uint8_t PlayHintMode;
