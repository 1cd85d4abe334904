#include <string>

#include "tools/board/art.h"

namespace practice {

// The score digits: white on black, drawn with the board's own font at twice its size until the
// game's digit font is shared with the reader.
void DrawScore(Canvas& canvas, int x, int y, int value) {
    DrawText(canvas, x, y, std::to_string(value < 0 ? 0 : value), {{255, 255, 255}, 2, false});
}

}  // namespace practice
