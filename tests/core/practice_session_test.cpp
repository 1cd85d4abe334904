// The board's run as the window program drives it: options, input in window coordinates, and the
// log of JSON lines that the end-to-end tests read.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tools/board/layout.h"
#include "tools/board/session.h"
#include "tools/board/track.h"

using namespace practice;

namespace {

// Reads the log file one line at a time, without line ends, in file order; a file that cannot be
// opened gives an empty vector, which the tests then catch with their size checks.
std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Plain substring test; the tests match fragments of a JSON line, so key order inside each
// fragment must be exactly as written.
bool Has(const std::string& line, const std::string& part) {
    return line.find(part) != std::string::npos;
}

// Keeps, in log order, the lines that contain the event key followed by the closing quote of its
// name, so asking for "game" does not also pick up "game_over" lines.
std::vector<std::string> Events(const std::vector<std::string>& lines, const std::string& event) {
    std::vector<std::string> out;
    for (const std::string& l : lines)
        if (Has(l, "{\"event\":\"" + event + "\"")) out.push_back(l);
    return out;
}

// Puts a program name in front as argv[0] so the options start at index 1, as on a real command
// line; args is taken by value, so the caller's list is left unchanged.
std::optional<BoardOptions> Parse(std::vector<const char*> args, std::string* error) {
    args.insert(args.begin(), "practice_board");
    return ParseBoardOptions(static_cast<int>(args.size()), args.data(), error);
}

}  // namespace

