// Writes the main window's look: the skin, the picture buttons' four looks each, the miniature
// board's hint arrow and frame, and the resource script that numbers them:
//   make_skin_bitmaps RESDIR   -> RESDIR/skin/NNN.bmp and RESDIR/skin.rc
// Deterministic: the same source gives the same bytes. Drawn on the practice board's Canvas with its
// font, so the buttons and the board share one set of letters; 24-bit BMPs through the board's
// writer (the toolkit's CxImage underneath).
#include <cstdint>
#include <cstdio>
#include <string>

#include "res/resource.h"
#include "tools/board/bmpio.h"
#include "tools/board/canvas.h"

namespace {

using practice::Canvas;
using practice::Rgb;

uint8_t Clamp(int v) {
    return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}
Rgb Shade(Rgb c, int d) {
    return {Clamp(c.r + d), Clamp(c.g + d), Clamp(c.b + d)};
}

// Stone grain: a fixed pseudo-random offset per pixel.
int Grain(int x, int y, int amplitude) {
    uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<int>(h % static_cast<uint32_t>(2 * amplitude + 1)) - amplitude;
}

// Fills x0..x1, y0..y1 (inclusive) with a colour and grain.
void FillGrained(Canvas& p, int x0, int y0, int x1, int y1, Rgb c, int grain) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) p.Set(x, y, Shade(c, Grain(x, y, grain)));
}

// A frame of `width` pixels inside x0..x1, y0..y1: top and left lit by `lit`, bottom and right
// shaded by `shade` (negative values sink it).
void Bevel(Canvas& p, int x0, int y0, int x1, int y1, int width, int lit, int shade) {
    for (int i = 0; i < width; ++i) {
        for (int x = x0 + i; x <= x1 - i; ++x) {
            p.Set(x, y0 + i, Shade(p.Get(x, y0 + i), lit));
            p.Set(x, y1 - i, Shade(p.Get(x, y1 - i), shade));
        }
        for (int y = y0 + i + 1; y < y1 - i; ++y) {
            p.Set(x0 + i, y, Shade(p.Get(x0 + i, y), lit));
            p.Set(x1 - i, y, Shade(p.Get(x1 - i, y), shade));
        }
    }
}

// Captions use the board's 5 x 7 font, bold (each ink cell two pixels wide) and twice as tall:
// 6 x 14 pixels, one blank column between letters; a space is 4 pixels, narrower than the font's
// own, so that two-word captions fit the 100-pixel buttons.
constexpr int kLetterAdvance = 7;
constexpr int kSpaceAdvance = 4;
constexpr int kLetterHeight = 14;

int CaptionWidth(const char* text) {
    int width = 0;
    for (const char* p = text; *p; ++p) width += *p == ' ' ? kSpaceAdvance : kLetterAdvance;
    return width - 1;
}

void DrawCaption(Canvas& picture, const char* text, int x, int y, Rgb ink) {
    for (const char* p = text; *p; ++p) {
        if (const char* const* rows = practice::GlyphRows(*p)) {
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col)
                    if (rows[row][col] == '#') picture.FillRect(x + col, y + 2 * row, x + col + 1, y + 2 * row + 1, ink);
        }
        x += *p == ' ' ? kSpaceAdvance : kLetterAdvance;
    }
}

enum class Look { Normal, Hover, Pressed, Disabled };

// A 100 x 30 orange stone button with its caption in one of its four looks.
Canvas MakeButton(const char* caption, Look look) {
    constexpr int kWidth = 100, kHeight = 30;
    Canvas p(kWidth, kHeight);
    const Rgb stone = look == Look::Hover      ? Rgb{246, 168, 82}
                      : look == Look::Pressed  ? Rgb{178, 88, 24}
                      : look == Look::Disabled ? Rgb{136, 150, 124}
                                               : Rgb{222, 124, 40};
    FillGrained(p, 0, 0, kWidth - 1, kHeight - 1, stone, 9);
    if (look == Look::Pressed)
        Bevel(p, 1, 1, kWidth - 2, kHeight - 2, 2, -45, 30);
    else
        Bevel(p, 1, 1, kWidth - 2, kHeight - 2, 2, 40, -55);
    const Rgb outline = look == Look::Disabled ? Rgb{78, 88, 72} : Rgb{64, 30, 8};
    p.FrameRect(0, 0, kWidth - 1, kHeight - 1, outline);

    const int offset = look == Look::Pressed ? 1 : 0;
    const int x = (kWidth - CaptionWidth(caption)) / 2 + offset;
    const int y = (kHeight - kLetterHeight) / 2 + offset;
    // Under the caption, one pixel down and right, a shadow (or for the disabled look a light edge that
    // engraves it); the pressed caption has none and sits a pixel lower instead.
    const Rgb ink = look == Look::Hover      ? Rgb{255, 255, 236}
                    : look == Look::Pressed  ? Rgb{250, 232, 196}
                    : look == Look::Disabled ? Rgb{96, 108, 90}
                                             : Rgb{255, 240, 206};
    const Rgb shadow = look == Look::Hover ? Rgb{96, 44, 8} : look == Look::Disabled ? Rgb{172, 184, 164} : Rgb{84, 38, 8};
    if (look != Look::Pressed) DrawCaption(p, caption, x + 1, y + 1, shadow);
    DrawCaption(p, caption, x, y, ink);
    return p;
}

