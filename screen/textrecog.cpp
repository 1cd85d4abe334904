#include "screen/textrecog.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "screen/colour.h"

namespace {

// Rows are stored bottom-up; the reader counts them from the top.
const uint8_t* RowFromTop(const CxImage& image, uint32_t y) {
    return image.GetBits(image.GetHeight() - 1 - y);
}

bool Is24Bit(const CxImage& image) {
    return image.IsValid() && !image.IsIndexed() && image.GetBpp() == 24;
}

uint32_t ImageWidth(const CxImage& image) {
    return image.IsValid() ? image.GetWidth() : 0;
}
uint32_t ImageHeight(const CxImage& image) {
    return image.IsValid() ? image.GetHeight() : 0;
}

// The per-channel tolerance test: bounds in full integers, so nothing wraps; a negative t matches
// nothing. Beyond 256 every byte is inside anyway, so t is limited there and cannot overflow.
struct ToleranceTest {
    int lo[3], hi[3];
    ToleranceTest(CxColorRef c, int t) {
        const int centre[3] = {CxBlue(c), CxGreen(c), CxRed(c)};
        t = std::clamp(t, -256, 256);
        for (int k = 0; k < 3; ++k) {
            lo[k] = centre[k] - t;
            hi[k] = centre[k] + t;
        }
    }
    bool operator()(int b, int g, int r) const {
        return b >= lo[0] && b <= hi[0] && g >= lo[1] && g <= hi[1] && r >= lo[2] && r <= hi[2];
    }
};

CxRgbQuad PixelFromTop(const CxImage& image, uint32_t x, uint32_t y) {
    return image.GetPixelColor(static_cast<int32_t>(x), static_cast<int32_t>(image.GetHeight() - 1 - y), true);
}

bool SameColour(const CxRgbQuad& q, CxColorRef c) {
    return q.rgbRed == CxRed(c) && q.rgbGreen == CxGreen(c) && q.rgbBlue == CxBlue(c);
}

// True when column x of the first `rows` rows holds a pixel of exactly colour ink. Columns outside
// the image hold none.
bool ColumnHasInk(const CxImage& image, int64_t x, uint32_t rows, CxColorRef ink) {
    if (x < 0 || x >= ImageWidth(image)) return false;
    rows = std::min(rows, ImageHeight(image));
    const uint32_t ux = static_cast<uint32_t>(x);
    if (Is24Bit(image)) {
        for (uint32_t y = 0; y < rows; ++y) {
            const uint8_t* p = RowFromTop(image, y) + 3 * ux;
            if (p[0] == CxBlue(ink) && p[1] == CxGreen(ink) && p[2] == CxRed(ink)) return true;
        }
        return false;
    }
    for (uint32_t y = 0; y < rows; ++y)
        if (SameColour(PixelFromTop(image, ux, y), ink)) return true;
    return false;
}

// Width and height of an inclusive rectangle, in 64 bits so that no rectangle overflows; the rows
// are limited to what a 32-bit image can have.
int64_t RectWidth(int left, int right) {
    return static_cast<int64_t>(right) - left + 1;
}
uint32_t RectRows(int top, int bottom) {
    const int64_t rows = static_cast<int64_t>(bottom) - top + 1;
    return rows <= 0 ? 0u : static_cast<uint32_t>(std::min<int64_t>(rows, std::numeric_limits<uint32_t>::max()));
}

}  // namespace

bool MaskImage(const CxImage& source, CxColorRef ink, CxColorRef background, int tol, CxImage* out) {
    if (!source.IsValid() || out->Create(source.GetWidth(), source.GetHeight(), source.GetBpp(), 0) == nullptr) {
        out->Destroy();
        return false;
    }
    // The block after the header: palette and pixel rows, the same layout in both images.
    const size_t header = sizeof(CxBitmapInfoHeader);
    std::copy_n(source.GetDIB() + header, source.GetSize() - header, out->GetDIB() + header);
    return MaskColourInImage(*out, ink, background, tol) > 0;
}

bool BuildGlyphSignature(const CxImage& glyph, CxColorRef background, GlyphSignature* signature) {
    signature->clear();
    if (!Is24Bit(glyph) || glyph.GetWidth() == 0 || glyph.GetHeight() == 0) return false;
    const uint32_t width = glyph.GetWidth(), height = glyph.GetHeight();
    const uint8_t bb = CxBlue(background), bg = CxGreen(background), br = CxRed(background);
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* p = RowFromTop(glyph, y);
        bool runIsBackground = p[0] == bb && p[1] == bg && p[2] == br;
        int32_t run = 0;
        for (uint32_t x = 0; x < width; ++x, p += 3) {
            const bool isBackground = p[0] == bb && p[1] == bg && p[2] == br;
            if (isBackground != runIsBackground) {
                signature->push_back(run);
                run = 0;
                runIsBackground = isBackground;
            }
            ++run;
        }
        signature->push_back(run);
        signature->push_back(0);
    }
    signature->push_back(-1);
    return true;
}

