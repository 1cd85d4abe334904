// Synthetic mouse input and waits that keep the window alive. Points and rectangles are in
// game-window coordinates (from the top-left corner of the window's outer rectangle). Random values
// come from the C runtime's rand, seeded once at start-up. User-interface thread only.
#pragma once

#include <windows.h>

// Moves the cursor to screen pixel (x, y) of the primary screen with one absolute SendInput move.
void MoveMouseAbsolute(int x, int y);

// Clicks a random point of the inclusive rectangle (the right column and bottom row are never
// chosen): move there, wait waitAfterMove ms, press, hold 8..15 ms, release (twice, 10 ms apart, for
// a double click), then with restoreCursor wait waitBeforeRestore ms and move the cursor back.
// button: 0 left, 1 right, 2 middle, before the user's button swap. Returns false, having sent no
// input, when the window no longer exists. Blocks without pumping for the whole click.
bool ClickInRect(HWND window, int left, int top, int right, int bottom, int button, bool restoreCursor, bool doubleClick,
                 unsigned waitBeforeRestore, unsigned waitAfterMove);

// ClickInRect without a double click.
bool Click(HWND window, int left, int top, int right, int bottom, int button, bool restoreCursor, unsigned waitBeforeRestore,
           unsigned waitAfterMove);

// Dispatches every message waiting in this thread's queue. A quit message is posted again and ends
// the pumping, so that the message loop that owns it still sees it.
void PumpMessages();

// Returns after ms milliseconds, pumping messages meanwhile (every millisecond or so): the caller's
// own timer and button handlers can run during the wait. 0 returns at once without pumping.
void WaitPumping(unsigned ms);

// True while the primary (which 0) or the secondary (any other value) mouse button is down.
bool IsMouseButtonDown(int which);
