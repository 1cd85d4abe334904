/*
 * The Windows half of the game reader. A search picks the game window: the locked window while it
 * stays usable, else the first top-level window that is neither the program's own nor the desktop.
 * It then gives a newly seen window its zoom reset or a resized window its resize, takes one
 * window snapshot and hands it to FindGameInSnapshot, and a reading goes on to ReadSnapshot.
 * Templates come from bitmap resources cached per pixel format, which TakeSnapshot sets before
 * converting the snapshot. The board and element pictures are cut from that same snapshot, and
 * actions run through a ScreenActionTarget over the window and mouse.
 */
#include "game/game_screen_win.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/gdi_win.h"
#include "game/action_walk.h"
#include "game/settings_values.h"
#include "screen/capture_win.h"
#include "screen/crop.h"
#include "screen/geometry_win.h"
#include "screen/mouse_win.h"
#include "screen/window_search_win.h"
#include "screen/ximage_win.h"

HWND MainWindow = nullptr;
HWND LockedGameWindow = nullptr;
HWND LastGameWindow = nullptr;
CTransBmp BoardImage;
CTransBmp ElementThumbnails[kElementCount];

namespace {

constexpr UINT kResizeFlags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOOWNERZORDER;

// Whether the first call that got past the window search has stamped NewWindowTick.
bool NewWindowTickStamped = false;

// The program's reference bitmaps as images, each loaded once. A bitmap resource loads in the
// screen's format, as the snapshot is taken, so a template goes through the same conversion as the
// pictures it is searched in; a snapshot of another format loads them afresh.
class ResourceTemplates {
public:
    const CxImage* Get(uint16_t id) {
        // operator[] inserts a null entry on first use, so each id is loaded once; a failed load
        // stays cached as an empty image until UseFormat clears the map.
        std::unique_ptr<CxImage>& image = images_[id];
        if (!image) {
            image = std::make_unique<CxImage>();
            BitmapHandle bitmap(LoadBitmapResource(id));
            // A missing resource stays an empty image, which no search finds.
            CreateFromHBITMAP(*image, bitmap.Get());
        }
        return image.get();
    }
    // A new bits-per-pixel value drops every cached template, so later Get calls reload them in
    // that format; the same value keeps the cache.
    void UseFormat(int bitsPerPixel) {
        if (bitsPerPixel == bitsPerPixel_) return;
        images_.clear();
        bitsPerPixel_ = bitsPerPixel;
    }

private:
    std::map<uint16_t, std::unique_ptr<CxImage>> images_;
    int bitsPerPixel_ = 0;
};

// Built on first use and shared by every GameScreen made with the default constructor, so the
// cache and its format outlive any one reader.
ResourceTemplates& ProgramTemplates() {
    static ResourceTemplates templates;
    return templates;
}

// A window bitmap (a DIB section) of the rectangle r of the snapshot image.
HBITMAP SnapshotBitmap(const CxImage& snapshot, const Rect& r) {
    CxImage part;
    CropImage(snapshot, r, &part);
    return MakeBitmap(part, nullptr);
}

std::string ClassNameOf(HWND window) {
    // The buffer starts zero-filled, so a failed call yields an empty name, which matches none of
    // the class tests.
    char name[100] = {};
    ::GetClassNameA(window, name, sizeof name);
    return name;
}

bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// Edge's frame: the class alone is shared by every store app.
bool IsEdgeFrame(HWND window, const std::string& className) {
    // Both must hold: the frame class and a child window with the Edge title; either alone gives
    // false.
    return Contains(className, "ApplicationFrameWindow") && FindChildWindowByText(&window, "Microsoft Edge", false) != nullptr;
}

// The main keyboard's 0 key, of Ctrl+0 (a digit key's virtual-key code is its character's code).
constexpr WORD kZeroKey = 0x30;

void SendKey(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = 0;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    input.ki.time = 0;
    input.ki.dwExtraInfo = 0;
    ::SendInput(1, &input, sizeof(INPUT));
}

// The mouse and screen of one GameScreen, for the action walk.
class ScreenActionTarget : public ActionTarget {
public:
    explicit ScreenActionTarget(const GameScreen& screen) : screen_(screen) {}
    bool IsReady() override { return screen_.IsReady(); }
    bool IsPrimaryButtonDown() override { return IsMouseButtonDown(0); }
    bool IsGameForeground() override { return screen_.IsGameForeground(); }
    bool IsPointInWindow(int32_t x, int32_t y) override { return ::IsPointInWindow(screen_.GameWindow, x, y); }
    Rect ElementRect(int32_t element) override { return screen_.ElementRects[element]; }
    // Reads TargetPoint as one atomic value, so a click never pairs x and y from different engine
    // results.
    Point Target() override { return TargetPoint.Load(); }
    void Click(const Rect& r, unsigned waitBeforeRestore, unsigned waitAfterMove) override {
        ::Click(screen_.GameWindow, r.left, r.top, r.right, r.bottom, 0, true, waitBeforeRestore, waitAfterMove);
    }
    void Wait(unsigned ms) override { WaitPumping(ms); }

private:
    const GameScreen& screen_;
};

}  // namespace

