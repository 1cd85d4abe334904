/*
 * Turns command-line arguments into board options and runs one session from them: the constructor
 * builds the game, the browser view and the log and writes the start record. Input arrives in
 * window coordinates; Click and MouseMove hit-test it through the browser view and pass only stage
 * points on to the game, while the scroll parts, the wheel, Ctrl+0 and resizes change the browser
 * alone. After each Step and Click the game's queued events are drained into the log, so its
 * records keep the order the game raised them in. tick_ counts Step calls and stamps every record,
 * and Render draws the game's view into the stage canvas before the browser wraps it.
 */
#include "tools/board/session.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tools/board/layout.h"

namespace practice {

namespace {

// The whole string must be a base-10 integer within lo..hi: "12x" stops strtol at 'x' and ""
// leaves end at s, so both fail. The range is checked on the long before narrowing to int.
bool ParseInt(const char* s, long lo, long hi, int* out) {
    char* end = nullptr;
    const long v = std::strtol(s, &end, 10);
    if (end == s || *end != '\0' || v < lo || v > hi) return false;
    *out = static_cast<int>(v);
    return true;
}

// As ParseInt, but for a decimal number; infinities and NaN are rejected before the range check,
// while "1e3" passes as 1000.
bool ParseNumber(const char* s, double lo, double hi, double* out) {
    char* end = nullptr;
    const double v = std::strtod(s, &end);
    if (end == s || *end != '\0' || !std::isfinite(v) || v < lo || v > hi) return false;
    *out = v;
    return true;
}

// Splits at the first separator, so "640x480" with 'x' gives 640 and 480; both halves must lie in
// the same range, and a value without the separator fails.
bool ParsePair(const char* s, char sep, int* a, int* b, long lo, long hi) {
    const char* mid = std::strchr(s, sep);
    if (!mid) return false;
    const std::string first(s, mid);
    return ParseInt(first.c_str(), lo, hi, a) && ParseInt(mid + 1, lo, hi, b);
}

// The names written as "on" in the click record; a part not listed here yields an empty string.
const char* PartName(BrowserView::Part p) {
    switch (p) {
        case BrowserView::Part::Frame:
            return "frame";
        case BrowserView::Part::Page:
            return "page";
        case BrowserView::Part::Stage:
            return "stage";
        case BrowserView::Part::ScrollUp:
            return "scroll_up";
        case BrowserView::Part::ScrollDown:
            return "scroll_down";
        case BrowserView::Part::ScrollTrack:
            return "scroll_track";
    }
    return "";
}

}  // namespace

const char* BoardUsage() {
    return "practice_board [--seed N] [--browser chrome|firefox|ie|edge] [--pos X,Y] [--size WxH]\n"
           "               [--screen sponsor|title|help|help2|ready|play|game_over|game_over_fruit|\n"
           "                         game_over_gems|level_clear|round_clear] [--level N]\n"
           "               [--zoom PERCENT] [--noise 0..25] [--balls N] [--creep PX_PER_S] [--freeze]\n"
           "               [--log FILE]\n"
           "  --balls N          balls in every game's chain (3..200) instead of the level's own\n"
           "  --creep PX_PER_S   the chain's creeping speed (above 0, up to 1000) instead of the level's\n"
           "  --freeze           the chain stops once it has rolled in; shots still count\n";
}

// --freeze is the only key without a value; every other key takes the next argument, and a key
// given twice keeps its last value.
std::optional<BoardOptions> ParseBoardOptions(int argc, const char* const* argv, std::string* error) {
    BoardOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string key = argv[i];
        if (key == "--freeze") {
            o.freeze = true;
            continue;
        }
        // A key in last place is reported as missing its value even when the key itself is
        // unknown.
        if (i + 1 >= argc) {
            *error = "missing value after " + key;
            return std::nullopt;
        }
        const char* value = argv[++i];
        bool ok = true;
        int n = 0;
        if (key == "--seed") {
            // The bound keeps the seed in the non-negative int range, so n converts to uint32_t
            // unchanged.
            ok = ParseInt(value, 0, 2147483647L, &n);
            o.seed = static_cast<uint32_t>(n);
        } else if (key == "--browser") {
            const std::optional<BrowserKind> k = BrowserKindFromName(value);
            ok = k.has_value();
            if (ok) o.browser = *k;
        } else if (key == "--pos") {
            ok = ParsePair(value, ',', &o.x, &o.y, -10000, 10000);
        } else if (key == "--size") {
            ok = ParsePair(value, 'x', &o.width, &o.height, 200, 4000);
        } else if (key == "--screen") {
            const std::optional<Screen> s = ScreenFromName(value);
            ok = s.has_value();
            if (ok) o.screen = *s;
        } else if (key == "--level") {
            ok = ParseInt(value, 1, 999, &o.level);
        } else if (key == "--zoom") {
            ok = ParseInt(value, 25, 500, &o.zoom);
        } else if (key == "--noise") {
            ok = ParseInt(value, 0, 25, &o.noise);
        } else if (key == "--balls") {
            ok = ParseInt(value, 3, 200, &o.balls);
        } else if (key == "--creep") {
            // The range admits 0, but 0 is rejected here, so the level's own speed can only be had
            // by leaving --creep out.
            ok = ParseNumber(value, 0, 1000, &o.creep) && o.creep > 0;
        } else if (key == "--log") {
            o.log = value;
        } else {
            *error = "unknown option " + key;
            return std::nullopt;
        }
        if (!ok) {
            *error = "bad value for " + key + ": " + value;
            return std::nullopt;
        }
    }
    return o;
}

