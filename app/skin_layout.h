// The skinned main window's arithmetic, apart from the window code: how far it folds, where the five
// status lines are drawn for a client size, and which of a picture button's four looks is shown.
// Portable.
#pragma once

#include <cstdint>

// A rectangle (left, top, right, bottom) in client coordinates, handed to the text drawing as it is.
struct SkinRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    friend bool operator==(const SkinRect&, const SkinRect&) = default;
};

// How far the main window folds up to its button strip: the buttons and the window's bottom edge
// move this many pixels, and the folded window shows the skin from this row down. The same at
// every screen resolution.
inline constexpr int32_t kFoldDistance = 232;

// The status lines: 0 activity, 1 elapsed play time, 2 games, 3 high score, 4 tokens.
inline constexpr int kStatusLineCount = 5;

// True for a slot of 0 to 4; any other number (negative ones too) is refused.
inline bool IsStatusLine(int slot) {
    return static_cast<unsigned>(slot) < static_cast<unsigned>(kStatusLineCount);
}

// The rectangle of a status line for a client area of width x height, measured from its right and
// bottom edges so that the lines keep their place on the skin when the window is folded. Lines 0
// and 1 lie on the dark strip at the bottom (white text), 2 to 4 on the band above the buttons
// (black text).
// Any other slot gives an empty rectangle.
SkinRect StatusLineRect(int slot, int32_t width, int32_t height);

// The main window's size on a screen of dpiX x dpiY dots per inch, for a skin of skinWidth x
// skinHeight pixels: above a mean of 96 dpi (truncated) the window grows to 1.03 times the skin's
// width and 1.18, 1.21 or 1.39 times its height (above 96, 120 and 144 dpi), truncated toward zero;
// false (keep the template's size) up to 96.
struct SkinSize {
    int32_t width = 0;
    int32_t height = 0;
    friend bool operator==(const SkinSize&, const SkinSize&) = default;
};
bool EnlargedWindowSize(int32_t dpiX, int32_t dpiY, int32_t skinWidth, int32_t skinHeight, SkinSize* size);

// The four looks of a picture button, in the order its pictures are loaded.
enum class ButtonLook { Normal, Hover, Pressed, Disabled };
// The look to draw, first match wins: pressed, then hover (so a disabled button still hovering
// shows hover), then disabled, else normal.
ButtonLook PickButtonLook(bool pressed, bool hover, bool disabled);
