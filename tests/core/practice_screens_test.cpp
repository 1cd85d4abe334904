// Every screen of the practice game read by the real game reader: the one anchor that fires, the
// elements that show, the rectangles the reader will click, the score; no template of another
// screen anywhere, and no game at all while the page is zoomed.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "game/game_screen.h"
#include "screen/match.h"
#include "tests/core/board_pictures.h"
#include "tests/process_state.h"
#include "tests/state_string.h"
#include "tools/board/art.h"
#include "tools/board/browser.h"
#include "tools/board/layout.h"
#include "tools/board/references.h"

using namespace practice;
using practice_test::PictureReader;
using practice_test::Reading;

namespace {

// The default window: a Chromium window whose page area is 848 x 600. Stage point (x, y) is the
// window point (x + 25, y + 116).
constexpr int kWindowWidth = 850;
constexpr int kWindowHeight = 673;
constexpr Point kStageOffset{25, 116};

Point W(Point stage) {
    return {stage.x + kStageOffset.x, stage.y + kStageOffset.y};
}
Rect W(Rect r) {
    return {r.left + kStageOffset.x, r.top + kStageOffset.y, r.right + kStageOffset.x, r.bottom + kStageOffset.y};
}

struct Setup {
    const char* name;
    Screen screen;
    int level = 1;
    bool hover = false;
    bool gemWait = false;
    int gemElement = 0;
};

struct Expected {
    int anchorId;
    Point anchor;                // laid-out anchor, stage coordinates
    std::vector<int> showing;    // StateString positions that read "X"
    std::vector<int> templates;  // the non-ball templates this picture shows
    Rect button;                 // stage rectangle of the button, when one shows
    int gemElement = 0;          // a spot whose patch is missing
};

struct Case {
    Setup setup;
    Expected expected;
};

const Point A = kAnchorA;
const Point P = kAnchorP;
constexpr Rect kNone{0, 0, 0, 0};

std::vector<Case> Cases() {
    return {
        {{"sponsor", Screen::Sponsor}, {176, A, {15}, {176, 170}, kButtonSkip}},
        {{"sponsor, mouse on SKIP", Screen::Sponsor, 1, true}, {176, A, {15}, {176, 171}, kButtonSkip}},
        {{"title", Screen::Title}, {166, A, {16}, {166, 167}, kButtonPlay}},
        {{"title, mouse on PLAY", Screen::Title, 1, true}, {166, A, {16}, {166, 168}, kButtonPlay}},
        {{"help", Screen::Help}, {172, A, {14}, {172, 173}, kButtonNext}},
        {{"help, mouse on NEXT", Screen::Help, 1, true}, {172, A, {14}, {172, 174}, kButtonNext}},
        {{"help 2", Screen::Help2}, {175, A, {14}, {175, 173}, kButtonNext}},
        {{"ready", Screen::Ready}, {169, A, {13}, {169, 186}, kButtonStart}},
        {{"ready, mouse on START", Screen::Ready, 1, true}, {169, A, {13}, {169, 187}, kButtonStart}},
        {{"play, classic", Screen::Play, 1}, {157, A, {}, {157}, kNone}},
        {{"play, fruit", Screen::Play, 2}, {157, A, {19, 21, 22}, {157, 206, 207, 208}, kNone}},
        {{"play, fruit at 21", Screen::Play, 2, false, false, 21}, {157, A, {19, 22}, {157, 206, 208}, kNone, 21}},
        {{"play, fruit at 22", Screen::Play, 5, false, false, 22}, {157, A, {19, 21}, {157, 206, 207}, kNone, 22}},
        {{"play, gems", Screen::Play, 3}, {157, A, {20, 23, 24, 25}, {157, 209, 210, 211, 212}, kNone}},
        {{"play, gem coming", Screen::Play, 3, false, true},
         {157, A, {20, 23, 24, 25, 26}, {157, 209, 210, 211, 212, 213}, kNone}},
        {{"play, gem at 23", Screen::Play, 3, false, false, 23}, {157, A, {20, 24, 25}, {157, 209, 211, 212}, kNone, 23}},
        {{"play, gem at 24", Screen::Play, 6, false, false, 24}, {157, A, {20, 23, 25}, {157, 209, 210, 212}, kNone, 24}},
        {{"play, gem at 25", Screen::Play, 3, false, false, 25}, {157, A, {20, 23, 24}, {157, 209, 210, 211}, kNone, 25}},
        {{"game over", Screen::GameOver, 1}, {998, P, {17}, {998}, kButtonPlayAgain}},
        {{"game over, fruit level", Screen::GameOverFruit, 2}, {997, P, {17}, {997}, kButtonPlayAgain}},
        {{"game over, gem level", Screen::GameOverGems, 3}, {996, P, {17}, {996}, kButtonPlayAgain}},
        {{"level clear", Screen::LevelClear, 1}, {185, P, {17}, {185, 177}, kButtonNextLevel}},
        {{"level clear, mouse on NEXT LEVEL", Screen::LevelClear, 2, true}, {185, P, {17}, {185, 178}, kButtonNextLevel}},
        {{"round clear", Screen::RoundClear, 3}, {185, P, {17}, {185, 203}, kButtonAgain}},
        {{"round clear, mouse on AGAIN", Screen::RoundClear, 3, true}, {185, P, {17}, {185, 203}, kButtonAgain}},
    };
}

StageView ViewOf(const Setup& s) {
    StageView v;
    v.screen = s.screen;
    v.level = s.level;
    v.score = 40210;
    v.gemWait = s.gemWait;
    v.gemElement = s.gemElement;
    if (s.screen == Screen::Play) {
        // A little of everything the field shows, away from the markers and spots.
        v.chain = {{120, 147, 1}, {142, 147, 2}, {164, 147, 3}, {186, 147, 4}, {208, 147, 5}, {230, 147, 5}};
        v.shots = {{400, 300, 2}};
        v.current = 3;
        v.next = 1;
    }
    if (s.hover) {
        const ReferenceEntry* any = nullptr;
        for (const ReferenceEntry& r : References())
            if (r.source == ReferenceSource::Stage && r.screen == s.screen && r.hover) any = &r;
        if (any) v.mouse = ReferenceView(*any).mouse;
    }
    return v;
}

// Pictures are drawn into the same buffers each time; the reference stays valid until the next call.
const Canvas& WindowPicture(const StageView& v, int noise = 0, unsigned seed = 1, int zoom = 100) {
    static Canvas stage;
    static Canvas window;
    static BrowserView browser(BrowserKind::Chrome, kWindowWidth, kWindowHeight);
    RenderStage(v, stage);
    browser.SetZoom(zoom);
    browser.Render(stage, window, noise, seed, 0);
    return window;
}

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

int ToleranceOf(int id) {
    return id >= 996 || (id >= 207 && id <= 212 && id != 209) ? 35 : 25;
}

std::vector<int> AllScreenTemplates() {
    std::vector<int> ids;
    for (const ReferenceEntry& r : References())
        if (r.source == ReferenceSource::Stage) ids.push_back(r.id);
    return ids;
}

// The readings set process-wide values: each test leaves them as at start-up.
class PracticeScreensRead : public testing::Test {
protected:
    void TearDown() override { ResetProcessState(); }
};

}  // namespace

