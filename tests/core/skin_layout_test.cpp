/*
 * Checks the skin's pure layout functions. StatusLineRect maps a slot and a client size to a
 * line's rectangle, and IsStatusLine bounds the slots. PickButtonLook ranks the button states, and
 * EnlargedWindowSize chooses a larger window from the screen's dots per inch.
 */
#include "app/skin_layout.h"

#include <gtest/gtest.h>

TEST(SkinLayout, StatusLinesOnTheFullSkin) {
    // The client area of the unfolded main window at 96 dots per inch is the skin's size.
    const SkinRect expected[] = {
        {9, 307, 152, 324}, {168, 309, 227, 324}, {9, 190, 111, 203}, {112, 190, 222, 203}, {9, 203, 222, 218}};
    // 227 x 328 is the full skin; the expected rectangles are compared with EXPECT_EQ on SkinRect.
    for (int slot = 0; slot < kStatusLineCount; ++slot) EXPECT_EQ(StatusLineRect(slot, 227, 328), expected[slot]) << slot;
}

TEST(SkinLayout, StatusLinesKeepTheirPlaceFromBottomAndRight) {
    // Folded (kFoldDistance pixels shorter) or enlarged: every line keeps its distance from the
    // bottom-right corner.
    const struct { int32_t w, h; } sizes[] = {{227, 328 - kFoldDistance}, {233, 455}, {0, 0}};
    for (const auto& size : sizes)
        for (int slot = 0; slot < kStatusLineCount; ++slot) {
            const SkinRect base = StatusLineRect(slot, 227, 328);
            const SkinRect r = StatusLineRect(slot, size.w, size.h);
            EXPECT_EQ(r.bottom - size.h, base.bottom - 328) << slot << " h " << size.h;
            EXPECT_EQ(r.top - size.h, base.top - 328) << slot;
            EXPECT_EQ(r.right - size.w, base.right - 227) << slot;
            if (slot != 0) {
                EXPECT_EQ(r.left - size.w, base.left - 227) << slot;  // line 0 starts at x 9
            }
        }
    EXPECT_EQ(StatusLineRect(0, 400, 100).left, 9);
}

TEST(SkinLayout, OnlySlotsZeroToFourAreStatusLines) {
    const struct {
        int slot;
        bool valid;
    } cases[] = {{-1, false}, {0, true}, {4, true}, {5, false}, {INT32_MIN, false}, {INT32_MAX, false}};
    for (const auto& c : cases) EXPECT_EQ(IsStatusLine(c.slot), c.valid) << c.slot;
    // An out-of-range slot gives an empty SkinRect instead of a line.
    EXPECT_EQ(StatusLineRect(5, 227, 328), SkinRect{});
}

TEST(SkinLayout, ButtonLookPressedThenHoverThenDisabled) {
    const struct {
        bool pressed, hover, disabled;
        ButtonLook look;
    } cases[] = {
        {false, false, false, ButtonLook::Normal}, {false, true, false, ButtonLook::Hover},
        {true, true, false, ButtonLook::Pressed},  {true, false, true, ButtonLook::Pressed},
        {false, true, true, ButtonLook::Hover},    {false, false, true, ButtonLook::Disabled},
    };
    // Pressed beats hover and disabled, hover beats disabled, and Disabled shows only when neither
    // of the others is set.
    for (const auto& c : cases)
        EXPECT_EQ(PickButtonLook(c.pressed, c.hover, c.disabled), c.look) << c.pressed << c.hover << c.disabled;
}

TEST(SkinLayout, WindowGrowsAboveNinetySixDotsPerInch) {
    // The 227 x 328 skin.
    const struct {
        int32_t dpiX, dpiY;
        bool grows;
        SkinSize size;
    } cases[] = {
        {96, 96, false, {}},          {96, 97, false, {}},          {97, 97, true, {233, 387}},
        {120, 120, true, {233, 387}}, {121, 121, true, {233, 396}}, {144, 144, true, {233, 396}},
        {145, 145, true, {233, 455}}, {192, 192, true, {233, 455}}, {72, 72, false, {}},
    };
    for (const auto& c : cases) {
        SkinSize size;
        EXPECT_EQ(EnlargedWindowSize(c.dpiX, c.dpiY, 227, 328, &size), c.grows) << c.dpiX << "/" << c.dpiY;
        // The size is compared only when growth is reported.
        if (c.grows) {
            EXPECT_EQ(size, c.size) << c.dpiX << "/" << c.dpiY;
        }
    }
}
