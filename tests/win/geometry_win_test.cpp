/*
 * Checks the window geometry helpers against real windows. IsPointInWindow and the two point
 * conversions work from the outer window rectangle rather than the client area, and
 * GetTopLevelAncestor climbs from any descendant to its top-level window.
 */
#include "screen/geometry_win.h"

#include <gtest/gtest.h>

#include "tests/win/test_window.h"

TEST(GeometryWin, IsPointInWindowTakesTheOuterRectangleInclusive) {
    // The rectangle is the outer left, top, right and bottom, as the asserts on GetWindowRect
    // confirm, so the window is 200 wide and 100 high.
    TestWindow window({100, 100, 300, 200});
    ASSERT_NE(window.hwnd(), nullptr);
    RECT r;
    GetWindowRect(window.hwnd(), &r);
    ASSERT_EQ(r.left, 100);
    ASSERT_EQ(r.right, 300);
    // Points count from the outer top-left corner, and both edges are inside: x runs from 0 to 200
    // and y from 0 to 100, so (200, 100) is the bottom-right corner and 201 or 101 is one past it.
    struct Case {
        int x, y;
        bool inside;
    } cases[] = {{0, 0, true},    {200, 100, true}, {199, 99, true}, {201, 0, false},
                 {0, 101, false}, {-1, 5, false},   {5, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << "," << c.y << ")");
        EXPECT_EQ(IsPointInWindow(window.hwnd(), c.x, c.y), c.inside);
    }
}

TEST(GeometryWin, TopLevelAncestorOfChildControl) {
    TestWindow window({50, 60, 450, 360}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND child = window.AddChild("BUTTON", "inner", 10, 10, 80, 24);
    ASSERT_NE(child, nullptr);
    HWND grandchild = CreateWindowExA(0, "STATIC", "deep", WS_CHILD | WS_VISIBLE, 1, 1, 20, 10, child, nullptr,
                                      GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(grandchild, nullptr);
    // A null handle yields null, and a window with no parent, the desktop included, is its own
    // ancestor.
    EXPECT_EQ(GetTopLevelAncestor(nullptr), nullptr);
    EXPECT_EQ(GetTopLevelAncestor(window.hwnd()), window.hwnd());
    EXPECT_EQ(GetTopLevelAncestor(child), window.hwnd());
    EXPECT_EQ(GetTopLevelAncestor(grandchild), window.hwnd());
    EXPECT_EQ(GetTopLevelAncestor(GetDesktopWindow()), GetDesktopWindow());
}

TEST(GeometryWin, WindowPointsBecomeScreenPointsFromTheOuterCorner) {
    // A framed window: its client area starts below the caption, but game coordinates count from the
    // outer corner, so both conversions add the outer top-left only.
    TestWindow window({120, 80, 620, 480}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    RECT r;
    GetWindowRect(window.hwnd(), &r);
    const POINT a = ScreenPointOfWindowPoint(window.hwnd(), 15, 25);
    EXPECT_EQ(a.x, r.left + 15);
    EXPECT_EQ(a.y, r.top + 25);
    POINT b{15, 25};
    WindowPointToScreen(window.hwnd(), &b);
    EXPECT_EQ(b.x, a.x);
    EXPECT_EQ(b.y, a.y);
}
