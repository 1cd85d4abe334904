#include "game/game_screen_win.h"

#include <string>
#include <vector>

#include "game/play_flags.h"
#include "game/settings_values.h"
#include "framework/gdi.h"
#include "screen/capture_win.h"
#include "screen/colour_win.h"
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

constexpr COLORREF kCaptionDark = RGB(33, 33, 33);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kPlayAgainOrange = RGB(255, 150, 0);
constexpr UINT kResizeFlags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOOWNERZORDER;

// Whether the first call that got past the window search has stamped NewWindowTick.
bool NewWindowTickStamped = false;

uint32_t Count(HWND window, COLORREF colour, const Rect& r, int tolerance) {
    return CountColourPixels(window, colour, r.left, r.top, r.right, r.bottom, tolerance);
}

bool Find(HWND window, uint16_t id, const Rect& r, Point* at) {
    POINT p{};
    if (!FindResourceTemplate(window, id, &p, r.left, r.top, r.right, r.bottom, false, false)) return false;
    *at = ToPoint(p);
    return true;
}

std::string ClassNameOf(HWND window) {
    char name[100] = {};
    ::GetClassNameA(window, name, sizeof name);
    return name;
}

bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// Edge's frame: the class alone is shared by every store app.
bool IsEdgeFrame(HWND window, const std::string& className) {
    return Contains(className, "ApplicationFrameWindow") && FindChildWindowByText(&window, "Microsoft Edge", false) != nullptr;
}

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

void SetState(StateString& state, int32_t position, char value) {
    // A string shorter than its 28 positions keeps its length.
    if (position >= 0 && static_cast<size_t>(position) < state.size()) state[static_cast<size_t>(position)] = value;
}

char At(const StateString& state, int32_t position) {
    return position >= 0 && static_cast<size_t>(position) < state.size() ? state[static_cast<size_t>(position)] : '.';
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
    Point Target() override { return TargetPoint.Load(); }
    void Click(const Rect& r, unsigned waitBeforeRestore, unsigned waitAfterMove) override {
        ::Click(screen_.GameWindow, r.left, r.top, r.right, r.bottom, 0, true, waitBeforeRestore, waitAfterMove);
    }
    void Wait(unsigned ms) override { WaitPumping(ms); }

private:
    const GameScreen& screen_;
};

}  // namespace

Rect BoundingBoxOfLitPixels(HBITMAP bitmap) {
    CxImage image;
    CreateFromHBITMAP(image, bitmap);
    return BoundingBoxOfLitPixels(image);
}

void CollectLitPixels(HBITMAP bitmap, std::vector<Point>* out, bool local) {
    CxImage image;
    CreateFromHBITMAP(image, bitmap);
    CollectLitPixels(image, out, local);
}

GameScreen::~GameScreen() {
    if (WindowSnapshot) ::DeleteObject(WindowSnapshot);
    WindowSnapshot = nullptr;
}

// ---- Game finding ----

bool GameScreen::HasWindow() const {
    return GameWindow != nullptr;
}

bool GameScreen::IsReady() const {
    return GameWindow != nullptr && GameAnchor.x != 0 && GameAnchor.y != 0;
}

bool GameScreen::IsGameForeground() const {
    return IsReady() && ::GetForegroundWindow() == GameWindow;
}

void GameScreen::BringToFront() const {
    ::SetForegroundWindow(GameWindow);
}

