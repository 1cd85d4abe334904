/*
 * Implements the skinned main-window base on the framework's CDialog. OnInitDialog marks the
 * window unfolded, records its client size and gives the four picture buttons their normal
 * pictures. OnMessage routes WM_PAINT, WM_SIZE and WM_ERASEBKGND to the paint and size code.
 * OnSize recomputes the five status rectangles from the client size, SetStatusText stores a text
 * and invalidates its rectangle, and OnPaint blits the skin and draws the texts over it.
 * ToggleFold moves the buttons and the bottom edge by kFoldDistance and flips Expanded, which
 * SetPlaying and OnPaint then read.
 */
#include "app/skin_dialog_win.h"

#include <iterator>

#include "app/skin_layout.h"
#include "res/resource.h"

CSkinDialog::CSkinDialog(UINT templateId, WORD skinBitmapId, CWnd* parent) : CDialog(templateId, parent) {
    // The skin is loaded once here and reused by every paint.
    SkinBitmap.LoadBitmap(skinBitmapId);
}

CSkinDialog::~CSkinDialog() = default;

void CSkinDialog::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    // Ties each button member to its template control by ID, so the later LoadBitmaps and
    // EnableWindow calls act on those controls.
    DDX_Control(dx, IDC_AUTOPLAY, AutoPlayButton);
    DDX_Control(dx, IDC_PLAY_HINT, PlayHintButton);
    DDX_Control(dx, IDC_SHOW_HINT, ShowHintButton);
    DDX_Control(dx, IDC_COLLAPSE, CollapseButton);
}

BOOL CSkinDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    // The template opens unfolded; ToggleFold reads this flag to choose its direction, and OnPaint
    // reads it to choose the skin row.
    Expanded = TRUE;
    GetClientRect(&ClientRect);
    AutoPlayButton.LoadBitmaps(IDB_AUTOPLAY_NORMAL, IDB_AUTOPLAY_HOVER, IDB_AUTOPLAY_PRESSED, IDB_AUTOPLAY_DISABLED);
    PlayHintButton.LoadBitmaps(IDB_PLAYHINT_NORMAL, IDB_PLAYHINT_HOVER, IDB_PLAYHINT_PRESSED, IDB_PLAYHINT_DISABLED);
    ShowHintButton.LoadBitmaps(IDB_SHOWHINT_NORMAL, IDB_SHOWHINT_HOVER, IDB_SHOWHINT_PRESSED, IDB_SHOWHINT_DISABLED);
    CollapseButton.LoadBitmaps(IDB_COLLAPSE_NORMAL, IDB_COLLAPSE_HOVER, IDB_COLLAPSE_PRESSED, IDB_COLLAPSE_DISABLED);
    return TRUE;
}

bool CSkinDialog::OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
    switch (msg) {
        case WM_PAINT:
            // Painting is handled here completely, so the base never paints.
            OnPaint();
            return true;
        case WM_SIZE:
            // The low word of lp carries the new client width and the high word its height.
            OnSize(static_cast<UINT>(wp), LOWORD(lp), HIWORD(lp));
            return false;  // the platform's handling goes on
        case WM_ERASEBKGND:
            // The skin covers the whole client area.
            *result = FALSE;
            return true;
    }
    // Every other message goes to the base dialog.
    return CDialog::OnMessage(msg, wp, lp, result);
}

void CSkinDialog::SetPlaying(BOOL playing) {
    if (playing) {
        // While playing, the AutoPlay button shows the stop pictures.
        AutoPlayButton.LoadBitmaps(IDB_STOP_NORMAL, IDB_STOP_HOVER, IDB_STOP_PRESSED, IDB_STOP_DISABLED);
        ShowHintButton.EnableWindow(FALSE);
        PlayHintButton.EnableWindow(FALSE);
    } else {
        AutoPlayButton.LoadBitmaps(IDB_AUTOPLAY_NORMAL, IDB_AUTOPLAY_HOVER, IDB_AUTOPLAY_PRESSED, IDB_AUTOPLAY_DISABLED);
        // Show Hint comes back only when the board is unfolded, matching ToggleFold's rule.
        ShowHintButton.EnableWindow(Expanded ? TRUE : FALSE);
        PlayHintButton.EnableWindow(TRUE);
    }
    // Flushes any pending paint, then queues a full repaint so the swapped pictures appear.
    UpdateWindow();
    Invalidate(TRUE);
}

void CSkinDialog::SetExpanded(BOOL expanded) {
    if (expanded)
        CollapseButton.LoadBitmaps(IDB_COLLAPSE_NORMAL, IDB_COLLAPSE_HOVER, IDB_COLLAPSE_PRESSED, IDB_COLLAPSE_DISABLED);
    else
        CollapseButton.LoadBitmaps(IDB_EXPAND_NORMAL, IDB_EXPAND_HOVER, IDB_EXPAND_PRESSED, IDB_EXPAND_DISABLED);
    UpdateWindow();
    Invalidate(TRUE);
}

