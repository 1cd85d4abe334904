// The play controller's rules on a fake clock with a scripted game: timers, intervals, the
// hold-still rule, Play Hint, Show Hint, keep-in-front, the elapsed time, the counters and the
// play-time limit.
#include "app/play_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/settings.h"
#include "game/game_screen.h"
#include "tests/core/play_controller_fakes.h"
#include "tests/process_state.h"

namespace {

// A controller on fakes, as the main dialog leaves it when it has initialised. The process-wide
// values start from their start-up state.
struct Rig {
    // The process-wide flags are reset before anything else, so values set by an earlier test or
    // table case cannot reach this controller.
    Rig() {
        ResetProcessState();
        // Every expiry that FakePlayClock::Advance delivers goes to the controller's timer
        // handler. Timer work therefore runs only while a test advances the clock, alongside the
        // controller calls a test makes directly.
        clock.onFire = [this](uint32_t id) { controller.OnTimer(id); };
        // ClockEnabled starts at 0 and DecisionReady at 1, so the first decision can begin as soon
        // as a tick asks for one.
        controller.ClockEnabled = 0;
        controller.DecisionReady = 1;
        // The monitor is armed before any timer a test arms, so at an equal due time it fires
        // first by the fake's sequence tie-break; both timers count from tick 1000000.
        clock.SetTimer(IDT_MONITOR, 500);
        clock.SetTimer(IDT_CLOCK_ENABLE, 60000);
    }
    // Resetting again on the way out leaves start-up values for whatever runs after this rig.
    ~Rig() { ResetProcessState(); }

    // Starts autoplay and lets its first tick (500 ms later) run.
    void StartAndFirstTick() {
        // OnAutoPlay arms IDT_AUTOPLAY at 500 ms, as StartAndStopArmAndKillTheirTimers checks, so
        // the 500 ms advance delivers exactly the first tick. A refused start ends only this
        // helper, since ASSERT returns from the function it is in.
        controller.OnAutoPlay();
        ASSERT_TRUE(AutoPlaying);
        clock.Advance(500);
    }

    // Members are built in declaration order, so the clock exists before the game and controller
    // take references to it.
    FakePlayClock clock;
    ScriptedGame game{clock};
    RecordingWindow window;
    PlayController controller{clock, game, window};
};

class PlayControllerTest : public ::testing::Test {
protected:
    void StartAndFirstTick() { rig.StartAndFirstTick(); }

    // The references below bind to members of rig, which is declared first and so is built before
    // them.
    Rig rig;
    FakePlayClock& clock = rig.clock;
    ScriptedGame& game = rig.game;
    RecordingWindow& window = rig.window;
    PlayController& controller = rig.controller;
};

// ---- Autoplay tick intervals ----

TEST(PlayControllerTable, AutoPlayTickIsRearmedAfterItsWorkByTheIntervalRule) {
    // Each case gives the period IDT_AUTOPLAY gets after a decision that clicked. In the table the
    // plain cases come to 301 ms per speed step (2 gives 602, 10 gives 3010, 1 gives 301). A found
    // gem gives 300 whatever the speed or fruits, and fruits without a gem give 1590.
    struct Case {
        int32_t speed;
        uint8_t fruits;
        Point gem;
        uint32_t expected;
    } cases[] = {
        {2, 0, {-1, -1}, 602},   {2, 0, {250, 180}, 300}, {2, 1, {-1, -1}, 1590},
        {10, 0, {-1, -1}, 3010}, {1, 0, {-1, -1}, 301},   {5, 1, {10, 10}, 300},
    };
    // Each case builds its own Rig, so timers, logs and process-wide flags start fresh.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << " fruits " << int{c.fruits} << " gem " << c.gem.x);
        Rig rig;
        FakePlayClock& clock = rig.clock;
        ScriptedGame& game = rig.game;
        PlayController& controller = rig.controller;
        PlaySpeed = c.speed;
        PlayForFruits = c.fruits;
        game.gemTarget = c.gem;
        game.answer = {ActionShoot};
        game.clickMs = 250;  // the decision's clicks take a while
        rig.StartAndFirstTick();
        const uint32_t decisionEnd = clock.now;
        ASSERT_EQ(game.clicked.size(), 1u);
        EXPECT_EQ(clock.LastArmed(IDT_AUTOPLAY), c.expected);
        // The next decision comes that long after the end of the previous one's work.
        clock.Advance(c.expected - 1);
        // One millisecond short, no second click has come; the last millisecond brings it. The
        // period therefore runs from the end of the clicks, not from when the tick fired.
        EXPECT_EQ(game.clicked.size(), 1u);
        clock.Advance(1);
        EXPECT_EQ(game.clicked.size(), 2u);
        EXPECT_EQ(clock.fired.back().at, decisionEnd + c.expected);
        // Stopping the run leaves no autoplay timer armed when this case's Rig is destroyed.
        controller.OnAutoPlay();
    }
}

