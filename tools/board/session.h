// One run of the practice board: its options, the game, the browser around it and the log. The
// window program feeds it input in window coordinates and shows the pictures it renders; the tests
// can drive it the same way without a window. Portable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "screen/geometry.h"
#include "tools/board/browser.h"
#include "tools/board/event_log.h"
#include "tools/board/game.h"

namespace practice {

struct BoardOptions {
    uint32_t seed = 1;
    BrowserKind browser = BrowserKind::Chrome;
    int x = 40;  // the window's outer rectangle on the screen
    int y = 40;
    int width = 850;
    int height = 673;
    Screen screen = Screen::Sponsor;
    int level = 1;
    int zoom = 100;       // page zoom at start, percent; Ctrl+0 sets it to 100
    int noise = 0;        // per-channel pixel noise on the page, 0..25
    int balls = 0;        // balls in every game's chain, 3..200; 0: the level's own number
    double creep = 0;     // the chain's creeping speed, pixels per second; 0: the level's own
    bool freeze = false;  // the chain stops once rolled in, and the noise holds still
    std::string log;
};

// Parses --seed N --browser chrome|firefox|ie|edge --pos X,Y --size WxH --screen NAME --level N
// --zoom PERCENT --noise N --balls N --creep PX_PER_S --freeze --log FILE. Nullopt with a message in
// *error on a bad argument.
std::optional<BoardOptions> ParseBoardOptions(int argc, const char* const* argv, std::string* error);
const char* BoardUsage();

// The log: one JSON object per line, "event" first, then these keys in this order. "tick" counts
// Step() calls (Game::kStepMs each); points are window, screen or stage coordinates as named.
//   start       seed, browser, class (the top window's class), x, y, width, height, zoom, noise,
//               scroll_bar; then balls, creep and freeze, each only when given
//   screen      tick, screen (its name, as --screen takes it), level, game (1 = first; 0 before
//               any). Every screen shown, the game-over and clear screens included
//   click       tick, screen_x, screen_y, window_x, window_y, on (frame|page|stage|scroll_up|
//               scroll_down|scroll_track), screen (the one it was shown on), [stage_x, stage_y when
//               on the stage], hit (nothing|button|shot), [element, caption for a button press],
//               [colour, shot (its number) for a shot], [gem: the spot collected]
//   shot        tick, colour (0 unless it landed), result (joined|vanished|left the field|dropped:
//               still flying when the game ended), vanished (balls), gap_shot, score (the game's so
//               far), game, shot (the number from its click), landed (joined or vanished). One for
//               every shot fired
//   gem         tick, element, score
//   game_over   tick, game, level, score (final), cleared (true: the chain was emptied; false: it
//               reached the hole)
//   chain_still tick, game: with --freeze, the chain has rolled in and stopped; the picture of this
//               step stays until a shot lands
//   zoom_reset  tick, from, to, scroll_bar
//   resize      tick, width, height, page_width, page_height, scroll_bar
//   exit        tick, screen
class BoardSession {
public:
    explicit BoardSession(const BoardOptions& options);

    const BoardOptions& Options() const { return options_; }
    const Game& GetGame() const { return game_; }
    Game& GetGame() { return game_; }
    const BrowserView& Browser() const { return browser_; }
    uint32_t Tick() const { return tick_; }

    // One step of the game (Game::kStepMs), with its events logged.
    void Step();
    // The mouse at a window point, or outside the window.
    void MouseMove(std::optional<Point> window);
    // A click of the primary button at a window point; the screen point goes to the log.
    ClickResult Click(Point window, Point screen);
    // A turn of the mouse wheel over the page (positive: towards the user, the page moves up).
    void Wheel(int delta, bool horizontal);
    // Ctrl+0.
    void ResetZoom();
    // The window's outer rectangle has a new size.
    void Resized(int width, int height);
    // The whole window as it looks now.
    void Render(Canvas& window);
    // Written once when the program ends.
    void Exit();

private:
    void LogGameEvents();
    void LogScreen(Screen screen);

    BoardOptions options_;
    Game game_;
    BrowserView browser_;
    EventLog log_;
    uint32_t tick_ = 0;
    Canvas stage_;
};

}  // namespace practice
