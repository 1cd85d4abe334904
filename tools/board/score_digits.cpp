#include <string>

#include "screen/score_font.h"
#include "tools/board/art.h"

namespace practice {

// The score as the game draws it: the 17-row digits of the score font, white on black.
void DrawScore(Canvas& canvas, int x, int y, int value) {
    const ScorePixels target{canvas.Bytes(), canvas.Width(), canvas.Height(), canvas.Stride(), 3};
    DrawScoreText(target, x, y, 17, std::to_string(value < 0 ? 0 : value));
}

}  // namespace practice
