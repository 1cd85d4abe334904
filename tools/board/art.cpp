/*
 * Renders every screen of a marble-shooter practice game into a stage-sized Canvas from a
 * StageView snapshot. It also holds small tables shared with other code: screen names, level
 * kinds, ball colours, shooter ball positions and ball templates. RenderStage is the entry point:
 * it makes the canvas stage-sized, then switches on v.screen to one draw function, and each of
 * those starts by painting the whole background, so nothing of the previous frame survives. The
 * play screen composes its field on a scratch canvas in field coordinates, starting from a field
 * picture built once, and blits it back at the board's top-left corner. Hover looks come from
 * testing v.mouse against fixed button rectangles, and BallTemplatePicture turns a template's hex
 * text into pixels for the next-ball preview.
 */
#include "tools/board/art.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/board/layout.h"
#include "tools/board/track.h"

namespace practice {

namespace {

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kCaptionDark{33, 33, 33};
constexpr Rgb kOrange{255, 150, 0};
constexpr Rgb kMarkerColour{165, 201, 84};
constexpr Rgb kGapShotColour{255, 79, 11};

// Draws a picture given as rows of characters; each character picks a colour from the map and '.'
// leaves the pixel alone.
struct Ink {
    char key;
    Rgb colour;
};
// Rows are walked top to bottom from (x, y), one pixel per character, and rows may differ in
// length. Every ink whose key matches the character paints that pixel. A character with no ink
// leaves the pixel unchanged, and if two inks share a key the later one wins. So '.' is painted
// only when the ink list maps it, as the hourglass and trophy do.
void DrawPattern(Canvas& c, int x, int y, std::initializer_list<const char*> rows, std::initializer_list<Ink> inks) {
    int row = 0;
    for (const char* r : rows) {
        for (int col = 0; r[col]; ++col)
            for (const Ink& ink : inks)
                if (ink.key == r[col]) c.Set(x + col, y + row, ink.colour);
        ++row;
    }
}

// Edges count as inside because every comparison is inclusive. With no mouse position the result
// is false, so no button hovers.
bool Over(const std::optional<Point>& mouse, const Rect& r) {
    return mouse && mouse->x >= r.left && mouse->x <= r.right && mouse->y >= r.top && mouse->y <= r.bottom;
}

// Covers the whole stage, which is what erases the previous frame on every screen.
void Background(Canvas& c, Rgb top, Rgb bottom) {
    c.FillGradient(0, 0, kStageWidth - 1, kStageHeight - 1, top, bottom);
}

// A few fixed stars; positions from a small fixed sequence so every frame is the same.
void Stars(Canvas& c, Rgb colour, int count, unsigned seed) {
    // The unsigned multiply-and-add step wraps modulo 2^32, so the same seed always yields the
    // same star positions. The shift drops the low eight bits, which in this kind of generator
    // repeat with short periods, before taking the coordinate modulo the stage size.
    unsigned s = seed;
    for (int i = 0; i < count; ++i) {
        s = s * 1103515245u + 12345u;
        const int x = static_cast<int>((s >> 8) % kStageWidth);
        s = s * 1103515245u + 12345u;
        const int y = static_cast<int>((s >> 8) % kStageHeight);
        c.Set(x, y, colour);
    }
}

// Keeps stars out of the places where templates are cut, so the pictures stay simple to reason about.
void ClearAround(Canvas& c, const Rect& r, Rgb top, Rgb bottom) {
    // Repaints r row by row with a flat colour from Mix. The weight y * 256 / (kStageHeight - 1)
    // runs from 0 on row 0 to 256 on the last stage row. Callers pass the same top and bottom they
    // gave Background.
    for (int y = r.top; y <= r.bottom; ++y) c.FillRect(r.left, y, r.right, y, Mix(top, bottom, y * 256 / (kStageHeight - 1)));
}

void Button(Canvas& c, const Rect& r, int radius, Rgb face, Rgb rim) {
    c.FillRoundRect(r.left, r.top, r.right, r.bottom, radius, face, rim);
}

void DrawScoreBox(Canvas& c, const Rect& box, int score) {
    // A solid black box, with the score drawn 5 pixels in from its top-left corner.
    c.FillRect(box.left, box.top, box.right, box.bottom, kBlack);
    DrawScore(c, box.left + 5, box.top + 5, score);
}

const char* KindName(LevelKind k) {
    switch (k) {
        case LevelKind::Classic:
            return "CLASSIC";
        case LevelKind::Fruit:
            return "FRUIT LEVEL";
        case LevelKind::Gems:
            return "GEM LEVEL";
    }
    // Reached only for a value outside the three kinds; callers then draw an empty caption.
    return "";
}

// ---- pre-play screens ----

void DrawSponsor(const StageView& v, Canvas& c) {
    const Rgb top{250, 246, 236}, bottom{232, 222, 204};
    Background(c, top, bottom);
    DrawText(c, 20, 14, "ADVERTISEMENT", {{150, 140, 130}});
    c.FillRoundRect(40, 60, 640, 340, 16, kWhite, {200, 180, 150});
    DrawTextCentred(c, 340, 110, "PRACTICE ARCADE PLUS", {{200, 60, 40}, 3, true});
    DrawTextCentred(c, 340, 160, "EVERY GAME WITHOUT BREAKS", {{60, 60, 80}, 2});
    DrawTextCentred(c, 340, 195, "FIRST MONTH FREE", {{40, 140, 60}, 2, true});
    const Rgb dots[] = {{240, 90, 60}, {250, 200, 40}, {90, 180, 250}, {120, 210, 90}, {200, 120, 240}};
    // Eleven dots step 48 pixels from x 100 to 580 and cycle through the five colours by i % 5, so
    // dot 5 repeats dot 0's colour.
    for (int i = 0; i < 11; ++i) c.FillDisc(100 + i * 48, 270, 196, dots[i % 5]);
    DrawText(c, 40, 385, "YOUR GAME STARTS AFTER THIS MESSAGE", {{110, 100, 90}});
    // The "AD" tag in the corner: anchor 176.
    c.FillRect(633, 29, 645, 37, {120, 40, 200});
    c.FrameRect(633, 29, 645, 37, kWhite);
    // Only '#' is inked, so the '.' cells keep the purple tag colour painted just before.
    DrawPattern(c, 636, 31, {".#..##.", "#.#.#.#", "###.#.#", "#.#.#.#", "#.#.##."}, {{'#', kWhite}});
    // Hover swaps the face, rim and caption colours together; without a mouse position the idle
    // look is drawn.
    const bool hover = Over(v.mouse, kButtonSkip);
    Button(c, kButtonSkip, 8, hover ? Rgb{130, 160, 210} : Rgb{70, 90, 120}, hover ? kWhite : Rgb{30, 40, 60});
    DrawTextCentred(c, kCaptionSkip.x, kCaptionSkip.y, "SKIP", {hover ? Rgb{255, 240, 120} : kWhite, 1, true});
}

void DrawTitle(const StageView& v, Canvas& c) {
    const Rgb top{18, 22, 58}, bottom{46, 20, 76};
    Background(c, top, bottom);
    Stars(c, {150, 150, 200}, 120, 7);
    ClearAround(c, {420, 20, 600, 110}, top, bottom);
    // The dark copy goes down first, 3 pixels right and down, so the gold title drawn over it
    // shows a drop shadow.
    DrawText(c, 43, 123, "MARBLE DRIFT", {{120, 60, 20}, 5, true});
    DrawText(c, 40, 120, "MARBLE DRIFT", {{255, 214, 90}, 5, true});
    DrawText(c, 40, 175, "A PRACTICE MARBLE SHOOTER", {{180, 190, 255}, 2});
    const Rgb parade[] = {{250, 120, 60}, {250, 230, 80}, {80, 200, 250}, {130, 240, 110}, {220, 140, 255}};
    for (int i = 0; i < 14; ++i) {
        const int x = 60 + i * 40;
        // y wobbles within 10 pixels of 300 along a sine of 0.7 per ball. The colour index (i * 3)
        // % 5 runs 0, 3, 1, 4, 2 and repeats, so neighbouring balls never share a colour.
        const int y = 300 + static_cast<int>(10 * std::sin(i * 0.7));
        c.FillDisc(x, y, 256, parade[(i * 3) % 5]);
        // The highlight is a small disc 5 pixels up-left of centre, in the ball colour blended
        // toward white by Mix with weight 160.
        c.FillDisc(x - 5, y - 5, 8, Mix(parade[(i * 3) % 5], kWhite, 160));
    }
    DrawText(c, 40, 440, "PRACTICE ARCADE", {{120, 120, 170}});
    // The gem emblem: anchor 166.
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) {
            // The Manhattan distance makes a diamond of radius 4: the outer ring, d == 4, is white
            // and the inside is cyan. The two Set calls after the loops add a glint up-left of
            // centre.
            const int d = std::abs(dx) + std::abs(dy);
            if (d > 4) continue;
            c.Set(kAnchorA.x + dx, kAnchorA.y + dy, d == 4 ? kWhite : Rgb{0, 210, 255});
        }
    c.Set(kAnchorA.x - 1, kAnchorA.y - 1, kWhite);
    c.Set(kAnchorA.x - 2, kAnchorA.y - 1, {170, 240, 255});
    const bool hover = Over(v.mouse, kButtonPlay);
    Button(c, kButtonPlay, 8, hover ? Rgb{130, 235, 130} : Rgb{40, 170, 70}, hover ? kWhite : Rgb{20, 90, 40});
    DrawTextCentred(c, kCaptionPlay.x, kCaptionPlay.y, "PLAY", {hover ? Rgb{30, 60, 30} : kWhite, 1, true});
}

void DrawHelpButton(const StageView& v, Canvas& c, const char* caption) {
    const bool hover = Over(v.mouse, kButtonNext);
    Button(c, kButtonNext, 6, hover ? Rgb{100, 215, 235} : Rgb{20, 140, 160}, hover ? kWhite : Rgb{200, 255, 250});
    // The caption is centred on the button's middle, nudged 3 pixels right and 1 down.
    DrawTextCentred(c, (kButtonNext.left + kButtonNext.right) / 2 + 3, (kButtonNext.top + kButtonNext.bottom) / 2 + 1, caption,
                    {hover ? Rgb{10, 40, 50} : kWhite, 1, true});
}

// Both help pages share the band along the top, where their button sits.
void HelpBand(Canvas& c) {
    // The dark band covers rows 0 to 66, with a lighter two-row line at rows 67 and 68 under it.
    c.FillRect(0, 0, kStageWidth - 1, 66, {14, 30, 48});
    c.FillRect(0, 67, kStageWidth - 1, 68, {60, 110, 140});
    DrawText(c, 40, 30, "MARBLE DRIFT HELP", {{120, 170, 200}, 1, true});
}

// A tall pill with a sign in it: anchors 172 and 175.
void DrawPill(Canvas& c, Rgb fill, Rgb rim, bool info) {
    // The pill is 10 pixels wide and 25 tall around kAnchorA. With info set, the white bars form a
    // dot, a stem and a foot; otherwise they form a long bar with a dot below it.
    c.FillRoundRect(kAnchorA.x - 5, kAnchorA.y - 12, kAnchorA.x + 4, kAnchorA.y + 12, 4, fill, rim);
    if (info) {
        c.FillRect(kAnchorA.x - 1, kAnchorA.y - 8, kAnchorA.x, kAnchorA.y - 7, kWhite);
        c.FillRect(kAnchorA.x - 1, kAnchorA.y - 4, kAnchorA.x, kAnchorA.y + 8, kWhite);
        c.FillRect(kAnchorA.x - 2, kAnchorA.y + 8, kAnchorA.x + 1, kAnchorA.y + 8, kWhite);
    } else {
        c.FillRect(kAnchorA.x - 1, kAnchorA.y - 8, kAnchorA.x, kAnchorA.y + 4, kWhite);
        c.FillRect(kAnchorA.x - 1, kAnchorA.y + 7, kAnchorA.x, kAnchorA.y + 8, kWhite);
    }
}

// Balls sit 22 pixels apart from x. Each int goes through BallColour, so 0 or any value outside 1
// to 5 draws black.
void SmallBallRow(Canvas& c, int x, int y, std::initializer_list<int> colours) {
    for (int colour : colours) {
        c.FillDisc(x, y, 110, BallColour(colour));
        x += 22;
    }
}

void DrawHelp(const StageView& v, Canvas& c) {
    const Rgb top{16, 40, 56}, bottom{20, 24, 50};
    Background(c, top, bottom);
    HelpBand(c);
    DrawText(c, 40, 90, "HOW TO PLAY", {kWhite, 3, true});
    const TextStyle line{{200, 230, 240}, 2};
    DrawText(c, 40, 150, "CLICK ON THE FIELD TO SHOOT", line);
    DrawText(c, 40, 176, "THE BALL IN THE SHOOTER.", line);
    DrawText(c, 40, 216, "THREE OR MORE BALLS OF ONE", line);
    DrawText(c, 40, 242, "COLOUR TOUCHING VANISH.", line);
    DrawText(c, 40, 282, "DO NOT LET THE CHAIN", line);
    DrawText(c, 40, 308, "REACH THE HOLE!", line);
    // The nine balls end at x 256, leaving a gap before the dark disc at 330.
    SmallBallRow(c, 80, 380, {2, 2, 3, 3, 3, 1, 4, 4, 5});
    c.FillDisc(330, 380, 256, {12, 10, 20});
    DrawText(c, 40, 440, "PAGE 1 OF 2", {{120, 150, 170}});
    DrawPill(c, {230, 60, 200}, {255, 200, 250}, true);
    DrawHelpButton(v, c, "NEXT >");
}

void DrawHelp2(const StageView& v, Canvas& c) {
    const Rgb top{44, 30, 16}, bottom{28, 20, 42};
    Background(c, top, bottom);
    HelpBand(c);
    DrawText(c, 40, 90, "FRUIT LEVELS", {kWhite, 3, true});
    const TextStyle line{{245, 225, 200}, 2};
    DrawText(c, 40, 150, "FRUIT APPEARS ON THE FIELD.", line);
    DrawText(c, 40, 176, "CLICK IT FOR 100 POINTS.", line);
    DrawText(c, 40, 216, "ON GEM LEVELS AN HOURGLASS", line);
    DrawText(c, 40, 242, "SHOWS THAT A GEM IS COMING.", line);
    DrawText(c, 40, 282, "SHOOT THROUGH A GAP IN THE", line);
    DrawText(c, 40, 308, "CHAIN FOR A GAP SHOT BONUS.", line);
    DrawText(c, 40, 440, "PAGE 2 OF 2", {{170, 150, 120}});
    DrawPill(c, {250, 130, 30}, {255, 230, 180}, false);
    DrawHelpButton(v, c, "GOT IT");
}

void DrawReady(const StageView& v, Canvas& c) {
    const Rgb top{50, 16, 30}, bottom{20, 16, 50};
    Background(c, top, bottom);
    Stars(c, {200, 150, 170}, 80, 11);
    ClearAround(c, {420, 20, 600, 90}, top, bottom);
    const std::string level = "LEVEL " + std::to_string(v.level);
    DrawText(c, 60, 130, level, {kWhite, 5, true});
    // The kind chosen here decides both the caption under the level number and the one-line hint
    // in the switch.
    const LevelKind kind = KindOfLevel(v.level);
    DrawText(c, 60, 190, KindName(kind), {{255, 200, 120}, 3, true});
    const TextStyle line{{230, 210, 230}, 2};
    switch (kind) {
        case LevelKind::Classic:
            DrawText(c, 60, 240, "CLEAR THE CHAIN BEFORE IT ROLLS IN.", line);
            break;
        case LevelKind::Fruit:
            DrawText(c, 60, 240, "CLICK THE FRUIT WHEN IT APPEARS.", line);
            break;
        case LevelKind::Gems:
            DrawText(c, 60, 240, "A GEM COMES AFTER THE HOURGLASS.", line);
            break;
    }
    // The badge: anchor 169.
    c.FillRing(kAnchorA.x, kAnchorA.y, 30, 49, {250, 200, 40});
    c.FillDisc(kAnchorA.x, kAnchorA.y, 30, {180, 30, 50});
    // The 5 x 5 diamond is offset by 2 so that its middle pixel lands on kAnchorA.
    DrawPattern(c, kAnchorA.x - 2, kAnchorA.y - 2, {"..#..", ".###.", "#####", ".###.", "..#.."}, {{'#', kWhite}});
    const bool hover = Over(v.mouse, kButtonStart);
    Button(c, kButtonStart, 10, hover ? Rgb{255, 165, 95} : Rgb{220, 80, 40}, hover ? kWhite : Rgb{120, 30, 10});
    DrawTextCentred(c, kCaptionStart.x, kCaptionStart.y, "START", {hover ? Rgb{80, 20, 0} : kWhite, 1, true});
}

// ---- play screen ----

void DrawBall(Canvas& c, int x, int y, int colour) {
    const Rgb base = BallColour(colour);
    // Each channel is scaled to three quarters in integer math, e.g. 224 becomes 168 and 9 becomes
    // 6. The rim disc is drawn first, the face disc over it, then a 2 x 2 white glint up-left of
    // centre.
    const Rgb rim{static_cast<uint8_t>(base.r * 3 / 4), static_cast<uint8_t>(base.g * 3 / 4),
                  static_cast<uint8_t>(base.b * 3 / 4)};
    c.FillDisc(x, y, kBallRadius2, rim);
    c.FillDisc(x, y, 72, base);
    c.FillRect(x - 4, y - 5, x - 3, y - 4, kWhite);
}

const BallTemplate& NextBallTemplate(int colour) {
    // The largest template of each colour is drawn into the next ball.
    static const int ids[] = {0, 194, 195, 179, 182, 196};
    for (const BallTemplate& t : BallTemplates())
        if (t.id == ids[colour]) return t;
    // Reached when no template carries the wanted id; the first table entry is then used.
    return BallTemplates().front();
}

void DrawNextBall(Canvas& c, int x, int y, int colour) {
    const BallTemplate& t = NextBallTemplate(colour);
    const Canvas pic = BallTemplatePicture(t);
    // Sums every pixel of the template picture channel by channel, then divides by the pixel count
    // to get its mean colour. A disc of that mean colour is painted under the picture.
    int r = 0, g = 0, b = 0;
    for (int py = 0; py < pic.Height(); ++py)
        for (int px = 0; px < pic.Width(); ++px) {
            const Rgb p = pic.Get(px, py);
            r += p.r;
            g += p.g;
            b += p.b;
        }
    const int n = pic.Width() * pic.Height();
    const Rgb mean{static_cast<uint8_t>(r / n), static_cast<uint8_t>(g / n), static_cast<uint8_t>(b / n)};
    c.FillDisc(x, y, 20, mean);
    // Integer halves of the template size centre it on (x, y); a width of 5 gives an offset of 2.
    c.Blit(pic, x - t.width / 2, y - t.height / 2);
}

// The field without anything on it, drawn once.
const Canvas& EmptyField(int w, int h) {
    // The lambda runs only on the first call, and the canvas then lives for the rest of the
    // program. Every later call returns that same canvas.
    static const Canvas field = [w, h] {
        Canvas f(w, h, {30, 40, 66});
        // Faint 2 x 2 dots on a 20-pixel grid starting at (10, 10).
        for (int y = 10; y < h; y += 20)
            for (int x = 10; x < w; x += 20) f.FillRect(x, y, x + 1, y + 1, {38, 50, 80});
        const Track& track = GameTrack();
        // Two passes over the track samples: first a wide, light disc at each sample, then a
        // narrower, darker one, so the light colour remains only as the groove's edge. Sample
        // coordinates are rounded with lround.
        for (const TrackPoint& p : track.Samples())
            f.FillDisc(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)), 169, {70, 62, 96});
        for (const TrackPoint& p : track.Samples())
            f.FillDisc(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)), 100, {54, 48, 78});
        // The entry tunnel and the hole.
        f.FillRect(0, 80 - 15, 6, 80 + 15, {16, 14, 26});
        const TrackPoint hole = HolePosition();
        // The hole's coordinates are truncated by the cast, not rounded like the track samples.
        const int hx = static_cast<int>(hole.x), hy = static_cast<int>(hole.y);
        // The lighter disc goes down first and the dark one over it, leaving a light ring around
        // the hole.
        f.FillDisc(hx, hy, 324, {110, 90, 150});
        f.FillDisc(hx, hy, 256, {12, 10, 20});
        return f;
    }();
    return field;
}