char DecodeGlyphCode(int32_t code) {
    if (code == -9999) return '0';
    if (code >= -9 && code <= -1) return static_cast<char>('0' - code);
    // -c without overflow for the most negative value.
    return static_cast<char>((0u - static_cast<uint32_t>(code)) & 0xFFu);
}

char MatchGlyphSignature(std::span<const int32_t> table, int32_t glyphSetId, std::span<const int32_t> signature) {
    if (signature.empty()) return '.';
    // Sections are walked header by header, so that a set id equal to some run length inside glyph
    // data is never taken for a header.
    const size_t n = table.size();
    size_t header = 0;
    while (header + 3 <= n && table[header] != glyphSetId) {
        size_t k = header + 3;
        while (k < n && table[k] != kGlyphSectionEnd) ++k;
        header = k + 1;
    }
    if (header + 3 > n) return '.';
    const int32_t maxRunErrors = table[header + 1];
    const int32_t maxRowErrors = table[header + 2];
    const size_t begin = header + 3;
    size_t end = begin;
    while (end < n && table[end] != kGlyphSectionEnd) ++end;

    const size_t m = signature.size();
    size_t i = begin, j = 0;
    int32_t runErrors = 0, rowErrors = 0;
    auto nextGlyph = [&] {
        j = 0;
        runErrors = rowErrors = 0;
    };
    while (i < end) {
        if (j >= m) return '.';  // a signature without its -1: nothing to compare
        int64_t t = table[i], s = signature[j];
        if (t < 0 && s < 0) {  // both ended after the same number of rows
            if (runErrors <= maxRunErrors && rowErrors <= maxRowErrors) return DecodeGlyphCode(table[i]);
            ++i;
            nextGlyph();
            continue;
        }
        if (t < 0) {  // the glyph has fewer rows
            ++i;
            nextGlyph();
            continue;
        }
        if (s < 0) {  // the glyph has more rows: skip to past its code
            while (i < end && table[i] >= 0) ++i;
            ++i;
            nextGlyph();
            continue;
        }
        if (s == 0 && t != 0) {  // the signature's row has fewer runs
            ++rowErrors;
            while (i < end && table[i] != 0) ++i;
            if (i >= end) break;
            t = 0;
        } else if (t == 0 && s != 0) {  // the glyph's row has fewer runs
            ++rowErrors;
            while (j < m && signature[j] != 0) ++j;
            if (j >= m) break;
            s = 0;
        }
        if (std::llabs(t - s) > 1) ++runErrors;
        ++i;
        ++j;
    }
    return '.';
}

bool FindColourPixel(const CxImage& image, CxColorRef colour, Point* found, int x1, int y1, int x2, int y2, int mode, int dir,
                     bool inclusive, int tolerance) {
    const int64_t width = ImageWidth(image), height = ImageHeight(image);
    int64_t left = x1, top = y1, right = x2, bottom = y2;
    if (inclusive) {
        ++right;
        ++bottom;
    }
    // Limited to the image on every side; below 0 as well, so that no caller reads outside it.
    left = std::clamp<int64_t>(left, 0, width);
    top = std::clamp<int64_t>(top, 0, height);
    right = std::clamp<int64_t>(right, 0, width);
    bottom = std::clamp<int64_t>(bottom, 0, height);
    if (left == width || top == height) return false;
    Point unused;
    if (found == nullptr) found = &unused;
    *found = Point{-1, -1};

    const bool rgb = Is24Bit(image);
    const ToleranceTest near(colour, tolerance);
    auto matches = [&](int64_t x, int64_t y) {
        if (rgb) {
            const uint8_t* p = RowFromTop(image, static_cast<uint32_t>(y)) + 3 * x;
            return near(p[0], p[1], p[2]);
        }
        return SameColour(PixelFromTop(image, static_cast<uint32_t>(x), static_cast<uint32_t>(y)), colour);
    };
    auto hit = [&](int64_t x, int64_t y) {
        *found = Point{static_cast<int32_t>(x), static_cast<int32_t>(y)};
        return true;
    };
    if (mode == 1 && (dir == 0 || dir == 1)) {
        for (int64_t k = 0; k < bottom - top; ++k) {
            const int64_t y = dir == 0 ? top + k : bottom - 1 - k;
            for (int64_t x = left; x < right; ++x)
                if (matches(x, y)) return hit(x, y);
        }
    } else if (mode == 0 && (dir == 0 || dir == 1)) {
        for (int64_t k = 0; k < right - left; ++k) {
            const int64_t x = dir == 0 ? left + k : right - 1 - k;
            for (int64_t y = top; y < bottom; ++y)
                if (matches(x, y)) return hit(x, y);
        }
    }
    return found->x != -1;
}

