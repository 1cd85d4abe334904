// The target search written out plainly, step by step and comparison by comparison: every point
// computes its cluster box and neighbour count over the whole list, and every surviving candidate
// walks all obstacles. Slow (quadratic, a square root per pair); the reference the engine's
// Engine::FindBestTarget must match on every board, and the baseline of the benchmark.
#pragma once

#include <cstdlib>
#include <vector>

#include "game/engine.h"
#include "screen/geometry.h"

namespace literal {

inline Point ClusterCentre(const EngineLists& lists, int x, int y, int radius) {
    int minX = x - 1, maxX = x + 1, minY = y - 1, maxY = y + 1;
    for (const Point q : lists.samePoints) {
        if (Distance(q.x, q.y, x, y) <= static_cast<float>(radius)) {
            if (q.x < minX) minX = q.x;
            if (q.x > maxX) maxX = q.x;
            if (q.y < minY) minY = q.y;
            if (q.y > maxY) maxY = q.y;
        }
    }
    return {(maxX - minX) / 2 + minX, (maxY - minY) / 2 + minY};
}

inline int CountNeighbours(const EngineLists& lists, int x, int y, int radius) {
    int n = 0;
    for (const Point q : lists.samePoints) {
        if (Distance(q.x, q.y, x, y) <= static_cast<float>(radius)) ++n;
    }
    return n;
}

inline bool IsSameSide(const EngineLists& lists, int tx, int ty, int ox, int oy) {
    const Point s = lists.shooterPoint;
    if (std::abs(tx - s.x) < std::abs(ty - s.y)) return (ty > s.y && oy > s.y) || (ty < s.y && oy < s.y);
    return (tx > s.x && ox > s.x) || (tx < s.x && ox < s.x);
}

inline bool IsPathBlocked(const EngineLists& lists, int tx, int ty, int width) {
    const Point s = lists.shooterPoint;
    for (const Point o : lists.otherPoints) {
        if (!(static_cast<double>(Distance(s.x, s.y, o.x, o.y)) > 50.0)) continue;
        if (!IsSameSide(lists, tx, ty, o.x, o.y)) continue;
        const float nearer = static_cast<float>(static_cast<double>(Distance(s.x, s.y, tx, ty)) - 15.0);
        if (!IsLessMargin(Distance(s.x, s.y, o.x, o.y), nearer)) continue;
        if (DistancePointToLine(tx, ty, s.x, s.y, o.x, o.y) < static_cast<float>(width)) return true;
    }
    return false;
}

inline Point FindBestTarget(const EngineLists& lists) {
    const Point s = lists.shooterPoint;
    Point result{-1, -1};
    int best = 0;
    for (const Point p : lists.samePoints) {
        const Point c = ClusterCentre(lists, p.x, p.y, 30);
        if (static_cast<double>(Distance(s.x, s.y, c.x, c.y)) <= 50.0) continue;
        if (IsPathBlocked(lists, c.x, c.y, 25)) continue;
        const int n = CountNeighbours(lists, c.x, c.y, 30);
        if (n > best) {
            best = n;
            result = c;
        }
    }
    return result;
}

}  // namespace literal