TEST(PlayControllerTable, DecisionThatWaitedForTheWorkerRearmsWithoutTheGemRule) {
    for (uint8_t fruits : {0, 1}) {
        Rig rig;
        FakePlayClock& clock = rig.clock;
        ScriptedGame& game = rig.game;
        PlayController& controller = rig.controller;
        PlayForFruits = fruits;
        PlaySpeed = 3;
        game.gemTarget = {200, 200};
        // The first GetActions returns nothing and leaves the engine busy, so the decision waits
        // on IDT_AUTOPLAY_WAIT instead of clicking.
        game.startsSearch = true;
        rig.StartAndFirstTick();
        EXPECT_EQ(controller.DecisionReady, 0);
        EXPECT_EQ(clock.PeriodOf(IDT_AUTOPLAY_WAIT), 20u);
        // The search ends before the next poll. The 20 ms advance delivers exactly that poll,
        // which takes the worker's target and makes the delayed decision.
        game.FinishSearch({120, 80});
        clock.Advance(20);
        EXPECT_FALSE(clock.IsArmed(IDT_AUTOPLAY_WAIT));
        EXPECT_EQ(controller.DecisionReady, 1);
        // Without the gem rule, speed 3 gives 3 × 301 = 903 ms and fruits give 1590 ms, even
        // though a gem spot at 200,200 is being read.
        EXPECT_EQ(clock.LastArmed(IDT_AUTOPLAY), fruits ? 1590u : 903u);
        ASSERT_EQ(game.clicked.size(), 1u);
        // A target from the worker is clicked as a single ActionShoot.
        EXPECT_EQ(game.clicked[0], ActionList{ActionShoot});
        controller.OnAutoPlay();
    }
}

TEST_F(PlayControllerTest, TicksWhileTheWorkerSearchesMakeNoDecisionButKeepRunning) {
    game.startsSearch = true;
    StartAndFirstTick();
    // Readings up to here belong to the tick that started the search; none may follow while the
    // worker runs.
    const int readingsAfterDecision = game.readings;
    // The worker takes long; 112 polls every 20 ms, 105 keeps ticking without deciding.
    clock.Advance(2000);
    EXPECT_EQ(game.readings, readingsAfterDecision);
    EXPECT_TRUE(clock.IsArmed(IDT_AUTOPLAY));
    EXPECT_TRUE(clock.IsArmed(IDT_AUTOPLAY_WAIT));
    EXPECT_EQ(window.status[kStatusActivity], "Thinking...");
    // A search that ends with no target clicks nothing but still frees the next decision.
    game.FinishSearch({-1, -1});
    clock.Advance(20);
    EXPECT_TRUE(game.clicked.empty());
    EXPECT_EQ(controller.DecisionReady, 1);
}

// ---- The hold-still rule ----