void DrawField(const StageView& v, Canvas& stage) {
    // The board rectangle's edges are inclusive, hence the + 1 in both sizes.
    const int w = kBoardArea.right - kBoardArea.left + 1;
    const int h = kBoardArea.bottom - kBoardArea.top + 1;
    // A scratch canvas kept between frames: the copy then reuses its memory.
    thread_local Canvas f;
    // Copy-assigning the empty field each frame erases the previous frame's balls before anything
    // is drawn.
    f = EmptyField(w, h);
    const int ox = kBoardArea.left, oy = kBoardArea.top;
    // Sprites come in stage coordinates; subtracting the board origin moves them onto f. Chain
    // balls go first and shots after them, so a shot covers a chain ball it overlaps.
    for (const BallSprite& b : v.chain) DrawBall(f, b.x - ox, b.y - oy, b.colour);
    for (const BallSprite& b : v.shots) DrawBall(f, b.x - ox, b.y - oy, b.colour);
    // The shooter: a turret with the marker ring, the ball to shoot and the next ball.
    const int sx = kShooter.x - ox, sy = kShooter.y - oy;
    f.FillDisc(sx, sy, 196, {60, 54, 70});
    f.FillDisc(sx, sy, 169, {96, 86, 110});
    f.FillRing(sx, sy, 30, 64, kMarkerColour);
    f.FillDisc(sx, sy, 30, {40, 36, 50});
    // A colour of 0 means there is no ball, so both balls are skipped when their colour is 0.
    if (v.next) {
        const Point p = NextBallPosition(v.aimX, v.aimY);
        DrawNextBall(f, p.x - ox, p.y - oy, v.next);
    }
    if (v.current) {
        const Point p = CurrentBallPosition(v.aimX, v.aimY);
        DrawBall(f, p.x - ox, p.y - oy, v.current);
    }
    if (v.gapShot) DrawTextCentred(f, 204, 37, "GAP SHOT!", {kGapShotColour, 2, true});
    // Pasting f at the board origin puts everything drawn on it back into stage coordinates.
    stage.Blit(f, ox, oy);
}

