/*
 * Captures rectangles of the screen or of a cached window snapshot into bitmaps and searches them
 * for template bitmaps. SnapshotWindow copies the live screen under a window into one bitmap, and
 * CaptureRect serves every rectangle of a non-desktop window by cropping that bitmap, so all
 * searches between two snapshots see the same frozen frame. FindInRect captures, converts both
 * bitmaps to CxImage, matches, moves the centre from capture to window coordinates and can outline
 * the area and the find on the live window. Contexts and temporary bitmaps sit in the guard
 * objects of gdi_win.h for the span of each call.
 */
#include "screen/capture_win.h"

#include <optional>

#include "framework/gdi_win.h"
#include "screen/ximage_win.h"

HBITMAP WindowSnapshot = nullptr;

HPEN OutlinePenGreen() {
    // A function-local static is created once, on first call, and never deleted.
    static const HPEN pen = ::CreatePen(PS_SOLID, 1, RGB(0, 255, 0));
    return pen;
}

HPEN OutlinePenRed() {
    static const HPEN pen = ::CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    return pen;
}

HBITMAP LoadBitmapResource(WORD resourceId) {
    // A null module name gives the executable's own module, so resources come from the program
    // file itself.
    return ::LoadBitmapA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(resourceId));
}

SIZE GetBitmapSize(HBITMAP bitmap) {
    BITMAP bm{};
    ::GetObjectA(bitmap, sizeof(bm), &bm);
    // When GetObject cannot read the handle, bm stays zeroed and the size is 0 by 0.
    return {bm.bmWidth, bm.bmHeight};
}

void DrawRectOutline(HDC dc, int x1, int y1, int x2, int y2, HPEN pen) {
    SelectObjectGuard select(dc, pen);
    // The fifth point returns to the first corner so that the outline is closed.
    const POINT corners[5] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}};
    ::Polyline(dc, corners, 5);
}

