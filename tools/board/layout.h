// Where everything of the practice game sits: the one source of the game's look that the reference
// bitmaps, the renderer, the simulation and the tests share.
//
// Coordinates are STAGE coordinates: pixels from the top-left corner of the game's 680 x 470 stage.
// The stage sits on the web page at (24, 44); the page's visible part (the browser's page area)
// starts 72 pixels below the top and 1 pixel right of the left edge of the browser window, for
// every browser kind. So with the default window the stage point (x, y) is the game-window point
// (x + 25, y + 116). The reader lays everything out from the centre of the anchor template it
// finds; the offsets below are the reader's own, evaluated at the anchors this game uses.
//
// Anchors. Every screen shows exactly one anchor template:
//
//   screen         | what it shows                           | anchor | anchor centre | button (element, caption)
//   ---------------+-----------------------------------------+--------+---------------+-------------------------------
//   Sponsor        | first screen: an advertisement          | 176    | (639, 33)     | 15 "SKIP"          170 / 171
//   Title          | the game's name, a marble parade        | 166    | (446, 40)     | 16 "PLAY"          167 / 168
//   Help           | how to play, page 1                     | 172    | (446, 40)     | 14 "NEXT"          173 / 174
//   Help2          | how to play, page 2 (fruit levels)      | 175    | (446, 40)     | 14 "GOT IT"        173 / 174
//   Ready          | level number and kind                   | 169    | (446, 40)     | 13 "START"         186 / 187
//   Play           | the board                               | 157    | (446, 40)     | none
//   GameOver       | chain in the hole, classic level        | 998    | (400, 182)    | 17 "PLAY AGAIN" (confirmed)
//   GameOverFruit  | chain in the hole, first fruit level    | 997    | (400, 182)    | 17 "PLAY AGAIN" (confirmed)
//   GameOverGems   | chain in the hole, second fruit level   | 996    | (400, 182)    | 17 "PLAY AGAIN" (confirmed)
//   LevelClear     | chain emptied on a classic or fruit lvl | 185    | (400, 182)    | 17 "NEXT LEVEL"   177 / 178
//   RoundClear     | chain emptied on the second fruit level | 185    | (400, 182)    | 17 "AGAIN"        203
//
// The second caption template of a button is its look while the mouse is over it. Screens come in
// this order: Sponsor, Title, Help, Help2, Ready, Play; a game ends on one of the five end screens,
// whose button starts the next game (the same level after a loss, the next level after a clear).
// Anchor 176 sits at the common anchor point A = (446, 40) plus (193, -7): the reader subtracts
// that offset, so all pre-play screens and the play screen share A. The end screens share
// P = (400, 182), low enough that the score box above it stays on the stage.
//
// Elements laid out from A (inclusive rectangles):
//
//   what                       | reader's offsets from A       | stage rectangle      | drawn
//   ---------------------------+-------------------------------+----------------------+--------------------------------
//   button 13 (Ready)          | (+33, +9, +110, +34)          | (479, 49, 556, 74)   | button (477, 47, 558, 76)
//   button 14 search (Help)    | (-24, -21, +96, +24)          | (422, 19, 542, 64)   | 173/174 centred at (470, 42);
//                              |                               |                      | button (465, 33, 548, 53), which
//                              |                               |                      | is (x-5, y-9, x+78, y+11)
//   button 15 (Sponsor)        | (+113, +333, +195, +357)      | (559, 373, 641, 397) | button (557, 371, 643, 399)
//   button 16 (Title)          | (+45, +30, +125, +58)         | (491, 70, 571, 98)   | button (489, 68, 573, 100)
//   board (BoardArea)          | (-426, +27, +94, +386)        | (20, 67, 540, 426)   | the play field, 521 x 360
//   shooter (first guess)      | (-144, +204)                  | (302, 244)           | marker ring centred there
//   marker 19 (fruit level 1)  | (+66, +39, +109, +74)         | (512, 79, 555, 114)  | 206 centred at (533, 96)
//   marker 20 (fruit level 2)  | (+31, +184, +63, +221)        | (477, 224, 509, 261) | 209 centred at (493, 242)
//   gem wait 26 (fruit lvl 2)  | (+46, +132, +68, +159)        | (492, 172, 514, 199) | 213 centred at (503, 185)
//   gem spot 21 (fruit lvl 1)  | (-413, +30, -373, +70)        | (33, 70, 73, 110)    | patch 207 centred at (53, 90)
//   gem spot 22 (fruit lvl 1)  | (+56, +329, +101, +369)       | (502, 369, 547, 409) | patch 208 centred at (524, 389)
//   gem spot 23 (fruit lvl 2)  | (-69, +54, -42, +80)          | (377, 94, 404, 120)  | patch 210 centred at (390, 107)
//   gem spot 24 (fruit lvl 2)  | (-407, +306, -381, +328)      | (39, 346, 65, 368)   | patch 211 centred at (52, 357)
//   gem spot 25 (fruit lvl 2)  | (+62, +326, +85, +348)        | (508, 366, 531, 388) | patch 212 centred at (519, 377)
//
// Elements laid out from P:
//
//   what                       | reader's offsets from P       | stage rectangle      | drawn
//   ---------------------------+-------------------------------+----------------------+--------------------------------
//   score (white on black)     | (-203, -171, -106, -148)      | (197, 11, 294, 34)   | black box (195, 9, 296, 36),
//                              |                               |                      | digits from x = 200, top row 14
//   play-again button          | (+30, -12, +152, +15) clicked | (430, 170, 552, 197) | pill (398, 167, 556, 198), cap
//                              |                               |                      | 998/997/996 at its left end
//   dark caption count         | (+35, -8, +140, +10)          | (435, 174, 540, 192) | "PLAY AGAIN" in RGB(33,33,33)
//   orange count (below)       | (+20, +12, +30, +28)          | (420, 194, 430, 210) | orange replay badge at (425, 203)
//   button 17 search           | (+59, +238, +220, +278)       | (459, 420, 620, 460) | 177/178 at (480, 440), button
//                              |                               |                      | (495, 431, 573, 453) = (x+15,
//                              |                               |                      | y-9, x+93, y+13); or 203 at
//                              |                               |                      | (540, 440), button (507, 431,
//                              |                               |                      | 573, 449) = (x-33, y-9, x+33, y+9)
//
// The play field: a track winds from the left edge round the shooter to a hole; chain balls roll
// on it. It keeps every ball more than 61 pixels (a ball's radius beyond the 50-pixel box in which
// the reader counts the shot colour) from the shooter in x or in y, and clear of every gem spot and
// marker. The ball to shoot sits 26 pixels from the shooter towards the mouse; the next ball, drawn
// in the lighter look of the ball templates (179-200), 18 pixels on the other side, so that the
// ball template found near the shooter is the next ball and the colour left around the shooter is
// the one that will be shot. The shooter's marker is a ring of RGB(165,201,84) centred on it.
// Nothing else on the field comes within the reader's tolerances of a ball colour, of the marker
// colour or of the gap-shot colour RGB(255,79,11), which shows as "GAP SHOT" over the field after a
// shot through a gap in the chain and at the start of each level.
//
// The browser draws a scroll bar 23 pixels wide at the right edge of its page area while the page
// area is smaller than the page (848 x 520); its up arrow, at the top of the page area, is the
// resize marker 988.
#pragma once

