/*
 * Defines both play-controller flags; each starts at 0, meaning off.
 */
#include "app/play_flags.h"

uint8_t AutoPlaying = 0;
uint8_t PlayHintMode = 0;
