/*
 * Test helpers that copy practice Canvas pictures into CxImage buffers and search them for the
 * reference templates stored as res/ref/<id>.bmp. FindReference loads each template once into a
 * static cache, and AreaOf keeps the last whole picture searched as a static image, so repeated
 * searches of one picture copy it only once. ReadLikeTheReader finds one anchor template in a
 * fixed order of priority, lays out each element's rectangle at fixed offsets from it, and marks
 * with 'X' the elements whose templates match inside those rectangles. ReadShotColour finds the
 * shooter marker by its exact colour, the ball template beside it, and the ball colour from
 * counted pixels.
 */
#include "tests/core/practice_support.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "screen/colour.h"
#include "screen/match.h"
#include "tools/board/bmpio.h"

namespace practice_test {

using practice::Canvas;

// Rectangles are inclusive on all four sides and are first clipped to the picture; for example,
// {-5, 0, 10, 3} gives an image 11 by 4 pixels. A rectangle left empty by clipping destroys out
// instead.
void CopyToImage(const Canvas& picture, Rect r, CxImage& out) {
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, picture.Width() - 1);
    r.bottom = std::min(r.bottom, picture.Height() - 1);
    const int w = r.right - r.left + 1, h = r.bottom - r.top + 1;
    if (w <= 0 || h <= 0) {
        out.Destroy();
        return;
    }
    // A 24-bit image stores its rows bottom-up, so picture row top + y goes to image row h - 1 -
    // y.
    out.Create(static_cast<uint32_t>(w), static_cast<uint32_t>(h), 24, 0);
    // Both hold blue, green, red per pixel; only the row order differs.
    for (int y = 0; y < h; ++y)
        std::memcpy(out.GetBits(static_cast<uint32_t>(h - 1 - y)),
                    picture.Bytes() + static_cast<size_t>(r.top + y) * picture.Stride() + 3 * r.left, static_cast<size_t>(w) * 3);
}

void CopyToImage(const Canvas& picture, CxImage& out) {
    CopyToImage(picture, WholeOf(picture), out);
}

// Paths are built from the source directory given at build time, so references are found whatever
// the working directory.
std::string SourcePath(const std::string& relative) {
    return std::string(TARVO_SOURCE_DIR) + "/" + relative;
}

// Returns false and leaves out unchanged when the BMP cannot be read.
bool LoadReference(int id, CxImage& out) {
    const std::optional<Canvas> c = practice::ReadBmpFile(SourcePath("res/ref/" + std::to_string(id) + ".bmp"));
    if (!c) return false;
    CopyToImage(*c, out);
    return true;
}

// The last whole picture searched, kept as an image buffer: the tests search one picture for many
// templates in a row.
const CxImage& AreaOf(const Canvas& picture, const Rect& r, CxImage& scratch) {
    // The cached whole picture; a reference returned for a whole picture stays valid only until
    // the next whole-picture call.
    static CxImage whole;
    static std::vector<uint8_t> wholeBytes;
    // A rectangle that is smaller than the picture on any side is copied into scratch fresh each
    // time; only whole-picture searches use the cache.
    if (r.left > 0 || r.top > 0 || r.right < picture.Width() - 1 || r.bottom < picture.Height() - 1) {
        CopyToImage(picture, r, scratch);
        return scratch;
    }
    const size_t size = static_cast<size_t>(picture.Stride()) * picture.Height();
    // The copy is redone when the bytes differ, or when the width changes while stride times
    // height stays the same.
    if (wholeBytes.size() != size || std::memcmp(wholeBytes.data(), picture.Bytes(), size) != 0 ||
        static_cast<int>(whole.GetWidth()) != picture.Width()) {
        wholeBytes.assign(picture.Bytes(), picture.Bytes() + size);
        CopyToImage(picture, whole);
    }
    return whole;
}

// MatchImage reports the centre within the area, which starts at the clipped left and top, so
// those are added back to give picture coordinates.
bool FindImage(const Canvas& picture, const CxImage& templ, Rect r, int tolerance, Point* centre) {
    CxImage scratch;
    const CxImage& area = AreaOf(picture, r, scratch);
    Point found{};
    if (!MatchImage(area, templ, tolerance, &found)) return false;
    *centre = {found.x + std::max(r.left, 0), found.y + std::max(r.top, 0)};
    return true;
}

// A percent below zero takes the plain match; any other value is passed to MatchImageTolerant with
// the tolerance.
bool FindReference(const Canvas& picture, int id, Rect r, int tolerance, Point* centre, int percent) {
    // Each reference is read once per test program.
    static std::map<int, std::unique_ptr<CxImage>> cache;
    std::unique_ptr<CxImage>& templ = cache[id];
    if (!templ) {
        templ = std::make_unique<CxImage>();
        if (!LoadReference(id, *templ)) return false;
    }
    if (percent < 0) return FindImage(picture, *templ, r, tolerance, centre);
    CxImage scratch;
    const CxImage& area = AreaOf(picture, r, scratch);
    Point found{};
    if (!MatchImageTolerant(area, *templ, tolerance, percent, &found)) return false;
    *centre = {found.x + std::max(r.left, 0), found.y + std::max(r.top, 0)};
    return true;
}

