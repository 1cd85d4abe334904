// Window-coordinate helpers. Game-window coordinates are measured from the top-left corner of a
// window's outer (GetWindowRect) rectangle, not its client area. User-interface thread only.
#pragma once

#include <windows.h>

#include "screen/geometry.h"

inline Point ToPoint(POINT p) {
    return {p.x, p.y};
}
inline POINT ToPOINT(Point p) {
    return {p.x, p.y};
}
inline Rect ToRect(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}
inline RECT ToRECT(const Rect& r) {
    return {r.left, r.top, r.right, r.bottom};
}

inline bool RectEqual(const RECT& a, const RECT& b) {
    return RectEqual(ToRect(a), ToRect(b));
}
inline RECT OffsetRectX(const RECT& r, int d) {
    return ToRECT(OffsetRectX(ToRect(r), d));
}
inline RECT OffsetRectY(const RECT& r, int d) {
    return ToRECT(OffsetRectY(ToRect(r), d));
}
inline RECT NormalizeRectToOrigin(const RECT& r) {
    return ToRECT(NormalizeRectToOrigin(ToRect(r)));
}

// True when (x, y) lies in the window's outer rectangle taken as inclusive: x = right - left is
// still inside, one column more than the platform's width.
bool IsPointInWindow(HWND window, int x, int y);

// The window's ancestor just below the desktop; the window itself when it has no parent.
HWND GetTopLevelAncestor(HWND window);

// Screen point of a game-window point.
POINT ScreenPointOfWindowPoint(HWND window, int x, int y);

// Converts *point in place from game-window to screen coordinates.
void WindowPointToScreen(HWND window, POINT* point);