void DrawGem(Canvas& c, Point centre, bool fruit) {
    // The fruit form draws two stalks meeting above centre, two red discs and a small pink glint
    // on each disc.
    if (fruit) {
        // A cherry pair on a stalk.
        c.Line(centre.x - 5, centre.y + 2, centre.x, centre.y - 9, 2, {90, 160, 60});
        c.Line(centre.x + 5, centre.y + 2, centre.x, centre.y - 9, 2, {90, 160, 60});
        c.FillDisc(centre.x - 5, centre.y + 4, 30, {200, 30, 100});
        c.FillDisc(centre.x + 5, centre.y + 4, 30, {200, 30, 100});
        c.FillRect(centre.x - 7, centre.y + 1, centre.x - 6, centre.y + 2, {255, 200, 220});
        c.FillRect(centre.x + 3, centre.y + 1, centre.x + 4, centre.y + 2, {255, 200, 220});
    } else {
        // The gem is a diamond of Manhattan radius 8. Distances 7 and 8 form a pale edge; inside,
        // the left half (dx < 0) is lighter than the right.
        for (int dy = -8; dy <= 8; ++dy)
            for (int dx = -8; dx <= 8; ++dx) {
                const int d = std::abs(dx) + std::abs(dy);
                if (d <= 8)
                    c.Set(centre.x + dx, centre.y + dy,
                          d >= 7 ? Rgb{250, 250, 255} : (dx < 0 ? Rgb{150, 230, 255} : Rgb{90, 170, 240}));
            }
    }
}