#include "screen/geometry.h"

namespace practice {

inline constexpr int kStageWidth = 680;
inline constexpr int kStageHeight = 470;

// The web page around the stage.
inline constexpr int kPageWidth = 848;
inline constexpr int kPageHeight = 520;
inline constexpr int kStageOnPageX = 24;
inline constexpr int kStageOnPageY = 44;

// The common anchor point of the pre-play and play screens, and of the end screens.
inline constexpr Point kAnchorA{446, 40};
inline constexpr Point kAnchorP{400, 182};

// Reader offsets applied to the anchors (inclusive rectangles in stage coordinates).
constexpr Rect FromA(int l, int t, int r, int b) {
    return {kAnchorA.x + l, kAnchorA.y + t, kAnchorA.x + r, kAnchorA.y + b};
}
constexpr Rect FromP(int l, int t, int r, int b) {
    return {kAnchorP.x + l, kAnchorP.y + t, kAnchorP.x + r, kAnchorP.y + b};
}

inline constexpr Rect kBoardArea = FromA(-426, 27, 94, 386);
inline constexpr Point kShooter{kAnchorA.x - 144, kAnchorA.y + 204};

inline constexpr Rect kRect13 = FromA(33, 9, 110, 34);
inline constexpr Rect kRect14 = FromA(-24, -21, 96, 24);
inline constexpr Rect kRect15 = FromA(113, 333, 195, 357);
inline constexpr Rect kRect16 = FromA(45, 30, 125, 58);
inline constexpr Rect kRect17A = FromA(59, 238, 220, 278);
inline constexpr Rect kRect19 = FromA(66, 39, 109, 74);
inline constexpr Rect kRect20 = FromA(31, 184, 63, 221);
inline constexpr Rect kRect21 = FromA(-413, 30, -373, 70);
inline constexpr Rect kRect22 = FromA(56, 329, 101, 369);
inline constexpr Rect kRect23 = FromA(-69, 54, -42, 80);
inline constexpr Rect kRect24 = FromA(-407, 306, -381, 328);
inline constexpr Rect kRect25 = FromA(62, 326, 85, 348);
inline constexpr Rect kRect26 = FromA(46, 132, 68, 159);

inline constexpr Rect kScoreRect = FromP(-203, -171, -106, -148);
inline constexpr Rect kRect17P = FromP(59, 238, 220, 278);
inline constexpr Rect kRect17Wide = FromP(-82, -66, 216, 86);

// Drawn buttons (inclusive); each covers the rectangle the reader clicks in.
inline constexpr Rect kButtonSkip{557, 371, 643, 399};
inline constexpr Rect kButtonPlay{489, 68, 573, 100};
inline constexpr Rect kButtonNext{465, 33, 548, 53};
inline constexpr Rect kButtonStart{477, 47, 558, 76};
inline constexpr Rect kButtonPlayAgain{398, 167, 556, 198};
inline constexpr Rect kButtonNextLevel{495, 431, 573, 453};
inline constexpr Rect kButtonAgain{507, 431, 573, 449};

// Centres of the templates that are not anchors.
inline constexpr Point kCaptionSkip{600, 385};
inline constexpr Point kCaptionPlay{531, 84};
inline constexpr Point kCaptionStart{518, 62};
inline constexpr Point kNextCap{470, 42};
inline constexpr Point kNextLevelIcon{480, 440};
inline constexpr Point kAgainCentre{540, 440};
inline constexpr Point kReplayBadge{425, 203};

inline constexpr Point kMarker19{533, 96};
inline constexpr Point kMarker20{493, 242};
inline constexpr Point kMarker26{503, 185};
inline constexpr Point kPatch21{53, 90};
inline constexpr Point kPatch22{524, 389};
inline constexpr Point kPatch23{390, 107};
inline constexpr Point kPatch24{52, 357};
inline constexpr Point kPatch25{519, 377};

// The resize marker: the scroll bar's width and the page-area offset of the window.
inline constexpr int kScrollBarWidth = 23;

// Balls on the field.
inline constexpr int kBallRadius2 = 110;  // pixels with dx^2 + dy^2 <= 110: 21 pixels across
inline constexpr int kBallSpacing = 22;   // centre distance of two touching chain balls
inline constexpr int kCurrentBallOffset = 26;
inline constexpr int kNextBallOffset = 18;

// Colours the reader knows.
inline constexpr int kBallColourCount = 5;

}  // namespace practice
