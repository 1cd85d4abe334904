// Reading the practice board's pictures the way the game reader does, with the toolkit's own
// matcher and colour counts. Rectangles are inclusive, in the picture's coordinates.
#pragma once

#include <string>

#include "screen/geometry.h"
#include "screen/ximage.h"
#include "tools/board/art.h"
#include "tools/board/canvas.h"

namespace practice_test {

// The part r of a picture as a 24-bit image buffer (r is clipped to the picture).
void CopyToImage(const practice::Canvas& picture, Rect r, CxImage& out);
void CopyToImage(const practice::Canvas& picture, CxImage& out);

// The committed reference bitmap of that number, read from res/ref.
bool LoadReference(int id, CxImage& out);
std::string SourcePath(const std::string& relative);

// Searches reference `id` in r with the tolerance (and, when percent >= 0, that share of pixels
// allowed to miss); the centre comes back in picture coordinates.
bool FindReference(const practice::Canvas& picture, int id, Rect r, int tolerance, Point* centre, int percent = -1);
bool FindImage(const practice::Canvas& picture, const CxImage& templ, Rect r, int tolerance, Point* centre);

uint32_t CountColour(const practice::Canvas& picture, CxColorRef colour, Rect r, int tolerance);

inline Rect WholeOf(const practice::Canvas& c) {
    return {0, 0, c.Width() - 1, c.Height() - 1};
}

// One reading of a window picture as the game reader takes it: the anchor search over the whole
// window (a superset of its search regions) in the reader's order with the play-again confirmation,
// the layout from the anchor, and the element detectors (with fruit play on).
struct Reading {
    bool found = false;
    int anchorId = 0;
    Point anchor;  // the laid-out anchor, window coordinates
    bool inGame = false;
    std::string state = std::string(28, '.');
    Rect rects[28] = {};
    Rect boardArea;
    Point gemTarget{-1, -1};
};
Reading ReadLikeTheReader(const practice::Canvas& window);

// The play-again confirmation at a match centre of 998/997/996.
bool PlayAgainConfirmed(const practice::Canvas& window, Point centre);

// The shot colour as the reader finds it on the play screen: the shooter's marker, a ball template
// near it, the colour counts. -1 when no colour has a positive difference (the reader then repeats
// its previous colour); 0 when the marker or the ball template is missing.
struct ShotReading {
    int colour = 0;
    Point shooter{-1, -1};
    Point ballTemplateAt{-1, -1};
    int ballTemplateId = 0;
};
ShotReading ReadShotColour(const practice::Canvas& window, const Rect& boardArea);

}  // namespace practice_test