void TextRecog::Init(Window window, int anchorX, int anchorY, int glyphSetId) {
    window_ = window;
    anchorX_ = anchorX;
    anchorY_ = anchorY;
    glyphSetId_ = glyphSetId;
}

int TextRecog::FindGlyphStart(const CxImage& masked, int left, int top, int right, int bottom, int startX, CxColorRef ink) {
    const int64_t width = RectWidth(left, right);
    const uint32_t rows = RectRows(top, bottom);
    bool seenBlank = false;
    for (int64_t x = std::max(startX, 0); x < width; ++x) {
        const bool hasInk = ColumnHasInk(masked, x, rows, ink);
        if (!seenBlank)
            seenBlank = !hasInk;
        else if (hasInk)
            return static_cast<int>(x - 1);
    }
    return -1;
}

int TextRecog::FindBlankColumn(const CxImage& masked, int left, int top, int right, int bottom, int startX, CxColorRef ink) {
    const int64_t width = RectWidth(left, right);
    const uint32_t rows = RectRows(top, bottom);
    for (int64_t x = std::max(startX, 0); x < width; ++x)
        if (!ColumnHasInk(masked, x, rows, ink)) return static_cast<int>(x);
    return -1;
}

char TextRecog::RecogniseGlyph(const CxImage& glyph, CxColorRef ink, CxColorRef background, int tol,
                               std::span<const int32_t> table) const {
    CxImage masked;
    if (!MaskImage(glyph, ink, background, tol, &masked)) return '.';
    GlyphSignature signature;
    if (!BuildGlyphSignature(masked, background, &signature)) return '.';
    return MatchGlyphSignature(table, glyphSetId_, signature);
}

std::string TextRecog::ReadText(const GlyphCapture& capture, Rect area, CxColorRef ink, CxColorRef background,
                                const UnknownGlyphSink& unknown, int tol, int advance, bool trimRows,
                                std::span<const int32_t> table) const {
    std::string text;
    CxImage masked;
    {
        CxImage captured;
        capture(area, &captured);
        // Whether any pixel matched is not looked at: an area without ink yields no glyph.
        MaskImage(captured, ink, background, tol, &masked);
    }
    if (!masked.IsValid()) return text;

    const int lastRow = area.bottom - area.top;  // the trim searches every row but this one
    int x = 0;
    for (;;) {
        const int s = FindGlyphStart(masked, area.left, area.top, area.right, area.bottom, x, ink);
        if (s < 0) break;
        const int e = FindBlankColumn(masked, area.left, area.top, area.right, area.bottom, s + 1, ink);
        if (e < 0) break;

        int firstGlyphRow = area.top, lastGlyphRow = area.bottom;
        if (trimRows) {
            Point topInk, bottomInk;
            // The masked image has two colours only, so tolerance 0 finds exactly the ink.
            if (FindColourPixel(masked, ink, &topInk, s, 0, e, lastRow, 1, 0, false, 0) &&
                FindColourPixel(masked, ink, &bottomInk, s, 0, e, lastRow, 1, 1, false, 0)) {
                firstGlyphRow = area.top + topInk.y;
                lastGlyphRow = area.top + bottomInk.y;
            } else {
                // The glyph's ink lies in the area's last row alone, which the search leaves out:
                // that row is the glyph.
                firstGlyphRow = lastGlyphRow = area.bottom;
            }
        }

        // Cut afresh and not binarised: blank column s on the left, blank column e on the right.
        CxImage glyph;
        capture(Rect{area.left + s, firstGlyphRow, area.left + e, lastGlyphRow}, &glyph);
        const char c = RecogniseGlyph(glyph, ink, background, tol, table);
        if (c == '.' && unknown) unknown(glyph);
        text += c;

        // Never back to or before this glyph's start, which would read it again without end.
        const int64_t next = static_cast<int64_t>(e) - 1 + advance;
        x = static_cast<int>(std::clamp<int64_t>(next, s + 1, std::numeric_limits<int>::max()));
    }
    return text;
}

int TextRecog::ToNumber(std::string_view text) {
    static const std::string digits = "0123456789";
    // One past the largest magnitude a signed 32-bit value holds; the sum stops there.
    constexpr int64_t limit = int64_t{1} << 31;
    int64_t value = 0;
    for (char c : text)
        if (digits.find(c) != std::string::npos) value = std::min(value * 10 + (c - '0'), limit);
    if (!text.empty() && text.front() == '-') return static_cast<int>(-value);
    return static_cast<int>(std::min(value, limit - 1));
}