TEST(PlayControllerTable, HoldingTheButtonStillForThreeSecondsStops) {
    // Cursor offsets from the first sample at each tick (every 602 ms after the first at 500 ms).
    struct Case {
        const char* name;
        std::vector<Point> path;  // cursor per tick, repeated from the last
        bool overAutoPlay;
        int expectedStopTick;  // 0-based tick index, -1 = never
    } cases[] = {
        {"still", {{300, 300}}, false, 5},
        // Exactly 15.0 pixels from the anchor counts as still.
        {"within 15.0", {{300, 300}, {309, 312}, {300, 300}, {309, 312}}, false, 5},
        // Moving more than 15 pixels a tick never stops.
        {"drag", {{300, 300}, {310, 312}, {320, 324}, {330, 336}, {340, 348}, {350, 360}, {360, 372}, {370, 384}}, false, -1},
        {"moved once, then still", {{300, 300}, {300, 300}, {340, 300}}, false, 7},
        {"over the AutoPlay button", {{300, 300}}, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        FakePlayClock& clock = rig.clock;
        RecordingWindow& window = rig.window;
        PlayController& controller = rig.controller;
        controller.OnAutoPlay();
        // The button stays down for every tick. Over the AutoPlay button the hold never stops the
        // run.
        window.buttonDown = true;
        window.overAutoPlay = c.overAutoPlay;
        int stoppedAt = -1;
        // Nine ticks reach 500 + 8 × 602 = 5316 ms, past the latest expected stop at tick 7. The
        // loop ends as soon as autoplay stops.
        for (int tick = 0; tick < 9 && stoppedAt < 0; ++tick) {
            // The cursor is set before each advance so that tick sees it; ticks past the end of
            // the path reuse its last point. The within case moves 9 and 12 pixels, sqrt(81 + 144)
            // = 15.0 exactly.
            window.cursor = c.path[std::min<size_t>(static_cast<size_t>(tick), c.path.size() - 1)];
            clock.Advance(tick == 0 ? 500 : 602);
            if (!AutoPlaying) stoppedAt = tick;
        }
        // Tick 5 lies 5 × 602 = 3010 ms after tick 0, the first tick at least 3000 ms past the
        // anchor. In the moved-once case the jump at tick 2 becomes the new anchor, so the stop
        // comes at 2 + 5 = 7.
        EXPECT_EQ(stoppedAt, c.expectedStopTick);
        // A run the table expects never to stop is ended here so the Rig is torn down with
        // autoplay off.
        if (AutoPlaying) controller.OnAutoPlay();
    }
}

TEST_F(PlayControllerTest, ReleasingTheButtonStartsTheHoldAgain) {
    controller.OnAutoPlay();
    window.cursor = {300, 300};
    window.buttonDown = true;
    clock.Advance(500 + 3 * 602);  // held 1806 ms
    window.buttonDown = false;
    // A tick that sees the button up cancels the hold so far; the 1806 ms held before it do not
    // count toward the next stop.
    clock.Advance(602);
    window.buttonDown = true;
    clock.Advance(4 * 602);  // held 2408 ms since the release
    EXPECT_TRUE(AutoPlaying);
    clock.Advance(602);  // 3010 ms
    EXPECT_FALSE(AutoPlaying);
}

// ---- Play Hint ----

TEST_F(PlayControllerTest, PlayHintWithTheWorkerClicksItsTargetAndStops) {
    game.startsSearch = true;
    // With a search pending, Play Hint turns autoplay and PlayHintMode on at once; only the
    // decision waits for the worker.
    controller.OnPlayHint();
    EXPECT_TRUE(AutoPlaying);
    EXPECT_TRUE(PlayHintMode);
    const Point cursorBefore = window.cursor;
    clock.Advance(500);
    EXPECT_TRUE(clock.IsArmed(IDT_AUTOPLAY_WAIT));
    game.FinishSearch({210, 140});
    clock.Advance(20);
    ASSERT_EQ(game.clicked.size(), 1u);
    EXPECT_EQ(game.clicked[0], ActionList{ActionShoot});
    // One click ends a Play Hint: both flags drop, the decision is free again and no autoplay tick
    // stays armed.
    EXPECT_FALSE(AutoPlaying);
    EXPECT_FALSE(PlayHintMode);
    EXPECT_EQ(controller.DecisionReady, 1);
    EXPECT_FALSE(clock.IsArmed(IDT_AUTOPLAY));
    // A Play Hint does not lift the cursor off the button as AutoPlay does.
    EXPECT_EQ(window.cursor.y, cursorBefore.y);
}

TEST_F(PlayControllerTest, PlayHintWithoutATargetGivesUpAtTheFirstDecisionThreeSecondsAfterTheClick) {
    game.startsSearch = true;
    // The start is read before OnPlayHint, so the limits below are measured from the button press,
    // not from the first tick 500 ms later.
    const uint32_t clicked = clock.now;
    controller.OnPlayHint();
    clock.Advance(500);
    game.FinishSearch({-1, -1});
    clock.Advance(20);
    EXPECT_TRUE(game.clicked.empty());
    EXPECT_TRUE(AutoPlaying);  // a Play Hint goes on
    // The screen does not change: the engine has nothing to do at the following decisions.
    uint32_t stoppedAt = 0;
    // Advancing a millisecond at a time records the exact tick that stops the hint. The 10000 ms
    // bound keeps the loop finite if it never stops.
    while (AutoPlaying && clock.now - clicked < 10000) {
        clock.Advance(1);
        if (!AutoPlaying) stoppedAt = clock.now;
    }
    ASSERT_FALSE(AutoPlaying);
    EXPECT_GE(stoppedAt - clicked, 3000u);
    // It stops at the first decision at or after 3000 ms: the one before came earlier than that.
    EXPECT_LT(stoppedAt - clicked, 3000u + 602u);
}

TEST_F(PlayControllerTest, PlayHintWithAnImmediateActionClicksItAndStops) {
    // An answer returned at once, with no search, is clicked as given and ends the hint on that
    // first tick.
    game.answer = {16};
    controller.OnPlayHint();
    clock.Advance(500);
    ASSERT_EQ(game.clicked.size(), 1u);
    EXPECT_EQ(game.clicked[0], ActionList{16});
    EXPECT_FALSE(AutoPlaying);
}

TEST_F(PlayControllerTest, ARefusedPlayHintLeavesTheNextAutoPlayAWholeRun) {
    // The last reading said ready, but the fresh search does not find the game.
    game.findResult = false;
    // With the game not found, Play Hint leaves both flags off.
    controller.OnPlayHint();
    EXPECT_FALSE(AutoPlaying);
    EXPECT_FALSE(PlayHintMode);
    // The game is back: AutoPlay lifts the cursor and goes on after its first decision.
    game.findResult = true;
    game.answer = {16};
    window.cursor = {500, 400};
    StartAndFirstTick();
    // The cursor goes from y 400 to 375, 25 pixels up, with x unchanged. The run going on after
    // its click shows the refused hint left no PlayHintMode behind.
    EXPECT_EQ(window.cursor.y, 375);
    ASSERT_EQ(game.clicked.size(), 1u);
    EXPECT_TRUE(AutoPlaying);
}

TEST(PlayControllerTable, ShowAndPlayHintAreRefusedUnlessTheGameIsReadyAutoplayIsOffAndNoDecisionWaits) {
    struct Case {
        const char* name;
        bool ready;
        bool autoplay;
        uint8_t decisionReady;
    } cases[] = {{"not ready", false, false, 1}, {"autoplay on", true, true, 1}, {"decision pending", true, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        ScriptedGame& game = rig.game;
        RecordingWindow& window = rig.window;
        PlayController& controller = rig.controller;
        // Each case breaks one condition: not ready, autoplay already on, or DecisionReady at 0.
        // In all three, neither call reads the screen, shows a hint or changes a flag.
        game.ready = c.ready;
        AutoPlaying = c.autoplay;
        controller.DecisionReady = c.decisionReady;
        controller.OnShowHint();
        controller.OnPlayHint();
        EXPECT_EQ(game.readings, 0);
        EXPECT_FALSE(PlayHintMode);
        EXPECT_EQ(AutoPlaying, c.autoplay);
        EXPECT_TRUE(window.hints.empty());
        EXPECT_EQ(controller.DecisionReady, c.decisionReady);
        AutoPlaying = 0;
    }
}

// ---- Stopping ----

TEST_F(PlayControllerTest, StoppingWhileTheWorkerSearchesClicksNothingLater) {
    game.startsSearch = true;
    StartAndFirstTick();
    ASSERT_TRUE(clock.IsArmed(IDT_AUTOPLAY_WAIT));
    controller.OnAutoPlay();  // the user stops
    EXPECT_FALSE(AutoPlaying);
    EXPECT_TRUE(clock.IsArmed(IDT_AUTOPLAY_WAIT));  // not killed on stop
    // The search ends after the stop. The next poll clicks nothing, frees the decision and kills
    // the wait timer, and the autoplay tick is not armed again.
    game.FinishSearch({300, 120});
    clock.Advance(20);
    EXPECT_TRUE(game.clicked.empty());
    EXPECT_EQ(controller.DecisionReady, 1);
    EXPECT_FALSE(clock.IsArmed(IDT_AUTOPLAY));
    EXPECT_FALSE(clock.IsArmed(IDT_AUTOPLAY_WAIT));
}

TEST_F(PlayControllerTest, StartAndStopArmAndKillTheirTimers) {
    // PlayTime 1 gives the 7200000 ms limit, as in the table of PlayTimeArmsKillsOrLeavesTheLimit.
    // With the game behind, OnAutoPlay brings it to the front once.
    PlayTime = 1;
    game.foreground = false;
    window.cursor = {500, 400};
    controller.OnAutoPlay();
    EXPECT_EQ(clock.PeriodOf(IDT_AUTOPLAY), 500u);
    EXPECT_EQ(clock.PeriodOf(IDT_PLAY_TIME_LIMIT), 7200000u);
    EXPECT_EQ(clock.PeriodOf(IDT_CLOCK), 1000u);
    EXPECT_EQ(clock.PeriodOf(IDT_KEEP_IN_FRONT), 500u);
    EXPECT_EQ(game.broughtToFront, 1);
    EXPECT_TRUE(window.playing);
    EXPECT_EQ(window.cursor.x, 500);
    EXPECT_EQ(window.cursor.y, 375);  // lifted off the button
    controller.OnAutoPlay();
    // Stopping kills all four run timers, while the monitor armed by the Rig keeps running.
    for (uint32_t id : {IDT_AUTOPLAY, IDT_PLAY_TIME_LIMIT, IDT_CLOCK, IDT_KEEP_IN_FRONT}) EXPECT_FALSE(clock.IsArmed(id)) << id;
    EXPECT_TRUE(clock.IsArmed(IDT_MONITOR));
    EXPECT_FALSE(window.playing);
}

TEST_F(PlayControllerTest, AutoPlayIsRefusedWhileTheGameCannotBeFound) {
    game.findResult = false;
    // A refused start arms nothing, so the fake's armed log keeps its length, and the window is
    // never told it is playing.
    const size_t armedBefore = clock.armed.size();
    controller.OnAutoPlay();
    EXPECT_FALSE(AutoPlaying);
    EXPECT_EQ(clock.armed.size(), armedBefore);
    EXPECT_EQ(window.playingCalls, 0);
}

TEST_F(PlayControllerTest, LosingTheGameWindowStopsAutoplayAtTheNextTick) {
    StartAndFirstTick();
    game.window = false;
    // 602 ms is the tick period the hold-still table also uses; the first tick after the window
    // goes stops the run without re-arming it.
    clock.Advance(602);
    EXPECT_FALSE(AutoPlaying);
    EXPECT_FALSE(clock.IsArmed(IDT_AUTOPLAY));
}

TEST_F(PlayControllerTest, AStoppedPlayHintIsNotStartedAgainWhenTheWindowIsGone) {
    // The Play Hint gives up at a decision whose reading found no window; the stop for the lost
    // window that follows in the same tick must not turn autoplay back on, even if a search for the
    // game would now succeed.
    controller.OnPlayHint();
    // After three seconds of empty answers the hint still runs; the next second crosses its
    // give-up point with the window gone.
    clock.Advance(3000);
    ASSERT_TRUE(AutoPlaying);
    game.window = false;
    game.findResult = true;
    clock.Advance(1000);
    EXPECT_FALSE(AutoPlaying);
    // The two calls are the start and the stop; a third would mean autoplay had been turned on
    // again.
    EXPECT_EQ(window.playingCalls, 2);
}

TEST_F(PlayControllerTest, GameOverWithAlwaysPlayAgainOffStopsBeforeTheEngineIsAsked) {
    AlwaysPlayAgain = 0;
    // Position 17 is set, the game-over mark the counters table also checks.
    game.state = StateWith({17});
    StartAndFirstTick();
    EXPECT_FALSE(AutoPlaying);
    EXPECT_TRUE(game.engineStates.empty());
    EXPECT_EQ(controller.DecisionReady, 1);
}

TEST_F(PlayControllerTest, ThePlayTimeLimitEndsTheRunAtTheNextGameOver) {
    PlayTime = 0;
    game.state = StateWith({});
    StartAndFirstTick();
    // PlayTime 0 gives the one-hour limit.
    EXPECT_EQ(clock.PeriodOf(IDT_PLAY_TIME_LIMIT), 3600000u);
    clock.Advance(3600000);  // an hour of play
    // When the limit fires it turns AlwaysPlayAgain off and is not re-armed, but the run lasts
    // until a game-over reading.
    EXPECT_EQ(AlwaysPlayAgain, 0);
    EXPECT_FALSE(clock.IsArmed(IDT_PLAY_TIME_LIMIT));
    EXPECT_TRUE(AutoPlaying);
    game.state = StateWith({17});
    clock.Advance(602);
    EXPECT_FALSE(AutoPlaying);
    // The limit applies to that run only.
    EXPECT_EQ(AlwaysPlayAgain, 1);
}

TEST(PlayControllerTable, TheWalkPlaysWhileAutoplayRunsAndPressesPlayAgainWhenAlwaysOnOrInAPlayHint) {
    struct Case {
        uint8_t autoPlaying, alwaysPlayAgain, playHint;
        bool keepPlaying, mayPlayAgain;
    } cases[] = {
        {1, 1, 0, true, true},
        {1, 0, 0, true, false},
        {1, 0, 1, true, true},
        {0, 1, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "autoplay " << int{c.autoPlaying} << " always " << int{c.alwaysPlayAgain} << " hint "
                                        << int{c.playHint});
        Rig rig;
        AutoPlaying = c.autoPlaying;
        AlwaysPlayAgain = c.alwaysPlayAgain;
        PlayHintMode = c.playHint;
        // In these cases KeepPlaying follows AutoPlaying, while MayPlayAgain holds when
        // AlwaysPlayAgain is on or a Play Hint runs.
        const PlayActionRules rules;
        EXPECT_EQ(rules.KeepPlaying(), c.keepPlaying);
        EXPECT_EQ(rules.MayPlayAgain(), c.mayPlayAgain);
    }
}

TEST_F(PlayControllerTest, PlayTimeArmsKillsOrLeavesTheLimit) {
    struct Case {
        int32_t playTime;
        bool armedAfter;
        uint32_t period;
    } cases[] = {{0, true, 3600000},  {1, true, 7200000}, {2, true, 14400000}, {3, true, 28800000}, {4, true, 57600000},
                 {5, true, 86400000}, {6, false, 0},      {7, true, 1234},     {-1, true, 1234}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playTime);
        // Each case starts with a 1234 ms limit still armed. PlayTime 0 to 4 double from an hour,
        // 3600000 × 2^PlayTime, so 4 gives 57600000, and 5 gives a day, 86400000. PlayTime 6 kills
        // the limit, and 7 or -1 leave the 1234 ms timer as it was.
        clock.SetTimer(IDT_PLAY_TIME_LIMIT, 1234);  // a limit still running
        PlayTime = c.playTime;
        controller.StartPlayTimeTimer();
        EXPECT_EQ(clock.IsArmed(IDT_PLAY_TIME_LIMIT), c.armedAfter);
        EXPECT_EQ(clock.PeriodOf(IDT_PLAY_TIME_LIMIT), c.period);
        clock.KillTimer(IDT_PLAY_TIME_LIMIT);
    }
}

// ---- Monitoring ----

TEST(PlayControllerTable, MonitorTickWritesWhatItFinds) {
    struct Case {
        const char* name;
        bool ready, found, window;
        uint8_t newWindow;
        const char* expected;
    } cases[] = {
        {"no window", false, false, false, 0, "Game Not Found"},
        {"window, no game area", false, false, true, 0, "Searching for game area"},
        {"new window awaiting its zoom reset", false, false, true, 1, "searching for game area"},
        {"found now", false, true, true, 0, "Monitoring game..."},
        {"ready", true, true, true, 0, "Monitoring game..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        FakePlayClock& clock = rig.clock;
        ScriptedGame& game = rig.game;
        RecordingWindow& window = rig.window;
        game.ready = c.ready;
        game.findResult = c.found;
        game.window = c.window;
        game.newWindowPending = c.newWindow;
        // Only the monitor's first expiry, 500 ms after the Rig armed it, runs here. The
        // pending-window text differs from the plain search only by its lower-case first letter.
        clock.Advance(500);
        EXPECT_EQ(window.status[kStatusActivity], c.expected);
        // Whatever it finds, the monitor stays armed at 500 ms.
        EXPECT_EQ(clock.PeriodOf(IDT_MONITOR), 500u);
    }
}

TEST_F(PlayControllerTest, MonitorReadsAndHintsOnlyWhileAutoplayIsOff) {
    game.answer = {};
    clock.Advance(500);
    EXPECT_EQ(game.readings, 1);
    ASSERT_EQ(window.hints.size(), 1u);  // an empty list clears the marker
    EXPECT_TRUE(window.hints[0].empty());
    // With AlwaysHint off, the monitor still reads the screen and shows the board but no longer
    // asks the engine.
    AlwaysHint = 0;
    clock.Advance(500);
    EXPECT_EQ(game.readings, 2);
    EXPECT_EQ(game.engineStates.size(), 1u);  // the engine is not asked
    EXPECT_EQ(window.boardStates.size(), 2u);
    // Set directly, without OnAutoPlay, so only the monitor runs. It stops reading and shows the
    // activity, which becomes Thinking... while the engine is busy.
    AutoPlaying = 1;
    clock.Advance(500);
    EXPECT_EQ(game.readings, 2);
    EXPECT_EQ(window.status[kStatusActivity], "Playing...");
    game.busy = true;
    clock.Advance(500);
    EXPECT_EQ(window.status[kStatusActivity], "Thinking...");
}

TEST_F(PlayControllerTest, NothingIsReadWhileTheBugReportWindowIsOpen) {
    clock.Advance(500);
    ASSERT_EQ(window.status[kStatusActivity], "Monitoring game...");
    const size_t writes = window.writes.size();
    window.bugReportOpen = true;
    // The window is lost while the bug report is open, yet 5000 ms, ten monitor ticks, bring no
    // reading, no search and no status write.
    game.window = false;
    clock.Advance(5000);
    EXPECT_EQ(game.readings, 1);
    EXPECT_EQ(game.findCalls, 0);
    EXPECT_EQ(window.writes.size(), writes);
    EXPECT_EQ(clock.PeriodOf(IDT_MONITOR), 500u);
    // Once the report closes, the next tick finds the lost game and reports it.
    window.bugReportOpen = false;
    game.ready = false;
    game.findResult = false;
    clock.Advance(500);
    EXPECT_EQ(window.status[kStatusActivity], "Game Not Found");
}

// ---- Show Hint ----

TEST_F(PlayControllerTest, ShowHintShowsTheEnginesAnswerAtOnceOrAfterItsSearch) {
    // An answer given at once is shown as the hint and never clicked, since autoplay is off.
    game.answer = {15};
    controller.OnShowHint();
    ASSERT_EQ(window.hints.size(), 1u);
    EXPECT_EQ(window.hints[0], ActionList{15});
    EXPECT_TRUE(game.clicked.empty());

    // With a search: the hint shows the target once the worker is done.
    game.startsSearch = true;
    controller.OnShowHint();
    // The wait polls every 20 ms; the five polls in 100 ms while the engine is busy show nothing.
    EXPECT_EQ(clock.PeriodOf(IDT_SHOW_HINT_WAIT), 20u);
    clock.Advance(100);
    EXPECT_EQ(window.hints.size(), 1u);
    game.FinishSearch({222, 111});
    const int readings = game.readings;
    clock.Advance(20);
    // A finished search costs one fresh reading before its target is shown as a single
    // ActionShoot.
    EXPECT_EQ(game.readings, readings + 1);
    ASSERT_EQ(window.hints.size(), 2u);
    EXPECT_EQ(window.hints[1], ActionList{ActionShoot});
    EXPECT_FALSE(clock.IsArmed(IDT_SHOW_HINT_WAIT));
    EXPECT_EQ(controller.DecisionReady, 1);

    // A search without a target shows nothing.
    game.startsSearch = true;
    controller.OnShowHint();
    // A search that found nothing adds neither a hint nor a board state.
    const size_t boards = window.boardStates.size();
    game.FinishSearch({-1, -1});
    clock.Advance(20);
    EXPECT_EQ(window.hints.size(), 2u);
    EXPECT_EQ(window.boardStates.size(), boards);
}

// ---- Keep in front ----

TEST_F(PlayControllerTest, TheGameIsBroughtToFrontAtTheSecondCheckThatFindsItBehind) {
    StartAndFirstTick();
    // Only pulls from here on are counted.
    game.broughtToFront = 0;
    game.foreground = false;
    game.frontWhenBrought = true;
    // The first behind check sets KeepFrontPending. Checks over the next 2999 ms do not pull, and
    // the one at exactly 3000 ms does and clears the flag.
    clock.Advance(500);  // the first check that finds the game behind
    const uint32_t firstCheck = clock.now;
    EXPECT_EQ(controller.KeepFrontPending, 1);
    clock.Advance(2999);
    EXPECT_EQ(game.broughtToFront, 0);
    EXPECT_EQ(controller.KeepFrontPending, 1);
    clock.Advance(1);
    EXPECT_EQ(game.broughtToFront, 1);
    EXPECT_EQ(clock.now - firstCheck, 3000u);
    EXPECT_EQ(controller.KeepFrontPending, 0);
}

TEST_F(PlayControllerTest, KeepInFrontNeverPullsWhileTheButtonIsHeldAndRemembersABehindCheck) {
    StartAndFirstTick();
    game.broughtToFront = 0;
    game.foreground = false;
    window.buttonDown = true;
    window.overAutoPlay = true;  // so the hold-still rule does not stop the run
    // Twenty seconds with the button held bring no pull, though the game stays behind all along.
    clock.Advance(20000);
    EXPECT_EQ(game.broughtToFront, 0);
    window.buttonDown = false;
    // One check finds it behind, then the game comes back by itself: the flag stays.
    clock.Advance(500);
    EXPECT_EQ(controller.KeepFrontPending, 1);
    game.foreground = true;
    clock.Advance(3000);
    EXPECT_EQ(controller.KeepFrontPending, 1);
    // Next time it is behind it is pulled at once.
    game.foreground = false;
    game.frontWhenBrought = false;
    clock.Advance(500);
    EXPECT_EQ(game.broughtToFront, 1);
}

// ---- Elapsed time ----

TEST_F(PlayControllerTest, ElapsedTimeShowsOnlyAfterTheFirstMinuteAndHoursWrapAt24) {
    // Autoplay starts at the Rig's start-up tick. The line stays empty through 59 s and reads
    // 00:01:01 at 61 s.
    controller.OnAutoPlay();
    clock.Advance(59000);
    EXPECT_EQ(window.status[kStatusElapsed], "");
    clock.Advance(1000);  // 108 fires at 60 s after start-up
    clock.Advance(1000);
    EXPECT_EQ(window.status[kStatusElapsed], "00:01:01");
    clock.Advance(1000);
    EXPECT_EQ(window.status[kStatusElapsed], "00:01:02");
    // A day and an hour later the hours start again.
    clock.extraDays = 1.0 + 1.0 / 24.0;
    clock.Advance(1000);
    EXPECT_EQ(window.status[kStatusElapsed], "01:01:03");
    // The line keeps its text after the run.
    controller.OnAutoPlay();
    clock.Advance(5000);
    EXPECT_EQ(window.status[kStatusElapsed], "01:01:03");
}

TEST_F(PlayControllerTest, TrayTimerHidesOnce) {
    // Left armed, a 100 ms timer would fire ten times in 1000 ms; a single hide and a disarmed
    // timer show the handler kills it on its first fire.
    clock.SetTimer(IDT_TRAY_HIDE, 100);
    clock.Advance(1000);
    EXPECT_EQ(window.hiddenToTray, 1);
    EXPECT_FALSE(clock.IsArmed(IDT_TRAY_HIDE));
}

// ---- Counters ----

TEST(PlayControllerTable, CountersCountEachGameOverScreenOnce) {
    struct Reading {
        StateString state;
        bool foreground;
    };
    // Position 17 marks a game-over reading and 18 a token screen, as the state[17] check below
    // and TokenScreensAddUpOnce rely on.
    const StateString over = StateWith({17}), play = StateWith({}), tokens = StateWith({18});
    struct Case {
        const char* name;
        std::vector<Reading> readings;
        uint8_t leftThird;
        std::vector<int32_t> scores;  // ReadScore's answers in turn
        // games, hiScore and scoreReads are the expected totals; tokenWrites counts status writes
        // made at token screens.
        int32_t games, hiScore, scoreReads, tokenWrites;
    } cases[] = {
        {"ten readings of one game over", std::vector<Reading>(10, {over, true}), 0, {500}, 1, 500, 1, 0},
        {"re-armed only by the game in front",
         {{over, true}, {play, false}, {play, false}, {over, true}},
         0,
         {500},
         1,
         500,
         1,
         0},
        {"two games", {{over, true}, {play, true}, {over, true}}, 0, {500, 800}, 2, 800, 2, 0},
        {"equal and lower scores keep the best",
         {{over, true}, {play, true}, {over, true}, {play, true}, {over, true}},
         0,
         {700, 700, 300},
         3,
         700,
         3,
         0},
        {"negative score counts as 0", {{over, true}}, 0, {-5}, 1, 0, 1, 0},
        {"left third: not counted, best still rises", {{over, true}, {play, true}, {over, true}}, 1, {400, 900}, 0, 900, 2, 0},
        {"token screen is not a game", {{tokens, true}, {over, true}}, 0, {100}, 1, 100, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        ScriptedGame& game = rig.game;
        RecordingWindow& window = rig.window;
        PlayController& controller = rig.controller;
        game.leftThird = c.leftThird;
        size_t next = 0;
        int statusWrites = 0;
        for (const Reading& r : c.readings) {
            game.foreground = r.foreground;
            // A score is scripted only for a reading the controller will count, a game-over screen
            // while GameOverArmed is set, so repeated readings of one screen take no new score.
            // Past the end of the list the last score repeats.
            if (r.state[17] == 'X' && controller.GameOverArmed) game.score = c.scores[std::min(next++, c.scores.size() - 1)];
            const size_t before = window.writes.size();
            // Called directly, without timers, so each reading is one counter update.
            controller.UpdateCounters(r.state);
            statusWrites += static_cast<int>(window.writes.size() - before);
        }
        EXPECT_EQ(controller.GamesCount, c.games);
        EXPECT_EQ(controller.HiScore, c.hiScore);
        EXPECT_EQ(game.scoreReads, c.scoreReads);
        // Both lines are written at every counted game-over screen.
        EXPECT_EQ(window.status[kStatusGames], "Games: " + std::to_string(c.games));
        EXPECT_EQ(window.status[kStatusHiScore], "HiScore: " + std::to_string(c.hiScore));
        // For example, the left-third case counts no game but reads the score twice, giving 2 × 2
        // + 0 = 4 writes; the token case adds one write for its token screen.
        EXPECT_EQ(statusWrites, 2 * c.scoreReads + c.tokenWrites);
    }
}

TEST_F(PlayControllerTest, TokenScreensAddUpOnce) {
    game.tokens = 7;
    for (int i = 0; i < 4; ++i) controller.UpdateCounters(StateWith({18}));
    controller.UpdateCounters(StateWith({}));
    game.tokens = -3;
    controller.UpdateCounters(StateWith({18}));
    controller.UpdateCounters(StateWith({}));
    game.tokens = 5;
    controller.UpdateCounters(StateWith({18}));
    // The -3 adds nothing, so 7 + 0 + 5 = 12. Each of the three token screens is read once,
    // however many readings it spans.
    EXPECT_EQ(controller.TokensTotal, 12);
    EXPECT_EQ(game.tokenReads, 3);
    EXPECT_EQ(window.status[kStatusTokens], "Tokens: 12");
    // A game-over reading looks no further than position 17.
    controller.UpdateCounters(StateWith({}));
    controller.UpdateCounters(StateWith({17, 18}));
    EXPECT_EQ(game.tokenReads, 3);
}

TEST_F(PlayControllerTest, BlankStateIsTwentyEightDotsHoweverOftenItIsBuilt) {
    BlankStateString = "stale";
    // Building twice, over a stale value, still gives exactly 28 dots, so each build replaces the
    // string rather than appending to it.
    PlayController::InitBlankState();
    PlayController::InitBlankState();
    EXPECT_EQ(BlankStateString, std::string(28, '.'));
}

}  // namespace
