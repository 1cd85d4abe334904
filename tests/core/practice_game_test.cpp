// The practice game played through its pictures, the way the system plays it: read the window
// picture, press the lowest button showing, shoot at balls, collect gems, start again.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "tests/core/board_pictures.h"
#include "tests/process_state.h"
#include "tools/board/browser.h"
#include "tools/board/game.h"
#include "tools/board/layout.h"
#include "tools/board/track.h"

using namespace practice;
using practice_test::PictureReader;
using practice_test::Reading;

namespace {

// A Chromium window whose page area is 848 x 600, as the reader leaves it.
struct Board {
    explicit Board(GameOptions o) : game(o) {}
    Game game;
    BrowserView browser{BrowserKind::Chrome, 850, 673};
    Canvas stage, window;
    // The real reader, kept from one picture to the next as the program keeps it.
    PictureReader reader;

    const Canvas& Picture() {
        RenderStage(game.View(), stage);
        browser.Render(stage, window);
        return window;
    }
    Reading Read() {
        reader.Show(Picture());
        return practice_test::ReadingOf(reader, reader.ReadUntilFound());
    }
    // A click at a window point, where the cursor is.
    ClickResult ClickWindow(Point w) {
        const BrowserView::Hit hit = browser.HitTest(w);
        if (hit.part != BrowserView::Part::Stage) return {};
        game.SetMouse(hit.stage);
        return game.Click(hit.stage);
    }
    ClickResult ClickStage(Point s) { return ClickWindow(browser.WindowPointOfStage(s)); }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) game.Step();
    }
};

Point RandomPointIn(const Rect& r, std::mt19937& rng) {
    return {std::uniform_int_distribution<int>(r.left, r.right)(rng), std::uniform_int_distribution<int>(r.top, r.bottom)(rng)};
}

// Arc length of the track nearest to a field point.
double TrackAt(double fx, double fy) {
    return GameTrack().Nearest(fx, fy, nullptr);
}

// Where each ball of the chain shows, and its colour.
std::vector<int> ChainTrace(const Game& g) {
    std::vector<int> out;
    for (const BallSprite& s : g.VisibleChain()) out.insert(out.end(), {s.x, s.y, s.colour});
    return out;
}

std::vector<GameEvent> EventsOf(Game& g, GameEvent::Kind kind) {
    std::vector<GameEvent> out;
    for (const GameEvent& e : g.TakeEvents())
        if (e.kind == kind) out.push_back(e);
    return out;
}

// The readings set process-wide values: each test leaves them as at start-up.
class PracticeGame : public testing::Test {
protected:
    void TearDown() override { ResetProcessState(); }
};

}  // namespace

TEST_F(PracticeGame, PressingTheLowestButtonShowingLeadsIntoPlay) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        Board b({seed});
        std::mt19937 rng(seed);
        std::vector<Screen> shown;
        for (int i = 0; i < 8 && b.game.CurrentScreen() != Screen::Play; ++i) {
            const Reading r = b.Read();
            ASSERT_TRUE(r.found);
            int button = 0;
            for (int e = 12; e <= 17 && !button; ++e)
                if (r.state[e] == 'X') button = e;
            ASSERT_NE(button, 0) << ScreenName(b.game.CurrentScreen());
            // The cursor goes to a random point of the rectangle; the button lights up under it and
            // still reads as showing; then the click.
            const Point at = RandomPointIn(r.rects[button], rng);
            b.game.SetMouse(b.browser.HitTest(at).stage);
            EXPECT_EQ(b.Read().state[button], 'X');
            const ClickResult c = b.ClickWindow(at);
            EXPECT_EQ(c.what, ClickResult::What::Button);
            EXPECT_EQ(c.element, button);
        }
        for (const GameEvent& e : EventsOf(b.game, GameEvent::Kind::ScreenShown)) shown.push_back(e.screen);
        EXPECT_EQ(shown, (std::vector<Screen>{Screen::Sponsor, Screen::Title, Screen::Help, Screen::Help2, Screen::Ready,
                                              Screen::Play}));
        EXPECT_TRUE(b.Read().inGame);
    }
}