// Counts the pixels within tolerance of the colour inside the clipped rectangle.
uint32_t CountColour(const Canvas& picture, CxColorRef colour, Rect r, int tolerance) {
    CxImage area;
    CopyToImage(picture, r, area);
    return CountColourInImage(area, colour, tolerance);
}

}  // namespace practice_test

namespace practice_test {

namespace {

// Rectangle given by inclusive offsets from point o.
Rect Offset(Point o, int l, int t, int r, int b) {
    return {o.x + l, o.y + t, o.x + r, o.y + b};
}

// Searches the templates in order in r; the first found answers.
bool FindFirst(const Canvas& w, std::initializer_list<int> ids, Rect r, int tol, Point* centre, int* which = nullptr) {
    // The order of ids decides: the first that matches wins, and which is set only on a match.
    for (int id : ids)
        if (FindReference(w, id, r, tol, centre)) {
            if (which) *which = id;
            return true;
        }
    return false;
}

}  // namespace

// Needs at least 50 dark grey or black caption pixels to the right of c, then at least 10 orange
// pixels in either an 11 by 17 box below c or the same box above it.
bool PlayAgainConfirmed(const Canvas& w, Point c) {
    const Rect caption{c.x + 35, c.y - 8, c.x + 140, c.y + 10};
    if (CountColour(w, CxRgb(33, 33, 33), caption, 5) < 50 && CountColour(w, CxRgb(0, 0, 0), caption, 5) < 50) return false;
    return CountColour(w, CxRgb(255, 150, 0), {c.x + 20, c.y + 12, c.x + 30, c.y + 28}, 35) >= 10 ||
           CountColour(w, CxRgb(255, 150, 0), {c.x + 20, c.y - 23, c.x + 30, c.y - 7}, 35) >= 10;
}

// Anchors are tried in order: a confirmed end-screen template, the play marker 157, the menu
// templates, the sponsor template 176, then 185; if none matches, the reading is returned with
// found false.
Reading ReadLikeTheReader(const Canvas& w) {
    Reading r;
    const Rect all = WholeOf(w);
    Point m;
    int id = 0;
    if (FindFirst(w, {998, 997, 996}, all, 35, &m, &id) && PlayAgainConfirmed(w, m)) {
        r.anchor = m;
    } else if (FindReference(w, 157, all, 25, &m)) {
        id = 157;
        r.anchor = m;
        r.inGame = true;
    } else if (FindFirst(w, {166, 169, 172, 175}, all, 25, &m, &id)) {
        r.anchor = m;
    } else if (FindReference(w, 176, all, 25, &m)) {
        id = 176;
        // The sponsor anchor sits 193 to the left of and 7 below the match: m = (800, 400) gives
        // (607, 407).
        r.anchor = {m.x - 193, m.y + 7};
    } else if (FindReference(w, 185, all, 25, &m)) {
        id = 185;
        r.anchor = m;
    } else {
        return r;
    }
    r.found = true;
    r.anchorId = id;
    const Point o = r.anchor;
    // Elements without a layout keep a zero-width placeholder rectangle.
    for (Rect& rect : r.rects) rect = {0, 10, 0, 10};
    r.rects[12] = Offset(o, -130, 324, -84, 365);
    r.rects[13] = Offset(o, 33, 9, 110, 34);
    r.rects[14] = Offset(o, -24, -21, 96, 24);
    r.rects[15] = Offset(o, 113, 333, 195, 357);
    r.rects[16] = Offset(o, 45, 30, 125, 58);
    r.rects[17] = Offset(o, 59, 238, 220, 278);
    r.rects[19] = Offset(o, 66, 39, 109, 74);
    r.rects[20] = Offset(o, 31, 184, 63, 221);
    r.rects[21] = Offset(o, -413, 30, -373, 70);
    r.rects[22] = Offset(o, 56, 329, 101, 369);
    r.rects[23] = Offset(o, -69, 54, -42, 80);
    r.rects[24] = Offset(o, -407, 306, -381, 328);
    r.rects[25] = Offset(o, 62, 326, 85, 348);
    r.rects[26] = Offset(o, 46, 132, 68, 159);
    r.boardArea = Offset(o, -426, 27, 94, 386);

    // Marks the element when any of its templates matches inside its laid-out rectangle.
    auto simple = [&](int element, std::initializer_list<int> ids) {
        Point c;
        if (FindFirst(w, ids, r.rects[element], 25, &c)) r.state[element] = 'X';
        return c;
    };
    simple(13, {186, 187});
    {
        Point c;
        if (FindFirst(w, {173, 174}, r.rects[14], 25, &c)) {
            // Narrows the rectangle to the matched caption: c = (500, 300) gives (495, 291, 578,
            // 311).
            r.rects[14] = {c.x - 5, c.y - 9, c.x + 78, c.y + 11};
            r.state[14] = 'X';
        }
    }
    simple(15, {170, 171});
    simple(16, {167, 168});
    {
        Point c;
        int which = 0;
        // Tries the NEXT LEVEL pair, then 203, then the end-screen templates inside a wider box;
        // each match replaces the rectangle with one placed around that match.
        if (FindFirst(w, {177, 178}, r.rects[17], 25, &c)) {
            r.rects[17] = {c.x + 15, c.y - 9, c.x + 93, c.y + 13};
            r.state[17] = 'X';
        } else if (FindReference(w, 203, r.rects[17], 25, &c)) {
            r.rects[17] = {c.x - 33, c.y - 9, c.x + 33, c.y + 9};
            r.state[17] = 'X';
        } else {
            r.rects[17] = Offset(o, -82, -66, 216, 86);
            if (FindFirst(w, {998, 997, 996}, r.rects[17], 35, &c, &which) && PlayAgainConfirmed(w, c)) {
                r.rects[17] = {c.x + 30, c.y - 12, c.x + 152, c.y + 15};
                r.state[17] = 'X';
            }
        }
    }
    // Spots are checked only when their group's marker, 19 or 20, shows; a spot whose patch is
    // missing aims gemTarget at its rectangle's centre, and a later missing spot overwrites an
    // earlier one.
    if (r.inGame) {
        simple(20, {209});
        simple(19, {206});
        auto spot = [&](int element, int patch) {
            Point c;
            if (FindReference(w, patch, r.rects[element], 35, &c)) {
                r.state[element] = 'X';
            } else {
                const Rect& e = r.rects[element];
                r.gemTarget = RectCentre(e.left, e.top, e.right, e.bottom);
            }
        };
        if (r.state[19] == 'X') {
            spot(21, 207);
            spot(22, 208);
        }
        if (r.state[20] == 'X') {
            simple(26, {213});
            spot(23, 210);
            spot(24, 211);
            spot(25, 212);
        }
    }
    return r;
}

// The shooter is the bounding box of pixels within 3 on each channel of one fixed marker colour,
// collected relative to the board.
ShotReading ReadShotColour(const Canvas& w, const Rect& board) {
    ShotReading s;
    // The marker's bounding box in the board capture.
    int minX = INT32_MAX, minY = INT32_MAX, maxX = -1, maxY = -1;
    for (int y = board.top; y <= board.bottom; ++y)
        for (int x = board.left; x <= board.right; ++x) {
            const practice::Rgb p = w.Get(x, y);
            if (std::abs(p.r - 165) <= 3 && std::abs(p.g - 201) <= 3 && std::abs(p.b - 84) <= 3) {
                minX = std::min(minX, x - board.left);
                minY = std::min(minY, y - board.top);
                maxX = std::max(maxX, x - board.left);
                maxY = std::max(maxY, y - board.top);
            }
        }
    // No marker pixel anywhere leaves the reading at its defaults.
    if (maxX < 0) return s;
    // The box's middle, rounded down: minX 10 and maxX 29 give 20 / 2 + 10 = 10 + 10 = 20, then
    // board.left is added back.
    const int sx = (maxX + 1 - minX) / 2 + minX + board.left;
    const int sy = (maxY + 1 - minY) / 2 + minY + board.top;
    s.shooter = {sx, sy};
    Point q{-1, -1};
    // The first ball template, in BallTemplates order, that matches within 30 pixels of the
    // shooter at tolerance 65.
    for (const practice::BallTemplate& t : practice::BallTemplates())
        if (FindReference(w, t.id, {sx - 30, sy - 30, sx + 30, sy + 30}, 65, &q)) {
            s.ballTemplateId = t.id;
            break;
        }
    // Without a ball template match the colour stays unset.
    if (q.x == -1) return s;
    s.ballTemplateAt = q;
    static const CxColorRef table[] = {
        0, CxRgb(191, 145, 5), CxRgb(224, 9, 40), CxRgb(24, 110, 255), CxRgb(66, 203, 42), CxRgb(164, 80, 255)};
    static const CxColorRef fallback[] = {
        0, CxRgb(154, 140, 31), CxRgb(146, 31, 44), CxRgb(60, 101, 185), CxRgb(56, 112, 40), CxRgb(164, 80, 255)};
    // For each colour from 1 to 5: pixels in a 101 by 101 box round the shooter, at tolerance 16,
    // or from the second table at tolerance 7 when none are found, minus those in the 31 by 31 box
    // round the matched template. The first colour with pixels left over wins; if none has any,
    // the colour is -1.
    for (int c = 1; c <= 5; ++c) {
        const Rect near{sx - 50, sy - 50, sx + 50, sy + 50};
        int n = static_cast<int>(CountColour(w, table[c], near, 16));
        if (n == 0) n = static_cast<int>(CountColour(w, fallback[c], near, 7));
        const int m = static_cast<int>(CountColour(w, table[c], {q.x - 15, q.y - 15, q.x + 15, q.y + 15}, 16));
        if (n - m > 0) {
            s.colour = c;
            return s;
        }
    }
    s.colour = -1;
    return s;
}

}  // namespace practice_test
