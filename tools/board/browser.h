// The stand-in browser around the game: its kinds, its frame, the web page with the stage on it,
// page zoom, scrolling and the scroll bar. Portable: it renders whole-window pictures and maps
// window points to stage points; the window program only shows the pictures and feeds it input.
//
// Window coordinates are measured from the top-left corner of the browser's outer window. Every
// kind draws a 1-pixel border and a 72-pixel frame (tabs, address bar) above its page area.
#pragma once

#include <optional>
#include <string>

#include "screen/geometry.h"
#include "tools/board/canvas.h"

namespace practice {

enum class BrowserKind { Chrome, Firefox, InternetExplorer, Edge };
const char* BrowserKindName(BrowserKind kind);  // "chrome", "firefox", "ie", "edge"
std::optional<BrowserKind> BrowserKindFromName(const char* name);

// Window classes and texts, as the real browsers use them.
const char* TopLevelClass(BrowserKind kind);
const char* PageClass(BrowserKind kind);
std::string WindowTitle(BrowserKind kind);
// Edge: the text of the page child ("Microsoft Edge"); others: empty.
const char* PageText(BrowserKind kind);

inline constexpr int kFrameTop = 72;
inline constexpr int kFrameBorder = 1;
// The window size whose page area is exactly the page: no scroll bar at zoom 100.
inline constexpr int kNaturalWidth = 848 + 2 * kFrameBorder;
inline constexpr int kNaturalHeight = 520 + kFrameTop + kFrameBorder;

class BrowserView {
public:
    BrowserView(BrowserKind kind, int width, int height);

    BrowserKind Kind() const { return kind_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void Resize(int width, int height);

    // Page zoom in percent (100 = the page as designed). Ctrl+0 sets it back to 100.
    int Zoom() const { return zoom_; }
    void SetZoom(int percent);

    // The page area in window coordinates (inclusive), with the scroll bar when shown.
    Rect PageArea() const;
    // The rectangle of the page child window (Edge's core window also holds its toolbar).
    Rect PageChildRect() const;
    // A scroll bar shows while the page area is smaller than the zoomed page in either direction.
    bool ScrollBarShown() const;
    Rect ScrollBar() const;  // inclusive; meaningful while shown
    void ScrollBy(int dx, int dy);
    int ScrollX() const { return scrollX_; }
    int ScrollY() const { return scrollY_; }

    // What a window point is over.
    enum class Part { Frame, Page, Stage, ScrollUp, ScrollDown, ScrollTrack };
    struct Hit {
        Part part = Part::Frame;
        Point stage;  // for Stage
    };
    Hit HitTest(Point window) const;
    // Window point of a stage point (at the current zoom and scroll); the inverse of HitTest.
    Point WindowPointOfStage(Point stage) const;

    // The whole window: frame, page with the stage on it, scroll bar. Noise adds to every channel of
    // the page area a value in [-noise, noise], fixed by seed and frame.
    void Render(const Canvas& stage, Canvas& window, int noise = 0, unsigned seed = 0, unsigned frame = 0) const;

private:
    void ClampScroll();
    int ContentWidth() const;  // the page at the current zoom
    int ContentHeight() const;

    BrowserKind kind_;
    int width_;
    int height_;
    int zoom_ = 100;
    int scrollX_ = 0;
    int scrollY_ = 0;
    mutable Canvas page_;  // kept between frames to spare the allocation
};

// The web page at zoom 100 with the stage on it.
void RenderPage(const Canvas& stage, Canvas& page);

}  // namespace practice