TEST_F(PracticeScreensRead, EachScreenReadsAsDesigned) {
    for (int noise : {0, 3}) {
        for (const Case& c : Cases()) {
            SCOPED_TRACE(testing::Message() << c.setup.name << ", noise " << noise);
            // A reader as at start-up: the search walks its regions until it finds the game.
            PictureReader reader;
            reader.Show(WindowPicture(ViewOf(c.setup), noise));
            const StateString state = reader.ReadUntilFound();
            ASSERT_TRUE(GameFound);
            const Reading r = practice_test::ReadingOf(reader, state);
            EXPECT_EQ(r.anchorId, c.expected.anchorId);
            EXPECT_EQ(r.anchor.x, W(c.expected.anchor).x);
            EXPECT_EQ(r.anchor.y, W(c.expected.anchor).y);
            EXPECT_EQ(r.inGame, c.setup.screen == Screen::Play);
            const StateString want = StateWith(c.expected.showing);
            EXPECT_EQ(r.state, want);
            EXPECT_EQ(*ScreenLastState, want);
            EXPECT_EQ(MatchTolerance, 0);
            EXPECT_EQ(ResizePending, 0);
            // Every button the reader would press lies on the drawn button, so any point of it hits.
            for (int e = 12; e <= 17; ++e) {
                if (r.state[e] != 'X') continue;
                EXPECT_TRUE(Inside(r.rects[e], W(c.expected.button))) << "element " << e;
            }
            if (c.expected.gemElement) {
                const Rect& spot = r.rects[c.expected.gemElement];
                EXPECT_EQ(r.gemTarget.x, RectCentre(spot.left, spot.top, spot.right, spot.bottom).x);
                EXPECT_EQ(r.gemTarget.y, RectCentre(spot.left, spot.top, spot.right, spot.bottom).y);
            } else {
                EXPECT_EQ(r.gemTarget.x, -1);
            }
            if (c.setup.screen == Screen::Play) {
                EXPECT_TRUE(RectEqual(r.boardArea, W(kBoardArea)));
                // Nothing to wait for: the shooter, the colour to shoot and its pixels are read.
                EXPECT_EQ(ShooterPoint.x, W(kShooter).x);
                EXPECT_EQ(ShooterPoint.y, W(kShooter).y);
                if (!c.setup.gemWait) {
                    EXPECT_EQ(reader.screen.GetShotColour(), 3);
                    EXPECT_FALSE(SameColourPixels.empty());
                    EXPECT_FALSE(OtherColourPixels.empty());
                } else {
                    EXPECT_TRUE(SameColourPixels.empty());
                }
            }
            // The next reading of the same picture searches only round the anchor and reads the same.
            EXPECT_EQ(reader.Read(), want);
            EXPECT_EQ(SearchPhase, 7);
        }
    }
}