namespace {

// What the window's context can show: the virtual screen for the desktop, the outer rectangle
// (from its own corner) for any other window.
RECT SourceBounds(HWND window) {
    // The desktop's context spans the whole virtual screen, whose origin is negative when a
    // monitor lies left of or above the primary one.
    if (window == ::GetDesktopWindow()) {
        const int left = ::GetSystemMetrics(SM_XVIRTUALSCREEN), top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
        return {left, top, left + ::GetSystemMetrics(SM_CXVIRTUALSCREEN), top + ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    }
    RECT r{};
    ::GetWindowRect(window, &r);
    // A window's context starts at its own outer corner, so its bounds start at 0, 0.
    return {0, 0, r.right - r.left, r.bottom - r.top};
}

}  // namespace

bool CaptureFromWindowDC(HWND window, int x1, int y1, int x2, int y2, HBITMAP* out, bool outline) {
    if (!out) return false;
    // Corners are inclusive: x1 = 10 and x2 = 19 give a width of 10.
    const int width = x2 - x1 + 1, height = y2 - y1 + 1;
    WindowDC source(window);
    HBITMAP bitmap = ::CreateCompatibleBitmap(source.Get(), width, height);
    BOOL copied = FALSE;
    {
        MemoryDC memory(source.Get());
        memory.SelectBitmap(bitmap);
        // Only the part the context can show is copied; the rest stays black. A snapshot is one pixel
        // wider and taller than its window, so a window at the screen's edge asks for pixels beyond
        // it, and some systems refuse such a copy whole instead of trimming it.
        ::PatBlt(memory.Get(), 0, 0, width, height, BLACKNESS);
        const RECT bounds = SourceBounds(window);
        // The wanted rectangle is made exclusive at right and bottom, the RECT convention
        // IntersectRect uses.
        const RECT wanted{x1, y1, x2 + 1, y2 + 1};
        RECT part{};
        // Example: on a 1920-wide screen, a window whose outer rectangle ends at 1920 asks for
        // right 1921; the intersection trims it to 1920 and the last column stays black. A
        // rectangle wholly outside copies nothing and returns false.
        if (::IntersectRect(&part, &wanted, &bounds))
            copied = ::BitBlt(memory.Get(), part.left - x1, part.top - y1, part.right - part.left, part.bottom - part.top,
                              source.Get(), part.left, part.top, SRCCOPY);
    }
    *out = bitmap;
    // The outline is drawn after the copy, on the live context, so it never shows in the captured
    // bitmap.
    if (outline) DrawRectOutline(source.Get(), x1, y1, x2, y2, OutlinePenGreen());
    return copied != FALSE;
}

bool CropBitmap(HBITMAP source, int x1, int y1, int x2, int y2, HBITMAP* out) {
    // A null out returns true and makes nothing.
    if (!out) return true;
    const int width = x2 - x1 + 1, height = y2 - y1 + 1;
    MemoryDC from(nullptr);
    // Without a source picture (no snapshot yet) the crop is a black bitmap of the screen's format,
    // not the monochrome one a context without a bitmap would make.
    const bool haveSource = from.SelectBitmap(source);
    HBITMAP bitmap = nullptr;
    if (haveSource) {
        // The new bitmap is compatible with the context holding source, so the crop has source's
        // format.
        bitmap = ::CreateCompatibleBitmap(from.Get(), width, height);
    } else {
        WindowDC screen = WindowDC::Screen();
        bitmap = ::CreateCompatibleBitmap(screen.Get(), width, height);
    }
    {
        MemoryDC to(from.Get());
        to.SelectBitmap(bitmap);
        // Whatever of the rectangle lies outside the source stays black.
        ::PatBlt(to.Get(), 0, 0, width, height, BLACKNESS);
        if (haveSource) ::BitBlt(to.Get(), 0, 0, width, height, from.Get(), x1, y1, SRCCOPY);
    }
    *out = bitmap;
    return true;
}

bool CaptureRect(HWND window, int x1, int y1, int x2, int y2, HBITMAP* out, bool outline) {
    // For any other window the handle is not used: the crop comes from WindowSnapshot, whose
    // origin is the window's outer corner.
    if (window != ::GetDesktopWindow()) return CropBitmap(WindowSnapshot, x1, y1, x2, y2, out);
    return CaptureFromWindowDC(window, x1, y1, x2, y2, out, outline);
}

void SnapshotWindow(HWND window, HBITMAP* snapshot) {
    if (!snapshot) return;
    RECT r{};
    ::GetWindowRect(window, &r);
    // The old snapshot is deleted first; CaptureRect hands out the new bitmap even when the copy
    // failed.
    if (*snapshot) ::DeleteObject(*snapshot);
    *snapshot = nullptr;
    // Win32's right and bottom are exclusive, so passing them as inclusive corners makes the
    // snapshot one pixel wider and taller: a window from 100 to 900 gives a width of 801.
    CaptureRect(::GetDesktopWindow(), r.left, r.top, r.right, r.bottom, snapshot, false);
}

namespace {

bool Match(HBITMAP area, HBITMAP templ, POINT* centre, std::optional<int> percent) {
    CxImage areaImage, templImage;
    CreateFromHBITMAP(areaImage, area);
    CreateFromHBITMAP(templImage, templ);
    Point found;
    // A percent selects the tolerant matcher; without one the strict matcher runs. Both use
    // MatchTolerance.
    const bool matched = percent ? MatchImageTolerant(areaImage, templImage, MatchTolerance, *percent, &found)
                                 : MatchImage(areaImage, templImage, MatchTolerance, &found);
    if (matched && centre) *centre = {found.x, found.y};
    return matched;
}

bool FindInRect(HWND window, HBITMAP templ, POINT* centre, int x1, int y1, int x2, int y2, bool drawFound, bool drawArea,
                std::optional<int> percent) {
    HBITMAP captured = nullptr;
    // The capture's result is ignored; a failed or partial capture is still searched, with its
    // black parts.
    CaptureRect(window, x1, y1, x2, y2, &captured, false);
    BitmapHandle capture(captured);
    POINT at{};
    const bool found = Match(capture.Get(), templ, &at, percent);
    std::optional<WindowDC> dc;
    // A live context is opened only when something will be drawn.
    if (drawFound || drawArea) dc.emplace(window);
    if (drawArea) DrawRectOutline(dc->Get(), x1, y1, x2, y2, OutlinePenGreen());
    if (found) {
        // The match is in capture coordinates: found at (12, 7) in a rectangle starting at (300,
        // 200) gives (312, 207).
        at.x += x1;
        at.y += y1;
        if (centre) *centre = at;
        if (drawFound) {
            const SIZE size = GetBitmapSize(templ);
            // The red box is the template's size around the centre: a 21-pixel-wide template
            // centred at 312 spans 302 to 322.
            DrawRectOutline(dc->Get(), at.x - size.cx / 2, at.y - size.cy / 2, at.x + size.cx / 2, at.y + size.cy / 2,
                            OutlinePenRed());
        }
    }
    return found;
}

}  // namespace

bool MatchTemplate(HBITMAP area, HBITMAP templ, POINT* centre) {
    return Match(area, templ, centre, std::nullopt);
}

bool MatchTemplateTolerant(HBITMAP area, HBITMAP templ, POINT* centre, int percent) {
    return Match(area, templ, centre, percent);
}

bool FindTemplateInRect(HWND window, HBITMAP templ, POINT* centre, int x1, int y1, int x2, int y2, bool drawFound,
                        bool drawArea) {
    return FindInRect(window, templ, centre, x1, y1, x2, y2, drawFound, drawArea, std::nullopt);
}

bool FindTemplateTolerantInRect(HWND window, HBITMAP templ, POINT* centre, int x1, int y1, int x2, int y2, bool drawFound,
                                bool drawArea, int percent) {
    return FindInRect(window, templ, centre, x1, y1, x2, y2, drawFound, drawArea, percent);
}

bool FindResourceTemplate(HWND window, WORD resourceId, POINT* centre, int x1, int y1, int x2, int y2, bool drawFound,
                          bool drawArea) {
    // The template is loaded on every call; a missing resource gives a null handle to the matcher.
    BitmapHandle templ(LoadBitmapResource(resourceId));
    return FindTemplateInRect(window, templ.Get(), centre, x1, y1, x2, y2, drawFound, drawArea);
}

bool FindResourceTemplateTolerant(HWND window, WORD resourceId, POINT* centre, int x1, int y1, int x2, int y2, bool drawFound,
                                  bool drawArea, int percent) {
    BitmapHandle templ(LoadBitmapResource(resourceId));
    return FindTemplateTolerantInRect(window, templ.Get(), centre, x1, y1, x2, y2, drawFound, drawArea, percent);
}
