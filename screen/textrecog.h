// The glyph and number reader: cuts a rectangle of the frozen screen into glyphs at blank pixel
// columns, reduces each glyph to a run-length signature and looks it up in the learned glyph table.
// There is no font, no scaling and no best match: the first table glyph within its section's error
// limits wins. Portable; the members on window bitmaps and the window snapshot are declared with the
// class and defined in textrecog_win.cpp, for Windows only.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "screen/geometry.h"
#include "screen/glyph_table.h"
#include "screen/ximage.h"

// The platform's handle types (STRICT), named without <windows.h>.
struct HWND__;
struct HBITMAP__;

// Per row from the top: the lengths of the runs of background and ink pixels left to right (the
// first run has the class of the row's first pixel), then 0; after the last row -1. A pixel is
// background when its blue, green and red equal the background colour exactly.
using GlyphSignature = std::vector<int32_t>;

// The signature of a glyph image. False, with an empty signature, for a palette image or an image
// without pixels: no signature is built from anything but 24-bit rows.
bool BuildGlyphSignature(const CxImage& glyph, CxColorRef background, GlyphSignature* signature);

// The character of the first glyph of section glyphSetId in table that fits signature: rows paired
// in order, equal row counts, at most the section's row errors (rows whose run counts differ) and run
// errors (paired runs differing by more than 1). '.' when none fits, when the table has no such
// section and when the signature is empty. Never reads outside table.
char MatchGlyphSignature(std::span<const int32_t> table, int32_t glyphSetId, std::span<const int32_t> signature);

// -9999 -> '0'; -1 .. -9 -> '1' .. '9'; any other -c -> the character c (its low eight bits).
char DecodeGlyphCode(int32_t code);

// Looks for a pixel of colour in columns x1 .. x2 - 1 and rows y1 .. y2 - 1 (rows from the top of
// the picture; inclusive adds one to x2 and y2). Bounds are limited to the image, and below at 0. A
// 24-bit pixel matches when each of blue, green, red lies within tolerance of the colour's, a palette
// pixel when all three are equal. Mode 1: the leftmost match of the first row holding one, from the
// top (dir 0) or from the bottom (dir 1). Mode 0: the leftmost (dir 0) or rightmost (dir 1) match of
// the region, the upper one within a column. Other modes and dirs find nothing. found becomes (-1, -1)
// unless the region starts at or past the image's right or bottom edge, which returns false at once.
bool FindColourPixel(const CxImage& image, CxColorRef colour, Point* found, int x1, int y1, int x2, int y2, int mode, int dir,
                     bool inclusive, int tolerance);

// Writes into image a copy of rect (game-window coordinates, both corners inclusive) of the screen
// the reading sees; false when nothing could be cut.
using GlyphCapture = std::function<bool(const Rect& rect, CxImage* image)>;
// Receives every glyph image the table did not know (the learning aid).
using UnknownGlyphSink = std::function<void(const CxImage& glyph)>;

class TextRecog {
public:
    using Window = HWND__*;

    TextRecog() {}
    virtual ~TextRecog() = default;

    // Runs before every reading: the window whose snapshot is read, the game anchor as the caller
    // knows it (not used by the reader) and the table section to match against.
    void Init(Window window, int anchorX, int anchorY, int glyphSetId);

    int GlyphSetId() const { return glyphSetId_; }

    // Reads the glyphs of area left to right: one character per glyph with a blank column on each
    // side, '.' for a glyph the table does not know; empty when there is none. A glyph touching the
    // area's left edge (or the scan's start) is skipped, one reaching its right edge ends the reading.
    // ink and tol binarise the area; advance sets where the scan goes on after a glyph (1: on the
    // blank column that closed it); trimRows cuts each glyph to its ink rows, found in every row of
    // the area but its last. Every pixel comes from capture; glyphs the table does not know go to
    // unknown when it is set.
    std::string ReadText(const GlyphCapture& capture, Rect area, CxColorRef ink, CxColorRef background,
                         const UnknownGlyphSink& unknown, int tol, int advance, bool trimRows,
                         std::span<const int32_t> table = GlyphTable()) const;

    // The character of one glyph image (not binarised), '.' when no table glyph fits or it holds no
    // ink within tol of the ink colour.
    char RecogniseGlyph(const CxImage& glyph, CxColorRef ink, CxColorRef background, int tol,
                        std::span<const int32_t> table = GlyphTable()) const;

    // On a binarised area image whose size is given by the inclusive rectangle: the blank column just
    // before the first ink column that follows a blank column at or after startX; -1 when there is
    // none. Ink columns met before the first blank column are passed over.
    static int FindGlyphStart(const CxImage& masked, int left, int top, int right, int bottom, int startX, CxColorRef ink);
    // The first column at or after startX without ink; -1 when every column up to the right edge holds ink.
    static int FindBlankColumn(const CxImage& masked, int left, int top, int right, int bottom, int startX, CxColorRef ink);

    // The digits of text in order as a decimal number, negated when text starts with '-'; every other
    // character is skipped. Values beyond the 32-bit range stop at its ends.
    static int ToNumber(std::string_view text);

    // The learning aid: saves the binarised glyph once per distinct image as prefix + number + ".bmp"
    // and logs its checksum, number and rows in the table's syntax to the developer log.
    static void DumpUnknownGlyph(const CxImage& glyph, CxColorRef ink, CxColorRef background, int tol, const std::string& prefix);

    // Windows only: the same over the game window's snapshot (CaptureRect) and window bitmaps.
    std::string ReadText(Rect area, CxColorRef ink, CxColorRef background, bool dumpUnknown, int tol, int advance,
                         bool trimRows) const;
    char RecogniseGlyph(HBITMAP__* glyph, CxColorRef ink, CxColorRef background, int tol) const;
    static int FindGlyphStart(HBITMAP__* masked, int left, int top, int right, int bottom, int startX, CxColorRef ink);
    static int FindBlankColumn(HBITMAP__* masked, int left, int top, int right, int bottom, int startX, CxColorRef ink);
    static void DumpUnknownGlyph(HBITMAP__* glyph, CxColorRef ink, CxColorRef background, int tol, const std::string& prefix);

private:
    // Set by Init before every reading; zero until then so that nothing reads garbage.
    Window window_ = nullptr;
    int anchorX_ = 0;
    int anchorY_ = 0;
    int glyphSetId_ = 0;
};

// Binarises source into out: every pixel whose red, green and blue lie within tol of ink becomes
// exactly ink, every other pixel exactly background. out keeps source's format (a palette image gets
// the nearest palette entries). True when at least one pixel matched.
bool MaskImage(const CxImage& source, CxColorRef ink, CxColorRef background, int tol, CxImage* out);
