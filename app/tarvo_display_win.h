// The miniature board in the upper part of the main window: on the piece of skin behind it, the
// captured picture of a game button the last reading found, or else the last board capture scaled
// into it, and over that the blinking hint arrow. The main dialog subclasses its static control
// with it; the play controller hands it each reading and each action list. Paints off-screen.
// User-interface thread only.
#pragma once

#include <windows.h>

#include "app/tarvo_display.h"
#include "framework/gdi_win.h"
#include "framework/window_win.h"
#include "game/game_state.h"
#include "screen/transbmp_win.h"

class TarvoDisplay : public CStatic {
public:
    // Loads the skin and the hint pictures and drops any board picture left from before; creates
    // no window.
    TarvoDisplay();
    ~TarvoDisplay() override;

    // The state string of the latest reading; repaints.
    void SetBoardState(StateString state);
    // The hint of an engine action list (see SetHintPoints); repaints.
    void SetHint(const ActionList& actions);

    static void ClearHints(HintArray& hints) { ::ClearHints(hints); }
    void InitPositions() { MarkerPoints = MarkerPositions(); }

    // What the display holds, for its tests.
    const StateString& GetBoardState() const { return BoardState; }
    const HintArray& GetHintPoints() const { return HintPoints; }

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void OnPaint();
    // The picture that marks a hint: the arrow, or the frame when MarkerIndex says so.
    const CTransBmp& MarkerPicture() const { return MarkerIndex == kMarkerFrame ? HintFrame : HintArrow; }

    StateString BoardState;
    // The main dialog's skin, loaded again; the display shows the part under itself.
    CBitmap Background;
    int32_t MarkerIndex = kMarkerArrow;
    HintArray HintPoints{};
    // Only the two hint pictures of the picture slots are ever drawn.
    CTransBmp HintArrow;
    CTransBmp HintFrame;
    MarkerArray MarkerPoints{};
};
