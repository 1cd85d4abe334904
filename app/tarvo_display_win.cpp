#include "app/tarvo_display_win.h"

#include <utility>

#include "app/settings.h"
#include "game/game_screen.h"
#include "game/game_screen_win.h"
#include "res/resource.h"

namespace {
// Where the display sits on the skin: the background is copied from here.
constexpr POINT kSkinOffset{8, 11};
}  // namespace

TarvoDisplay::TarvoDisplay() {
    ClearHints(HintPoints);
    // The display starts without a board picture, whatever a previous display left.
    BoardImage.DeleteObject();
    Background.LoadBitmap(IDB_SKIN);
    HintArrow.LoadBitmap(IDB_HINT_ARROW);
    HintFrame.LoadBitmap(IDB_HINT_FRAME);
    MarkerIndex = kMarkerArrow;
    InitPositions();
}

TarvoDisplay::~TarvoDisplay() = default;

void TarvoDisplay::SetBoardState(StateString state) {
    BoardState = std::move(state);
    InvalidateRect(nullptr, TRUE);
}

void TarvoDisplay::SetHint(const ActionList& actions) {
    MarkerIndex = kMarkerArrow;
    SetHintPoints(HintPoints, actions, TargetPoint.Load(), BoardImageRect, MarkerPoints);
    InvalidateRect(nullptr, TRUE);
}

LRESULT TarvoDisplay::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_PAINT:
            OnPaint();
            return 0;
        case WM_ERASEBKGND:
            // The paint covers the whole control; erasing first would only flicker.
            return FALSE;
        default:
            return CStatic::WindowProc(msg, wp, lp);
    }
}

void TarvoDisplay::OnPaint() {
    CBufferDC dc(m_hWnd);

    // The skin under the control.
    {
        RECT window{};
        ::GetWindowRect(m_hWnd, &window);
        MemoryDC skin(dc);
        skin.SelectBitmap(Background);
        ::BitBlt(dc, 0, 0, window.right - window.left, window.bottom - window.top, skin.Get(), kSkinOffset.x, kSkinOffset.y,
                 SRCCOPY);
    }
    if (BoardState.empty()) return;

    // A game button's picture replaces the board; else the board while the game is in play.
    const int32_t element = ThumbnailElement(BoardState);
    if (element >= 0) {
        const Point at = MarkerPoints[static_cast<size_t>(element)];
        ElementThumbnails[element].DrawTransparent(&dc, at.x, at.y);
    } else if (InGame) {
        const PictureSize size = BoardPictureSize(BoardImageRect);
        if (size.width > 0) BoardImage.StretchDrawTransparent(&dc, BoardOrigin.x, BoardOrigin.y, size.width, size.height);
    }

    const HintDraws draws = PaintHintPoints(HintPoints, AlwaysHint != 0);
    for (int32_t i = 0; i < draws.count; ++i) MarkerPicture().DrawTransparent(&dc, draws.at[i].x, draws.at[i].y);
}