TEST_F(PracticeScreensRead, TemplatesSitWhereTheLayoutPutsThemEvenWithNoiseAtTheTolerance) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.setup.name);
        const Canvas& window = WindowPicture(ViewOf(c.setup), 25, 7);
        for (int id : c.expected.templates) {
            SCOPED_TRACE(testing::Message() << "template " << id);
            const ReferenceEntry* entry = FindReference(id);
            ASSERT_NE(entry, nullptr);
            Point at;
            ASSERT_TRUE(practice_test::FindReference(window, id, practice_test::WholeOf(window), ToleranceOf(id), &at));
            EXPECT_EQ(at.x, W(entry->centre).x);
            EXPECT_EQ(at.y, W(entry->centre).y);
        }
    }
}

TEST_F(PracticeScreensRead, NoTemplateOfAnotherScreenMatchesAnywhere) {
    // Also with noise, which may push a near miss inside the tolerance.
    for (int noise : {0, 25}) {
        for (const Case& c : Cases()) {
            SCOPED_TRACE(testing::Message() << c.setup.name << ", noise " << noise);
            const Canvas& window = WindowPicture(ViewOf(c.setup), noise, 11);
            const std::set<int> own(c.expected.templates.begin(), c.expected.templates.end());
            for (int id : AllScreenTemplates()) {
                if (own.count(id)) continue;
                Point at;
                EXPECT_FALSE(practice_test::FindReference(window, id, practice_test::WholeOf(window), ToleranceOf(id), &at))
                    << "template " << id << " at (" << at.x << "," << at.y << ")";
            }
            Point at;
            EXPECT_FALSE(practice_test::FindReference(window, 988, practice_test::WholeOf(window), 25, &at, 15))
                << "resize marker at (" << at.x << "," << at.y << ")";
        }
    }
}

// The zoom steps a browser offers, within the board's 25 to 500 percent.
class PracticeScreensZoomed : public testing::TestWithParam<int> {
protected:
    void TearDown() override { ResetProcessState(); }
};

TEST_P(PracticeScreensZoomed, NoGameIsFoundWhileThePageIsZoomed) {
    const int zoom = GetParam();
    for (const Case& c : Cases()) {
        SCOPED_TRACE(testing::Message() << c.setup.name << ", zoom " << zoom);
        PictureReader reader;
        reader.Show(WindowPicture(ViewOf(c.setup), 0, 1, zoom));
        // Every search region once, and the first again.
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(reader.Read(), BlankStateString);
            EXPECT_EQ(MatchTolerance, 0);  // a search that finds nothing leaves no tolerance behind either
        }
        EXPECT_FALSE(GameFound);
        EXPECT_TRUE(PointEqual(reader.screen.GameAnchor, Point{0, 0}));
    }
}

INSTANTIATE_TEST_SUITE_P(BrowserZoomSteps, PracticeScreensZoomed,
                         testing::Values(25, 33, 50, 67, 75, 80, 90, 110, 125, 150, 175, 200, 250, 300, 400, 500));

TEST_F(PracticeScreensRead, TheScoreReadsBackOnEveryEndScreen) {
    // Where and how the score reader reads it: glyph set 2002, white ink on black, tolerance 25.
    const Screen ends[] = {Screen::GameOver, Screen::GameOverFruit, Screen::GameOverGems, Screen::LevelClear, Screen::RoundClear};
    for (int score : {0, 7, 30, 480, 12345, 9876543}) {
        for (Screen end : ends) {
            for (int noise : {0, 5, 25}) {
                SCOPED_TRACE(testing::Message() << ScreenName(end) << ", score " << score << ", noise " << noise);
                StageView v;
                v.screen = end;
                v.level = end == Screen::GameOverFruit ? 2 : 3;
                v.score = score;
                const Canvas& window = WindowPicture(v, noise, 5);
                // Beyond 5 the play-again confirmation's dark-caption count (tolerance 5) fails, so
                // the reader would not read the score at all; the digits still read from their place.
                PictureReader reader;
                reader.Show(window);
                if (noise <= 5) {
                    ASSERT_EQ(reader.ReadUntilFound()[ElementPlayAgain], 'X');
                } else {
                    reader.screen.GameAnchor = W(P);
                }
                EXPECT_EQ(reader.screen.ReadScore(), score);
                EXPECT_EQ(reader.screen.TextReader.GlyphSetId(), kGlyphSetScore);
                // No token glyph is known: the token reader finds no digit, and the score reads again.
                EXPECT_EQ(reader.screen.ReadTokens(), 0);
                EXPECT_EQ(reader.screen.ReadScore(), score);
            }
        }
    }
}