bool GameScreen::FindGameWindow() {
    GameWindow = nullptr;
    HWND desktop = ::GetDesktopWindow();
    if (LockedGameWindow && ::IsWindow(LockedGameWindow) && ::IsWindowVisible(LockedGameWindow) &&
        !::IsIconic(LockedGameWindow) && LockedGameWindow != desktop) {
        GameWindow = LockedGameWindow;
        return true;
    }
    std::vector<HWND> candidates;
    CollectTopWindows(&candidates);
    for (HWND candidate : candidates) {
        if (candidate == MainWindow || candidate == desktop) continue;
        GameWindow = candidate;
        break;
    }
    const bool anchorKnown = !PointEqual(GameAnchor, Point{0, 0});
    if (anchorKnown && !LockedGameWindow && GameWindow) {
        const POINT at = ScreenPointOfWindowPoint(GameWindow, GameAnchor.x, GameAnchor.y);
        if (GetTopLevelAncestor(::WindowFromPoint(at)) == GameWindow) LockedGameWindow = GameWindow;
    }
    if (anchorKnown && LockedGameWindow != GameWindow) {
        LockedGameWindow = nullptr;
        GameWindow = nullptr;
        return false;
    }
    return GameWindow != nullptr;
}

void GameScreen::ResetZoom() {
    const std::string name = ClassNameOf(GameWindow);
    const bool qualifies = Contains(name, "IEFrame") || Contains(name, "Chrome_WidgetWin_1") ||
                           Contains(name, "MozillaWindowClass") || IsEdgeFrame(GameWindow, name);
    if (!qualifies) return;
    SendKey(VK_CONTROL, false);
    SendKey(0x30, false);
    SendKey(0x30, true);
    SendKey(VK_CONTROL, true);
}

void GameScreen::ResizeGameWindow() {
    HWND window = GameWindow;
    const std::string name = ClassNameOf(window);
    if (!Contains(name, "Chrome_WidgetWin_1") && !IsEdgeFrame(window, name)) return;
    int wantedHeight = 600;
    HWND page = FindChildWindowByClass(&window, "Chrome_RenderWidgetHostHWND", false);
    if (!page) {
        page = FindChildWindowByClass(&window, "Windows.UI.Core.CoreWindow", false);
        if (!page) return;
        RECT r{};
        ::GetWindowRect(page, &r);
        // The page ends 520 pixels below the resize marker.
        wantedHeight = ResizeMarkerPoint.y + GameWindowRect.top - r.top + 520;
    }
    RECT w{}, c{};
    ::GetWindowRect(window, &w);
    ::GetWindowRect(page, &c);
    const int frameW = (w.right - w.left) - (c.right - c.left);
    const int frameH = (w.bottom - w.top) - (c.bottom - c.top);
    if (c.bottom - c.top != wantedHeight)
        ::SetWindowPos(window, nullptr, 0, 0, frameW + 848 + 5, frameH + wantedHeight, kResizeFlags);
    else if (c.right - c.left != 848)
        ::SetWindowPos(window, nullptr, 0, 0, frameW + 848, w.bottom - w.top, kResizeFlags);
}

bool GameScreen::ConfirmPlayAgain(Point at) const {
    const int x = at.x, y = at.y;
    const Rect caption{x + 35, y - 8, x + 140, y + 10};
    if (Count(GameWindow, kCaptionDark, caption, 5) < 50 && Count(GameWindow, kBlack, caption, 5) < 50) return false;
    const Rect below{x + 20, y + 12, x + 30, y + 28}, above{x + 20, y - 23, x + 30, y - 7};
    if (Count(GameWindow, kPlayAgainOrange, below, MatchTolerance) < 10 &&
        Count(GameWindow, kPlayAgainOrange, above, MatchTolerance) < 10)
        return false;
    return true;
}

bool GameScreen::SearchAnchor(const Rect& region, int32_t windowWidth) {
    Point at;
    auto found = [&](uint16_t id) {
        if (!Find(GameWindow, id, region, &at)) return false;
        LastAnchorMatch = at;
        return true;
    };
    MatchTolerance = 35;
    GameAreaInLeftThird = 0;
    for (uint16_t id : {998, 997, 996}) {
        if (!found(id)) continue;
        // Only the first play-again cap found is confirmed.
        if (ConfirmPlayAgain(at)) {
            GameAreaInLeftThird = at.x < windowWidth / 3;
            GameAnchor = at;
            return true;
        }
        break;
    }
    MatchTolerance = 25;
    if (found(157)) {
        GameAnchor = at;
        InGame = 1;
        return true;
    }
    for (uint16_t id : {166, 169, 172, 175}) {
        if (found(id)) {
            GameAnchor = at;
            return true;
        }
    }
    if (found(176)) {
        GameAnchor = {at.x - 193, at.y + 7};
        return true;
    }
    if (found(185)) {
        GameAnchor = at;
        return true;
    }
    return false;
}

