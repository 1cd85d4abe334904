// The practice board's pictures in the native tests: as image buffers, the committed reference
// bitmaps, and the real game reader reading a window picture as it reads the window's snapshot.
// Rectangles are inclusive, in the picture's coordinates.
#pragma once

#include <cstdint>
#include <string>

#include "game/game_screen.h"
#include "screen/geometry.h"
#include "screen/ximage.h"
#include "tools/board/canvas.h"

namespace practice_test {

// The part r of a picture as a 24-bit image buffer (r is clipped to the picture).
void CopyToImage(const practice::Canvas& picture, Rect r, CxImage& out);
void CopyToImage(const practice::Canvas& picture, CxImage& out);

std::string SourcePath(const std::string& relative);
// The committed reference bitmap res/ref/<id>.bmp, read once per test program; null when there is
// no such file.
const CxImage* ReferenceImage(uint16_t id);

// Searches reference `id` anywhere in r with the tolerance (and, when percent >= 0, that share of
// pixels allowed to miss); the centre comes back in picture coordinates. For the board's own
// tests of where its pictures show; the reader searches with its own code.
bool FindReference(const practice::Canvas& picture, int id, Rect r, int tolerance, Point* centre, int percent = -1);
uint32_t CountColour(const practice::Canvas& picture, CxColorRef colour, Rect r, int tolerance);

inline Rect WholeOf(const practice::Canvas& c) {
    return {0, 0, c.Width() - 1, c.Height() - 1};
}

// The real game reader, GameScreen, with the committed reference bitmaps as its templates, reading
// window pictures in place of snapshots of the screen.
class PictureReader {
public:
    // Puts the process-wide values as at start-up (ResetProcessState), with fruit play on. A test
    // that reads leaves them set: its fixture resets them in TearDown.
    PictureReader();

    // Takes the picture as the snapshot of a game window of its size. A window of another size than
    // the last one is a new search, as the game finder makes it.
    void Show(const practice::Canvas& window);
    // One search and reading of the shown picture, as GameScreen::ReadScreen makes them without the
    // window, the mouse and the miniature board's pictures: blank when the search finds no game.
    StateString Read();
    // Readings until the search finds the game: from start-up the six search regions take up to six.
    StateString ReadUntilFound(int tries = 7);

    GameScreen screen;
    // The anchor template that the last successful search found.
    int anchorId = 0;

private:
    int lastTemplate_ = 0;
};

// One reading of a window picture by a fresh reader, and what it left.
struct Reading {
    bool found = false;
    int anchorId = 0;
    Point anchor;  // the laid-out anchor, window coordinates
    bool inGame = false;
    StateString state;
    Rect rects[kElementCount] = {};
    Rect boardArea;
    Point gemTarget{-1, -1};
};
Reading ReadPicture(const practice::Canvas& window);
Reading ReadingOf(const PictureReader& reader, const StateString& state);

}  // namespace practice_test
