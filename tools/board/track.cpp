#include "tools/board/track.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace practice {

namespace {

// Corners of the track in field coordinates (the shooter is at (282, 177)). The rings keep every
// ball centre outside x 221..343 or y 116..238, and away from the gem spots and markers.
constexpr TrackPoint kWaypoints[] = {
    {-14, 80}, {430, 80}, {430, 320}, {80, 320}, {80, 140}, {200, 140}, {200, 260}, {360, 260}, {360, 135},
};
constexpr double kCornerRadius = 24;

void AppendLine(std::vector<TrackPoint>& out, TrackPoint a, TrackPoint b) {
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    const int n = std::max(1, static_cast<int>(std::ceil(len)));
    for (int i = 1; i <= n; ++i) out.push_back({a.x + (b.x - a.x) * i / n, a.y + (b.y - a.y) * i / n});
}

}  // namespace

Track::Track() {
    // Straight runs joined by quarter arcs: each corner is cut back by the radius on both sides.
    const int count = static_cast<int>(std::size(kWaypoints));
    samples_.push_back(kWaypoints[0]);
    for (int i = 1; i < count; ++i) {
        const TrackPoint a = kWaypoints[i - 1];
        const TrackPoint b = kWaypoints[i];
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        const TrackPoint d{(b.x - a.x) / len, (b.y - a.y) / len};
        if (i == count - 1) {
            AppendLine(samples_, samples_.back(), b);
            break;
        }
        const TrackPoint c = kWaypoints[i + 1];
        const double len2 = std::hypot(c.x - b.x, c.y - b.y);
        const TrackPoint d2{(c.x - b.x) / len2, (c.y - b.y) / len2};
        const TrackPoint arcStart{b.x - d.x * kCornerRadius, b.y - d.y * kCornerRadius};
        AppendLine(samples_, samples_.back(), arcStart);
        // The arc's centre lies a radius to the side the track turns to.
        const TrackPoint centre{arcStart.x + d2.x * kCornerRadius, arcStart.y + d2.y * kCornerRadius};
        const double a0 = std::atan2(arcStart.y - centre.y, arcStart.x - centre.x);
        const double turn = d.x * d2.y - d.y * d2.x > 0 ? 1 : -1;
        const int steps = static_cast<int>(std::ceil(kCornerRadius * std::numbers::pi / 2));
        for (int k = 1; k <= steps; ++k) {
            const double angle = a0 + turn * (std::numbers::pi / 2) * k / steps;
            samples_.push_back({centre.x + kCornerRadius * std::cos(angle), centre.y + kCornerRadius * std::sin(angle)});
        }
    }
    arc_.resize(samples_.size());
    arc_[0] = 0;
    for (size_t i = 1; i < samples_.size(); ++i)
        arc_[i] = arc_[i - 1] + std::hypot(samples_[i].x - samples_[i - 1].x, samples_[i].y - samples_[i - 1].y);
    length_ = arc_.back();
}

TrackPoint Track::At(double s) const {
    if (s <= 0) {
        // Before the entry the track goes on straight (the chain waits there, out of sight).
        const TrackPoint d = Direction(0);
        return {samples_[0].x + d.x * s, samples_[0].y + d.y * s};
    }
    if (s >= length_) return samples_.back();
    const size_t i = static_cast<size_t>(std::upper_bound(arc_.begin(), arc_.end(), s) - arc_.begin());
    const double t = (s - arc_[i - 1]) / (arc_[i] - arc_[i - 1]);
    return {samples_[i - 1].x + (samples_[i].x - samples_[i - 1].x) * t,
            samples_[i - 1].y + (samples_[i].y - samples_[i - 1].y) * t};
}

TrackPoint Track::Direction(double s) const {
    s = std::clamp(s, 0.0, length_);
    size_t i = static_cast<size_t>(std::upper_bound(arc_.begin(), arc_.end(), s) - arc_.begin());
    i = std::clamp<size_t>(i, 1, samples_.size() - 1);
    const double dx = samples_[i].x - samples_[i - 1].x;
    const double dy = samples_[i].y - samples_[i - 1].y;
    const double len = std::hypot(dx, dy);
    return {dx / len, dy / len};
}

double Track::Nearest(double x, double y, double* distance) const {
    double best = 1e18;
    double bestS = 0;
    for (size_t i = 0; i < samples_.size(); ++i) {
        const double d = (samples_[i].x - x) * (samples_[i].x - x) + (samples_[i].y - y) * (samples_[i].y - y);
        if (d < best) {
            best = d;
            bestS = arc_[i];
        }
    }
    if (distance) *distance = std::sqrt(best);
    return bestS;
}

const Track& GameTrack() {
    static const Track track;
    return track;
}

TrackPoint HolePosition() {
    return kWaypoints[std::size(kWaypoints) - 1];
}

}  // namespace practice