bool GameScreen::FindGame() {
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
    if (NewWindowPending && ::GetForegroundWindow() == GameWindow &&
        static_cast<uint32_t>(::GetTickCount() - NewWindowTick) >= 3000) {
        NewWindowPending = 0;
        ResetZoom();
    } else if (ResizePending && ::IsWindow(GameWindow)) {
        ResizeGameWindow();
    }
    SearchPhase = NextSearchPhase(SearchPhase, GameFound != 0);
    LastGameWindow = GameWindow;
    const Rect region = AnchorSearchRegion(SearchPhase, width, height, LastAnchorMatch);

    SnapshotWindow(GameWindow, &WindowSnapshot);

    const Rect whole = NormalizeRectToOrigin(GameWindowRect);
    POINT marker{};
    MatchTolerance = 25;
    ResizePending =
        FindResourceTemplateTolerant(GameWindow, 988, &marker, whole.right - 55, 70, whole.right, 375, false, false, 15);
    MatchTolerance = 0;
    if (ResizePending) ResizeMarkerPoint = ToPoint(marker);

    if (!SearchAnchor(region, width)) {
        GapShotSeen = 0;
        GameAnchor = {0, 0};
        GameFound = 0;
        MatchTolerance = 0;
        return false;
    }
    SetLayout();
    GameFound = 1;
    MatchTolerance = 0;
    return true;
}

// ---- Element detectors ----

bool GameScreen::FindFirst(std::initializer_list<uint16_t> ids, const Rect& r, Point* at) const {
    for (uint16_t id : ids)
        if (Find(GameWindow, id, r, at)) return true;
    return false;
}

char GameScreen::DetectSimple(std::initializer_list<uint16_t> ids, int32_t element) {
    Point at;
    MatchTolerance = 25;
    const bool found = FindFirst(ids, ElementRects[element], &at);
    MatchTolerance = 0;
    return found ? 'X' : '.';
}

char GameScreen::DetectGemSpot(uint16_t id, int32_t element) {
    Point at;
    const Rect& r = ElementRects[element];
    MatchTolerance = 35;
    const bool found = Find(GameWindow, id, r, &at);
    MatchTolerance = 0;
    if (found) return 'X';
    // The spot's usual patch is gone: something to shoot at lies there.
    GemTargetPoint = RectCentre(r.left, r.top, r.right, r.bottom);
    return '.';
}

char GameScreen::DetectElement13() {
    return DetectSimple({186, 187}, ElementButton13);
}

char GameScreen::DetectElement14() {
    Point at;
    MatchTolerance = 25;
    const bool found = FindFirst({173, 174}, ElementRects[ElementButton14], &at);
    MatchTolerance = 0;
    if (!found) return '.';
    ElementRects[ElementButton14] = {at.x - 5, at.y - 9, at.x + 78, at.y + 11};
    return 'X';
}

char GameScreen::DetectElement15() {
    return DetectSimple({170, 171}, ElementButton15);
}
char GameScreen::DetectElement16() {
    return DetectSimple({167, 168}, ElementButton16);
}

