/*
 * Draws the browser window around the game: a frame per browser kind with tab strip, address box
 * and buttons, then a fixed-size portal page with the stage blitted into it, of which the visible
 * part is shown scaled by the zoom and offset by the scroll position. BrowserView keeps the window
 * size, zoom and scroll, and Resize, SetZoom and ScrollBy each end in ClampScroll so the scroll
 * stays within the zoomed content. HitTest maps window pixels to stage pixels, and
 * WindowPointOfStage maps the other way, both with the zoom and scroll that Render uses. Render
 * can add deterministic per-pixel noise keyed by seed and frame.
 */
#include "tools/board/browser.h"

#include <algorithm>
#include <cstring>

#include "tools/board/art.h"
#include "tools/board/layout.h"

namespace practice {

namespace {

// Fill for the page area where the page does not reach, and the value pageAt gives beyond the
// page's edges while resampling.
constexpr Rgb kPageBackground{228, 232, 240};

// Colours of one kind's frame, filled by LookOf in this field order.
struct Look {
    Rgb strip;  // tab strip / title bar
    Rgb tab;    // the active tab
    Rgb tabText;
    Rgb toolbar;
    Rgb urlBox;
    Rgb urlText;
    Rgb border;
};

Look LookOf(BrowserKind kind) {
    switch (kind) {
        case BrowserKind::Chrome:
            return {{222, 225, 230}, {255, 255, 255}, {60, 64, 67},   {255, 255, 255},
                    {241, 243, 244}, {32, 33, 36},    {150, 150, 156}};
        case BrowserKind::Firefox:
            return {{28, 27, 34}, {66, 65, 77}, {251, 251, 254}, {43, 42, 51}, {28, 27, 34}, {251, 251, 254}, {20, 20, 26}};
        case BrowserKind::InternetExplorer:
            return {{212, 226, 244}, {255, 255, 255}, {20, 40, 80},   {240, 244, 250},
                    {255, 255, 255}, {20, 20, 20},    {110, 140, 190}};
        case BrowserKind::Edge:
            return {{243, 243, 243}, {255, 255, 255}, {30, 30, 30},   {255, 255, 255},
                    {243, 243, 243}, {30, 30, 30},    {170, 170, 170}};
    }
    // Reached only by a value that is none of the four kinds.
    return {};
}

// Small fixed-point hash for the noise: the same seed and frame always give the same picture.
uint32_t Hash(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    // Each input is multiplied by its own constant and the products are XORed. The shifts and
    // multiplies that follow spread the bits, so neighbouring pixels get unrelated values.
    uint32_t h =
        a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du ^ (d + 0x27D4EB2Fu) * 0x27D4EB2Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// Paints the whole window in the border colour, then draws the strips over it, leaving a one-pixel
// border; Render draws the page area over this afterwards. On narrow windows the URL box keeps
// some width: at a width of 100 it spans x 70..71.
void DrawFrame(BrowserKind kind, int w, int h, Canvas& c) {
    const Look look = LookOf(kind);
    c.FillRect(0, 0, w - 1, h - 1, look.border);
    const std::string title = WindowTitle(kind);
    if (kind == BrowserKind::Edge) {
        // The app's title bar, then Edge's own toolbar inside its core window.
        c.FillRect(1, 1, w - 2, 31, look.strip);
        DrawText(c, 12, 13, title, {look.tabText});
        c.FillRect(1, 32, w - 2, kFrameTop - 1, look.toolbar);
        c.FillRoundRect(60, 40, std::max(61, w - 60), 63, 4, look.urlBox, look.urlBox);
        DrawText(c, 72, 48, "PRACTICE-ARCADE.EXAMPLE/MARBLE-DRIFT", {look.urlText});
    } else {
        c.FillRect(1, 1, w - 2, 35, look.strip);
        c.FillRoundRect(8, 6, std::min(260, w - 40), 40, 6, look.tab, look.tab);
        // The tab shows at most 34 characters of the title.
        DrawText(c, 20, 17, title.substr(0, std::min<size_t>(title.size(), 34)), {look.tabText});
        c.FillRect(1, 36, w - 2, kFrameTop - 1, look.toolbar);
        c.FillRoundRect(70, 42, std::max(71, w - 70), 65, 10, look.urlBox, look.urlBox);
        DrawText(c, 86, 50, "PRACTICE-ARCADE.EXAMPLE/MARBLE-DRIFT", {look.urlText});
    }
    // Back, forward and reload as simple signs.
    const int y = kind == BrowserKind::Edge ? 51 : 53;
    DrawText(c, 12, y - 3, "<", {look.tabText});
    DrawText(c, 28, y - 3, ">", {look.tabText});
    c.FillRing(kind == BrowserKind::Edge ? 46 : 52, y, 9, 20, look.tabText);
    // Window buttons at the top right.
    DrawText(c, w - 60, 12, "-", {look.tabText});
    DrawText(c, w - 40, 12, "+", {look.tabText});
    DrawText(c, w - 20, 12, "x", {look.tabText});
}

}  // namespace

// These are the names BrowserKindFromName accepts. An unknown value gives an empty string, which
// that lookup never returns a kind for.
const char* BrowserKindName(BrowserKind kind) {
    switch (kind) {
        case BrowserKind::Chrome:
            return "chrome";
        case BrowserKind::Firefox:
            return "firefox";
        case BrowserKind::InternetExplorer:
            return "ie";
        case BrowserKind::Edge:
            return "edge";
    }
    return "";
}

// Linear search over the four kinds. name must be a non-null C string, and matching is exact and
// case-sensitive.
std::optional<BrowserKind> BrowserKindFromName(const char* name) {
    for (BrowserKind k : {BrowserKind::Chrome, BrowserKind::Firefox, BrowserKind::InternetExplorer, BrowserKind::Edge})
        if (std::strcmp(BrowserKindName(k), name) == 0) return k;
    return std::nullopt;
}

// Native class names for the frame window; for one kind PageClass gives the same name, and the
// window program then registers the class only once.
const char* TopLevelClass(BrowserKind kind) {
    switch (kind) {
        case BrowserKind::Chrome:
            return "Chrome_WidgetWin_1";
        case BrowserKind::Firefox:
            return "MozillaWindowClass";
        case BrowserKind::InternetExplorer:
            return "IEFrame";
        case BrowserKind::Edge:
            return "ApplicationFrameWindow";
    }
    return "";
}

const char* PageClass(BrowserKind kind) {
    switch (kind) {
        case BrowserKind::Chrome:
            return "Chrome_RenderWidgetHostHWND";
        case BrowserKind::Firefox:
            return "MozillaWindowClass";
        case BrowserKind::InternetExplorer:
            return "Internet Explorer_Server";
        case BrowserKind::Edge:
            return "Windows.UI.Core.CoreWindow";
    }
    return "";
}

std::string WindowTitle(BrowserKind kind) {
    const std::string page = "Marble Drift - Practice Arcade";
    switch (kind) {
        case BrowserKind::Chrome:
            return page + " - Chromium";
        case BrowserKind::Firefox:
            return page + " - Mozilla Firefox";
        case BrowserKind::InternetExplorer:
            return page + " - Internet Explorer";
        case BrowserKind::Edge:
            return page + " - Microsoft Edge";
    }
    return page;
}

// Window text of the page child; only one kind gives it any.
const char* PageText(BrowserKind kind) {
    return kind == BrowserKind::Edge ? "Microsoft Edge" : "";
}

// Redraws the whole page on every call at the fixed kPageWidth by kPageHeight, reallocating only
// when the size differs. The stage's shadow is a same-sized rectangle shifted 2 pixels right and
// down, so only its right and bottom edges show.
void RenderPage(const Canvas& stage, Canvas& page) {
    if (page.Width() != kPageWidth || page.Height() != kPageHeight) page = Canvas(kPageWidth, kPageHeight);
    page.FillRect(0, 0, kPageWidth - 1, kPageHeight - 1, kPageBackground);
    // The portal's header bar.
    page.FillRect(0, 0, kPageWidth - 1, 35, {34, 52, 110});
    DrawText(page, 24, 11, "PRACTICE ARCADE", {{255, 255, 255}, 2, true});
    DrawText(page, 300, 15, "GAMES   SCORES   HELP", {{190, 205, 240}});
    DrawText(page, 700, 15, "SIGN IN", {{255, 214, 90}});
    // The stage with a thin shadow.
    page.FillRect(kStageOnPageX + 2, kStageOnPageY + 2, kStageOnPageX + kStageWidth + 1, kStageOnPageY + kStageHeight + 1,
                  {170, 176, 190});
    page.Blit(stage, kStageOnPageX, kStageOnPageY);
    // The side column.
    page.FillRoundRect(716, 44, 840, 220, 6, {255, 255, 255}, {200, 204, 214});
    DrawText(page, 728, 56, "TOP SCORES", {{34, 52, 110}, 1, true});
    // Fixed decoration of the page, not game data.
    const char* names[] = {"AMELIA 48210", "BORIS  40115", "CHEN   37760", "DARIA  35120", "EMIL   30005"};
    for (int i = 0; i < 5; ++i) DrawText(page, 728, 80 + i * 16, names[i], {{70, 76, 90}});
    page.FillRoundRect(716, 232, 840, 500, 6, {250, 240, 214}, {220, 200, 160});
    DrawText(page, 728, 246, "NEW GAMES", {{150, 90, 20}, 1, true});
    const Rgb swatch[] = {{240, 120, 90}, {120, 180, 240}, {140, 210, 120}};
    for (int i = 0; i < 3; ++i) {
        page.FillRoundRect(728, 266 + i * 76, 828, 330 + i * 76, 5, swatch[i], Mix(swatch[i], {0, 0, 0}, 80));
    }
}

BrowserView::BrowserView(BrowserKind kind, int width, int height) : kind_(kind), width_(width), height_(height) {}

void BrowserView::Resize(int width, int height) {
    width_ = width;
    height_ = height;
    ClampScroll();
}

void BrowserView::SetZoom(int percent) {
    // Zoom is held within 25..500 percent, so 20 becomes 25. The scroll is clamped again because
    // the content size changed.
    zoom_ = std::clamp(percent, 25, 500);
    ClampScroll();
}

// Inclusive window rectangle that shows the page: inside the border, below the kFrameTop rows of
// strips.
Rect BrowserView::PageArea() const {
    return {kFrameBorder, kFrameTop, width_ - 1 - kFrameBorder, height_ - 1 - kFrameBorder};
}

Rect BrowserView::PageChildRect() const {
    Rect r = PageArea();
    // For this kind the native child starts at the title bar's bottom, y 32, covering the toolbar
    // DrawFrame paints from that row, while PageArea still starts at kFrameTop.
    if (kind_ == BrowserKind::Edge) r.top = 32;
    return r;
}

// Page size in window pixels at the current zoom, truncated: a width of 850 at 110 percent gives
// 935.
int BrowserView::ContentWidth() const {
    return kPageWidth * zoom_ / 100;
}
int BrowserView::ContentHeight() const {
    return kPageHeight * zoom_ / 100;
}

// The bar shows when the zoomed page is wider or taller than the page area; this width test uses
// the full area, without subtracting the bar.
bool BrowserView::ScrollBarShown() const {
    const Rect p = PageArea();
    return p.right - p.left + 1 < ContentWidth() || p.bottom - p.top + 1 < ContentHeight();
}

// The rightmost kScrollBarWidth columns of the page area, at full height.
Rect BrowserView::ScrollBar() const {
    const Rect p = PageArea();
    return {p.right - kScrollBarWidth + 1, p.top, p.right, p.bottom};
}

void BrowserView::ScrollBy(int dx, int dy) {
    scrollX_ += dx;
    scrollY_ += dy;
    ClampScroll();
}

// Limits each scroll to 0..(content - visible), or 0 when the content fits. Only the width loses
// the bar's columns. Content 1275 wide in a visible width of 1000 allows scrollX_ 0..275.
void BrowserView::ClampScroll() {
    const Rect p = PageArea();
    const int visibleW = p.right - p.left + 1 - (ScrollBarShown() ? kScrollBarWidth : 0);
    const int visibleH = p.bottom - p.top + 1;
    scrollX_ = std::clamp(scrollX_, 0, std::max(0, ContentWidth() - visibleW));
    scrollY_ = std::clamp(scrollY_, 0, std::max(0, ContentHeight() - visibleH));
}

BrowserView::Hit BrowserView::HitTest(Point w) const {
    const Rect p = PageArea();
    if (w.x < p.left || w.x > p.right || w.y < p.top || w.y > p.bottom) return {};
    if (ScrollBarShown()) {
        const Rect s = ScrollBar();
        if (w.x >= s.left) {
            if (w.y < s.top + kScrollBarWidth) return {Part::ScrollUp, {}};
            if (w.y > s.bottom - kScrollBarWidth) return {Part::ScrollDown, {}};
            return {Part::ScrollTrack, {}};
        }
    }
    const int px = (w.x - p.left + scrollX_) * 100 / zoom_;
    const int py = (w.y - p.top + scrollY_) * 100 / zoom_;
    const int sx = px - kStageOnPageX, sy = py - kStageOnPageY;
    if (sx >= 0 && sy >= 0 && sx < kStageWidth && sy < kStageHeight) return {Part::Stage, {sx, sy}};
    return {Part::Page, {}};
}

// Rounds up so the result is the first window pixel that HitTest maps back to s. At zoom 150, page
// x 3 gives (450 + 99) / 100 = 5, and HitTest gives 5 * 100 / 150 = 3, while pixel 4 would give 2.
Point BrowserView::WindowPointOfStage(Point s) const {
    const Rect p = PageArea();
    // The first window pixel whose page pixel is the stage point.
    const int px = s.x + kStageOnPageX, py = s.y + kStageOnPageY;
    return {p.left + (px * zoom_ + 99) / 100 - scrollX_, p.top + (py * zoom_ + 99) / 100 - scrollY_};
}

// Draws the frame, rebuilds the page in the page_ member (scratch space reused between calls even
// though Render is const), and copies or resamples the visible part into the page area left of the
// bar. Then the bar is drawn and noise is added last, so it covers the bar too.
void BrowserView::Render(const Canvas& stage, Canvas& window, int noise, unsigned seed, unsigned frame) const {
    // Reallocates only when the window size has changed.
    if (window.Width() != width_ || window.Height() != height_) window = Canvas(width_, height_);
    DrawFrame(kind_, width_, height_, window);
    Canvas& page = page_;
    RenderPage(stage, page);
    const Rect p = PageArea();
    const bool bar = ScrollBarShown();
    const int right = bar ? p.right - kScrollBarWidth : p.right;
    // Pixels outside the page read as background, so the four-pixel blend at the page's edges
    // needs no bounds checks.
    auto pageAt = [&page](int x, int y) { return page.Inside(x, y) ? page.Get(x, y) : kPageBackground; };
    for (int y = p.top; y <= p.bottom; ++y) {
        // At 100 percent each row is one memcpy. from..to are the window columns the scrolled page
        // covers; the rest of the row keeps the background fill, and rows at or past kPageHeight
        // stay background. With scrollX_ 30 the copy starts at page column 30.
        if (zoom_ == 100) {
            const int py = y - p.top + scrollY_;
            const int from = std::max(p.left, p.left - scrollX_);
            const int to = std::min(right, p.left - scrollX_ + kPageWidth - 1);
            window.FillRect(p.left, y, right, y, kPageBackground);
            if (py < kPageHeight && from <= to)
                std::memcpy(window.Bytes() + static_cast<size_t>(y) * window.Stride() + 3 * from,
                            page.Bytes() + static_cast<size_t>(py) * page.Stride() + 3 * (from - p.left + scrollX_),
                            static_cast<size_t>(to - from + 1) * 3);
            continue;
        }
        // A zoomed page is resampled smoothly, as browsers do: each pixel blends the four page pixels
        // around its centre (fixed point, 8 fraction bits).
        const int v = ((2 * (y - p.top + scrollY_) + 1) * 100 * 128) / zoom_ - 128;
        const int py = v >> 8, fy = v & 255;
        for (int x = p.left; x <= right; ++x) {
            const int u = ((2 * (x - p.left + scrollX_) + 1) * 100 * 128) / zoom_ - 128;
            const int px = u >> 8, fx = u & 255;
            const Rgb top = Mix(pageAt(px, py), pageAt(px + 1, py), fx);
            const Rgb bottom = Mix(pageAt(px, py + 1), pageAt(px + 1, py + 1), fx);
            window.Set(x, y, Mix(top, bottom, fy));
        }
    }
    if (bar) {
        const Rect s = ScrollBar();
        window.FillRect(s.left, s.top, s.right, s.bottom, {241, 241, 241});
        window.Blit(ScrollArrow(true), s.left, s.top);
        window.Blit(ScrollArrow(false), s.left, s.bottom - kScrollBarWidth + 1);
        // The thumb: the visible share of the page, placed by the scroll position.
        const int track = s.bottom - s.top + 1 - 2 * kScrollBarWidth;
        const int visible = p.bottom - p.top + 1;
        const int thumb = std::max(16, track * std::min(visible, ContentHeight()) / std::max(1, ContentHeight()));
        const int range = std::max(1, ContentHeight() - visible);
        const int top = s.top + kScrollBarWidth + (track - thumb) * scrollY_ / range;
        // Inset 4 pixels at the sides and 2 at each end.
        window.FillRect(s.left + 4, top + 2, s.right - 4, top + thumb - 3, {193, 193, 193});
    }
    // Each channel of each page-area pixel gets an offset in -noise..noise taken from its own bits
    // of one hash, so the same seed, frame and position always give the same offset. With noise 2,
    // span is 5, and a hash field of 13 gives 13 % 5 - 2 = 1.
    if (noise > 0) {
        const int span = 2 * noise + 1;
        for (int y = std::max(p.top, 0); y <= std::min(p.bottom, height_ - 1); ++y) {
            uint8_t* px = window.Bytes() + static_cast<size_t>(y) * window.Stride() + 3 * std::max(p.left, 0);
            for (int x = std::max(p.left, 0); x <= std::min(p.right, width_ - 1); ++x, px += 3) {
                const uint32_t h = Hash(seed, frame, static_cast<uint32_t>(x), static_cast<uint32_t>(y));
                px[0] = static_cast<uint8_t>(std::clamp(px[0] + static_cast<int>((h >> 20) % span) - noise, 0, 255));
                px[1] = static_cast<uint8_t>(std::clamp(px[1] + static_cast<int>(((h >> 10) & 0x3FF) % span) - noise, 0, 255));
                px[2] = static_cast<uint8_t>(std::clamp(px[2] + static_cast<int>((h & 0x3FF) % span) - noise, 0, 255));
            }
        }
    }
}

}  // namespace practice
