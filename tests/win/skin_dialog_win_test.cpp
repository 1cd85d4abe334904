// The skinned dialog and its picture buttons on a real dialog: what reaches the screen is read back
// and compared with the resource pictures.
#include "app/skin_dialog_win.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/bitmap_button_win.h"
#include "app/skin_layout.h"
#include "res/resource.h"
#include "screen/mouse_win.h"
#include "tests/win/dib.h"
#include "tests/win/skin_test_resource.h"
#include "tests/win/test_window.h"

namespace {

constexpr int kSkinWidth = 227;
constexpr int kSkinHeight = 328;
constexpr POINT kDialogAt{120, 90};

// The buttons' pixel places in the main window (left, top; 100 x 30 each).
struct ButtonPlace {
    int id;
    int x, y;
};
constexpr ButtonPlace kPlaces[] = {
    {IDC_SHOW_HINT, 12, 236}, {IDC_PLAY_HINT, 12, 267}, {IDC_AUTOPLAY, 117, 236}, {IDC_COLLAPSE, 116, 267}};

std::unique_ptr<Dib32> Resource(WORD id, int width, int height) {
    CBitmap bitmap;
    bitmap.LoadBitmap(id);
    return CopyOf(bitmap, width, height);
}

bool Inside(const RECT& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Pixels of `shown` at (x, y, w, h) that differ from `picture` at (px, py).
int Differences(const Dib32& shown, int x, int y, const Dib32& picture, int px, int py, int w, int h) {
    int differ = 0;
    for (int dy = 0; dy < h; ++dy)
        for (int dx = 0; dx < w; ++dx) differ += shown.At(x + dx, y + dy) != picture.At(px + dx, py + dy);
    return differ;
}

int Brightness(COLORREF c) {
    return (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3;
}

// The skinned dialog as the main window uses it, with its protected state open to the tests.
class TestSkinDialog : public CSkinDialog {
public:
    explicit TestSkinDialog(CWnd* parent = nullptr) : CSkinDialog(IDD_SKIN_TEST, IDB_SKIN, parent) {}

    using CSkinDialog::AutoPlayButton;
    using CSkinDialog::ClientRect;
    using CSkinDialog::CollapseButton;
    using CSkinDialog::CollapseOffset;
    using CSkinDialog::Expanded;
    using CSkinDialog::PlayHintButton;
    using CSkinDialog::ShowHintButton;
    using CSkinDialog::StatusRects;
    using CSkinDialog::StatusTexts;
    using CSkinDialog::TextFont;

    std::vector<UINT> clicks;
    // Run modally: after this many timer ticks (20 ms) the dialog ends itself.
    int ticksToRun = 0;
    bool tooltipsMadeAndOff = false;
    // On the last tick: end with 42, or else close the window as its close box does.
    bool closeOnLastTick = false;
    bool ownerDisabledWhileRunning = false;
    // False: the dialog keeps its template's size and place.
    bool placeAsMainWindow = true;

    // The main window's client size and button places at 96 dots per inch.
    BOOL OnInitDialog() override {
        CSkinDialog::OnInitDialog();
        if (!placeAsMainWindow) return TRUE;
        RECT outer{0, 0, kSkinWidth, kSkinHeight};
        ::AdjustWindowRectEx(&outer, static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE)), FALSE,
                             static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_EXSTYLE)));
        ::SetWindowPos(m_hWnd, HWND_TOPMOST, kDialogAt.x, kDialogAt.y, outer.right - outer.left, outer.bottom - outer.top,
                       SWP_NOACTIVATE);
        for (const ButtonPlace& place : kPlaces) ::MoveWindow(GetDlgItem(place.id), place.x, place.y, 100, 30, TRUE);
        if (ticksToRun > 0) ::SetTimer(m_hWnd, 1, 20, nullptr);
        return TRUE;
    }

protected:
    bool OnCommand(UINT id, UINT code, HWND control) override {
        if (code == BN_CLICKED && id >= IDC_AUTOPLAY && id <= IDC_COLLAPSE) {
            clicks.push_back(id);
            return true;
        }
        return CSkinDialog::OnCommand(id, code, control);
    }
    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override {
        if (msg == WM_TIMER && wp == 1 && --ticksToRun == 0) {
            ::KillTimer(m_hWnd, 1);
            OnLastTick();
            return true;
        }
        return CSkinDialog::OnMessage(msg, wp, lp, result);
    }