char GameScreen::DetectElement17() {
    Rect& r = ElementRects[ElementPlayAgain];
    Point at;
    MatchTolerance = 25;
    if (FindFirst({177, 178}, r, &at)) {
        r = {at.x + 15, at.y - 9, at.x + 93, at.y + 13};
        MatchTolerance = 0;
        return 'X';
    }
    if (FindFirst({203}, r, &at)) {
        r = {at.x - 33, at.y - 9, at.x + 33, at.y + 9};
        MatchTolerance = 0;
        return 'X';
    }
    MatchTolerance = 35;
    const int32_t ox = GameAnchor.x, oy = GameAnchor.y;
    r = {ox - 82, oy - 66, ox + 216, oy + 86};
    const bool confirmed = FindFirst({998, 997, 996}, r, &at) && ConfirmPlayAgain(at);
    MatchTolerance = 0;
    if (!confirmed) return '.';
    r = {at.x + 30, at.y - 12, at.x + 152, at.y + 15};
    return 'X';
}

char GameScreen::DetectElement19() {
    return DetectSimple({206}, ElementFruitMarker19);
}
char GameScreen::DetectElement20() {
    return DetectSimple({209}, ElementFruitMarker20);
}
char GameScreen::DetectElement21() {
    return DetectGemSpot(207, ElementGemSpot21);
}
char GameScreen::DetectElement22() {
    return DetectGemSpot(208, ElementGemSpot22);
}
char GameScreen::DetectElement23() {
    return DetectGemSpot(210, ElementGemSpot23);
}
char GameScreen::DetectElement24() {
    return DetectGemSpot(211, ElementGemSpot24);
}
char GameScreen::DetectElement25() {
    return DetectGemSpot(212, ElementGemSpot25);
}
char GameScreen::DetectElement26() {
    return DetectSimple({213}, ElementGemWait);
}

// ---- Screen reading ----

StateString GameScreen::ReadScreen() {
    GemTargetPoint = {-1, -1};
    InGame = 0;
    if (!FindGame()) return BlankStateString;
    if (!ScreenLastState) ScreenLastState = BlankStateString;
    if (IsMouseButtonDown(0)) return *ScreenLastState;

    StateString state = BlankStateString;
    SetState(state, 13, DetectElement13());
    SetState(state, 14, DetectElement14());
    SetState(state, 15, DetectElement15());
    SetState(state, 16, DetectElement16());
    SetState(state, 17, DetectElement17());
    if (InGame) {
        if (PlayForFruits) {
            SetState(state, 20, DetectElement20());
            SetState(state, 19, DetectElement19());
        }
        if (At(state, 19) == 'X') {
            SetState(state, 21, DetectElement21());
            SetState(state, 22, DetectElement22());
        }
        if (At(state, 20) == 'X') {
            SetState(state, 26, DetectElement26());
            SetState(state, 23, DetectElement23());
            SetState(state, 24, DetectElement24());
            SetState(state, 25, DetectElement25());
        }
        if (PlayForGapShots && !GapShotSeen) {
            if (Count(GameWindow, RGB(255, 79, 11), BoardArea, 5) > 5) GapShotSeen = 1;
        }
        const bool waitForGem = PlayForFruits && At(state, 26) == 'X' && PointEqual(GemTargetPoint, Point{-1, -1});
        if (waitForGem || (PlayForGapShots && !GapShotSeen)) {
            SameColourPixels.clear();
            OtherColourPixels.clear();
        } else {
            const int32_t colour = GetShotColour();
            CollectColourPixels(colour, &SameColourPixels);
        }
        UpdateBoardImage(BoardArea);
    } else {
        GapShotSeen = 0;
    }
    ScreenLastState = state;
    CaptureElementImages(state);
    return state;
}