void CSkinDialog::ToggleFold(BOOL playing) {
    RECT window{};
    ::GetWindowRect(m_hWnd, &window);
    static constexpr int kButtons[] = {IDC_AUTOPLAY, IDC_SHOW_HINT, IDC_PLAY_HINT, IDC_COLLAPSE};
    RECT buttons[std::size(kButtons)] = {};
    for (size_t i = 0; i < std::size(kButtons); ++i) {
        ::GetWindowRect(GetDlgItem(kButtons[i]), &buttons[i]);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&buttons[i]), 2);
    }
    // Set on every fold, so OnPaint always knows which skin row to start from while folded.
    CollapseOffset = kFoldDistance;
    // An unfolded window folds and a folded one unfolds.
    const bool fold = Expanded != FALSE;
    // For example, folding gives a shift of -232: a button at top 300 moves to 68 and the window
    // loses 232 pixels of height. The miniature board is hidden on folding and shown on unfolding.
    const int shift = fold ? -kFoldDistance : kFoldDistance;
    ::ShowWindow(GetDlgItem(IDC_BOARD_DISPLAY), fold ? SW_HIDE : SW_SHOW);
    for (size_t i = 0; i < std::size(kButtons); ++i) {
        const RECT& r = buttons[i];
        ::MoveWindow(GetDlgItem(kButtons[i]), r.left, r.top + shift, r.right - r.left, r.bottom - r.top, TRUE);
    }
    // Keeps the window's position and changes only its height by the shift.
    MoveWindow(window.left, window.top, window.right - window.left, window.bottom - window.top + shift, TRUE);
    // Show Hint is enabled only when unfolding while nothing plays.
    ShowHintButton.EnableWindow(fold || playing ? FALSE : TRUE);
    CollapseButton.SetWindowText(fold ? "Expand" : "Collapse");
    // Expanded is flipped only after the moves, because the direction was read from its old value.
    Expanded = fold ? FALSE : TRUE;
    SetExpanded(Expanded);
}

BOOL CSkinDialog::SetStatusText(int slot, const char* text, BOOL redraw) {
    // The slot is checked before it indexes the five-element arrays.
    if (!IsStatusLine(slot)) return FALSE;
    StatusTexts[slot] = text ? text : "";
    // Without a window there is nothing to redraw (a null window would invalidate every window).
    if (redraw && m_hWnd) InvalidateRect(&StatusRects[slot], TRUE);
    return TRUE;
}

void CSkinDialog::CreateSkinFont(std::string faceName, int points, BOOL bold, BYTE italic) {
    // The old font is destroyed before its replacement is created.
    TextFont.reset();
    // A 10-point face gives a height of -MulDiv(10, 96, 72) = -13; the negative height asks GDI
    // for the character height rather than the cell height.
    TextFont = std::make_unique<CFont>();
    // Pixel sizes are fixed to 96 dots per inch, whatever the screen's resolution.
    TextFont->CreateFont(-::MulDiv(points, 96, 72), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, italic, FALSE, FALSE, DEFAULT_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, DEFAULT_PITCH | FF_DONTCARE, faceName.c_str());
}

void CSkinDialog::OnPaint() {
    CPaintDC dc(m_hWnd);
    MemoryDC skin(dc);
    skin.SelectBitmap(SkinBitmap.GetSafeHandle());
    // The client size is re-read on every paint so the blit covers the current area.
    GetClientRect(&ClientRect);
    ::BitBlt(dc, 0, 0, ClientRect.right - ClientRect.left, ClientRect.bottom - ClientRect.top, skin.Get(), 0,
             Expanded ? 0 : CollapseOffset, SRCCOPY);
    // The font is created on the first paint with Arial at 10 points, normal weight.
    if (!TextFont) CreateSkinFont("Arial", 10, FALSE, FALSE);
    SelectObjectGuard font(dc, TextFont->GetSafeHandle());
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(255, 255, 255));
    // Slots 0 and 1 lie on the dark bottom strip and are drawn in white; slots 2 to 4 are drawn in
    // black.
    for (int slot = 0; slot < 2; ++slot) ::DrawTextA(dc, StatusTexts[slot].c_str(), -1, &StatusRects[slot], DT_SINGLELINE);
    ::SetTextColor(dc, RGB(0, 0, 0));
    for (int slot = 2; slot < 5; ++slot) ::DrawTextA(dc, StatusTexts[slot].c_str(), -1, &StatusRects[slot], DT_SINGLELINE);
}

void CSkinDialog::OnSize(UINT, int, int height) {
    // A minimized window reports a height of 0; returning early keeps the rectangles of the last
    // real size.
    if (height < 1) return;
    GetClientRect(&ClientRect);
    const int32_t w = ClientRect.right - ClientRect.left;
    const int32_t h = ClientRect.bottom - ClientRect.top;
    for (int slot = 0; slot < kStatusLineCount; ++slot) {
        // The rectangles depend only on the client size, so they are rebuilt after each resize,
        // including a fold.
        const SkinRect r = StatusLineRect(slot, w, h);
        StatusRects[slot] = RECT{r.left, r.top, r.right, r.bottom};
    }
}
