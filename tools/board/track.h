// The track the chain rolls on: a polyline with rounded corners from the field's left edge, round
// the shooter, into the hole. Field coordinates (0, 0 = top-left pixel of the board area).
#pragma once

#include <vector>

namespace practice {

struct TrackPoint {
    double x = 0;
    double y = 0;
};

class Track {
public:
    Track();
    // Length in pixels from the entry to the hole.
    double Length() const { return length_; }
    // Point at arc length s (clamped to the track).
    TrackPoint At(double s) const;
    // Unit direction of travel at s.
    TrackPoint Direction(double s) const;
    // Arc length of the track point nearest to (x, y), and that distance.
    double Nearest(double x, double y, double* distance) const;
    // Samples about one pixel apart, for drawing.
    const std::vector<TrackPoint>& Samples() const { return samples_; }

private:
    std::vector<TrackPoint> samples_;
    std::vector<double> arc_;  // arc length at each sample
    double length_ = 0;
};

// The one track of the game.
const Track& GameTrack();

// Field position of the hole (the track's end).
TrackPoint HolePosition();

}  // namespace practice
