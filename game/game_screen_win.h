// The game reader's process-wide values that hold window-system objects. The class itself, with the
// members game_screen_win.cpp defines, is in game_screen.h. User-interface thread only.
#pragma once

#include <windows.h>

#include "game/game_screen.h"
#include "screen/transbmp_win.h"

// The main dialog's own window, set when it initialises; null before. The game finder never takes
// it for the game window.
extern HWND MainWindow;

// The window that owns the anchor's screen point; kept across searches; null = none.
extern HWND LockedGameWindow;
// GameWindow of the previous search.
extern HWND LastGameWindow;

// The last picture of BoardArea (BoardImageRect), cut from the snapshot; replaced by every reading in
// play.
extern CTransBmp BoardImage;
// The first picture of each screen element seen "X", cut from the snapshot; never emptied.
extern CTransBmp ElementThumbnails[kElementCount];
