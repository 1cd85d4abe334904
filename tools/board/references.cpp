/*
 * Builds, once, the table of reference bitmaps: cuts of rendered screens around a known centre,
 * the browser's scroll arrow, and every ball template. MakeReference turns an entry into its
 * picture; stage cuts go through ReferenceView, which sets the screen, level and gem-wait state
 * and, for hover pieces, rests the mouse on the button. FindReference looks an entry up by id in
 * the same static table.
 */
#include "tools/board/references.h"

#include "tools/board/layout.h"

namespace practice {

namespace {

// Makes an entry cut from a rendered stage. The level picks the level kind drawn, hover puts the
// mouse over the screen's button, and gemWait shows the hourglass.
ReferenceEntry Cut(int id, int w, int h, Screen screen, Point centre, const char* what, int level = 1, bool hover = false,
                   bool gemWait = false) {
    ReferenceEntry s;
    s.id = id;
    s.width = w;
    s.height = h;
    s.source = ReferenceSource::Stage;
    s.screen = screen;
    s.level = level;
    s.hover = hover;
    s.gemWait = gemWait;
    s.centre = centre;
    s.what = what;
    return s;
}

// Order in the table is the order in which the bitmaps and the script lines are written: anchors,
// then button pieces, then play-screen markers, then the arrow and the ball templates.
// FindReference returns the first entry with a given id.
std::vector<ReferenceEntry> Build() {
    const Point a = kAnchorA;
    const Point p = kAnchorP;
    std::vector<ReferenceEntry> t = {
        // Anchors.
        Cut(157, 13, 13, Screen::Play, a, "play screen: the emblem in the top bar"),
        Cut(166, 9, 9, Screen::Title, a, "title screen: the gem emblem"),
        Cut(169, 15, 15, Screen::Ready, a, "ready screen: the star badge"),
        Cut(172, 12, 27, Screen::Help, a, "help page 1: the info pill"),
        Cut(175, 12, 27, Screen::Help2, a, "help page 2: the exclamation pill"),
        Cut(176, 13, 9, Screen::Sponsor, {a.x + 193, a.y - 7}, "sponsor screen: the AD tag"),
        Cut(185, 9, 9, Screen::LevelClear, p, "level clear: the trophy"),
        Cut(998, 7, 23, Screen::GameOver, p, "game over: the play-again button's left end, blue rim"),
        Cut(997, 6, 25, Screen::GameOverFruit, p, "game over, fruit level: the left end, red rim", 2),
        Cut(996, 7, 25, Screen::GameOverGems, p, "game over, gem level: the left end, green rim", 3),
        // Button captions and pieces.
        Cut(170, 21, 7, Screen::Sponsor, kCaptionSkip, "SKIP caption"),
        Cut(171, 21, 7, Screen::Sponsor, kCaptionSkip, "SKIP caption, mouse over", 1, true),
        Cut(167, 21, 7, Screen::Title, kCaptionPlay, "PLAY caption"),
        Cut(168, 21, 7, Screen::Title, kCaptionPlay, "PLAY caption, mouse over", 1, true),
        Cut(173, 12, 27, Screen::Help, kNextCap, "NEXT / GOT IT button's left end"),
        Cut(174, 12, 27, Screen::Help, kNextCap, "NEXT / GOT IT button's left end, mouse over", 1, true),
        Cut(186, 21, 7, Screen::Ready, kCaptionStart, "START caption"),
        Cut(187, 21, 7, Screen::Ready, kCaptionStart, "START caption, mouse over", 1, true),
        Cut(177, 5, 13, Screen::LevelClear, kNextLevelIcon, "NEXT LEVEL icon"),
        Cut(178, 5, 13, Screen::LevelClear, kNextLevelIcon, "NEXT LEVEL icon, mouse over the button", 1, true),
        Cut(203, 13, 9, Screen::RoundClear, kAgainCentre, "AGAIN caption's middle", 3),
        // Play-screen markers and empty gem spots.
        Cut(206, 30, 22, Screen::Play, kMarker19, "fruit level marker (19)", 2),
        Cut(207, 23, 23, Screen::Play, kPatch21, "empty gem spot 21", 2),
        Cut(208, 22, 17, Screen::Play, kPatch22, "empty gem spot 22", 2),
        Cut(209, 23, 28, Screen::Play, kMarker20, "gem level marker (20)", 3),
        Cut(210, 16, 15, Screen::Play, kPatch23, "empty gem spot 23", 3),
        Cut(211, 15, 11, Screen::Play, kPatch24, "empty gem spot 24", 3),
        Cut(212, 12, 11, Screen::Play, kPatch25, "empty gem spot 25", 3),
        Cut(213, 11, 16, Screen::Play, kMarker26, "gem-wait hourglass (26)", 3, false, true),
    };
    // The arrow is not cut from the stage, so it leaves screen and centre unset; it is a square as
    // wide as the scroll bar, 23 by 23.
    ReferenceEntry arrow;
    arrow.id = 988;
    arrow.width = kScrollBarWidth;
    arrow.height = kScrollBarWidth;
    arrow.source = ReferenceSource::ScrollArrow;
    arrow.what = "the browser's scroll-bar up arrow: the resize marker";
    t.push_back(arrow);
    // Ball entries take their id and size from the templates themselves, so the two lists cannot
    // disagree.
    for (const BallTemplate& b : BallTemplates()) {
        ReferenceEntry s;
        s.id = b.id;
        s.width = b.width;
        s.height = b.height;
        s.source = ReferenceSource::Ball;
        s.what = "ball template";
        t.push_back(s);
    }
    return t;
}

}  // namespace

const std::vector<ReferenceEntry>& References() {
    // The static local is built on the first call, and that start is thread-safe since C++11.
    // Pointers into it stay valid for the rest of the program.
    static const std::vector<ReferenceEntry> table = Build();
    return table;
}

// Linear search; nullptr when no entry has the id.
const ReferenceEntry* FindReference(int id) {
    for (const ReferenceEntry& s : References())
        if (s.id == id) return &s;
    return nullptr;
}

StageView ReferenceView(const ReferenceEntry& entry) {
    StageView v;
    v.screen = entry.screen;
    v.level = entry.level;
    v.gemWait = entry.gemWait;
    if (entry.hover) {
        // The mouse rests on the middle of the button the piece belongs to.
        Rect button{};
        switch (entry.screen) {
            case Screen::Sponsor:
                button = kButtonSkip;
                break;
            case Screen::Title:
                button = kButtonPlay;
                break;
            case Screen::Help:
            case Screen::Help2:
                button = kButtonNext;
                break;
            case Screen::Ready:
                button = kButtonStart;
                break;
            case Screen::LevelClear:
                button = kButtonNextLevel;
                break;
            case Screen::RoundClear:
                button = kButtonAgain;
                break;
            // The three GameOver screens, and any other screen, use the play-again pill.
            default:
                button = kButtonPlayAgain;
                break;
        }
        // Integer midpoint: for kButtonSkip, (557 + 643) / 2 = 600 and (371 + 399) / 2 = 385,
        // which is the SKIP caption's centre.
        v.mouse = Point{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
    }
    return v;
}

Canvas MakeReference(const ReferenceEntry& entry) {
    switch (entry.source) {
        case ReferenceSource::Ball:
            for (const BallTemplate& b : BallTemplates())
                if (b.id == entry.id) return BallTemplatePicture(b);
            // An id with no ball template yields an empty canvas, which WriteReferences rejects by
            // its size.
            return {};
        case ReferenceSource::ScrollArrow:
            return ScrollArrow(true);
        case ReferenceSource::Stage:
            break;
    }
    Canvas stage;
    RenderStage(ReferenceView(entry), stage);
    const Point tl = ReferenceTopLeft(entry);
    // Crop takes inclusive bounds, so a 13-wide entry spans tl.x to tl.x + 12.
    return stage.Crop(tl.x, tl.y, tl.x + entry.width - 1, tl.y + entry.height - 1);
}

}  // namespace practice