TEST_F(PracticeGame, TheChainReachingTheHoleEndsTheGameAndPlayAgainStartsANewOne) {
    struct Case {
        int level;
        Screen end;
        int anchor;
    } cases[] = {{1, Screen::GameOver, 998}, {2, Screen::GameOverFruit, 997}, {3, Screen::GameOverGems, 996}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        Board b({5, Screen::Play, c.level});
        double head = -1e9;
        int steps = 0;
        // Nothing is shot: the chain rolls in, then creeps on, until it is in the hole.
        while (b.game.CurrentScreen() == Screen::Play && steps < 20000) {
            b.game.Step();
            ++steps;
            const std::vector<BallSprite> chain = b.game.VisibleChain();
            if (!chain.empty()) {
                const double s = TrackAt(chain.back().x - kBoardArea.left, chain.back().y - kBoardArea.top);
                EXPECT_GE(s, head - 1);
                head = std::max(head, s);
            }
        }
        EXPECT_EQ(b.game.CurrentScreen(), c.end);
        EXPECT_GT(steps, 60 * 1000 / Game::kStepMs);  // it creeps: a minute at least on these levels
        const std::vector<GameEvent> events = b.game.TakeEvents();
        const auto ended =
            std::find_if(events.begin(), events.end(), [](const GameEvent& e) { return e.kind == GameEvent::Kind::GameEnded; });
        ASSERT_NE(ended, events.end());
        EXPECT_FALSE(ended->cleared);
        EXPECT_EQ(ended->score, 0);
        const Reading r = b.Read();
        EXPECT_EQ(r.anchorId, c.anchor);
        ASSERT_EQ(r.state[17], 'X');
        std::mt19937 rng(c.level);
        const ClickResult click = b.ClickWindow(RandomPointIn(r.rects[17], rng));
        EXPECT_EQ(click.element, 17);
        EXPECT_EQ(b.game.CurrentScreen(), Screen::Play);
        EXPECT_EQ(b.game.GameNumber(), 2);
        EXPECT_EQ(b.game.Level(), c.level);
        EXPECT_EQ(b.game.Score(), 0);
    }
}

TEST_F(PracticeGame, BallsAndCreepOptionsMakeShortGames) {
    // Nothing is shot: the chain rolls in and creeps on until it is in the hole.
    struct Case {
        int level;
        int balls;
        double creep;
        int chain;  // balls at the start
        double minSeconds, maxSeconds;
        Screen end;
    } cases[] = {{1, 5, 0, 5, 60, 200, Screen::GameOver},  // the level's own speed
                 {1, 0, 40, 36, 20, 40, Screen::GameOver},
                 {3, 12, 40, 12, 20, 40, Screen::GameOverGems}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", balls " << c.balls << ", creep " << c.creep);
        Game g({.seed = 3, .startScreen = Screen::Play, .startLevel = c.level, .balls = c.balls, .creep = c.creep});
        EXPECT_EQ(g.BallsLeft(), c.chain);
        EXPECT_EQ(g.View().ballsTotal, c.chain);
        int steps = 0;
        while (g.CurrentScreen() == Screen::Play && steps < 200 * 1000 / Game::kStepMs) {
            g.Step();
            ++steps;
        }
        EXPECT_EQ(g.CurrentScreen(), c.end);
        EXPECT_GE(steps * Game::kStepMs, c.minSeconds * 1000);
        EXPECT_LE(steps * Game::kStepMs, c.maxSeconds * 1000);
        // The next game has as many balls again.
        g.Click({(kButtonPlayAgain.left + kButtonPlayAgain.right) / 2, (kButtonPlayAgain.top + kButtonPlayAgain.bottom) / 2});
        EXPECT_EQ(g.GameNumber(), 2);
        EXPECT_EQ(g.BallsLeft(), c.chain);
    }
}

TEST_F(PracticeGame, AStillChainRollsInWholeAndThenStaysPut) {
    // The level's 42 balls on a level with fruit, which would otherwise come after 6 s; 80 balls,
    // more than the track holds, stop short of the hole (the fruit that came while they rolled in
    // stays).
    for (int balls : {0, 80}) {
        SCOPED_TRACE(testing::Message() << "balls " << balls);
        Board b({.seed = 7, .startScreen = Screen::Play, .startLevel = 2, .balls = balls, .freeze = true});
        b.Steps(10000 / Game::kStepMs);
        const std::vector<int> rolledIn = ChainTrace(b.game);
        const int gem = b.game.GemElement();
        if (balls == 0) {
            EXPECT_EQ(rolledIn.size(), 3u * 42);
            EXPECT_EQ(gem, 0);
        }
        b.Steps(60000 / Game::kStepMs);
        EXPECT_EQ(ChainTrace(b.game), rolledIn);
        EXPECT_EQ(b.game.CurrentScreen(), Screen::Play);
        EXPECT_EQ(b.game.GemElement(), gem);
        EXPECT_TRUE(EventsOf(b.game, GameEvent::Kind::GameEnded).empty());
    }
}

