// Generated boards for the engine's search: full boards as the reader leaves them, boards of
// scattered pixels, and small random boards full of exact distances and ties.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "game/engine.h"

namespace boards {

inline void SortRows(std::vector<Point>& points) {
    std::sort(points.begin(), points.end(), [](Point a, Point b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
}

// A full board: balls of radius 11 (discs of pixels) every 22 pixels along a chain that spirals
// around the shooter, each of one of five colours (runs of one colour are common). Colour 0 is the
// shot colour. The same-colour list holds exactly samePoints pixels (the last ball is cut short),
// in row order; the other list holds colours 1 to 4 one after another, each in row order, as the
// reader collects them.
inline EngineLists FullBoard(int samePoints, uint32_t seed = 1) {
    std::mt19937 rng(seed);
    EngineLists lists;
    lists.shooterPoint = {356, 304};
    std::array<std::vector<Point>, 5> byColour;
    int colour = 0;
    double theta = 0.0, sinceBall = 22.0;
    double px = 0.0, py = 0.0;
    bool first = true;
    while (static_cast<int>(byColour[0].size()) < samePoints) {
        // Turns 28 pixels apart, starting 70 pixels out; a wider x axis fits the board's shape.
        const double r = 70.0 + 28.0 * theta / (2 * std::numbers::pi);
        const double x = lists.shooterPoint.x + 1.35 * r * std::cos(theta);
        const double y = lists.shooterPoint.y + 0.95 * r * std::sin(theta);
        if (!first) sinceBall += std::hypot(x - px, y - py);
        first = false;
        px = x;
        py = y;
        theta += 0.002;
        if (sinceBall < 22.0) continue;
        sinceBall = 0.0;
        if (rng() % 2) colour = static_cast<int>(rng() % 5);
        const int cx = static_cast<int>(std::lround(x)), cy = static_cast<int>(std::lround(y));
        for (int dy = -11; dy <= 11; ++dy) {
            for (int dx = -11; dx <= 11; ++dx) {
                if (dx * dx + dy * dy <= 121) byColour[static_cast<size_t>(colour)].push_back({cx + dx, cy + dy});
            }
        }
    }
    for (auto& points : byColour) SortRows(points);
    byColour[0].resize(static_cast<size_t>(samePoints));
    lists.samePoints = byColour[0];
    for (size_t c = 1; c < 5; ++c) lists.otherPoints.insert(lists.otherPoints.end(), byColour[c].begin(), byColour[c].end());
    return lists;
}

// A board of scattered pixels: samePoints same-colour and otherPoints other-colour pixels, each a
// distinct pixel drawn uniformly from the board (712 x 608, the shooter in its middle), in the
// reader's order (the other list colour by colour). No same-colour pixel lies within clearRadius of
// the shooter: with dense obstacles around it every line of fire is then blocked. With clearRadius 0
// the clusters just beyond 50 from the shooter are targets that no obstacle can block (an obstacle
// must be more than 50 from the shooter and 15 nearer than the target): a board of a few thousand
// pixels has a target.
inline EngineLists ScatteredBoard(int samePoints, int otherPoints, uint32_t seed = 1, int clearRadius = 0) {
    constexpr int kWidth = 712, kHeight = 608;
    std::mt19937 rng(seed);
    EngineLists lists;
    lists.shooterPoint = {kWidth / 2, kHeight / 2};
    const Point s = lists.shooterPoint;
    std::vector<uint8_t> taken(static_cast<size_t>(kWidth) * kHeight, 0);
    auto draw = [&](bool same) {
        for (;;) {
            const int x = static_cast<int>(rng() % kWidth), y = static_cast<int>(rng() % kHeight);
            uint8_t& t = taken[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)];
            if (t || (same && (x - s.x) * (x - s.x) + (y - s.y) * (y - s.y) <= clearRadius * clearRadius)) continue;
            t = 1;
            return Point{x, y};
        }
    };
    for (int i = 0; i < samePoints; ++i) lists.samePoints.push_back(draw(true));
    SortRows(lists.samePoints);
    std::array<std::vector<Point>, 4> byColour;
    for (int i = 0; i < otherPoints; ++i) byColour[rng() % 4].push_back(draw(false));
    for (auto& points : byColour) {
        SortRows(points);
        lists.otherPoints.insert(lists.otherPoints.end(), points.begin(), points.end());
    }
    return lists;
}

// A small board whose points sit on a lattice (of 1, 2, 3, 5, 6 or 10 pixels), so that pairs exactly
// 25, 30 and 50 pixels apart, symmetric clusters with equal counts, duplicates, targets straight
// above or beside the shooter and obstacles on the corridor's edge are common. Some boards have
// empty lists; the same-colour list comes in row order or shuffled.
inline EngineLists RandomBoard(std::mt19937& rng) {
    auto uniform = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    static constexpr int kLattices[] = {1, 2, 3, 5, 6, 10};
    const int step = kLattices[uniform(0, 5)];
    const int extent = 24 * step < 120 ? 120 : std::min(24 * step, 240);
    auto onLattice = [&](int v) { return v / step * step; };
    auto randomPoint = [&]() { return Point{onLattice(uniform(-extent, extent)), onLattice(uniform(-extent, extent))}; };

    EngineLists lists;
    lists.shooterPoint = randomPoint();
    const Point s = lists.shooterPoint;

    // Same-colour clusters: blobs, lines, single points; some placed at exact distances from the
    // shooter (30, 40, 50 and beyond along the axes and Pythagorean offsets) or mirrored.
    static constexpr Point kExact[] = {{0, 50}, {50, 0},  {30, 40}, {40, 30}, {14, 48},
                                       {0, 51}, {30, 41}, {0, 80},  {48, 64}, {0, 120}};
    const int clusters = uniform(0, 6) == 0 ? 0 : uniform(1, 7);
    std::vector<Point> centres;
    for (int c = 0; c < clusters; ++c) {
        Point centre = randomPoint();
        if (uniform(0, 2) == 0) {
            const Point e = kExact[uniform(0, 9)];
            const int sx = uniform(0, 1) ? 1 : -1, sy = uniform(0, 1) ? 1 : -1;
            centre = uniform(0, 1) ? Point{s.x + sx * e.x, s.y + sy * e.y} : Point{s.x + sx * e.y, s.y + sy * e.x};
        }
        if (uniform(0, 4) == 0 && !centres.empty()) {  // mirror an earlier cluster through the shooter
            const Point m = centres[static_cast<size_t>(uniform(0, static_cast<int>(centres.size()) - 1))];
            centre = uniform(0, 1) ? Point{2 * s.x - m.x, m.y} : Point{m.x, 2 * s.y - m.y};
        }
        centres.push_back(centre);
        const int shape = uniform(0, 3);
        const int size = uniform(0, 4) * step;
        for (int dy = -size; dy <= size; dy += step) {
            for (int dx = -size; dx <= size; dx += step) {
                const bool in = shape == 0   ? dx * dx + dy * dy <= size * size
                                : shape == 1 ? dy == 0
                                : shape == 2 ? dx == 0
                                             : uniform(0, 2) == 0;
                if (in) lists.samePoints.push_back({centre.x + dx, centre.y + dy});
            }
        }
        if (uniform(0, 5) == 0) lists.samePoints.push_back(centre);  // a duplicate pixel
    }

    // Obstacles: scattered points, points on and beside the line of fire to a cluster (at corridor
    // distances 24 to 26, also on vertical and horizontal lines), points exactly 50 from the shooter.
    if (uniform(0, 5) != 0) {
        const int scattered = uniform(0, 20);
        for (int i = 0; i < scattered; ++i) lists.otherPoints.push_back(randomPoint());
        for (const Point c : centres) {
            if (uniform(0, 1)) continue;
            const double ex = c.x - s.x, ey = c.y - s.y, len = std::hypot(ex, ey);
            if (len < 1) continue;
            const double along = len * uniform(20, 90) / 100.0;
            const double off = uniform(230, 270) / 10.0 * (uniform(0, 1) ? 1 : -1);
            lists.otherPoints.push_back({static_cast<int>(std::lround(s.x + ex * along / len - ey * off / len)),
                                         static_cast<int>(std::lround(s.y + ey * along / len + ex * off / len))});
            if (c.x == s.x || c.y == s.y) {  // axis-aligned lines of fire: exactly 24, 25, 26 beside
                const int d = uniform(24, 26) * (uniform(0, 1) ? 1 : -1);
                const int a = static_cast<int>(along);
                lists.otherPoints.push_back(c.x == s.x ? Point{s.x + d, s.y + (c.y > s.y ? a : -a)}
                                                       : Point{s.x + (c.x > s.x ? a : -a), s.y + d});
            }
        }
        if (uniform(0, 2) == 0) {
            const Point e = kExact[uniform(0, 5)];
            lists.otherPoints.push_back({s.x + e.x, s.y - e.y});
            lists.otherPoints.push_back({s.x - e.y, s.y + e.x});
        }
    }
    if (uniform(0, 1)) {
        SortRows(lists.samePoints);
    } else {
        std::shuffle(lists.samePoints.begin(), lists.samePoints.end(), rng);
    }
    return lists;
}

}  // namespace boards
