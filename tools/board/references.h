// The reference bitmaps of the practice game: every template the reader searches, where it is cut
// from and where the reader finds it. The generator writes them to res/ref; the tests check that
// the committed files are what this catalogue makes and that each is found where it is placed.
#pragma once

#include <vector>

#include "screen/geometry.h"
#include "tools/board/art.h"
#include "tools/board/canvas.h"

namespace practice {

enum class ReferenceSource {
    Stage,        // cut from a rendered screen
    Ball,         // given pixels: the ball templates
    ScrollArrow,  // the browser's scroll-bar up arrow (the resize marker)
};

struct ReferenceEntry {
    int id = 0;
    int width = 0;
    int height = 0;
    ReferenceSource source = ReferenceSource::Stage;
    // For Stage: the screen it is cut from, the level shown, whether the mouse is over the button
    // (the button's second look), whether the gem-wait marker shows.
    Screen screen = Screen::Sponsor;
    int level = 1;
    bool hover = false;
    bool gemWait = false;
    // Stage coordinates of the match centre: the cut's top-left corner is centre - (w/2, h/2).
    Point centre;
    const char* what = "";
};

const std::vector<ReferenceEntry>& References();
const ReferenceEntry* FindReference(int id);

// The stage view from which a Stage reference is cut.
StageView ReferenceView(const ReferenceEntry& entry);
// The picture of the reference, exactly as written to its file.
Canvas MakeReference(const ReferenceEntry& entry);

// Top-left corner of the cut in stage coordinates.
inline Point ReferenceTopLeft(const ReferenceEntry& s) {
    return {s.centre.x - s.width / 2, s.centre.y - s.height / 2};
}

}  // namespace practice