TEST_F(PracticeGame, AShotJoinsTheChainWhereItMeetsIt) {
    Board b({9, Screen::Play, 1});
    // Five touching balls along the top of the field, right above the shooter.
    const double s0 = TrackAt(216, 80);
    b.game.ArrangeForTest({{s0, 1}, {s0 + 22, 2}, {s0 + 44, 3}, {s0 + 66, 4}, {s0 + 88, 5}}, 2, 3);
    b.game.TakeEvents();
    const std::vector<BallSprite> before = b.game.VisibleChain();
    const BallSprite target = before[3];  // colour 4
    const ClickResult c = b.ClickStage({target.x, target.y});
    EXPECT_EQ(c.what, ClickResult::What::Shot);
    EXPECT_EQ(c.colour, 2);
    EXPECT_EQ(b.game.CurrentColour(), 3);  // the next ball moves up
    b.Steps(30);
    const std::vector<GameEvent> landed = EventsOf(b.game, GameEvent::Kind::ShotLanded);
    ASSERT_EQ(landed.size(), 1u);
    EXPECT_EQ(landed[0].colour, 2);
    EXPECT_EQ(landed[0].vanished, 0);
    const std::vector<BallSprite> after = b.game.VisibleChain();
    ASSERT_EQ(after.size(), 6u);
    std::vector<int> colours;
    for (const BallSprite& s : after) colours.push_back(s.colour);
    // Joined next to the ball it met: either just before or just after it.
    EXPECT_TRUE(colours == (std::vector<int>{1, 2, 3, 2, 4, 5}) || colours == (std::vector<int>{1, 2, 3, 4, 2, 5})) << colours[3];
    EXPECT_EQ(b.game.Score(), 0);
}

TEST_F(PracticeGame, ThreeOfAColourVanishAndScore) {
    // On a still board too, where what is left of the chain then stays put, gap and all.
    for (bool freeze : {false, true}) {
        SCOPED_TRACE(freeze ? "still" : "creeping");
        Board b({.seed = 9, .startScreen = Screen::Play, .freeze = freeze});
        const double s0 = TrackAt(238, 80);
        b.game.ArrangeForTest({{s0, 1}, {s0 + 22, 3}, {s0 + 44, 3}, {s0 + 66, 2}, {s0 + 88, 4}}, 3, 1);
        b.game.TakeEvents();
        const BallSprite target = b.game.VisibleChain()[2];
        b.ClickStage({target.x, target.y});
        b.Steps(30);
        const std::vector<GameEvent> landed = EventsOf(b.game, GameEvent::Kind::ShotLanded);
        ASSERT_EQ(landed.size(), 1u);
        EXPECT_EQ(landed[0].vanished, 3);
        EXPECT_EQ(b.game.Score(), 30);
        EXPECT_EQ(b.game.BallsLeft(), 3);
        // The colour shot is gone from the chain, so the shooter holds only colours still in it.
        EXPECT_NE(b.game.CurrentColour(), 3);
        EXPECT_NE(b.game.NextColour(), 3);
        if (freeze) {
            const std::vector<int> left = ChainTrace(b.game);
            b.Steps(1000);
            EXPECT_EQ(ChainTrace(b.game), left);
        }
    }
}

TEST_F(PracticeGame, EmptyingTheChainClearsTheLevel) {
    struct Case {
        int level;
        Screen end;
        int button;
    } cases[] = {{1, Screen::LevelClear, 177}, {2, Screen::LevelClear, 177}, {3, Screen::RoundClear, 203}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        Board b({4, Screen::Play, c.level});
        const double s0 = TrackAt(260, 80);
        b.game.ArrangeForTest({{s0, 5}, {s0 + 22, 5}}, 5, 5);
        const BallSprite target = b.game.VisibleChain()[0];
        b.ClickStage({target.x, target.y});
        b.Steps(100);
        EXPECT_EQ(b.game.CurrentScreen(), c.end);
        const std::vector<GameEvent> ended = EventsOf(b.game, GameEvent::Kind::GameEnded);
        ASSERT_EQ(ended.size(), 1u);
        EXPECT_TRUE(ended[0].cleared);
        EXPECT_EQ(ended[0].score, 30 + 300);
        const Reading r = b.Read();
        EXPECT_EQ(r.anchorId, 185);
        ASSERT_EQ(r.state[17], 'X');
        std::mt19937 rng(c.level);
        b.ClickWindow(RandomPointIn(r.rects[17], rng));
        EXPECT_EQ(b.game.CurrentScreen(), Screen::Play);
        EXPECT_EQ(b.game.Level(), c.level + 1);
    }
}

