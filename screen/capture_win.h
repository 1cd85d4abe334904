// Capture, the window snapshot and template search on window bitmaps. Rectangles are (x1, y1, x2, y2)
// with both corners inclusive, in coordinates from the top-left corner of the window's outer
// rectangle (screen coordinates for the desktop window); match centres come back the same way.
// Every bitmap handed out through an out-parameter belongs to the caller. User-interface thread only.
#pragma once

#include <windows.h>

#include "screen/match.h"  // MatchTolerance

// The screen copy of the game window's outer rectangle, one pixel wider and taller than it; every
// capture of a window other than the desktop is cut from it. Null until the first SnapshotWindow;
// owned (and finally deleted) by the game reader.
extern HBITMAP WindowSnapshot;

// Solid pens one pixel wide: green outlines a searched area, red a found template. Each is made on
// its first use and lives until the process ends.
HPEN OutlinePenGreen();
HPEN OutlinePenRed();

// A bitmap resource of the program's own module; null when there is none. The caller deletes it.
HBITMAP LoadBitmapResource(WORD resourceId);
SIZE GetBitmapSize(HBITMAP bitmap);
// The closed outline through the four corners, with pen; the context's pen is restored.
void DrawRectOutline(HDC dc, int x1, int y1, int x2, int y2, HPEN pen);

// Copies the rectangle from the window's context (the live screen for the desktop). True when the
// copy succeeded; the bitmap is handed out either way.
bool CaptureFromWindowDC(HWND window, int x1, int y1, int x2, int y2, HBITMAP* out, bool outline);
// Copies the rectangle out of source, which stays as it was. Parts of the rectangle outside the
// source come out black. Always true.
bool CropBitmap(HBITMAP source, int x1, int y1, int x2, int y2, HBITMAP* out);
// The desktop window: a live screen capture. Any other window: a crop of WindowSnapshot (the handle
// is only compared, and no outline is drawn).
bool CaptureRect(HWND window, int x1, int y1, int x2, int y2, HBITMAP* out, bool outline);
// Replaces *snapshot (deleting the old one) with the screen under the window's outer rectangle, both
// corners included.
void SnapshotWindow(HWND window, HBITMAP* snapshot);

// The first position of templ in area, with MatchTolerance; *centre is untouched when none fits.
bool MatchTemplate(HBITMAP area, HBITMAP templ, POINT* centre);
// As MatchTemplate, allowing percent % of the template's pixels to miss.
bool MatchTemplateTolerant(HBITMAP area, HBITMAP templ, POINT* centre, int percent);
// Searches templ in the rectangle of the window's snapshot; *centre in window coordinates. The draw
// flags outline the area (green) and the find (red) on the live window.
bool FindTemplateInRect(HWND window, HBITMAP templ, POINT* centre, int x1, int y1, int x2, int y2, bool drawFound, bool drawArea);
bool FindTemplateTolerantInRect(HWND window, HBITMAP templ, POINT* centre, int x1, int y1, int x2, int y2, bool drawFound,
                                bool drawArea, int percent);
bool FindResourceTemplate(HWND window, WORD resourceId, POINT* centre, int x1, int y1, int x2, int y2, bool drawFound,
                          bool drawArea);
bool FindResourceTemplateTolerant(HWND window, WORD resourceId, POINT* centre, int x1, int y1, int x2, int y2, bool drawFound,
                                  bool drawArea, int percent);