// Empty gem spots: stone sockets, each its own shape and tone.
void DrawPatch(Canvas& c, int element) {
    // An element outside 21 to 25 draws nothing.
    switch (element) {
        case 21:  // 23 x 23
            c.FillDisc(kPatch21.x, kPatch21.y, 121, {110, 90, 56});
            c.FillDisc(kPatch21.x, kPatch21.y, 90, {176, 150, 96});
            c.FillRing(kPatch21.x, kPatch21.y, 16, 36, {130, 108, 66});
            c.FillRect(kPatch21.x - 6, kPatch21.y - 7, kPatch21.x - 4, kPatch21.y - 6, {230, 210, 160});
            break;
        case 22:  // 22 x 17
            c.FillRoundRect(kPatch22.x - 11, kPatch22.y - 8, kPatch22.x + 10, kPatch22.y + 8, 5, {170, 96, 120}, {100, 50, 70});
            c.FillRect(kPatch22.x - 6, kPatch22.y - 3, kPatch22.x + 5, kPatch22.y + 3, {130, 70, 96});
            c.FillRect(kPatch22.x - 8, kPatch22.y - 6, kPatch22.x - 6, kPatch22.y - 5, {230, 170, 190});
            break;
        case 23:  // 16 x 15
            c.FillRoundRect(kPatch23.x - 8, kPatch23.y - 7, kPatch23.x + 7, kPatch23.y + 7, 4, {96, 120, 170}, {50, 64, 100});
            c.FillDisc(kPatch23.x, kPatch23.y, 9, {64, 84, 130});
            c.Set(kPatch23.x - 5, kPatch23.y - 4, {200, 215, 250});
            break;
        case 24:  // 15 x 11
            c.FillRoundRect(kPatch24.x - 7, kPatch24.y - 5, kPatch24.x + 7, kPatch24.y + 5, 3, {120, 140, 70}, {70, 80, 30});
            c.FillRect(kPatch24.x - 3, kPatch24.y - 1, kPatch24.x + 3, kPatch24.y + 1, {90, 104, 50});
            break;
        case 25:  // 12 x 11
            c.FillRoundRect(kPatch25.x - 6, kPatch25.y - 5, kPatch25.x + 5, kPatch25.y + 5, 3, {70, 150, 150}, {30, 80, 80});
            c.FillRect(kPatch25.x - 2, kPatch25.y - 2, kPatch25.x + 1, kPatch25.y + 1, {40, 110, 110});
            break;
    }
}