private:
    void OnLastTick() {
        // Every button has had messages through the modal loop by now (its paint at least), so
        // each has made its tooltip, owned by the dialog and never shown.
        struct Found {
            HWND dialog;
            int tips = 0, shown = 0;
        } found{m_hWnd};
        ::EnumThreadWindows(
            ::GetCurrentThreadId(),
            [](HWND window, LPARAM lp) WINAPI -> BOOL {
                auto* f = reinterpret_cast<Found*>(lp);
                char name[64] = {};
                ::GetClassNameA(window, name, sizeof(name));
                if (std::string(name) == TOOLTIPS_CLASSA && ::GetWindow(window, GW_OWNER) == f->dialog) {
                    ++f->tips;
                    f->shown += ::IsWindowVisible(window) != FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&found));
        tooltipsMadeAndOff = found.tips == 4 && found.shown == 0;
        ownerDisabledWhileRunning = m_pParentWnd && !::IsWindowEnabled(m_pParentWnd->m_hWnd);
        if (closeOnLastTick)
            ::PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
        else
            EndDialog(42);
    }
};

class SkinDialogWin : public ::testing::Test {
protected:
    void SetUp() override {
        skin_ = Resource(IDB_SKIN, kSkinWidth, kSkinHeight);
        ASSERT_TRUE(dialog_.Create());
        ::ShowWindow(dialog_.m_hWnd, SW_SHOW);
        ::SetForegroundWindow(dialog_.m_hWnd);
        Settle();
    }
    void TearDown() override {
        ::ReleaseCapture();
        MoveMouseAbsolute(5, 5);
        Settle();
    }

