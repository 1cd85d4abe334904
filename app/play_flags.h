// The play controller's flags, which the main window also reads. Process-wide values of the
// user-interface thread; they live from start-up to exit. The game reader's walk over an action
// list learns of them only through the ActionRules the controller hands it.
#pragma once

#include <cstdint>

// 1 while autoplay runs; toggled only by the play controller's AutoPlay command.
extern uint8_t AutoPlaying;
// 1 while the running autoplay is a single Play Hint decision; cleared when autoplay stops.
extern uint8_t PlayHintMode;
