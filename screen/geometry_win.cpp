#include "screen/geometry_win.h"

bool IsPointInWindow(HWND window, int x, int y) {
    RECT r{};
    GetWindowRect(window, &r);
    if (x < 0 || y < 0) return false;
    if (x >= r.right - r.left + 1 || y >= r.bottom - r.top + 1) return false;
    return true;
}

HWND GetTopLevelAncestor(HWND window) {
    if (!window) return nullptr;
    const HWND desktop = GetDesktopWindow();
    HWND current = window;
    for (HWND parent = GetParent(current); parent && parent != desktop; parent = GetParent(current)) current = parent;
    return current;
}

POINT ScreenPointOfWindowPoint(HWND window, int x, int y) {
    RECT r{};
    GetWindowRect(window, &r);
    return {r.left + x, r.top + y};
}

void WindowPointToScreen(HWND window, POINT* point) {
    if (!point) return;
    // Client-to-screen, then back by the client offset of the window's corner: the net effect is
    // window top-left + point, whatever the frame's size.
    ClientToScreen(window, point);
    RECT r{};
    GetWindowRect(window, &r);
    POINT corner{r.left, r.top};
    ScreenToClient(window, &corner);
    point->x += corner.x;
    point->y += corner.y;
}