Point PatchCentre(int element) {
    // Any element other than 21 to 24 maps to kPatch25.
    switch (element) {
        case 21:
            return kPatch21;
        case 22:
            return kPatch22;
        case 23:
            return kPatch23;
        case 24:
            return kPatch24;
        default:
            return kPatch25;
    }
}

void DrawMarkers(const StageView& v, Canvas& c) {
    // Classic levels draw no markers at all. Fruit levels use sockets 21 and 22; gem levels use
    // sockets 23, 24 and 25.
    const LevelKind kind = KindOfLevel(v.level);
    if (kind == LevelKind::Fruit) {
        // Marker 19: a fruit badge pinned to the field's corner, 30 x 22.
        const Point m = kMarker19;
        c.FillRoundRect(m.x - 15, m.y - 11, m.x + 14, m.y + 10, 5, {60, 30, 20}, {250, 190, 60});
        c.FillDisc(m.x - 5, m.y + 3, 16, {200, 30, 60});
        c.FillDisc(m.x + 4, m.y + 3, 16, {200, 30, 60});
        c.Line(m.x - 5, m.y - 1, m.x, m.y - 7, 1, {60, 150, 60});
        c.Line(m.x + 4, m.y - 1, m.x, m.y - 7, 1, {60, 150, 60});
        c.FillRect(m.x + 1, m.y - 8, m.x + 5, m.y - 7, {60, 150, 60});
        for (int e : {21, 22}) {
            // Only the socket whose number equals v.gemElement shows the fruit; the others show an
            // empty socket. A gemElement outside the pair leaves both empty.
            if (v.gemElement == e)
                DrawGem(c, PatchCentre(e), true);
            else
                DrawPatch(c, e);
        }
    } else if (kind == LevelKind::Gems) {
        // Marker 20: a shield with a gem, 23 x 28.
        const Point m = kMarker20;
        c.FillRoundRect(m.x - 11, m.y - 14, m.x + 11, m.y + 13, 6, {40, 40, 90}, {190, 200, 255});
        // A gem diamond of radius 6, split along the diagonal: cells with dx + dy < 0 get the
        // lighter blue.
        for (int dy = -6; dy <= 6; ++dy)
            for (int dx = -6; dx <= 6; ++dx)
                if (std::abs(dx) + std::abs(dy) <= 6)
                    c.Set(m.x + dx, m.y + dy, dx + dy < 0 ? Rgb{120, 220, 255} : Rgb{60, 140, 230});
        // The hourglass is drawn only while v.gemWait is set.
        if (v.gemWait) {
            // Marker 26: an hourglass, 11 x 16.
            const Point g = kMarker26;
            // Every character here has an ink, including '.', so the hourglass always covers its
            // whole 11 x 16 box centred on kMarker26.
            DrawPattern(c, g.x - 5, g.y - 8,
                        {"###########", "#.........#", ".#sssssss#.", ".#.sssss.#.", "..#.sss.#..", "...#.s.#...", "....#s#....",
                         ".....#.....", ".....#.....", "....#s#....", "...#.s.#...", "..#..s..#..", ".#..sss..#.", ".#.sssss.#.",
                         "#sssssssss#", "###########"},
                        {{'#', {220, 200, 150}}, {'s', {240, 200, 80}}, {'.', {50, 40, 30}}});
        }
        for (int e : {23, 24, 25}) {
            // Same rule as on fruit levels: the matching socket holds the gem and the rest stay
            // empty.
            if (v.gemElement == e)
                DrawGem(c, PatchCentre(e), false);
            else
                DrawPatch(c, e);
        }
    }
}