    HWND Button(int id) const { return ::GetDlgItem(dialog_.m_hWnd, id); }
    POINT ButtonCentre(int id) const {
        RECT r;
        ::GetWindowRect(Button(id), &r);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    void MoveTo(POINT p) {
        MoveMouseAbsolute(p.x, p.y);
        Settle();
    }
    void LeftButton(bool down) {
        SendLeftButton(down);
        Settle();
    }
    // The button's picture on screen against a resource picture: the number of differing pixels.
    int ButtonDiffers(int id, WORD pictureId) {
        auto shown = ClientPixels(dialog_.m_hWnd);
        auto picture = Resource(pictureId, 100, 30);
        RECT r;
        ::GetWindowRect(Button(id), &r);
        ::MapWindowPoints(nullptr, dialog_.m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        return Differences(*shown, r.left, r.top, *picture, 0, 0, 100, 30);
    }

    std::unique_ptr<Dib32> skin_;
    TestSkinDialog dialog_;
};

TEST_F(SkinDialogWin, SkinCoversTheClientAreaAndButtonsShowTheirNormalPictures) {
    ASSERT_EQ(dialog_.ClientRect.right, kSkinWidth);
    ASSERT_EQ(dialog_.ClientRect.bottom, kSkinHeight);
    auto shown = ClientPixels(dialog_.m_hWnd);
    // Everywhere but on the buttons the skin shows 1:1 (no status text yet).
    int differ = 0;
    for (int y = 0; y < kSkinHeight; ++y)
        for (int x = 0; x < kSkinWidth; ++x) {
            bool onButton = false;
            for (const ButtonPlace& place : kPlaces) onButton |= Inside({place.x, place.y, place.x + 100, place.y + 30}, x, y);
            if (!onButton) differ += shown->At(x, y) != skin_->At(x, y);
        }
    EXPECT_EQ(differ, 0);
    // "Show Hint" is the template's default push button: bound hovering, the pictures clear it.
    EXPECT_EQ(ButtonDiffers(IDC_SHOW_HINT, IDB_SHOWHINT_NORMAL), 0);
    EXPECT_EQ(ButtonDiffers(IDC_PLAY_HINT, IDB_PLAYHINT_NORMAL), 0);
    EXPECT_EQ(ButtonDiffers(IDC_AUTOPLAY, IDB_AUTOPLAY_NORMAL), 0);
    EXPECT_EQ(ButtonDiffers(IDC_COLLAPSE, IDB_COLLAPSE_NORMAL), 0);
    EXPECT_TRUE(dialog_.Expanded);
}

TEST_F(SkinDialogWin, StatusLinesAreDrawnInTheirRectanglesAndColours) {
    const RECT expected[] = {
        {9, 307, 152, 324}, {168, 309, 227, 324}, {9, 190, 111, 203}, {112, 190, 222, 203}, {9, 203, 222, 218}};
    for (int slot = 0; slot < 5; ++slot) EXPECT_TRUE(EqualRect(&dialog_.StatusRects[slot], &expected[slot])) << slot;

    const char* texts[] = {"Monitoring game...", "01:02:03", "Games: 1234567890123456789012", "HiScore: 8", "Tokens: 5"};
    for (int slot = 0; slot < 5; ++slot) ASSERT_TRUE(dialog_.SetStatusText(slot, texts[slot], TRUE));
    Settle();
    auto shown = ClientPixels(dialog_.m_hWnd);
    for (int slot = 0; slot < 5; ++slot) {
        // Text pixels: much brighter than the dark strip (lines 0, 1) or much darker than the band.
        const bool white = slot < 2;
        int ink = 0;
        const RECT& r = expected[slot];
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const int b = Brightness(shown->At(x, y));
                ink += white ? b > 200 : b < 60;
            }
        EXPECT_GT(ink, 10) << slot;
    }
    // Nothing is drawn outside the rectangles: the long games text is cut at its right edge, and the
    // rest of the skin is untouched.
    int outside = 0;
    for (int y = 0; y < kSkinHeight; ++y)
        for (int x = 0; x < kSkinWidth; ++x) {
            bool covered = false;
            for (const RECT& r : expected) covered |= Inside(r, x, y);
            for (const ButtonPlace& place : kPlaces) covered |= Inside({place.x, place.y, place.x + 100, place.y + 30}, x, y);
            if (!covered) outside += shown->At(x, y) != skin_->At(x, y);
        }
    EXPECT_EQ(outside, 0);
    // The games text reaches its rectangle's right edge, so it was cut there, not wrapped.
    int inkAtEdge = 0;
    for (int y = 190; y < 203; ++y)
        for (int x = 100; x < 111; ++x) inkAtEdge += Brightness(shown->At(x, y)) < 60;
    EXPECT_GT(inkAtEdge, 0);
}

TEST_F(SkinDialogWin, SetStatusTextRefusesOtherSlotsAndInvalidatesOnlyItsLine) {
    ASSERT_TRUE(dialog_.SetStatusText(3, "HiScore: 0", TRUE));
    Settle();
    const struct {
        int slot;
        const char* text;
        BOOL result;
    } cases[] = {{5, "x", FALSE}, {-1, "x", FALSE}, {4, nullptr, TRUE}, {3, "HiScore: 9", TRUE}};
    for (const auto& c : cases) {
        ASSERT_FALSE(::GetUpdateRect(dialog_.m_hWnd, nullptr, FALSE));
        EXPECT_EQ(dialog_.SetStatusText(c.slot, c.text, TRUE), c.result) << c.slot;
        RECT update{};
        const BOOL dirty = ::GetUpdateRect(dialog_.m_hWnd, &update, FALSE);
        if (!c.result) {
            EXPECT_FALSE(dirty) << c.slot;
        } else {
            EXPECT_TRUE(dirty && EqualRect(&update, &dialog_.StatusRects[c.slot])) << c.slot;
            EXPECT_EQ(dialog_.StatusTexts[c.slot], c.text ? c.text : "") << c.slot;
        }
        Settle();
    }
    EXPECT_EQ(dialog_.StatusTexts[3], "HiScore: 9");
}

TEST_F(SkinDialogWin, TheFirstPaintMakesTheFontAndLaterPaintsKeepIt) {
    TestSkinDialog hidden;  // created but never shown: no paint yet
    ASSERT_TRUE(hidden.Create());
    EXPECT_FALSE(hidden.TextFont);
    ASSERT_TRUE(dialog_.TextFont);
    const HFONT first = dialog_.TextFont->GetSafeHandle();
    LOGFONTA font{};
    ASSERT_TRUE(::GetObjectA(first, sizeof(font), &font));
    EXPECT_EQ(font.lfHeight, -13);
    EXPECT_EQ(font.lfWeight, 400);
    EXPECT_EQ(std::string(font.lfFaceName), "Arial");
    ::RedrawWindow(dialog_.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Settle();
    EXPECT_EQ(dialog_.TextFont->GetSafeHandle(), first);
}

TEST(SkinDialogSize, ATextSetBeforeTheWindowExistsIsKeptAndRedrawsNothing) {
    TestWindow other(RECT{500, 100, 700, 300});
    TestSkinDialog dialog;
    ASSERT_FALSE(::GetUpdateRect(other.hwnd(), nullptr, FALSE));
    EXPECT_TRUE(dialog.SetStatusText(2, "Games: 0", TRUE));
    EXPECT_FALSE(::GetUpdateRect(other.hwnd(), nullptr, FALSE));
    EXPECT_EQ(dialog.StatusTexts[2], "Games: 0");
}

TEST(SkinDialogSize, TheRectanglesComeFromTheClientSizeTheWindowIsCreatedWith) {
    // Not resized after creation: the size it was created with still places the lines.
    TestSkinDialog dialog;
    dialog.placeAsMainWindow = false;
    ASSERT_TRUE(dialog.Create());
    RECT client;
    ::GetClientRect(dialog.m_hWnd, &client);
    ASSERT_GT(client.bottom, 0);
    for (int slot = 0; slot < 5; ++slot) {
        const SkinRect r = StatusLineRect(slot, client.right, client.bottom);
        const RECT expected{r.left, r.top, r.right, r.bottom};
        EXPECT_TRUE(EqualRect(&dialog.StatusRects[slot], &expected)) << slot;
    }
}

TEST_F(SkinDialogWin, FoldedTheSkinIsDrawnFromTheFoldRowAndTheLinesKeepTheirPlace) {
    ASSERT_TRUE(dialog_.SetStatusText(0, "Playing...", TRUE));
    dialog_.ToggleFold(FALSE);
    Settle();
    RECT client;
    ::GetClientRect(dialog_.m_hWnd, &client);
    ASSERT_EQ(client.bottom, kSkinHeight - kFoldDistance);
    auto shown = ClientPixels(dialog_.m_hWnd);
    // Row 0 (above the buttons) is skin row 232, the fold distance; the activity line sits on the
    // dark strip.
    EXPECT_EQ(Differences(*shown, 0, 0, *skin_, 0, kFoldDistance, kSkinWidth, 1), 0);
    const RECT activity = dialog_.StatusRects[0];
    EXPECT_EQ(activity.top, kSkinHeight - kFoldDistance - 21);
    int ink = 0;
    for (int y = activity.top; y < activity.bottom; ++y)
        for (int x = activity.left; x < activity.right; ++x) ink += Brightness(shown->At(x, y)) > 200;
    EXPECT_GT(ink, 10);
    EXPECT_EQ(ButtonDiffers(IDC_COLLAPSE, IDB_EXPAND_NORMAL), 0);
    dialog_.ToggleFold(FALSE);
    Settle();
    EXPECT_EQ(ButtonDiffers(IDC_COLLAPSE, IDB_COLLAPSE_NORMAL), 0);
    EXPECT_EQ(ClientPixels(dialog_.m_hWnd)->At(3, 3), skin_->At(3, 3));
}

TEST_F(SkinDialogWin, EachFoldTogglesAndTwoGiveTheWindowBack) {
    // The miniature board's control, which the main window's template has and this one has not.
    HWND board = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 8, 11, 220, 180, dialog_.m_hWnd,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_BOARD_DISPLAY)), nullptr, nullptr);
    ASSERT_NE(board, nullptr);
    RECT unfolded;
    ::GetWindowRect(dialog_.m_hWnd, &unfolded);
    const struct {
        BOOL playing;
        bool folded, showHintEnabled;
        const char* collapseText;
    } steps[] = {
        {FALSE, true, false, "Expand"},
        {TRUE, false, false, "Collapse"},  // unfolded while autoplay runs: Show Hint stays off
        {TRUE, true, false, "Expand"},
        {FALSE, false, true, "Collapse"},
    };
    for (const auto& step : steps) {
        const std::string name = std::string(step.folded ? "fold" : "unfold") + (step.playing ? " playing" : " stopped");
        dialog_.ToggleFold(step.playing);
        const int shift = step.folded ? -kFoldDistance : 0;
        EXPECT_EQ(dialog_.Expanded, step.folded ? FALSE : TRUE) << name;
        EXPECT_EQ(dialog_.CollapseOffset, kFoldDistance) << name;
        RECT window;
        ::GetWindowRect(dialog_.m_hWnd, &window);
        EXPECT_TRUE(window.left == unfolded.left && window.top == unfolded.top && window.right == unfolded.right &&
                    window.bottom == unfolded.bottom + shift)
            << name << ": bottom " << window.bottom;
        for (const ButtonPlace& place : kPlaces) {
            RECT r;
            ::GetWindowRect(Button(place.id), &r);
            ::MapWindowPoints(nullptr, dialog_.m_hWnd, reinterpret_cast<POINT*>(&r), 2);
            EXPECT_TRUE(r.left == place.x && r.top == place.y + shift && r.right - r.left == 100 && r.bottom - r.top == 30)
                << name << ": button " << place.id << " at " << r.left << "," << r.top;
        }
        EXPECT_EQ(::IsWindowVisible(board) == FALSE, step.folded) << name;
        EXPECT_EQ(::IsWindowEnabled(Button(IDC_SHOW_HINT)) != FALSE, step.showHintEnabled) << name;
        char text[32] = {};
        ::GetWindowTextA(Button(IDC_COLLAPSE), text, sizeof text);
        EXPECT_STREQ(text, step.collapseText) << name;
    }
}

