/*
 * Pure layout arithmetic for the skinned window: status rectangles anchored to the client's right
 * and bottom edges, the window size for higher-resolution screens, and the picture button's look
 * priority.
 */
#include "app/skin_layout.h"

SkinRect StatusLineRect(int slot, int32_t w, int32_t h) {
    switch (slot) {
        case 0:
            // For a client area of 300 x 400, slot 0 gives {9, 379, 225, 396}.
            return {9, h - 21, w - 75, h - 4};
        case 1:
            return {w - 59, h - 19, w, h - 4};
        case 2:
            return {w - 218, h - 138, w - 116, h - 125};
        case 3:
            return {w - 115, h - 138, w - 5, h - 125};
        case 4:
            return {w - 218, h - 125, w - 5, h - 110};
    }
    return {};
}

bool EnlargedWindowSize(int32_t dpiX, int32_t dpiY, int32_t skinWidth, int32_t skinHeight, SkinSize* size) {
    // The sum in 64 bits: a mean of two extreme readings does not wrap.
    const int64_t dpi = (int64_t{dpiX} + dpiY) / 2;
    // The mean is truncated: readings of 96 and 97 give 96, so the window is not enlarged.
    if (dpi <= 96) return false;
    // The thresholds are strict: 120 dpi picks 1.18, and 144 dpi picks 1.21. The width always
    // grows by 1.03: a 400-pixel skin gives 412.
    const double factor = dpi > 144 ? 1.39 : dpi > 120 ? 1.21 : 1.18;
    size->width = static_cast<int32_t>(skinWidth * 1.03);
    size->height = static_cast<int32_t>(skinHeight * factor);
    return true;
}

ButtonLook PickButtonLook(bool pressed, bool hover, bool disabled) {
    // Pressed wins over everything, so a pressed button shows pressed even while it is hovered.
    if (pressed) return ButtonLook::Pressed;
    if (hover) return ButtonLook::Hover;
    if (disabled) return ButtonLook::Disabled;
    return ButtonLook::Normal;
}