void DrawPlay(const StageView& v, Canvas& c) {
    const Rgb top{24, 30, 70}, bottom{12, 14, 34};
    Background(c, top, bottom);
    // The top bar repaints rows 0 to 60 over the background with its own gradient.
    c.FillGradient(0, 0, kStageWidth - 1, 60, {36, 44, 96}, {22, 28, 64});
    DrawText(c, 24, 24, "LEVEL " + std::to_string(v.level), {kWhite, 2, true});
    DrawText(c, 140, 14, "SCORE", {{200, 200, 240}});
    DrawScoreBox(c, {140, 24, 250, 51}, v.score);
    // Progress: how much of the chain is left.
    c.FrameRect(270, 30, 400, 40, {150, 150, 200});
    // The bar is up to 126 pixels wide, scaled by ballsLeft / ballsTotal. For example, 30 of 60
    // balls gives a right edge of 272 + 63 = 335. The min keeps the bar inside its frame, and the
    // ballsTotal > 0 test avoids dividing by zero.
    if (v.ballsTotal > 0) c.FillRect(272, 32, 272 + 126 * std::min(v.ballsLeft, v.ballsTotal) / v.ballsTotal, 38, {230, 120, 90});
    // The game's emblem in the top bar: anchor 157.
    c.FillDisc(kAnchorA.x, kAnchorA.y, 36, {10, 90, 60});
    c.FillDisc(kAnchorA.x, kAnchorA.y, 25, {40, 210, 140});
    c.FillRect(kAnchorA.x - 2, kAnchorA.y - 3, kAnchorA.x - 1, kAnchorA.y - 2, kWhite);
    c.Set(kAnchorA.x - 3, kAnchorA.y - 1, kWhite);
    DrawText(c, 470, 24, KindName(KindOfLevel(v.level)), {{190, 200, 255}});
    // The field with its frame and the panel on the right.
    c.FillRect(kBoardArea.left - 6, kBoardArea.top - 6, kBoardArea.right + 6, kBoardArea.bottom + 6, {90, 80, 140});
    c.FrameRect(kBoardArea.left - 3, kBoardArea.top - 3, kBoardArea.right + 3, kBoardArea.bottom + 3, {50, 44, 90});
    c.FillRoundRect(556, 70, 670, 420, 8, {26, 22, 48}, {90, 80, 140});
    DrawText(c, 570, 90, "BALLS", {{190, 200, 255}});
    DrawText(c, 570, 104, std::to_string(v.ballsLeft), {kWhite, 2, true});
    DrawText(c, 570, 140, "CLICK THE", {{150, 150, 190}});
    DrawText(c, 570, 152, "FIELD TO", {{150, 150, 190}});
    DrawText(c, 570, 164, "SHOOT", {{150, 150, 190}});
    // The field is drawn before the markers so the sockets, gems and hourglass end up on top of
    // it.
    DrawField(v, c);
    DrawMarkers(v, c);
}

// ---- end screens ----

void DrawEndCommon(const StageView& v, Canvas& c, Rgb top, Rgb bottom, const char* title, Rgb titleColour, const char* line) {
    Background(c, top, bottom);
    DrawText(c, 120, 16, "SCORE", {{255, 220, 120}, 2, true});
    // The black box grows kScoreRect by 2 pixels on every side.
    DrawScoreBox(c, {kScoreRect.left - 2, kScoreRect.top - 2, kScoreRect.right + 2, kScoreRect.bottom + 2}, v.score);
    DrawTextCentred(c, 340, 90, title, {titleColour, 5, true});
    DrawTextCentred(c, 340, 135, line, {{220, 220, 240}, 2});
    DrawText(c, 60, 300, "LEVEL " + std::to_string(v.level), {{200, 200, 220}, 2, true});
    DrawText(c, 60, 326, KindName(KindOfLevel(v.level)), {{160, 160, 190}, 2});
}

void DrawGameOver(const StageView& v, Canvas& c) {
    Rgb top{30, 16, 50}, bottom{12, 8, 24}, rim{40, 90, 220};
    // The comma expressions set all three colours at once; plain GameOver keeps the defaults
    // above.
    if (v.screen == Screen::GameOverFruit) top = {14, 40, 40}, bottom = {8, 16, 20}, rim = {210, 50, 40};
    if (v.screen == Screen::GameOverGems) top = {40, 14, 40}, bottom = {16, 8, 20}, rim = {30, 160, 70};
    DrawEndCommon(v, c, top, bottom, "GAME OVER", {255, 90, 90}, "THE CHAIN REACHED THE HOLE");
    // The play-again button: a pill whose left end is the anchor (998, 997 or 996 by the rim).
    const Rect& b = kButtonPlayAgain;
    c.FillRoundRect(b.left, b.top, b.right, b.bottom, 15, {255, 228, 150}, rim);
    // The copy inset by one pixel, with a radius one smaller, repeats the rim just inside the
    // first one.
    c.FillRoundRect(b.left + 1, b.top + 1, b.right - 1, b.bottom - 1, 14, {255, 228, 150}, rim);
    DrawTextCentred(c, 491, 183, "PLAY AGAIN", {kCaptionDark, 1, true});
    // The replay badge below the button's left end.
    c.FillDisc(kReplayBadge.x, kReplayBadge.y, 81, {200, 100, 0});
    c.FillDisc(kReplayBadge.x, kReplayBadge.y, 64, kOrange);
    c.FillRing(kReplayBadge.x, kReplayBadge.y, 6, 20, kWhite);
    c.FillRect(kReplayBadge.x + 1, kReplayBadge.y - 5, kReplayBadge.x + 4, kReplayBadge.y - 1, kOrange);
    c.FillRect(kReplayBadge.x + 3, kReplayBadge.y - 6, kReplayBadge.x + 5, kReplayBadge.y - 6, kWhite);
}

void DrawTrophy(Canvas& c) {
    // On a plate of its own, so that it looks the same on both clear screens.
    DrawPattern(
        c, kAnchorP.x - 4, kAnchorP.y - 4,
        {"#########", "#w#####.#", "#.#####.#", ".#######.", "..#####..", "...###...", "....#....", "..#####..", ".#######."},
        {{'#', {255, 210, 0}}, {'w', kWhite}, {'.', {70, 30, 90}}});
}

