// Points, rectangles and the distance functions shared by the reader, the engine and the display.
// Portable: no platform headers. The window-handle helpers live in geometry_win.h.
#pragma once

#include <cstdint>

// Same layout as the platform's POINT and RECT (two and four signed 32-bit values).
struct Point {
    int32_t x = 0;
    int32_t y = 0;
};

// Inclusive or exclusive depends on the caller; screen elements use both corners inclusive.
struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

bool RectEqual(const Rect& a, const Rect& b);

// (-1,-1) marks an unset target; (0,0) an unknown game anchor. Callers test those with this.
bool PointEqual(int ax, int ay, int bx, int by);
inline bool PointEqual(Point a, Point b) {
    return PointEqual(a.x, a.y, b.x, b.y);
}

// "No point": what an unset target, gem spot or search result holds.
inline constexpr Point kNoPoint{-1, -1};
// The point is exactly (-1,-1). Where a value is either kNoPoint or a point that was found (the gem
// spot, a template's centre), this tells them apart.
inline bool IsNoPoint(Point p) {
    return PointEqual(p, kNoPoint);
}
// Both coordinates above -1: a point that can be shot at or drawn. Any other point counts as none.
inline bool IsValidPoint(Point p) {
    return p.x > -1 && p.y > -1;
}

// Float distance of two points: the root of dx*dx + dy*dy.
float Distance(int x1, int y1, int x2, int y2);

// Float distance of (px, py) from the infinite line through (x1, y1) and (x2, y2), computed through
// the slope-intercept form with the float roundings the engine was tuned with.
float DistancePointToLine(int x1, int y1, int x2, int y2, int px, int py);

// True when a is below b by at least 0.01.
bool IsLessMargin(float a, float b);

// Centre of an inclusive rectangle.
Point RectCentre(int left, int top, int right, int bottom);

Rect OffsetRectX(Rect r, int d);
Rect OffsetRectY(Rect r, int d);
Rect NormalizeRectToOrigin(Rect r);