TEST_F(SkinDialogWin, SetPlayingSwitchesPicturesAndEnabling) {
    const struct {
        bool folded;
        BOOL playing;
        bool showHintEnabled, playHintEnabled;
        WORD autoPlayPicture, showHintPicture, playHintPicture;
    } cases[] = {
        {false, TRUE, false, false, IDB_STOP_NORMAL, IDB_SHOWHINT_DISABLED, IDB_PLAYHINT_DISABLED},
        {false, FALSE, true, true, IDB_AUTOPLAY_NORMAL, IDB_SHOWHINT_NORMAL, IDB_PLAYHINT_NORMAL},
        {true, TRUE, false, false, IDB_STOP_NORMAL, IDB_SHOWHINT_DISABLED, IDB_PLAYHINT_DISABLED},
        {true, FALSE, false, true, IDB_AUTOPLAY_NORMAL, IDB_SHOWHINT_DISABLED, IDB_PLAYHINT_NORMAL},
    };
    for (const auto& c : cases) {
        const std::string name = std::string(c.folded ? "folded" : "unfolded") + (c.playing ? " playing" : " stopped");
        if (c.folded != !dialog_.Expanded) dialog_.ToggleFold(FALSE);
        dialog_.SetPlaying(c.playing);
        Settle();  // no redraw of our own: SetPlaying's invalidation must bring the pictures
        EXPECT_EQ(IsWindowEnabled(Button(IDC_SHOW_HINT)) != FALSE, c.showHintEnabled) << name;
        EXPECT_EQ(IsWindowEnabled(Button(IDC_PLAY_HINT)) != FALSE, c.playHintEnabled) << name;
        EXPECT_TRUE(IsWindowEnabled(Button(IDC_AUTOPLAY))) << name;
        EXPECT_EQ(ButtonDiffers(IDC_AUTOPLAY, c.autoPlayPicture), 0) << name;
        EXPECT_EQ(ButtonDiffers(IDC_SHOW_HINT, c.showHintPicture), 0) << name;
        EXPECT_EQ(ButtonDiffers(IDC_PLAY_HINT, c.playHintPicture), 0) << name;
    }
}

