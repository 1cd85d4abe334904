/*
 * Adapts window bitmaps to the portable image code. Most functions here turn the HBITMAP into a
 * local CxImage through ImageOf and forward it to the CxImage overload of the same name, returning
 * that overload's answer. ReadText is different: it hands the portable reader a callback that
 * captures areas of the window, plus, on request, a sink that dumps unknown glyphs under a prefix
 * built from the program's own path.
 */
#include "screen/textrecog_win.h"

#include <mbstring.h>

#include "framework/gdi_win.h"
#include "screen/capture_win.h"
#include "screen/match.h"
#include "screen/ximage_win.h"

namespace {

// Fills the caller's image and returns it, so a wrapper can convert and forward in one expression
// while the image stays owned by the wrapper's frame.
CxImage& ImageOf(HBITMAP bitmap, CxImage& image) {
    CreateFromHBITMAP(image, bitmap);
    return image;
}

}  // namespace

bool FindColourPixel(HBITMAP bitmap, COLORREF colour, POINT* found, int x1, int y1, int x2, int y2, int mode, int dir,
                     bool inclusive) {
    CxImage image;
    // Seeded from *found so that, when the search leaves the point alone, writing it back keeps
    // the caller's value; without a pointer the search still has a point to write into.
    Point p = found ? Point{found->x, found->y} : Point{-1, -1};
    const bool hit = FindColourPixel(ImageOf(bitmap, image), colour, &p, x1, y1, x2, y2, mode, dir, inclusive, MatchTolerance);
    if (found) *found = POINT{p.x, p.y};
    return hit;
}

bool BitmapPixelCrc(HBITMAP bitmap, uint32_t* checksum) {
    CxImage image;
    return ImagePixelCrc(ImageOf(bitmap, image), checksum);
}

bool SaveBitmapToFile(HBITMAP bitmap, const char* path) {
    CxImage image;
    return ImageOf(bitmap, image).Save(path, CxImage::kFormatBmp);
}

std::string MakeDumpPrefix() {
    char path[MAX_PATH] = {};
    DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (length >= MAX_PATH) length = MAX_PATH - 1;  // a cut path is not terminated everywhere
    path[length] = '\0';
    const unsigned char* r = ::_mbsrchr(reinterpret_cast<const unsigned char*>(path), 'R');
    // The offset of the last R, or 0 when there is none, which leaves an empty kept path; for
    // "C:\Games\Run.exe" it is 9, keeping "C:\Games\".
    const size_t kept = r ? static_cast<size_t>(reinterpret_cast<const char*>(r) - path) : 0;
    return DumpPrefixFromKeptPath(std::string_view(path, kept));
}

std::string TextRecog::ReadText(Rect area, CxColorRef ink, CxColorRef background, bool dumpUnknown, int tol, int advance,
                                bool trimRows) const {
    const std::string prefix = MakeDumpPrefix();
    // The handle is copied out so the capture lambda holds it by value.
    HWND window = window_;
    // Every pixel from the window's snapshot (a live capture only for the desktop window).
    const GlyphCapture capture = [window](const Rect& r, CxImage* image) {
        HBITMAP bitmap = nullptr;
        const bool captured = CaptureRect(window, r.left, r.top, r.right, r.bottom, &bitmap, false);
        // Takes ownership at once so the captured bitmap is released on every return path,
        // including after a failed capture.
        BitmapHandle owned(bitmap);
        // The conversion runs even after a failed capture; the callback reports success only when
        // both steps succeed.
        return CreateFromHBITMAP(*image, bitmap) && captured;
    };
    UnknownGlyphSink unknown;
    // Captures ink, background, tol and prefix by reference, which is sound only because the inner
    // ReadText finishes before this frame returns; without dumpUnknown the sink stays
    // default-constructed.
    if (dumpUnknown) unknown = [&](const CxImage& glyph) { TextRecog::DumpUnknownGlyph(glyph, ink, background, tol, prefix); };
    return ReadText(capture, area, ink, background, unknown, tol, advance, trimRows);
}

char TextRecog::RecogniseGlyph(HBITMAP glyph, CxColorRef ink, CxColorRef background, int tol) const {
    CxImage image;
    return RecogniseGlyph(ImageOf(glyph, image), ink, background, tol);
}

int TextRecog::FindGlyphStart(HBITMAP masked, int left, int top, int right, int bottom, int startX, CxColorRef ink) {
    CxImage image;
    return FindGlyphStart(ImageOf(masked, image), left, top, right, bottom, startX, ink);
}

int TextRecog::FindBlankColumn(HBITMAP masked, int left, int top, int right, int bottom, int startX, CxColorRef ink) {
    CxImage image;
    return FindBlankColumn(ImageOf(masked, image), left, top, right, bottom, startX, ink);
}

void TextRecog::DumpUnknownGlyph(HBITMAP glyph, CxColorRef ink, CxColorRef background, int tol, const std::string& prefix) {
    CxImage image;
    DumpUnknownGlyph(ImageOf(glyph, image), ink, background, tol, prefix);
}
