#include "screen/match.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdlib>

int32_t MatchTolerance = 0;

namespace {

// 24-bit pixels with row 0 at the top. Palette images are expanded once into `storage`, so one scan
// serves both kinds; their pixels then fit only when equal, which is tolerance 0.
struct Rows {
    const uint8_t* top = nullptr;
    std::ptrdiff_t stride = 0;  // bytes from a row to the one below it; negative for bottom-up blocks
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> storage;
};

void ViewOf(const CxImage& image, Rows* rows) {
    if (!image.IsValid() || image.GetWidth() == 0 || image.GetHeight() == 0) return;
    rows->width = static_cast<int32_t>(image.GetWidth());
    rows->height = static_cast<int32_t>(image.GetHeight());
    if (!image.IsIndexed()) {
        rows->top = image.GetBits(image.GetHeight() - 1);
        rows->stride = -static_cast<std::ptrdiff_t>(image.GetEffWidth());
        return;
    }
    rows->storage.resize(size_t(rows->width) * size_t(rows->height) * 3);
    uint8_t* out = rows->storage.data();
    for (int32_t y = 0; y < rows->height; ++y) {
        for (int32_t x = 0; x < rows->width; ++x) {
            const CxRgbQuad c = image.GetPixelColor(x, rows->height - 1 - y, true);
            *out++ = c.rgbBlue;
            *out++ = c.rgbGreen;
            *out++ = c.rgbRed;
        }
    }
    rows->top = rows->storage.data();
    rows->stride = std::ptrdiff_t{rows->width} * 3;
}

// One template pixel: where it lies from a position's top-left byte, and the byte range each of its
// blue, green and red accepts (v fits when uint8_t(v - lo) <= span).
struct Entry {
    std::ptrdiff_t offset;
    uint8_t lo[3];
    uint8_t span[3];
};

inline bool Fits(const uint8_t* p, const Entry& e) {
    return (static_cast<uint8_t>(p[0] - e.lo[0]) <= e.span[0]) & (static_cast<uint8_t>(p[1] - e.lo[1]) <= e.span[1]) &
           (static_cast<uint8_t>(p[2] - e.lo[2]) <= e.span[2]);
}

std::vector<Entry> Entries(const Rows& area, const Rows& templ, int32_t tolerance) {
    const std::vector<int32_t> order = ComparisonOrder(templ.top, templ.stride, templ.width, templ.height);
    std::vector<Entry> entries;
    entries.reserve(order.size());
    for (int32_t index : order) {
        const int32_t x = index % templ.width;
        const int32_t y = index / templ.width;
        const uint8_t* p = templ.top + y * templ.stride + 3 * x;
        Entry e{};
        e.offset = y * area.stride + 3 * x;
        for (int c = 0; c < 3; ++c) {
            const int32_t lo = std::max(0, p[c] - tolerance);
            const int32_t hi = std::min(255, p[c] + tolerance);
            e.lo[c] = static_cast<uint8_t>(lo);
            e.span[c] = static_cast<uint8_t>(hi - lo);
        }
        entries.push_back(e);
    }
    return entries;
}

// First position at which at most `allowed` template pixels miss; allowed 0 asks for all to fit.
bool Scan(const Rows& area, const Rows& templ, int32_t tolerance, int32_t allowed, Point* topLeft) {
    // A negative tolerance fits no pixel: only a template that may miss everywhere can match.
    const int64_t pixels = int64_t{templ.width} * templ.height;
    if (allowed < 0) return false;
    if (tolerance < 0 && allowed < pixels) return false;
    if (allowed >= pixels) {
        *topLeft = {0, 0};
        return true;
    }
    // Beyond 255 every byte fits already.
    const std::vector<Entry> entries = Entries(area, templ, std::clamp(tolerance, 0, 255));
    const size_t n = entries.size();
    const int32_t lastX = area.width - templ.width;
    const int32_t lastY = area.height - templ.height;

    if (allowed <= 0) {
        // Every pixel must fit: the first entry, the most likely to fail, filters positions cheaply.
        const Entry first = entries[0];
        for (int32_t y = 0; y <= lastY; ++y) {
            const uint8_t* row = area.top + y * area.stride;
            const uint8_t* p = row + first.offset;
            for (int32_t x = 0; x <= lastX; ++x, p += 3) {
                if (!Fits(p, first)) continue;
                const uint8_t* base = row + 3 * x;
                size_t i = 1;
                while (i < n && Fits(base + entries[i].offset, entries[i])) ++i;
                if (i == n) {
                    *topLeft = {x, y};
                    return true;
                }
            }
        }
        return false;
    }

    for (int32_t y = 0; y <= lastY; ++y) {
        const uint8_t* row = area.top + y * area.stride;
        for (int32_t x = 0; x <= lastX; ++x) {
            const uint8_t* base = row + 3 * x;
            int64_t misses = 0;
            size_t i = 0;
            // Stops when the position has failed, or when even missing every pixel left would pass.
            for (; i < n; ++i) {
                misses += !Fits(base + entries[i].offset, entries[i]);
                if (misses > allowed) break;
                if (misses + int64_t(n - i - 1) <= allowed) {
                    i = n;
                    break;
                }
            }
            if (i == n) {
                *topLeft = {x, y};
                return true;
            }
        }
    }
    return false;
}

bool Match(const CxImage& area, const CxImage& templ, int32_t tolerance, bool tolerant, int32_t percent, Point* centre) {
    Rows a, t;
    ViewOf(area, &a);
    ViewOf(templ, &t);
    if (!a.top || !t.top) return false;
    if (t.width > a.width || t.height > a.height) return false;
    int32_t allowed = 0;
    if (area.IsIndexed() || templ.IsIndexed()) {
        tolerance = 0;
    } else if (tolerant) {
        allowed = ToleratedMisses(percent, int64_t{t.width} * t.height);
    }
    Point topLeft;
    if (!Scan(a, t, tolerance, allowed, &topLeft)) return false;
    if (centre) *centre = {topLeft.x + t.width / 2, topLeft.y + t.height / 2};
    return true;
}

int32_t Chebyshev(uint32_t a, uint32_t b) {
    int32_t d = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int32_t ca = static_cast<int32_t>((a >> shift) & 0xFF);
        const int32_t cb = static_cast<int32_t>((b >> shift) & 0xFF);
        d = std::max(d, std::abs(ca - cb));
    }
    return d;
}

}  // namespace