TEST_F(SkinDialogWin, ButtonsAreOwnerDrawnWithoutTabStopAndShowAHand) {
    for (const ButtonPlace& place : kPlaces) {
        const LONG style = ::GetWindowLongA(Button(place.id), GWL_STYLE);
        EXPECT_FALSE(style & WS_TABSTOP) << place.id;
        EXPECT_EQ(style & BS_TYPEMASK, BS_OWNERDRAW) << place.id;
        EXPECT_TRUE(::SendMessageA(Button(place.id), WM_SETCURSOR, reinterpret_cast<WPARAM>(Button(place.id)),
                                   MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)))
            << place.id;
    }
    // Tab finds no button to move the focus to.
    EXPECT_EQ(::GetNextDlgTabItem(dialog_.m_hWnd, nullptr, FALSE), nullptr);
}

TEST_F(SkinDialogWin, HoverFollowsThePointerWithTheCapture) {
    const HWND autoPlay = Button(IDC_AUTOPLAY);
    MoveTo(ButtonCentre(IDC_AUTOPLAY));
    EXPECT_EQ(::GetCapture(), autoPlay);
    EXPECT_EQ(ButtonDiffers(IDC_AUTOPLAY, IDB_AUTOPLAY_HOVER), 0);
    // Onto the skin: the hover picture goes and the capture is given up.
    MoveTo({kDialogAt.x + 60, kDialogAt.y + 100});
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(ButtonDiffers(IDC_AUTOPLAY, IDB_AUTOPLAY_NORMAL), 0);
    // Back, pressed: pressed wins over hover.
    MoveTo(ButtonCentre(IDC_AUTOPLAY));
    LeftButton(true);
    EXPECT_EQ(ButtonDiffers(IDC_AUTOPLAY, IDB_AUTOPLAY_PRESSED), 0);
    // Leaving with the button held: no hover, no press shown, the capture stays.
    MoveTo({kDialogAt.x + 60, kDialogAt.y + 100});
    EXPECT_EQ(::GetCapture(), autoPlay);
    EXPECT_EQ(ButtonDiffers(IDC_AUTOPLAY, IDB_AUTOPLAY_NORMAL), 0);
    LeftButton(false);
    EXPECT_TRUE(dialog_.clicks.empty());
    EXPECT_NE(::GetCapture(), autoPlay);
}