// Delegates to the template constructor with the resource cache, then installs the snapshot
// release the destructor calls; the handle is nulled after DeleteObject so a later release deletes
// nothing twice.
GameScreen::GameScreen() : GameScreen([](uint16_t id) { return ProgramTemplates().Get(id); }) {
    releaseWindowSnapshot_ = [] {
        if (WindowSnapshot) ::DeleteObject(WindowSnapshot);
        WindowSnapshot = nullptr;
    };
}

// ---- Game finding ----

bool GameScreen::IsGameForeground() const {
    // IsReady is checked first, so a reader that is not ready never counts as foreground.
    return IsReady() && ::GetForegroundWindow() == GameWindow;
}

void GameScreen::BringToFront() const {
    ::SetForegroundWindow(GameWindow);
}

bool GameScreen::FindGameWindow() {
    // Cleared first, so every failing path leaves GameWindow null.
    GameWindow = nullptr;
    HWND desktop = ::GetDesktopWindow();
    if (LockedGameWindow && ::IsWindow(LockedGameWindow) && ::IsWindowVisible(LockedGameWindow) &&
        !::IsIconic(LockedGameWindow) && LockedGameWindow != desktop) {
        GameWindow = LockedGameWindow;
        return true;
    }
    // The order CollectTopWindows gives decides the candidate: the first window that is neither
    // MainWindow nor the desktop.
    std::vector<HWND> candidates;
    CollectTopWindows(&candidates);
    for (HWND candidate : candidates) {
        if (candidate == MainWindow || candidate == desktop) continue;
        GameWindow = candidate;
        break;
    }
    // With a known anchor, the candidate is locked only if the window under the anchor's screen
    // point has it as top-level ancestor, so nothing covers the game there.
    const bool anchorKnown = !PointEqual(GameAnchor, Point{0, 0});
    if (anchorKnown && !LockedGameWindow && GameWindow) {
        const POINT at = ScreenPointOfWindowPoint(GameWindow, GameAnchor.x, GameAnchor.y);
        if (GetTopLevelAncestor(::WindowFromPoint(at)) == GameWindow) LockedGameWindow = GameWindow;
    }
    // Example: locked window A closed, candidate B. If B's anchor point is uncovered it becomes
    // locked and wins; otherwise both are dropped and the search fails, FindGame clears
    // GameAnchor, and the next search takes B unlocked.
    if (anchorKnown && LockedGameWindow != GameWindow) {
        LockedGameWindow = nullptr;
        GameWindow = nullptr;
        return false;
    }
    return GameWindow != nullptr;
}

// Ctrl+0 goes to the window with keyboard focus, not to GameWindow; FindGame calls this only while
// the game window is in the foreground. Keys go Ctrl down, 0 down, 0 up, Ctrl up.
void GameScreen::ResetZoom() {
    const std::string name = ClassNameOf(GameWindow);
    const bool qualifies = Contains(name, "IEFrame") || Contains(name, "Chrome_WidgetWin_1") ||
                           Contains(name, "MozillaWindowClass") || IsEdgeFrame(GameWindow, name);
    if (!qualifies) return;
    SendKey(VK_CONTROL, false);
    SendKey(kZeroKey, false);
    SendKey(kZeroKey, true);
    SendKey(VK_CONTROL, true);
}

// Only Chromium windows and Edge frames are resized. A missing Chromium render child marks Edge's
// core window, whose page top relative to GameWindowRect (set earlier in this search) feeds
// WantedPageHeight; kResizeFlags keep position and z-order.
void GameScreen::ResizeGameWindow() {
    HWND window = GameWindow;
    const std::string name = ClassNameOf(window);
    if (!Contains(name, "Chrome_WidgetWin_1") && !IsEdgeFrame(window, name)) return;
    HWND page = FindChildWindowByClass(&window, "Chrome_RenderWidgetHostHWND", false);
    const bool edgeCoreWindow = page == nullptr;
    if (!page) page = FindChildWindowByClass(&window, "Windows.UI.Core.CoreWindow", false);
    if (!page) return;
    RECT w{}, c{};
    ::GetWindowRect(window, &w);
    ::GetWindowRect(page, &c);
    const int32_t wantedHeight = WantedPageHeight(edgeCoreWindow, ResizeMarkerPoint.y, c.top - GameWindowRect.top);
    WindowSize size{};
    if (FitWindowToPage({w.right - w.left, w.bottom - w.top}, {c.right - c.left, c.bottom - c.top}, wantedHeight, &size))
        ::SetWindowPos(window, nullptr, 0, 0, size.width, size.height, kResizeFlags);
}

