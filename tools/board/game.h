// The practice game itself: the screens and their buttons, and on the play screen a chain of balls
// in five colours that creeps along the track to the hole. A click shoots the ball in the shooter
// along the line from the shooter through the click point; it joins the chain where it first meets
// it, and three or more touching balls of one colour vanish and score. The game ends when the chain
// is gone or reaches the hole. Seeded and deterministic: the same seed, steps and clicks give the
// same game. Portable; time advances only through Step().
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "screen/geometry.h"
#include "tools/board/art.h"

namespace practice {

struct GameOptions {
    uint32_t seed = 1;
    Screen startScreen = Screen::Sponsor;
    int startLevel = 1;
    int balls = 0;        // balls in every game's chain; 0: the level's own number
    double creep = 0;     // the chain's creeping speed in pixels per second; 0: the level's own
    bool freeze = false;  // once rolled in, the chain stands still and no gem comes or goes
};

// What happened, for the board's log.
struct GameEvent {
    // ShotLanded also stands for a shot that left the field (colour 0); ShotDropped for one still in
    // flight when the game ended. ChainStill: a frozen game's chain has rolled in and stopped.
    enum class Kind { ScreenShown, ShotLanded, ShotDropped, GemCollected, GameEnded, ChainStill };
    Kind kind = Kind::ScreenShown;
    Screen screen = Screen::Sponsor;
    int level = 1;
    int game = 0;      // number of the game (1 = first)
    int score = 0;     // the game's score so far (final for GameEnded)
    int colour = 0;    // ShotLanded: the ball's colour; 0 when it left the field
    int vanished = 0;  // ShotLanded: balls that vanished (0 = it only joined the chain)
    int shot = 0;      // ShotLanded, ShotDropped: the shot's number (ClickResult::shot)
    bool gapShot = false;
    int element = 0;       // GemCollected: the gem spot
    bool cleared = false;  // GameEnded: the chain was emptied (else it reached the hole)
};

// What a click hit.
struct ClickResult {
    enum class What { Nothing, Button, Shot };
    What what = What::Nothing;
    int element = 0;      // Button: the reader's element number of the button (13..17)
    std::string caption;  // Button: its caption
    int gemElement = 0;   // Shot: a gem spot collected by the click
    int colour = 0;       // Shot: the colour shot
    int shot = 0;         // Shot: its number, counting from 1 over all games of this Game
};
const char* ClickWhatName(ClickResult::What what);

class Game {
public:
    static constexpr int kStepMs = 20;

    explicit Game(const GameOptions& options);

    // Advances the game by kStepMs milliseconds.
    void Step();
    // A click of the primary button at a stage point.
    ClickResult Click(Point stage);
    // Where the mouse is over the stage (nullopt: elsewhere); buttons light up and the shooter aims.
    void SetMouse(std::optional<Point> stage);

    StageView View() const;
    Screen CurrentScreen() const { return screen_; }
    int Level() const { return level_; }
    int Score() const { return score_; }
    int GameNumber() const { return game_; }
    int CurrentColour() const { return current_; }
    int NextColour() const { return next_; }
    int BallsLeft() const { return static_cast<int>(chain_.size()); }
    int ShotsInFlight() const { return static_cast<int>(shots_.size()); }
    int GemElement() const { return gemElement_; }
    bool GemWait() const { return gemWait_ > 0; }
    // Stage positions and colours of the chain's balls that are on the field, tail first.
    std::vector<BallSprite> VisibleChain() const;

    // Events since the last call.
    std::vector<GameEvent> TakeEvents();

    // For tests: replaces the chain on the play screen by balls at the given track positions (arc
    // length, colour; tail first) and sets the shooter's two balls. The chain stops rolling in.
    struct Placed {
        double s;
        int colour;
    };
    void ArrangeForTest(const std::vector<Placed>& chain, int current, int next);

private:
    struct Ball {
        double s;  // arc length of the centre along the track
        int colour;
    };
    struct Shot {
        double x, y;    // stage coordinates
        double dx, dy;  // unit direction
        int colour;
        bool passedGap;
        int number;
    };

    uint32_t Random(uint32_t n);
    void Show(Screen screen);
    void StartGame();
    void EndGame(bool cleared);
    void StepPlay();
    bool RolledIn() const;
    void MoveChain(double distance);
    void MoveShots();
    bool LandShot(Shot& shot);
    int RemoveRunAt(size_t index);
    void CloseGaps(std::vector<size_t>* joins);
    void StepGems();
    int RandomChainColour();
    void RefreshShooter();
    Point BallPosition(const Ball& b) const;
    bool Touching(size_t i) const;  // ball i and ball i+1 touch

    uint64_t rng_;
    Screen screen_;
    int level_;
    int balls_;
    double creep_;
    bool freeze_;
    int shotsFired_ = 0;
    int game_ = 0;
    int score_ = 0;
    std::optional<Point> mouse_;
    std::vector<GameEvent> events_;

    // Play.
    std::vector<Ball> chain_;
    std::vector<Shot> shots_;
    int current_ = 0;
    int next_ = 0;
    int ballsTotal_ = 0;
    bool rushing_ = false;
    int endDelay_ = 0;  // ms until the end screen shows, after the game has ended
    bool ended_ = false;
    bool cleared_ = false;
    int gapFlash_ = 0;  // ms the gap-shot text still shows
    int gemElement_ = 0;
    int gemTime_ = 0;      // ms the gem still shows
    int gemCooldown_ = 0;  // ms until the next gem (or its wait) starts
    int gemWait_ = 0;      // ms the hourglass still shows
};

}  // namespace practice