// Every option given once, checked field by field, including a negative position, a WxH size and
// the value-less --freeze flag.
TEST(PracticeSession, ParsesTheBoardsOptions) {
    std::string error;
    const std::optional<BoardOptions> o =
        Parse({"--seed",   "42",          "--browser", "edge",    "--pos",  "10,-20", "--size",  "900x640",
               "--screen", "level_clear", "--level",   "3",       "--zoom", "125",    "--noise", "5",
               "--balls",  "12",          "--freeze",  "--creep", "40",     "--log",  "x.jsonl"},
              &error);
    ASSERT_TRUE(o.has_value()) << error;
    EXPECT_EQ(o->seed, 42u);
    EXPECT_EQ(o->browser, BrowserKind::Edge);
    EXPECT_EQ(o->x, 10);
    EXPECT_EQ(o->y, -20);
    EXPECT_EQ(o->width, 900);
    EXPECT_EQ(o->height, 640);
    EXPECT_EQ(o->screen, Screen::LevelClear);
    EXPECT_EQ(o->level, 3);
    EXPECT_EQ(o->zoom, 125);
    EXPECT_EQ(o->noise, 5);
    EXPECT_EQ(o->balls, 12);
    EXPECT_EQ(o->creep, 40);
    EXPECT_TRUE(o->freeze);
    EXPECT_EQ(o->log, "x.jsonl");
    // Creep takes a fractional value, parsed as a number rather than an integer.
    ASSERT_TRUE(Parse({"--creep", "12.5", "--freeze"}, &error).has_value()) << error;
    EXPECT_EQ(Parse({"--creep", "12.5", "--freeze"}, &error)->creep, 12.5);
    // Defaults: a Chromium window whose page area is 848 x 600, the first screen, no zoom.
    const std::optional<BoardOptions> d = Parse({}, &error);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->browser, BrowserKind::Chrome);
    EXPECT_EQ(d->screen, Screen::Sponsor);
    EXPECT_EQ(d->width, 850);
    EXPECT_EQ(d->height, 673);
    // The level's own chain, creeping.
    EXPECT_EQ(d->balls, 0);
    EXPECT_EQ(d->creep, 0);
    EXPECT_FALSE(d->freeze);
    // Each list must be rejected with a message: an unknown browser or screen, a size without its
    // second number, noise above 25, an option missing its value, an unknown option, level 0, too
    // few or non-numeric balls, a creep that is zero, negative, has a unit or is not finite, and a
    // value after the flag.
    for (std::vector<const char*> bad : std::vector<std::vector<const char*>>{{"--browser", "opera"},
                                                                              {"--size", "900"},
                                                                              {"--noise", "26"},
                                                                              {"--screen", "menu"},
                                                                              {"--seed"},
                                                                              {"--colour", "1"},
                                                                              {"--level", "0"},
                                                                              {"--balls", "2"},
                                                                              {"--balls", "many"},
                                                                              {"--creep", "0"},
                                                                              {"--creep", "-20"},
                                                                              {"--creep", "40px"},
                                                                              {"--creep", "nan"},
                                                                              {"--creep", "inf"},
                                                                              {"--freeze", "1"}}) {
        EXPECT_FALSE(Parse(bad, &error).has_value()) << bad[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(PracticeSession, LogsClicksScreensZoomResizeAndGames) {
    BoardOptions o;
    o.seed = 3;
    o.zoom = 125;
    o.log = testing::TempDir() + "practice_session_test.jsonl";
    {
        // The session lives in its own scope, so it is gone before the log file is read below.
        BoardSession s(o);
        // Nothing shows at its place while zoomed; Ctrl+0 brings the page back.
        s.ResetZoom();
        EXPECT_EQ(s.Browser().Zoom(), 100);
        // The SKIP button, at its window point.
        const Point skip = s.Browser().WindowPointOfStage(kCaptionSkip);
        // The second point is the screen point, given here as the window point plus (40, 30); the
        // first click log below shows both exactly as passed.
        s.Click(skip, {skip.x + 40, skip.y + 30});
        EXPECT_EQ(s.GetGame().CurrentScreen(), Screen::Title);
        // A click on the browser's toolbar hits nothing of the game.
        s.Click({300, 50}, {340, 80});
        // Window height 560 leaves a page area 73 pixels shorter, 487, below the stage's 600, so a
        // scroll bar appears; 673 gives back the full 600 and the bar goes.
        s.Resized(850, 560);
        EXPECT_TRUE(s.Browser().ScrollBarShown());
        s.Resized(853, 673);
        EXPECT_FALSE(s.Browser().ScrollBarShown());
        // Into play, and a game that ends in the hole.
        for (const Rect& b : {kButtonPlay, kButtonNext, kButtonNext, kButtonStart})
            s.Click(s.Browser().WindowPointOfStage({(b.left + b.right) / 2, (b.top + b.bottom) / 2}), {0, 0});
        // The button centres come from integer halves of each stage rectangle; PLAY, NEXT, NEXT
        // and START walk title, help, help2 and ready into play.
        EXPECT_EQ(s.GetGame().CurrentScreen(), Screen::Play);
        while (s.GetGame().CurrentScreen() == Screen::Play) s.Step();
        // Exit writes the last log line, checked below to be the exit event.
        s.Exit();
    }
    const std::vector<std::string> lines = Lines(o.log);
    ASSERT_FALSE(lines.empty());
    // The start line carries the seed, the browser name, its window class and the zoom the board
    // began with.
    EXPECT_TRUE(Has(lines[0], "{\"event\":\"start\",\"seed\":3,\"browser\":\"chrome\",\"class\":\"Chrome_WidgetWin_1\""));
    EXPECT_TRUE(Has(lines[0], "\"zoom\":125"));
    for (const std::string& l : lines) EXPECT_EQ(l.front(), '{') << l;

    const std::vector<std::string> screens = Events(lines, "screen");
    // Seven screens in all: the zoom reset, the frame click and the two resizes change no screen.
    ASSERT_EQ(screens.size(), 7u);
    const char* order[] = {"sponsor", "title", "help", "help2", "ready", "play", "game_over"};
    for (size_t i = 0; i < screens.size(); ++i)
        EXPECT_TRUE(Has(screens[i], std::string("\"screen\":\"") + order[i] + "\"")) << screens[i];

    const std::vector<std::string> clicks = Events(lines, "click");
    // Six clicks: SKIP, the toolbar, and the four buttons into play.
    ASSERT_EQ(clicks.size(), 6u);
    // The SKIP caption's centre (600, 385) is the window point (625, 501); the screen point as given.
    EXPECT_TRUE(Has(clicks[0], "\"screen_x\":665,\"screen_y\":531,\"window_x\":625,\"window_y\":501")) << clicks[0];
    EXPECT_TRUE(Has(clicks[0],
                    "\"on\":\"stage\",\"screen\":\"sponsor\",\"stage_x\":600,\"stage_y\":385,\"hit\":\"button\",\"element\":15,"
                    "\"caption\":\"SKIP\""))
        << clicks[0];
    EXPECT_TRUE(Has(clicks[1], "\"window_x\":300,\"window_y\":50,\"on\":\"frame\",\"screen\":\"title\",\"hit\":\"nothing\""))
        << clicks[1];
    // The last click is START, element 13.
    EXPECT_TRUE(Has(clicks[5], "\"element\":13,\"caption\":\"START\"")) << clicks[5];

    const std::vector<std::string> zoom = Events(lines, "zoom_reset");
    ASSERT_EQ(zoom.size(), 1u);
    // One reset, recorded with the zoom before and after it.
    EXPECT_TRUE(Has(zoom[0], "\"from\":125,\"to\":100"));
    const std::vector<std::string> resize = Events(lines, "resize");
    ASSERT_EQ(resize.size(), 2u);
    // The page width is two less than the window width, and the scroll bar flag matches the page
    // height.
    EXPECT_TRUE(Has(resize[0], "\"width\":850,\"height\":560,\"page_width\":848,\"page_height\":487,\"scroll_bar\":true"))
        << resize[0];
    EXPECT_TRUE(Has(resize[1], "\"scroll_bar\":false"));
    const std::vector<std::string> over = Events(lines, "game_over");
    ASSERT_EQ(over.size(), 1u);
    // No shot was fired, so the first game ends at level 1 with score 0 and not cleared when the
    // chain reaches the hole.
    EXPECT_TRUE(Has(over[0], "\"game\":1,\"level\":1,\"score\":0,\"cleared\":false")) << over[0];
    EXPECT_TRUE(Has(lines.back(), "{\"event\":\"exit\""));
}

TEST(PracticeSession, LogLinesAreEscaped) {
    EXPECT_EQ(LogLine("x").Add("text", "a\"b\\c\nd").Add("n", -4).Add("ok", true).Text(),
              "{\"event\":\"x\",\"text\":\"a\\\"b\\\\c\\nd\",\"n\":-4,\"ok\":true}");
}

TEST(PracticeSession, LogsEveryShotFiredWithHowItEnded) {
    BoardOptions o;
    o.screen = Screen::Play;
    o.log = testing::TempDir() + "practice_session_shots.jsonl";
    {
        BoardSession s(o);
        Game& g = s.GetGame();
        // Returns the number the session gave the shot for this click, counting from 1 within the
        // game.
        auto shoot = [&s](Point stage) {
            const Point w = s.Browser().WindowPointOfStage(stage);
            return s.Click(w, w).shot;
        };
        auto steps = [&s](int n) {
            for (int i = 0; i < n; ++i) s.Step();
        };
        // Track position nearest stage point (238, 80); the chains arranged below put their balls
        // 22 track units apart from there.
        const double s0 = GameTrack().Nearest(238, 80, nullptr);
        // Down and away from the chain at the top: it leaves the field. Then a 3 at the 1: it joins.
        g.ArrangeForTest({{s0, 1}, {s0 + 22, 2}, {s0 + 44, 3}, {s0 + 66, 4}}, 4, 3);
        // Aimed 100 pixels straight below the shooter, away from the chain, so this shot leaves
        // the field.
        EXPECT_EQ(shoot({kShooter.x, kShooter.y + 100}), 1);
        steps(30);
        const BallSprite one = g.VisibleChain()[0];
        // The next colour, 3, fired at the first ball, colour 1: it joins the chain without
        // removing anything.
        EXPECT_EQ(shoot({one.x, one.y}), 2);
        steps(30);
        // A shot down again, and before it is out a 5 at a pair of 5s, which empties the chain: the
        // first is still flying when the game ends.
        g.ArrangeForTest({{s0, 5}, {s0 + 22, 5}}, 2, 5);
        EXPECT_EQ(shoot({kShooter.x, kShooter.y + 100}), 3);
        const BallSprite pair = g.VisibleChain()[0];
        // The 5 makes three 5s: they vanish for 30 points, the chain is empty and the level ends
        // while shot 3 is still in flight.
        EXPECT_EQ(shoot({pair.x, pair.y}), 4);
        while (g.CurrentScreen() == Screen::Play) s.Step();
    }
    const std::vector<std::string> lines = Lines(o.log);
    const std::vector<std::string> shots = Events(lines, "shot");
    // Shots are logged as they end, not as they are fired: shot 4 ends before shot 3, which is
    // dropped when the game ends.
    ASSERT_EQ(shots.size(), 4u);
    EXPECT_TRUE(Has(shots[0],
                    "\"colour\":0,\"result\":\"left the field\",\"vanished\":0,\"gap_shot\":false,\"score\":0,"
                    "\"game\":1,\"shot\":1,\"landed\":false"))
        << shots[0];
    EXPECT_TRUE(Has(shots[1],
                    "\"colour\":3,\"result\":\"joined\",\"vanished\":0,\"gap_shot\":false,\"score\":0,"
                    "\"game\":1,\"shot\":2,\"landed\":true"))
        << shots[1];
    EXPECT_TRUE(Has(shots[2],
                    "\"colour\":5,\"result\":\"vanished\",\"vanished\":3,\"gap_shot\":false,\"score\":30,"
                    "\"game\":1,\"shot\":4,\"landed\":true"))
        << shots[2];
    // The dropped shot carries the final score, 330, the same score the game_over line reports.
    EXPECT_TRUE(Has(shots[3],
                    "\"colour\":0,\"result\":\"dropped\",\"vanished\":0,\"gap_shot\":false,\"score\":330,"
                    "\"game\":1,\"shot\":3,\"landed\":false"))
        << shots[3];
    // Each shot's click names its number; the game's end follows its dropped shot.
    const std::vector<std::string> clicks = Events(lines, "click");
    // One click per shot and nothing else; each click logs the colour fired and the shot number.
    ASSERT_EQ(clicks.size(), 4u);
    EXPECT_TRUE(Has(clicks[0], "\"hit\":\"shot\",\"colour\":4,\"shot\":1")) << clicks[0];
    EXPECT_TRUE(Has(clicks[3], "\"hit\":\"shot\",\"colour\":5,\"shot\":4")) << clicks[3];
    const std::vector<std::string> over = Events(lines, "game_over");
    ASSERT_EQ(over.size(), 1u);
    EXPECT_TRUE(Has(over[0], "\"score\":330,\"cleared\":true")) << over[0];
    // A cleared level moves on to the level-clear screen.
    EXPECT_TRUE(Has(Events(lines, "screen").back(), "\"screen\":\"level_clear\""));
}

TEST(PracticeSession, AStillBoardShowsOnePictureUntilAShot) {
    // Noise that would otherwise change every step, and a level whose fruit would come after 6 s.
    BoardOptions o;
    o.screen = Screen::Play;
    o.level = 2;
    o.noise = 5;
    // A chain of 12 balls instead of the level's own, as BallsLeft confirms just below.
    o.balls = 12;
    o.freeze = true;
    o.log = testing::TempDir() + "practice_session_still.jsonl";
    BoardSession s(o);
    EXPECT_EQ(s.GetGame().BallsLeft(), 12);
    Canvas first, again;
    // From the step the log says the chain stopped on.
    for (int i = 0; i < 10000 / Game::kStepMs && Events(Lines(o.log), "chain_still").empty(); ++i) s.Step();
    ASSERT_EQ(Events(Lines(o.log), "chain_still").size(), 1u);
    s.Render(first);
    // Twice as much game time again, 20 s; with noise 5 and a fruit due after 6 s, the bytes must
    // still be identical.
    for (int i = 0; i < 20000 / Game::kStepMs; ++i) s.Step();
    s.Render(again);
    ASSERT_EQ(first.Height(), again.Height());
    // Stride times height covers every row; the heights were checked equal just above.
    const size_t size = static_cast<size_t>(first.Stride()) * first.Height();
    EXPECT_EQ(std::memcmp(first.Bytes(), again.Bytes(), size), 0);
    // A shot at the chain still lands.
    const BallSprite ball = s.GetGame().VisibleChain()[6];
    const Point w = s.Browser().WindowPointOfStage({ball.x, ball.y});
    EXPECT_EQ(s.Click(w, w).what, ClickResult::What::Shot);
    // Fifty steps give the shot time to land; no shot may still be flying afterwards.
    for (int i = 0; i < 50; ++i) s.Step();
    EXPECT_EQ(s.GetGame().ShotsInFlight(), 0);
    s.Render(again);
    // Once a shot has landed, the picture is no longer the frozen one.
    EXPECT_NE(std::memcmp(first.Bytes(), again.Bytes(), size), 0);
    const std::vector<std::string> lines = Lines(o.log);
    // The start line records both the ball count and the freeze flag.
    EXPECT_TRUE(Has(lines[0], "\"balls\":12,\"freeze\":true")) << lines[0];
    ASSERT_EQ(Events(lines, "shot").size(), 1u);
    EXPECT_TRUE(Has(Events(lines, "shot")[0], "\"landed\":true"));
}