// The whole dialog face, 227 x 328: a framed area for the miniature board, a light band for the
// counters' lines, the button beds and a dark strip for the activity and time lines.
Canvas MakeSkin() {
    Canvas p(227, 328);
    FillGrained(p, 0, 0, 226, 327, Rgb{54, 64, 86}, 7);
    Bevel(p, 0, 0, 226, 327, 2, 36, -30);
    // The board frame and its dark well (the display covers 8..219 x 11..187).
    FillGrained(p, 5, 8, 222, 190, Rgb{156, 116, 54}, 6);
    Bevel(p, 5, 8, 222, 190, 2, 45, -50);
    FillGrained(p, 8, 11, 219, 187, Rgb{16, 20, 30}, 3);
    // The counters' band: status lines 2 to 4 (x 9..222, y 190..218), black text.
    FillGrained(p, 6, 192, 224, 221, Rgb{228, 216, 180}, 5);
    Bevel(p, 6, 192, 224, 221, 1, 20, -40);
    // The button beds (buttons at 12/117 x 236 and 12/116 x 267, 100 x 30).
    FillGrained(p, 8, 232, 220, 299, Rgb{28, 33, 46}, 4);
    Bevel(p, 8, 232, 220, 299, 2, -20, 30);
    // The dark strip: status lines 0 and 1 (y 307..324), white text.
    FillGrained(p, 2, 302, 224, 325, Rgb{12, 13, 18}, 2);
    p.FillRect(2, 301, 224, 301, Rgb{96, 104, 128});
    return p;
}

// The hint arrow, 23 x 23 on white: a red triangle pointing down in the upper 15 rows, outlined
// dark so that it stands out on the board's colours. Its tip sits at (11, 14), near the centre the
// display puts on the hint point.
Canvas MakeHintArrow() {
    Canvas p(23, 23);
    p.FillRect(0, 0, 22, 22, Rgb{255, 255, 255});
    const Rgb outline{72, 0, 0};
    const Rgb red{232, 24, 24};
    for (int y = 0; y <= 14; ++y) {
        // Half-width 11 at the top row, narrowing by 3 pixels every 4 rows to 0 at the tip.
        const int half = 11 - (y * 11 + 7) / 14;
        for (int x = 11 - half; x <= 11 + half; ++x) {
            const bool edge = y == 0 || x == 11 - half || x == 11 + half || y == 14;
            p.Set(x, y, edge ? outline : red);
        }
    }
    return p;
}

// The hint frame, 20 x 20 on white: a red square ring two pixels wide with rounded corners.
Canvas MakeHintFrame() {
    Canvas p(20, 20);
    p.FillRect(0, 0, 19, 19, Rgb{255, 255, 255});
    const Rgb red{220, 20, 20};
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool ring = x < 2 || y < 2 || x > 17 || y > 17;
            // Corners rounded off: the outermost pixel of each corner stays white.
            const bool corner = (x == 0 || x == 19) && (y == 0 || y == 19);
            if (ring && !corner) p.Set(x, y, red);
        }
    return p;
}

struct ButtonSet {
    const char* caption;
    int ids[4];  // normal, hover, pressed, disabled
};
constexpr ButtonSet kButtonSets[] = {
    {"AUTOPLAY", {IDB_AUTOPLAY_NORMAL, IDB_AUTOPLAY_HOVER, IDB_AUTOPLAY_PRESSED, IDB_AUTOPLAY_DISABLED}},
    {"STOP", {IDB_STOP_NORMAL, IDB_STOP_HOVER, IDB_STOP_PRESSED, IDB_STOP_DISABLED}},
    {"PLAY HINT", {IDB_PLAYHINT_NORMAL, IDB_PLAYHINT_HOVER, IDB_PLAYHINT_PRESSED, IDB_PLAYHINT_DISABLED}},
    {"SHOW HINT", {IDB_SHOWHINT_NORMAL, IDB_SHOWHINT_HOVER, IDB_SHOWHINT_PRESSED, IDB_SHOWHINT_DISABLED}},
    {"COLLAPSE", {IDB_COLLAPSE_NORMAL, IDB_COLLAPSE_HOVER, IDB_COLLAPSE_PRESSED, IDB_COLLAPSE_DISABLED}},
    {"EXPAND", {IDB_EXPAND_NORMAL, IDB_EXPAND_HOVER, IDB_EXPAND_PRESSED, IDB_EXPAND_DISABLED}},
};

bool Write(const std::string& resDir, int id, const Canvas& picture, std::string& rc) {
    const std::string name = "skin/" + std::to_string(id) + ".bmp";
    if (!practice::WriteBmpFile(resDir + "/" + name, picture)) {
        std::fprintf(stderr, "cannot write %s/%s\n", resDir.c_str(), name.c_str());
        return false;
    }
    rc += std::to_string(id) + " BITMAP \"res/" + name + "\"\n";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_skin_bitmaps RESDIR\n");
        return 2;
    }
    const std::string resDir = argv[1];
    std::string rc =
        "// The main window's skin, its picture buttons (normal, hover, pressed, disabled per set) and\n"
        "// the miniature board's hint pictures.\n"
        "// Made by tools/make_skin_bitmaps; edit the art there, not these files. Paths are relative to\n"
        "// the repository's root, which the build puts on the resource compiler's include path.\n";
    if (!Write(resDir, IDB_SKIN, MakeSkin(), rc)) return 1;
    if (!Write(resDir, IDB_HINT_ARROW, MakeHintArrow(), rc)) return 1;
    if (!Write(resDir, IDB_HINT_FRAME, MakeHintFrame(), rc)) return 1;
    for (const ButtonSet& set : kButtonSets)
        for (int look = 0; look < 4; ++look)
            if (!Write(resDir, set.ids[look], MakeButton(set.caption, static_cast<Look>(look)), rc)) return 1;
    FILE* f = std::fopen((resDir + "/skin.rc").c_str(), "wb");
    if (!f) return 1;
    std::fputs(rc.c_str(), f);
    return std::fclose(f) == 0 ? 0 : 1;
}
