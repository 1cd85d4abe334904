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
    int zoom = 100;  // page zoom at start, percent; Ctrl+0 sets it to 100
    int noise = 0;   // per-channel pixel noise on the page, 0..25
    std::string log;
};

// Parses --seed N --browser chrome|firefox|ie|edge --pos X,Y --size WxH --screen NAME --level N
// --zoom PERCENT --noise N --log FILE. Nullopt with a message in *error on a bad argument.
std::optional<BoardOptions> ParseBoardOptions(int argc, const char* const* argv, std::string* error);
const char* BoardUsage();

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