void DrawLevelClear(const StageView& v, Canvas& c) {
    const Rgb top{10, 40, 30}, bottom{8, 20, 30};
    DrawEndCommon(v, c, top, bottom, "LEVEL CLEAR!", {120, 255, 160}, "THE CHAIN IS GONE");
    DrawTrophy(c);
    // Hover changes the button's face and rim and also the colour of the arrow icon drawn below.
    const bool hover = Over(v.mouse, kButtonNextLevel);
    Button(c, kButtonNextLevel, 8, hover ? Rgb{200, 130, 255} : Rgb{150, 60, 220}, hover ? kWhite : Rgb{240, 220, 255});
    DrawTextCentred(c, (kButtonNextLevel.left + kButtonNextLevel.right) / 2 + 1,
                    (kButtonNextLevel.top + kButtonNextLevel.bottom) / 2 + 1, "NEXT LEVEL", {kWhite, 1, false});
    // The icon left of the button: 177, or 178 while the mouse is over the button.
    DrawPattern(
        c, kNextLevelIcon.x - 2, kNextLevelIcon.y - 6,
        {"..#..", ".###.", "#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#..", "..#..", "#####", ".###.", "..#.."},
        {{'#', hover ? Rgb{255, 255, 120} : Rgb{0, 230, 255}}});
}

void DrawRoundClear(const StageView& v, Canvas& c) {
    const Rgb top{44, 32, 8}, bottom{20, 16, 8};
    DrawEndCommon(v, c, top, bottom, "ROUND CLEAR!", {255, 220, 100}, "ALL THREE LEVELS DONE");
    DrawTrophy(c);
    const bool hover = Over(v.mouse, kButtonAgain);
    // Only the rim lights up, so the caption (template 203) looks the same either way.
    Button(c, kButtonAgain, 8, {240, 180, 30}, hover ? kWhite : Rgb{120, 80, 0});
    DrawTextCentred(c, kAgainCentre.x, kAgainCentre.y, "AGAIN", {{60, 30, 0}, 1, true});
}

int Hex(char c) {
    // Digits map by c - '0'. Letters are OR-ed with 0x20, which folds upper case to lower, so 'A'
    // and 'a' both give 10 and 'F' gives 15.
    return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

}  // namespace

const char* ScreenName(Screen s) {
    static const char* names[] = {"sponsor",   "title",           "help",           "help2",       "ready",      "play",
                                  "game_over", "game_over_fruit", "game_over_gems", "level_clear", "round_clear"};
    // The array is indexed by the enum's value, so its order must match the order of Screen's
    // enumerators.
    return names[static_cast<int>(s)];
}

std::optional<Screen> ScreenFromName(const char* name) {
    // A linear search over all screens. An unknown name gives nullopt, and name must not be null
    // for strcmp.
    for (int i = 0; i < kScreenCount; ++i)
        if (std::strcmp(ScreenName(static_cast<Screen>(i)), name) == 0) return static_cast<Screen>(i);
    return std::nullopt;
}

bool IsEndScreen(Screen s) {
    // Relies on Screen declaring every end screen at or after GameOver and none of the other
    // screens there.
    return static_cast<int>(s) >= static_cast<int>(Screen::GameOver);
}

LevelKind KindOfLevel(int level) {
    // Levels cycle in threes: 1 is Classic, 2 is Fruit, 3 is Gems, 4 is Classic again. Any level
    // below 1 is treated as 1, so it counts as Classic.
    switch ((std::max(level, 1) - 1) % 3) {
        case 1:
            return LevelKind::Fruit;
        case 2:
            return LevelKind::Gems;
        default:
            return LevelKind::Classic;
    }
}

Rgb BallColour(int colour) {
    static const Rgb table[] = {{0, 0, 0}, {191, 145, 5}, {224, 9, 40}, {24, 110, 255}, {66, 203, 42}, {164, 80, 255}};
    // Only 1 to 5 are ball colours; 0 or any other value gets entry 0, which is black.
    return colour >= 1 && colour <= 5 ? table[colour] : table[0];
}

Point CurrentBallPosition(double aimX, double aimY) {
    // The aim components are scaled by the offset, rounded and added to the shooter position. With
    // aim (0.6, -0.8), the current ball sits up and right of the turret, and NextBallPosition puts
    // the next ball down and left, using its own offset.
    return {kShooter.x + static_cast<int>(std::lround(aimX * kCurrentBallOffset)),
            kShooter.y + static_cast<int>(std::lround(aimY * kCurrentBallOffset))};
}

Point NextBallPosition(double aimX, double aimY) {
    return {kShooter.x - static_cast<int>(std::lround(aimX * kNextBallOffset)),
            kShooter.y - static_cast<int>(std::lround(aimY * kNextBallOffset))};
}

void RenderStage(const StageView& v, Canvas& c) {
    // The canvas is replaced only when its size is wrong; otherwise it is reused and fully
    // repainted by the screen's draw function.
    if (c.Width() != kStageWidth || c.Height() != kStageHeight) c = Canvas(kStageWidth, kStageHeight);
    switch (v.screen) {
        case Screen::Sponsor:
            DrawSponsor(v, c);
            break;
        case Screen::Title:
            DrawTitle(v, c);
            break;
        case Screen::Help:
            DrawHelp(v, c);
            break;
        case Screen::Help2:
            DrawHelp2(v, c);
            break;
        case Screen::Ready:
            DrawReady(v, c);
            break;
        case Screen::Play:
            DrawPlay(v, c);
            break;
        // All three game-over variants share one drawer, which reads v.screen itself to choose its
        // colours.
        case Screen::GameOver:
        case Screen::GameOverFruit:
        case Screen::GameOverGems:
            DrawGameOver(v, c);
            break;
        case Screen::LevelClear:
            DrawLevelClear(v, c);
            break;
        case Screen::RoundClear:
            DrawRoundClear(v, c);
            break;
    }
}