// The start record logs browser_.Zoom(), the zoom the browser holds after SetZoom, not the raw
// option.
BoardSession::BoardSession(const BoardOptions& options)
    : options_(options),
      game_({options.seed, options.screen, options.level, options.balls, options.creep, options.freeze}),
      browser_(options.browser, options.width, options.height),
      log_(options.log) {
    browser_.SetZoom(options.zoom);
    LogLine start("start");
    start.Add("seed", options.seed)
        .Add("browser", BrowserKindName(options.browser))
        .Add("class", TopLevelClass(options.browser))
        .Add("x", options.x)
        .Add("y", options.y)
        .Add("width", options.width)
        .Add("height", options.height)
        .Add("zoom", browser_.Zoom())
        .Add("noise", options.noise)
        .Add("scroll_bar", browser_.ScrollBarShown());
    // balls, creep and freeze are logged only when they differ from their defaults, which mean the
    // level's own values.
    if (options.balls) start.Add("balls", options.balls);
    if (options.creep > 0) start.Add("creep", options.creep);
    if (options.freeze) start.Add("freeze", true);
    log_.Write(start);
    // Drains the events the game raised while it was built, such as its first screen, so they
    // follow the start record.
    LogGameEvents();
}

void BoardSession::LogScreen(Screen screen) {
    log_.Write(LogLine("screen")
                   .Add("tick", tick_)
                   .Add("screen", ScreenName(screen))
                   .Add("level", game_.Level())
                   .Add("game", game_.GameNumber()));
}

void BoardSession::LogGameEvents() {
    for (const GameEvent& e : game_.TakeEvents()) {
        switch (e.kind) {
            case GameEvent::Kind::ScreenShown:
                LogScreen(e.screen);
                break;
            case GameEvent::Kind::ShotLanded:
            case GameEvent::Kind::ShotDropped: {
                // A ShotLanded event with colour 0 counts as not landed: it is logged with colour
                // 0 and the result "left the field". The result is chosen in order: dropped, then
                // left the field, then vanished or joined by e.vanished.
                const bool landed = e.kind == GameEvent::Kind::ShotLanded && e.colour != 0;
                log_.Write(LogLine("shot")
                               .Add("tick", tick_)
                               .Add("colour", landed ? e.colour : 0)
                               .Add("result", e.kind == GameEvent::Kind::ShotDropped ? "dropped"
                                              : !landed                              ? "left the field"
                                              : e.vanished                           ? "vanished"
                                                                                     : "joined")
                               .Add("vanished", e.vanished)
                               .Add("gap_shot", e.gapShot)
                               .Add("score", e.score)
                               .Add("game", e.game)
                               .Add("shot", e.shot)
                               .Add("landed", landed));
                break;
            }
            case GameEvent::Kind::GemCollected:
                log_.Write(LogLine("gem").Add("tick", tick_).Add("element", e.element).Add("score", e.score));
                break;
            case GameEvent::Kind::GameEnded:
                log_.Write(LogLine("game_over")
                               .Add("tick", tick_)
                               .Add("game", e.game)
                               .Add("level", e.level)
                               .Add("score", e.score)
                               .Add("cleared", e.cleared));
                break;
            case GameEvent::Kind::ChainStill:
                log_.Write(LogLine("chain_still").Add("tick", tick_).Add("game", e.game));
                break;
        }
    }
}

