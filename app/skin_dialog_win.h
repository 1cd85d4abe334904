// The skinned dialog: the base of the main window. A skin bitmap covers the whole client area
// (drawn from a lower row while the window is folded), four picture buttons carry the captions and
// five status lines are drawn straight onto the skin; it folds the window to its button strip and
// back. It knows nothing of the game: the main dialog sets the texts, says whether autoplay runs,
// and asks it to fold or unfold.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "app/bitmap_button_win.h"
#include "framework/dialog_win.h"
#include "framework/gdi_win.h"

class CSkinDialog : public CDialog {
public:
    // The dialog on a template with the skin loaded from a bitmap resource (the main dialog: 102
    // and 156). Texts empty, rectangles zero, no font until the first paint.
    CSkinDialog(UINT templateId, WORD skinBitmapId, CWnd* parent);
    ~CSkinDialog() override;

    // AutoPlay shows STOP while playing; Show Hint and Play Hint are disabled while playing, and
    // after it Play Hint is enabled and Show Hint only when unfolded. Repaints the dialog.
    virtual void SetPlaying(BOOL playing);
    // The Collapse button shows COLLAPSE when unfolded, EXPAND when folded. Does not store the flag
    // (ToggleFold sets Expanded and CollapseOffset first). Repaints the dialog.
    virtual void SetExpanded(BOOL expanded);
    // Folds the window to its button strip, or unfolds it when folded: the miniature board (control
    // 1009) hides or shows, the four buttons and the window's bottom edge move kFoldDistance pixels
    // up or down, Show Hint is disabled on folding and enabled on unfolding unless `playing`, and
    // the Collapse button's text and pictures follow (SetExpanded).
    void ToggleFold(BOOL playing);

    // Sets the text of a status line (slot 0 to 4; a null text stores an empty one) and, with
    // redraw, invalidates that line's rectangle. FALSE and nothing changed for any other slot.
    BOOL SetStatusText(int slot, const char* text, BOOL redraw);
    // Replaces TextFont with the face at `points` points (fixed 96 dots per inch), weight 700
    // when bold else 400.
    void CreateSkinFont(std::string faceName, int points, BOOL bold, BYTE italic);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;

    void OnPaint();
    void OnSize(UINT type, int width, int height);

    CBitmapBtn AutoPlayButton;
    CBitmapBtn PlayHintButton;
    CBitmapBtn ShowHintButton;
    CBitmapBtn CollapseButton;
    std::unique_ptr<CFont> TextFont;
    std::string StatusTexts[5];
    RECT StatusRects[5] = {};
    CBitmap SkinBitmap;
    RECT ClientRect = {};
    BOOL Expanded = FALSE;
    // The skin row shown at the top of the client area while folded.
    int32_t CollapseOffset = 0;
};