int32_t GameScreen::GetShotColour() {
    HBITMAP captured = nullptr;
    CaptureRect(GameWindow, BoardArea.left, BoardArea.top, BoardArea.right, BoardArea.bottom, &captured, false);
    BitmapHandle capture(captured);
    HBITMAP masked = nullptr;
    MaskColour(capture.Get(), ShooterMarkerColour, kBlack, &masked, 3);
    BitmapHandle mask(masked);
    const Rect box = BoundingBoxOfLitPixels(mask.Get());
    if (RectEqual(box, Rect{-1, -1, -1, -1})) return 0;
    ShooterPoint = ShooterFromMarkerBox(box, {BoardArea.left, BoardArea.top});
    const Point s = ShooterPoint;
    const Point q = FindBallColour({s.x - 30, s.y - 30, s.x + 30, s.y + 30});
    if (PointEqual(q, Point{-1, -1})) return 0;
    HWND window = GameWindow;
    const ColourCounter count = [window](CxColorRef colour, int32_t tolerance, const Rect& r) {
        return static_cast<uint32_t>(Count(window, colour, r, tolerance));
    };
    return ChooseShotColour(count, s, q, PreviousBallColour);
}

Point GameScreen::FindBallColour(const Rect& r) {
    MatchTolerance = 65;
    for (const BallTemplateRef& t : BallTemplateOrder) {
        Point at;
        if (!Find(GameWindow, t.resourceId, r, &at)) continue;
        MatchTolerance = 0;
        if (CurrentBallColour != t.colour) {
            PreviousBallColour = CurrentBallColour;
            CurrentBallColour = t.colour;
        }
        return at;
    }
    MatchTolerance = 0;
    return {-1, -1};
}

void GameScreen::CollectColourPixels(int32_t colour, std::vector<Point>* out) {
    if (out) out->clear();
    OtherColourPixels.clear();
    if (!out || colour < 1 || colour > 5) return;
    HBITMAP captured = nullptr;
    CaptureRect(GameWindow, BoardArea.left, BoardArea.top, BoardArea.right, BoardArea.bottom, &captured, false);
    BitmapHandle capture(captured);
    auto collect = [&](int32_t c, std::vector<Point>* into) {
        HBITMAP masked = nullptr;
        MaskColour(capture.Get(), BallColourTable[c], kBlack, &masked, 15);
        BitmapHandle mask(masked);
        CollectLitPixels(mask.Get(), into, false);
    };
    collect(colour, out);
    for (int32_t other = 1; other <= 5; ++other)
        if (other != colour) collect(other, &OtherColourPixels);
}

void GameScreen::UpdateBoardImage(const Rect& r) {
    BoardImageRect = r;
    HBITMAP captured = nullptr;
    CaptureRect(GameWindow, r.left, r.top, r.right, r.bottom, &captured, false);
    BoardImage.Attach(captured);
}

void GameScreen::CaptureElementImages(StateString state) {
    for (int32_t i = 0; i < kElementCount; ++i) {
        if (At(state, i) != 'X' || ElementThumbnails[i].GetSafeHandle()) continue;
        const Rect& r = ElementRects[i];
        HBITMAP captured = nullptr;
        CaptureRect(GameWindow, r.left, r.top, r.right, r.bottom, &captured, false);
        ElementThumbnails[i].Attach(captured);
    }
}

// ---- Action execution ----

bool GameScreen::ExecuteActions(const ActionList& actions) {
    ScreenActionTarget target(*this);
    return RunActions(actions, target);
}

// ---- Score and token readers ----

int32_t GameScreen::ReadScore() {
    const int32_t ox = GameAnchor.x, oy = GameAnchor.y;
    TextReader.Init(GameWindow, ox, oy, 2002);
    const std::string text = TextReader.ReadText(Rect{ox - 203, oy - 171, ox - 106, oy - 148}, CxRgb(255, 255, 255),
                                                 CxRgb(0, 0, 0), false, 25, 1, true);
    return TextRecog::ToNumber(text);
}

int32_t GameScreen::ReadTokens() {
    const int32_t ox = GameAnchor.x, oy = GameAnchor.y;
    TextReader.Init(GameWindow, ox, oy, 2001);
    const std::string text = TextReader.ReadText(Rect{ox - 1, oy - 11, ox + 349, oy + 27}, CxRgb(36, 35, 35),
                                                 CxRgb(255, 255, 255), false, 25, 1, true);
    return TextRecog::ToNumber(text);
}