void BoardSession::Step() {
    // The tick is advanced before the game steps, so events of this step carry the new tick.
    ++tick_;
    game_.Step();
    LogGameEvents();
}

// A point outside the window or on any part but the stage clears the game's mouse.
void BoardSession::MouseMove(std::optional<Point> window) {
    if (window) {
        const BrowserView::Hit hit = browser_.HitTest(*window);
        if (hit.part == BrowserView::Part::Stage) {
            game_.SetMouse(hit.stage);
            return;
        }
    }
    game_.SetMouse(std::nullopt);
}

ClickResult BoardSession::Click(Point window, Point screen) {
    const BrowserView::Hit hit = browser_.HitTest(window);
    // Taken before the click, so the log names the screen the click was made on even when the
    // click changes it.
    const Screen before = game_.CurrentScreen();
    ClickResult r;
    switch (hit.part) {
        case BrowserView::Part::Stage:
            // The mouse is set first so the game's click acts from the clicked stage point.
            game_.SetMouse(hit.stage);
            r = game_.Click(hit.stage);
            break;
        case BrowserView::Part::ScrollUp:
            browser_.ScrollBy(0, -40);
            break;
        case BrowserView::Part::ScrollDown:
            browser_.ScrollBy(0, 40);
            break;
        case BrowserView::Part::ScrollTrack:
            // A click on the track scrolls 200 pixels towards the click: above the bar's vertical
            // midpoint it scrolls up, otherwise down.
            browser_.ScrollBy(0, window.y < (browser_.ScrollBar().top + browser_.ScrollBar().bottom) / 2 ? -200 : 200);
            break;
        default:
            break;
    }
    LogLine line("click");
    line.Add("tick", tick_)
        .Add("screen_x", screen.x)
        .Add("screen_y", screen.y)
        .Add("window_x", window.x)
        .Add("window_y", window.y)
        .Add("on", PartName(hit.part))
        .Add("screen", ScreenName(before));
    if (hit.part == BrowserView::Part::Stage) line.Add("stage_x", hit.stage.x).Add("stage_y", hit.stage.y);
    line.Add("hit", ClickWhatName(r.what));
    if (r.what == ClickResult::What::Button) line.Add("element", r.element).Add("caption", r.caption);
    if (r.what == ClickResult::What::Shot) line.Add("colour", r.colour).Add("shot", r.shot);
    if (r.gemElement) line.Add("gem", r.gemElement);
    log_.Write(line);
    // Events are logged after the click record, so a click's shot or screen records follow it.
    LogGameEvents();
    return r;
}

void BoardSession::Wheel(int delta, bool horizontal) {
    // 120 wheel units make 40 pixels: delta 120 gives step -40, delta -240 gives 80, and delta 60
    // truncates to -20. A horizontal turn uses the opposite sign.
    const int step = -delta * 40 / 120;
    browser_.ScrollBy(horizontal ? -step : 0, horizontal ? 0 : step);
}

void BoardSession::ResetZoom() {
    const int from = browser_.Zoom();
    browser_.SetZoom(100);
    log_.Write(
        LogLine("zoom_reset").Add("tick", tick_).Add("from", from).Add("to", 100).Add("scroll_bar", browser_.ScrollBarShown()));
}

void BoardSession::Resized(int width, int height) {
    // An unchanged size leaves the browser alone and writes no resize record.
    if (width == browser_.Width() && height == browser_.Height()) return;
    browser_.Resize(width, height);
    const Rect page = browser_.PageArea();
    log_.Write(LogLine("resize")
                   .Add("tick", tick_)
                   .Add("width", width)
                   .Add("height", height)
                   .Add("page_width", page.right - page.left + 1)
                   .Add("page_height", page.bottom - page.top + 1)
                   .Add("scroll_bar", browser_.ScrollBarShown()));
}

void BoardSession::Render(Canvas& window) {
    // The stage is redrawn from the game's current view on every call into the reused stage_
    // canvas.
    RenderStage(game_.View(), stage_);
    // A still board keeps one noise pattern, so two readings see the same picture.
    browser_.Render(stage_, window, options_.noise, options_.seed, options_.freeze ? 0 : tick_);
}

void BoardSession::Exit() {
    // Logs the screen showing at exit and the last tick.
    log_.Write(LogLine("exit").Add("tick", tick_).Add("screen", ScreenName(game_.CurrentScreen())));
}

}  // namespace practice