TEST_F(SkinDialogWin, ClicksReachTheDialogAsButtonClicked) {
    for (const ButtonPlace& place : kPlaces) {
        MoveTo(ButtonCentre(place.id));
        LeftButton(true);
        LeftButton(false);
    }
    const std::vector<UINT> expected{IDC_SHOW_HINT, IDC_PLAY_HINT, IDC_AUTOPLAY, IDC_COLLAPSE};
    EXPECT_EQ(dialog_.clicks, expected);
    // Clicked, the pointer still resting on it: the last button keeps its hover picture.
    EXPECT_EQ(ButtonDiffers(IDC_COLLAPSE, IDB_COLLAPSE_HOVER), 0);
}

TEST_F(SkinDialogWin, DisabledPictureUnlessStillHovering) {
    // Disabled while hovering: hover wins until the hover is cleared.
    MoveTo(ButtonCentre(IDC_PLAY_HINT));
    ASSERT_EQ(ButtonDiffers(IDC_PLAY_HINT, IDB_PLAYHINT_HOVER), 0);
    ::EnableWindow(Button(IDC_PLAY_HINT), FALSE);
    ::InvalidateRect(Button(IDC_PLAY_HINT), nullptr, TRUE);
    Settle();
    EXPECT_EQ(ButtonDiffers(IDC_PLAY_HINT, IDB_PLAYHINT_HOVER), 0);
    // Reloading the pictures clears the hover: now the disabled picture.
    dialog_.PlayHintButton.LoadBitmaps(IDB_PLAYHINT_NORMAL, IDB_PLAYHINT_HOVER, IDB_PLAYHINT_PRESSED, IDB_PLAYHINT_DISABLED);
    ::InvalidateRect(Button(IDC_PLAY_HINT), nullptr, TRUE);
    Settle();
    EXPECT_EQ(ButtonDiffers(IDC_PLAY_HINT, IDB_PLAYHINT_DISABLED), 0);
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(SkinDialogWin, LosingTheFocusClearsTheHover) {
    MoveTo(ButtonCentre(IDC_SHOW_HINT));
    ASSERT_EQ(ButtonDiffers(IDC_SHOW_HINT, IDB_SHOWHINT_HOVER), 0);
    ::SetFocus(Button(IDC_SHOW_HINT));
    ::SetFocus(dialog_.m_hWnd);
    Settle();
    EXPECT_EQ(ButtonDiffers(IDC_SHOW_HINT, IDB_SHOWHINT_NORMAL), 0);
}

TEST(SkinDialogModal, RunsModallyUntilEndDialogWithTheButtonsTooltipsOff) {
    TestSkinDialog dialog;
    dialog.ticksToRun = 10;
    EXPECT_EQ(dialog.DoModal(), 42);
    EXPECT_TRUE(dialog.tooltipsMadeAndOff);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_EQ(dialog.AutoPlayButton.m_hWnd, nullptr);
}

TEST(SkinDialogModal, TheCloseBoxEndsItAsCancelAndTheOwnerIsEnabledAgain) {
    TestWindow ownerWindow(RECT{500, 100, 700, 300});
    CWnd owner;
    owner.m_hWnd = ownerWindow.hwnd();
    TestSkinDialog dialog(&owner);
    dialog.ticksToRun = 5;
    dialog.closeOnLastTick = true;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(dialog.ownerDisabledWhileRunning);
    EXPECT_TRUE(::IsWindowEnabled(ownerWindow.hwnd()));
    owner.m_hWnd = nullptr;
}

TEST(BitmapButtonWin, AnObjectThatGoesFirstGivesTheWindowItsProcedureBack) {
    TestWindow window(RECT{500, 100, 700, 300});
    HWND control = window.AddChild("BUTTON", "x", 10, 10, 100, 30);
    const LONG_PTR original = ::GetWindowLongPtrA(control, GWLP_WNDPROC);
    {
        CBitmapBtn button;
        ASSERT_TRUE(button.SubclassWindow(control));
        EXPECT_EQ(CWnd::FromHandlePermanent(control), &button);
        EXPECT_NE(::GetWindowLongPtrA(control, GWLP_WNDPROC), original);
        // A second object cannot take a window that is already bound.
        CBitmapBtn second;
        EXPECT_FALSE(second.SubclassWindow(control));
    }
    EXPECT_EQ(::GetWindowLongPtrA(control, GWLP_WNDPROC), original);
    EXPECT_EQ(CWnd::FromHandlePermanent(control), nullptr);
    // The control still works on its own.
    ::InvalidateRect(control, nullptr, TRUE);
    ::UpdateWindow(control);
    EXPECT_TRUE(::IsWindow(control));
}

// A window of another thread in the foreground: this program is not the active one.
class ForeignWindow {
public:
    ForeignWindow() {
        thread_ = std::thread([this] {
            TestWindow window(RECT{800, 600, 1000, 800}, WS_POPUP | WS_VISIBLE, "TarvoForeignWindow");
            ::SetForegroundWindow(window.hwnd());
            ready_ = true;
            while (!stop_) WaitPumping(10);
        });
        while (!ready_) ::Sleep(5);
        Settle();
    }
    ~ForeignWindow() {
        stop_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> ready_{false}, stop_{false};
    std::thread thread_;
};

TEST_F(SkinDialogWin, NoHoverWhileAnotherApplicationIsActive) {
    MoveTo({kDialogAt.x + 60, kDialogAt.y + 100});
    {
        ForeignWindow foreign;
        ASSERT_EQ(::GetActiveWindow(), nullptr);
        MoveTo(ButtonCentre(IDC_AUTOPLAY));
        EXPECT_EQ(::GetCapture(), nullptr);
        EXPECT_EQ(ButtonDiffers(IDC_AUTOPLAY, IDB_AUTOPLAY_NORMAL), 0);
        MoveTo({kDialogAt.x + 60, kDialogAt.y + 100});
    }
    // Ours again: the hover comes back with the next entry.
    ::SetForegroundWindow(dialog_.m_hWnd);
    Settle();
    MoveTo(ButtonCentre(IDC_AUTOPLAY));
    EXPECT_EQ(ButtonDiffers(IDC_AUTOPLAY, IDB_AUTOPLAY_HOVER), 0);
}

}  // namespace
