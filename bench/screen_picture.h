// Deterministic stand-ins for what the reader searches: part of a browser window showing a page and
// the game (chrome, text, pictures, the game's board with its marbles), and game-like templates.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "screen/ximage.h"

namespace bench {

class Lcg {
public:
    explicit Lcg(uint32_t seed) : state_(seed) {}
    uint32_t Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }

private:
    uint32_t state_;
};

inline uint8_t Clamp(double v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0));
}

// y from the top.
inline void Put(CxImage& image, int x, int y, uint8_t r, uint8_t g, uint8_t b) {
    if (x < 0 || y < 0 || x >= static_cast<int>(image.GetWidth()) || y >= static_cast<int>(image.GetHeight())) return;
    uint8_t* p = image.GetBits(image.GetHeight() - 1 - static_cast<uint32_t>(y)) + 3 * x;
    p[0] = b;
    p[1] = g;
    p[2] = r;
}

inline void FillRect(CxImage& image, int x0, int y0, int x1, int y1, uint8_t r, uint8_t g, uint8_t b) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) Put(image, x, y, r, g, b);
}

struct Rgb {
    uint8_t r, g, b;
};
constexpr Rgb kMarbles[] = {{220, 40, 40}, {40, 190, 60}, {50, 90, 230}, {235, 210, 40}, {170, 60, 200}};

// A shaded marble of radius 6 centred on (cx, cy), with a highlight up and to the left.
inline void Marble(CxImage& image, int cx, int cy, Rgb c) {
    for (int dy = -6; dy <= 6; ++dy) {
        for (int dx = -6; dx <= 6; ++dx) {
            const double d = std::sqrt(double(dx * dx + dy * dy)) / 6.5;
            if (d > 1.0) continue;
            const double shade = 1.0 - 0.45 * d * d;
            const double hl = std::max(0.0, 1.0 - std::sqrt(double((dx + 2) * (dx + 2) + (dy + 2) * (dy + 2))) / 3.0) * 120.0;
            Put(image, cx + dx, cy + dy, Clamp(c.r * shade + hl), Clamp(c.g * shade + hl), Clamp(c.b * shade + hl));
        }
    }
}

inline void GameBackground(CxImage& image, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            Put(image, x, y, Clamp(18 + (y - y0) * 0.05), Clamp(30 + (x - x0) * 0.04), Clamp(80 + (y - y0) * 0.08));
}

// 640 x 512 of a browser: tabs and toolbar, a page of text and pictures, and the game's board.
inline void BrowserPicture(CxImage& image, int width = 640, int height = 512) {
    image.Create(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 24, 0);
    Lcg random(12345);
    FillRect(image, 0, 0, width, height, 255, 255, 255);
    // Chrome: a grey gradient, tabs with borders, an address bar with text.
    for (int y = 0; y < 64; ++y)
        FillRect(image, 0, y, width, y + 1, Clamp(222 + y * 0.3), Clamp(224 + y * 0.3), Clamp(228 + y * 0.3));
    for (int t = 0; t < 4; ++t) {
        const int x0 = 8 + t * 150;
        FillRect(image, x0, 6, x0 + 140, 30, t == 0 ? 250 : 205, t == 0 ? 250 : 207, t == 0 ? 250 : 212);
        FillRect(image, x0, 6, x0 + 140, 7, 160, 160, 165);
        FillRect(image, x0, 6, x0 + 1, 30, 160, 160, 165);
    }
    FillRect(image, 60, 38, width - 40, 58, 255, 255, 255);
    FillRect(image, 60, 38, width - 40, 39, 180, 180, 185);
    auto text = [&](int x0, int y0, int x1, int lines) {
        for (int line = 0; line < lines; ++line) {
            int x = x0;
            const int y = y0 + line * 14;
            while (x < x1 - 8) {
                const int word = 2 + random.Below(7);
                for (int ch = 0; ch < word && x < x1 - 6; ++ch, x += 6) {
                    for (int k = 0; k < 9; ++k) {
                        const int px = x + random.Below(5), py = y + random.Below(9);
                        const uint8_t v = static_cast<uint8_t>(30 + random.Below(90));
                        Put(image, px, py, v, v, static_cast<uint8_t>(v + 10));
                    }
                }
                x += 5;
            }
        }
    };
    text(70, 43, 400, 1);
    FillRect(image, 0, 64, width, 65, 170, 170, 175);
    // Page: a heading band, text, two smooth pictures.
    FillRect(image, 0, 65, width, 100, 35, 70, 140);
    text(16, 76, 300, 1);
    text(16, 112, 230, 26);
    for (int p = 0; p < 2; ++p) {
        const int x0 = 16 + p * 110, y0 = 480 - 110;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                Put(image, x0 + x, y0 + y, Clamp(120 + 80 * std::sin(x * 0.07 + p)), Clamp(140 + 60 * std::cos(y * 0.05)),
                    Clamp(90 + 50 * std::sin((x + y) * 0.04)));
    }
    // The game: a framed board of marbles on a dark gradient, a score panel.
    FillRect(image, 246, 106, width, height, 90, 60, 30);
    GameBackground(image, 250, 110, width, height);
    FillRect(image, 260, 118, 420, 140, 10, 15, 40);
    text(266, 124, 410, 1);
    for (int row = 0; row < 22; ++row) {
        for (int col = 0; col < 24; ++col) {
            if (random.Below(5) == 0) continue;
            Marble(image, 262 + col * 14 + (row % 2) * 7, 156 + row * 13, kMarbles[random.Below(5)]);
        }
    }
}