Canvas ScrollArrow(bool up) {
    // Up: light box, dark frame, dark chevron (the resize marker). Down: a darker box without the
    // frame, so that it never passes for the marker even with a share of pixels allowed to differ.
    Canvas a(kScrollBarWidth, kScrollBarWidth, up ? Rgb{236, 236, 236} : Rgb{196, 196, 196});
    if (up) a.FrameRect(0, 0, kScrollBarWidth - 1, kScrollBarWidth - 1, {120, 120, 120});
    for (int i = 0; i < 6; ++i) {
        // For the up arrow, i = 0 paints row 8 at x 11 only, and i = 5 paints row 13 from x 6 to
        // 16, so the chevron widens downward and points up. The down arrow uses rows 14 to 9
        // instead and points down.
        const int y = up ? 8 + i : 14 - i;
        a.FillRect(11 - i, y, 11 + i, y, {80, 80, 80});
    }
    return a;
}

const std::vector<BallTemplate>& BallTemplates() {
    // Each entry holds an id, a second number, a width, a height and the pixel text that
    // BallTemplatePicture reads. The vector is built on the first call and shared after that.
    static const std::vector<BallTemplate> table = {
        {179, 3, 4, 4,
         "4BBDDD 57CEDC 52C4DA 3FA4D9 / 76DFE3 8FF3E1 67E1D9 49B9DA / 82E0E5 9DF4E5 64DEDB 46B6D9 / 4EB2DB 5ECCDD 4DC1DB 3DA5D6"},
        {188, 3, 3, 3, "7EECDF E2FFF5 66DBE0 / 67E2DA 7CF0DA 5ED8DB / 4DC3DA 5AD1DA 4CBDDC"},
        {191, 3, 3, 3, "56D0DA 70EBDA 7DEBDF / 62DBD8 91F4E1 B5F3ED / 4CBFDD 5FDBDD 5ED4E0"},
        {180, 2, 3, 3, "E12D49 ED6880 E73F59 / E74864 FAB9CF F1708B / E12743 E94965 E52F4C"},
        {184, 2, 3, 3, "F9B5CB E9506C DC112E / F595AB E5425D DD1431 / E12D48 DF1E3A DB1734"},
        {195, 2, 5, 4,
         "D51632 DE1F3B E83F5A EB4A66 DC203C / D81632 E12B46 F492A9 F9B4CB E43451 / D91732 DE1C38 E5405B E9526D DF1F3C / D61733 "
         "DB1734 DE1532 DC102D DB1733"},
        {200, 2, 3, 3, "E22B48 E12A46 DD1A37 / EF738D EE728A E22E49 / F17791 F0758E E22F4A"},
        {181, 1, 4, 4,
         "FEF32A FEF76E FEF76A FEF115 / FDF326 FFFBB1 FFFCB6 FEF431 / FDF10A FEF655 FDF64B FDF100 / FEF100 FDF100 FDF102 FEEE00"},
        {183, 1, 4, 4,
         "FDF20D FDF435 FDF10A FEF100 / FEF86D FEFBA8 FEF770 FDF10A / FEF544 FFFCC0 FEF65C FEF10C / FFF11A FEF320 FEF21A FFEE00"},
        {189, 1, 3, 3, "FDF20D FEF658 FDF321 / FEF661 FFFFFF FEFBA1 / FDF32A FEFAA9 FDF656"},
        {192, 1, 3, 3, "FDF31F FFFA9A FFFCBC / FEF111 FEF87F FEFB94 / FDF100 FDF219 FEF212"},
        {194, 1, 5, 5,
         "FFE500 FFEC00 FEEC00 FFE800 FFDF00 / FEF000 FDF203 FDF102 FDF100 FFEA00 / FEF424 FEFBA2 FDF656 FDF000 FEF000 / FEF75B "
         "FFFFFA "
         "FEFAA1 FDF000 FEF100 / FEF20E FEF65E FDF328 FDF000 FEF000"},
        {198, 1, 3, 3, "FDF100 FEF76F FFFDCF / FDF000 FDF42D FEF764 / FEEE00 FEF000 FEF000"},
        {182, 4, 4, 4,
         "22DD44 20DF43 15DC3B 18D93C / 60EE75 73EF83 31E350 16DA3B / 7AF389 93F69E 33E453 19DC3D / 31E551 3DE65B 16DD3B 18D93C"},
        {190, 4, 3, 3, "22E245 44EA5F 24E046 / 56EF6D E0FFD9 5EEC72 / 38E757 7CF48D 38E557"},
        {193, 4, 4, 4,
         "25E047 51EE69 43E95F 21DC43 / 35E554 94F69F 8FF399 24E046 / 1CDE40 4DEA67 47E861 1FDF42 / 17DB3C 1DDE41 16DC3B 16DA3B"},
        {199, 4, 3, 3, "23DF46 67F07D 71EF81 / 17DB3C 25E047 24E046 / 19D73C 19DA3D 17D93C"},
        {196, 5, 3, 3, "DC23F7 E936F8 E229F7 / ED42FA FB8FFD F869FC / E946FA FAACFE F876FE"},
        {197, 5, 3, 3, "E640FC EC49FD D023F7 / FB8BFE FCB2FE E63FFA / F66BFC F86CFC E32FF9"},
    };
    return table;
}

Canvas BallTemplatePicture(const BallTemplate& t) {
    // The canvas takes its size from the template. Pixels fill left to right; spaces are skipped
    // and '/' moves to the start of the next row.
    Canvas c(t.width, t.height);
    int x = 0, y = 0;
    for (const char* p = t.pixels; *p;) {
        if (*p == ' ') {
            ++p;
        } else if (*p == '/') {
            ++p;
            ++y;
            x = 0;
        } else {
            // Each channel is two hex digits, high digit first, so "A0" gives 10 * 16 + 0 = 160.
            // Every pixel token is therefore exactly six characters long.
            const int r = Hex(p[0]) * 16 + Hex(p[1]), g = Hex(p[2]) * 16 + Hex(p[3]), b = Hex(p[4]) * 16 + Hex(p[5]);
            c.Set(x++, y, {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)});
            p += 6;
        }
    }
    return c;
}

}  // namespace practice