TEST_F(PracticeGame, AShotThroughAGapScoresAGapShot) {
    Board b({9, Screen::Play, 1});
    b.Steps(2000 / Game::kStepMs + 1);  // past the level-start flash
    // Below the shooter: two balls of the inner ring with a gap right under it, and on the outer
    // ring beyond them a pair of colour 1.
    b.game.ArrangeForTest({{TrackAt(293, 320), 1}, {TrackAt(271, 320), 1}, {TrackAt(240, 260), 2}, {TrackAt(324, 260), 3}}, 1, 2);
    b.game.TakeEvents();
    EXPECT_EQ(practice_test::CountColour(b.Picture(), CxRgb(255, 79, 11), practice_test::WholeOf(b.window), 5), 0u);
    b.ClickStage({kShooter.x, kShooter.y + 100});
    b.Steps(20);
    const std::vector<GameEvent> landed = EventsOf(b.game, GameEvent::Kind::ShotLanded);
    ASSERT_EQ(landed.size(), 1u);
    EXPECT_EQ(landed[0].vanished, 3);
    EXPECT_TRUE(landed[0].gapShot);
    EXPECT_EQ(b.game.Score(), 30 + 50);
    const Rect board{kBoardArea.left + 25, kBoardArea.top + 116, kBoardArea.right + 25, kBoardArea.bottom + 116};
    EXPECT_GE(practice_test::CountColour(b.Picture(), CxRgb(255, 79, 11), board, 5), 6u);
}

TEST_F(PracticeGame, GemsComeAndAClickOnTheirSpotCollectsThem) {
    for (int level : {2, 3}) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        Board b({11, Screen::Play, level});
        bool sawWait = false;
        int steps = 0;
        while (!b.game.GemElement() && steps++ < 1000) {
            b.game.Step();
            if (b.game.GemWait() && !sawWait) {
                sawWait = true;
                // The hourglass shows and no spot is empty: the reader holds its fire.
                const Reading r = b.Read();
                EXPECT_EQ(r.state[26], 'X');
                EXPECT_EQ(r.gemTarget.x, -1);
            }
        }
        EXPECT_EQ(sawWait, level == 3);
        ASSERT_NE(b.game.GemElement(), 0);
        const Reading r = b.Read();
        ASSERT_NE(r.gemTarget.x, -1);
        EXPECT_EQ(r.state[b.game.GemElement()], '.');
        b.game.TakeEvents();
        // The reader shoots at the middle of the spot, give or take 3 pixels.
        b.ClickWindow({r.gemTarget.x + 3, r.gemTarget.y - 3});
        const std::vector<GameEvent> got = EventsOf(b.game, GameEvent::Kind::GemCollected);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(b.game.GemElement(), 0);
        EXPECT_EQ(b.Read().gemTarget.x, -1);
        EXPECT_EQ(b.game.Score(), 100);
    }
}

TEST_F(PracticeGame, TheSameSeedPlaysTheSameGame) {
    auto play = [](uint32_t seed) {
        Board b({seed, Screen::Play, 2});
        std::vector<int> trace;
        for (int i = 0; i < 1500; ++i) {
            b.game.Step();
            if (i % 40 == 39) b.ClickStage({kShooter.x + (i % 7) * 30 - 90, kShooter.y - 120});
        }
        for (const GameEvent& e : b.game.TakeEvents())
            trace.insert(trace.end(), {static_cast<int>(e.kind), e.score, e.colour, e.vanished, e.element});
        for (const BallSprite& s : b.game.VisibleChain()) trace.insert(trace.end(), {s.x, s.y, s.colour});
        return trace;
    };
    EXPECT_EQ(play(21), play(21));
    EXPECT_NE(play(21), play(22));
}