// A 13 x 13 template of the game: a yellow marble with a neighbour's red edge, on the board's
// background. Its colours all occur in the picture, but not in this arrangement.
inline void MarbleTemplate(CxImage& image) {
    CxImage board;
    board.Create(40, 40, 24, 0);
    GameBackground(board, 0, 0, 40, 40);
    Marble(board, 20, 20, kMarbles[3]);
    Marble(board, 20 + 11, 20 + 9, kMarbles[0]);
    image.Create(13, 13, 24, 0);
    for (int y = 0; y < 13; ++y) {
        const uint8_t* src = board.GetBits(board.GetHeight() - 1 - static_cast<uint32_t>(14 + y)) + 3 * 14;
        uint8_t* dst = image.GetBits(12 - static_cast<uint32_t>(y));
        for (int i = 0; i < 39; ++i) dst[i] = src[i];
    }
}

// The resize grip the game finder looks for at the window's right edge: diagonal grey lines on the
// page's light grey, 23 x 23.
inline void GripTemplate(CxImage& image) {
    image.Create(23, 23, 24, 0);
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 23; ++x) {
            const bool line = (x + y) % 3 == 0 && x + y > 18;
            Put(image, x, y, line ? 120 : 232, line ? 120 : 232, line ? 128 : 236);
        }
}

// The right edge of a browser window: a scroll bar with its thumb beside the page's text.
inline void RightEdgePicture(CxImage& image) {
    image.Create(55, 305, 24, 0);
    Lcg random(99);
    FillRect(image, 0, 0, 55, 305, 255, 255, 255);
    for (int i = 0; i < 400; ++i) {
        const uint8_t v = static_cast<uint8_t>(40 + random.Below(80));
        Put(image, random.Below(38), random.Below(305), v, v, v);
    }
    FillRect(image, 38, 0, 55, 305, 232, 232, 236);
    FillRect(image, 40, 60, 53, 180, 190, 190, 196);
}

// A page that is one colour but for a darker pixel every 30 columns and rows, as a white page while
// the browser loads: every 30 x 30 window holds exactly one such pixel, so a plain template of the
// page's colour fits nowhere, and only just.
inline void NearFlatPicture(CxImage& image, int width, int height) {
    image.Create(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 24, 0);
    FillRect(image, 0, 0, width, height, 250, 250, 250);
    for (int y = 17; y < height; y += 30)
        for (int x = 11; x < width; x += 30) Put(image, x, y, 190, 190, 190);
}

// A template of one colour.
inline void PlainTemplate(CxImage& image, int width, int height, uint8_t r, uint8_t g, uint8_t b) {
    image.Create(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 24, 0);
    FillRect(image, 0, 0, width, height, r, g, b);
}

}  // namespace bench