bool MatchImage(const CxImage& area, const CxImage& templ, int32_t tolerance, Point* centre) {
    return Match(area, templ, tolerance, false, 0, centre);
}

bool MatchImageTolerant(const CxImage& area, const CxImage& templ, int32_t tolerance, int32_t percent, Point* centre) {
    return Match(area, templ, tolerance, true, percent, centre);
}

int32_t ToleratedMisses(int32_t percent, int64_t pixels) {
    const float limit = static_cast<float>(percent / 100.0 * static_cast<double>(pixels));
    if (!(limit > static_cast<float>(INT32_MIN)) ) return INT32_MIN;
    if (!(limit < static_cast<float>(INT32_MAX))) return INT32_MAX;
    return static_cast<int32_t>(limit);
}

std::vector<int32_t> ComparisonOrder(const uint8_t* topRow, std::ptrdiff_t stride, int32_t width, int32_t height) {
    const int32_t n = width * height;
    std::vector<uint32_t> colour(static_cast<size_t>(n));
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* p = topRow + y * stride;
        for (int32_t x = 0; x < width; ++x, p += 3) colour[size_t(y * width + x)] = p[0] | (p[1] << 8) | (uint32_t{p[2]} << 16);
    }

    // The template's commonest colour stands for the plain surroundings an area is mostly made of.
    std::vector<uint32_t> sorted = colour;
    std::sort(sorted.begin(), sorted.end());
    uint32_t mode = sorted.empty() ? 0 : sorted[0];
    size_t bestRun = 0;
    for (size_t i = 0; i < sorted.size();) {
        size_t j = i;
        while (j < sorted.size() && sorted[j] == sorted[i]) ++j;
        if (j - i > bestRun) {
            bestRun = j - i;
            mode = sorted[i];
        }
        i = j;
    }

    // First one pixel of each colour, taken farthest-first: the one farthest (per channel) from the
    // commonest colour, then each time the one farthest from all taken so far, ties going to the more
    // distinctive and then to the one farther from those taken in the picture. No plain area, of
    // whatever colour, then fits more than the first one or two. Then the rest, most distinctive first.
    std::vector<int32_t> score(static_cast<size_t>(n)), gap(static_cast<size_t>(n), INT32_MAX),
        spread(static_cast<size_t>(n), INT32_MAX);
    for (int32_t i = 0; i < n; ++i) score[size_t(i)] = Chebyshev(colour[size_t(i)], mode);
    std::vector<char> taken(static_cast<size_t>(n), 0);
    std::vector<int32_t> order;
    order.reserve(static_cast<size_t>(n));
    constexpr int32_t kDiverse = 16;
    while (static_cast<int32_t>(order.size()) < std::min(n, kDiverse)) {
        int32_t best = -1;
        for (int32_t i = 0; i < n; ++i) {
            if (taken[size_t(i)]) continue;
            if (best < 0) {
                best = i;
                continue;
            }
            const size_t a = size_t(i), b = size_t(best);
            if (gap[a] != gap[b]) {
                if (gap[a] > gap[b]) best = i;
            } else if (score[a] != score[b]) {
                if (score[a] > score[b]) best = i;
            } else if (spread[a] > spread[b]) {
                best = i;
            }
        }
        if (gap[size_t(best)] == 0) break;  // every colour left is one already taken
        taken[size_t(best)] = 1;
        order.push_back(best);
        const int32_t bx = best % width, by = best / width;
        for (int32_t i = 0; i < n; ++i) {
            gap[size_t(i)] = std::min(gap[size_t(i)], Chebyshev(colour[size_t(i)], colour[size_t(best)]));
            spread[size_t(i)] = std::min(spread[size_t(i)], std::abs(i % width - bx) + std::abs(i / width - by));
        }
    }
    std::vector<int32_t> rest;
    rest.reserve(size_t(n) - order.size());
    for (int32_t i = 0; i < n; ++i)
        if (!taken[size_t(i)]) rest.push_back(i);
    std::stable_sort(rest.begin(), rest.end(), [&](int32_t a, int32_t b) { return score[size_t(a)] > score[size_t(b)]; });
    order.insert(order.end(), rest.begin(), rest.end());
    return order;
}