void GameScreen::TakeSnapshot() {
    // The template format is set from the snapshot before it is converted, so templates and
    // snapshot go through the same conversion.
    SnapshotWindow(GameWindow, &WindowSnapshot);
    BITMAP bm{};
    ::GetObjectA(WindowSnapshot, sizeof bm, &bm);
    ProgramTemplates().UseFormat(bm.bmBitsPixel);
    CreateFromHBITMAP(SnapshotImage, WindowSnapshot);
}

bool GameScreen::FindGame() {
    // While the primary button is down nothing is searched and no window state changes; the last
    // GameFound answers.
    if (IsMouseButtonDown(0)) return GameFound != 0;
    if (!FindGameWindow()) {
        GameFound = 0;
        GameAnchor = {0, 0};
        return false;
    }
    RECT outer{};
    ::GetWindowRect(GameWindow, &outer);
    GameWindowRect = ToRect(outer);
    const int32_t width = GameWindowRect.right - GameWindowRect.left, height = GameWindowRect.bottom - GameWindowRect.top;
    // Only a size change clears GameFound; a move keeps it. Example: 1000 x 700 to 1000 x 701
    // clears, the same size elsewhere does not.
    if (width != PreviousGameWindowRect.right - PreviousGameWindowRect.left ||
        height != PreviousGameWindowRect.bottom - PreviousGameWindowRect.top)
        GameFound = 0;
    PreviousGameWindowRect = GameWindowRect;
    if (!NewWindowTickStamped) {
        NewWindowTickStamped = true;
        NewWindowTick = ::GetTickCount();
    }
    if (GameWindow != LastGameWindow) {
        GameFound = 0;
        NewWindowPending = 1;
        NewWindowTick = ::GetTickCount();
    }
    // Unsigned subtraction keeps the elapsed time right across tick wraparound: seen at
    // 0xFFFFFF00, now 0x00000B00 gives 0xC00 = 3072 ms, enough. A resize waits for a call without
    // a zoom reset.
    if (NewWindowPending && ::GetForegroundWindow() == GameWindow &&
        static_cast<uint32_t>(::GetTickCount() - NewWindowTick) >= 3000) {
        NewWindowPending = 0;
        ResetZoom();
    } else if (ResizePending && ::IsWindow(GameWindow)) {
        ResizeGameWindow();
    }
    // Recorded before the snapshot so the next search treats this window as known.
    LastGameWindow = GameWindow;
    TakeSnapshot();
    return FindGameInSnapshot();
}

// ---- Screen reading ----

StateString GameScreen::ReadScreen() {
    // Reset first, so a failed search reports no gem spot and not in game.
    GemTargetPoint = kNoPoint;
    InGame = 0;
    if (!FindGame()) return BlankStateString;
    // While the button is held the previous reading returns unchanged and no picture is replaced.
    if (!ScreenLastState) ScreenLastState = BlankStateString;
    if (IsMouseButtonDown(0)) return *ScreenLastState;
    const StateString state = ReadSnapshot();
    if (InGame) UpdateBoardImage(BoardArea);
    CaptureElementImages(state);
    return state;
}

void GameScreen::UpdateBoardImage(const Rect& r) {
    BoardImageRect = r;
    BoardImage.Attach(SnapshotBitmap(SnapshotImage, r));
}

void GameScreen::CaptureElementImages(StateString state) {
    for (int32_t i = 0; i < kElementCount; ++i) {
        // A thumbnail is taken only for a showing element that has none yet, so each keeps its
        // first picture.
        if (!IsShowing(state, i) || ElementThumbnails[i].GetSafeHandle()) continue;
        ElementThumbnails[i].Attach(SnapshotBitmap(SnapshotImage, ElementRects[i]));
    }
}

// ---- Action execution ----

bool GameScreen::ExecuteActions(const ActionList& actions, const ActionRules& rules) {
    // The target refers to this reader and lives only for the RunActions call.
    ScreenActionTarget target(*this);
    return RunActions(actions, target, rules);
}
