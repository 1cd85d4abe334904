// The game reader's process-wide values that hold window-system objects. The class itself is in
// game_screen.h. User-interface thread only.
#pragma once

#include <windows.h>

#include <vector>

#include "game/game_screen.h"
#include "screen/transbmp_win.h"

// The main dialog's own window, set when it initialises; null before. The game finder never takes
// it for the game window.
extern HWND MainWindow;

// The window that owns the anchor's screen point; kept across searches; null = none.
extern HWND LockedGameWindow;
// GameWindow of the previous search.
extern HWND LastGameWindow;

// The last capture of BoardArea (BoardImageRect); replaced by every reading in play.
extern CTransBmp BoardImage;
// The first capture of each screen element seen "X"; never emptied.
extern CTransBmp ElementThumbnails[kElementCount];

// BoundingBoxOfLitPixels and CollectLitPixels of game_screen.h on a window bitmap.
Rect BoundingBoxOfLitPixels(HBITMAP bitmap);
void CollectLitPixels(HBITMAP bitmap, std::vector<Point>* out, bool local);
