// A bitmap drawn with pure white, RGB(255, 255, 255), as its transparent colour, at its own size or
// stretched with half-tone. Pictures come in through CBitmap (a resource, or an attached capture);
// destruction deletes the bitmap. Drawing one that holds no bitmap does nothing. User-interface
// thread only.
#pragma once

#include <windows.h>

#include "framework/gdi_win.h"

class CTransBmp : public CBitmap {
public:
    CTransBmp() = default;

    SIZE GetSize() const;
    // A 1-bit mask of the picture's size: 1 where the picture is white, 0 elsewhere. The caller
    // deletes it.
    HBITMAP CreateMask(HDC reference) const;

    void DrawTransparentHdc(HDC destination, int x, int y) const;
    void DrawTransparent(CDC* destination, int x, int y) const;
    // The whole picture scaled into (x, y, width, height).
    void StretchDrawTransparentHdc(HDC destination, int x, int y, int width, int height) const;
    void StretchDrawTransparent(CDC* destination, int x, int y, int width, int height) const;

private:
    // Draws into (x, y, width, height) through an off-screen copy of the destination; stretch
    // scales the picture with half-tone, else it is copied 1:1 (width and height its own).
    void DrawMasked(HDC destination, int x, int y, int width, int height, bool stretch) const;
};
