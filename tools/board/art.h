// Drawing the practice game's stage: every screen from a plain description of what it shows.
// Portable; the same code makes the reference bitmaps, the window's frames and the tests' pictures.
#pragma once

#include <optional>
#include <vector>

#include "screen/geometry.h"
#include "tools/board/canvas.h"

namespace practice {

enum class Screen {
    Sponsor,
    Title,
    Help,
    Help2,
    Ready,
    Play,
    GameOver,
    GameOverFruit,
    GameOverGems,
    LevelClear,
    RoundClear,
};
inline constexpr int kScreenCount = 11;
const char* ScreenName(Screen s);
std::optional<Screen> ScreenFromName(const char* name);
bool IsEndScreen(Screen s);

// Classic: nothing but the chain. Fruit: marker 19 and gem spots 21, 22. Gems: marker 20, gem
// spots 23, 24, 25 and the gem-wait marker 26 before each gem.
enum class LevelKind { Classic, Fruit, Gems };
LevelKind KindOfLevel(int level);

// Ball colours by the reader's colour index 1..5 (0 = none).
Rgb BallColour(int colour);

struct BallSprite {
    int x = 0;  // stage coordinates of the centre
    int y = 0;
    int colour = 0;  // 1..5
};

// Everything a frame of the stage shows.
struct StageView {
    Screen screen = Screen::Sponsor;
    int level = 1;
    int score = 0;
    std::optional<Point> mouse;  // stage coordinates, when the mouse is over the stage
    // Play screen.
    std::vector<BallSprite> chain;
    std::vector<BallSprite> shots;
    int current = 0;             // colour of the ball to shoot, 0 = none
    int next = 0;                // colour of the ball after it, 0 = none
    double aimX = 0, aimY = -1;  // unit vector from the shooter towards the mouse
    int gemElement = 0;          // 21..25: a gem shows on that spot instead of its patch
    bool gemWait = false;        // the gem-wait marker 26 shows
    bool gapShot = false;        // "GAP SHOT" over the field
    int ballsLeft = 0;           // for the progress bar
    int ballsTotal = 0;
};

void RenderStage(const StageView& view, Canvas& stage);

// Points of the shooter's picture that a caller may need: where the ball to shoot and the next ball
// are drawn for an aim.
Point CurrentBallPosition(double aimX, double aimY);
Point NextBallPosition(double aimX, double aimY);

// The browser's scroll-bar arrows, 23 x 23 (the up arrow is the resize marker 988).
Canvas ScrollArrow(bool up);

// The score digits (white on black) as the game draws them; the digits' top-left at (x, y).
void DrawScore(Canvas& canvas, int x, int y, int value);

// The ball templates: their pixels exactly as the reader knows them, and their colour.
struct BallTemplate {
    int id;
    int colour;
    int width;
    int height;
    const char* pixels;  // RRGGBB per pixel, rows from the top, separated by spaces and slashes
};
const std::vector<BallTemplate>& BallTemplates();
Canvas BallTemplatePicture(const BallTemplate& t);

}  // namespace practice
