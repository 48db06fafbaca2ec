// The plain canvas's pixel rules as our own rasterisers over RGB32 rows (lines, even-odd polygons,
// ellipses, arcs, pies). QPainter's aliased shapes were rejected: their fills and outlines do not
// match pixel for pixel, and an aliased fill of a box is narrower at its top than at its bottom.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include <QRgb>

#include "platform/canvas.h"

// The columns written in each row, as the least and the greatest x: what a drag frame has to put
// back and show. A row with right < left is untouched.
struct RowExtents {
    std::vector<int> left;
    std::vector<int> right;
    bool any = false;

    void reset(int rows) {
        left.assign(static_cast<std::size_t>(std::max(rows, 0)), 1 << 30);
        right.assign(static_cast<std::size_t>(std::max(rows, 0)), -1);
        any = false;
    }
    // Columns x0..x1 of rows y0..y1, cut to the rows kept.
    void touch(long long y0, long long y1, long long x0, long long x1) {
        y0 = std::max(y0, 0LL);
        y1 = std::min(y1, static_cast<long long>(left.size()) - 1);
        for (long long y = y0; y <= y1; ++y) {
            const auto row = static_cast<std::size_t>(y);
            left[row] = std::min(left[row], static_cast<int>(x0));
            right[row] = std::max(right[row], static_cast<int>(x1));
            any = true;
        }
    }
};

// A view of the pixels being drawn; every write is clipped to it: columns 0..width-1 and rows
// top..height-1 (a band of rows painted on its own thread has top > 0; bits is still row 0).
struct PixelTarget {
    QRgb* bits = nullptr;
    int stride = 0;  // pixels per row
    int width = 0;
    int height = 0;
    int top = 0;
    RowExtents* touched = nullptr;  // when set, every write is noted in it

    bool contains(long long x, long long y) const { return x >= 0 && y >= top && x < width && y < height; }
    void put(long long x, long long y, QRgb c) {
        if (contains(x, y)) {
            bits[y * stride + x] = c;
            if (touched)
                touched->touch(y, y, x, x);
        }
    }
    // Pixels x0..x1 of row y, inclusive, clipped. Inline: fills and outlines call it per row.
    void span(long long y, long long x0, long long x1, QRgb c) {
        if (y < top || y >= height)
            return;
        x0 = std::max(x0, 0LL);
        x1 = std::min(x1, static_cast<long long>(width) - 1);
        if (x0 <= x1) {
            QRgb* row = bits + y * stride;
            std::fill(row + x0, row + x1 + 1, c);
            if (touched)
                touched->touch(y, y, x0, x1);
        }
    }
};

// On/off pixel pattern of a broken cosmetic pen; null pattern = solid.
struct LinePattern {
    const bool* on = nullptr;
    int length = 0;
    bool isOn(long long index) const { return on == nullptr || on[index % length]; }
};
LinePattern linePatternFor(PenStyle style);  // solid for Solid and Clear

// How a broken line fills its gaps: untouched, or in the background colour (OPAQUE).
struct LinePaint {
    QRgb colour = 0;
    LinePattern pattern;
    bool opaqueGaps = false;
    QRgb gapColour = 0;
};

// Width-1 line from a towards b, one pixel per step of the major axis; `includeLast` adds b
// itself. `phase` is the pattern position of the first pixel and comes back advanced.
void drawThinLine(PixelTarget& target, PixelPoint a, PixelPoint b, bool includeLast, const LinePaint& paint,
                  long long& phase);

// A geometric pen of `width` pixels: every pixel centre within width/2 of the segment, so the
// ends and joins are round.
void drawWideLine(PixelTarget& target, PixelPoint a, PixelPoint b, int width, QRgb colour);

// Alternate fill: pixels whose centre (x + 0.5, y + 0.5) is inside an odd number of times.
void fillPolygonEvenOdd(PixelTarget& target, std::span<const PixelPoint> points, QRgb colour);

// The explicit discs of the point styles: 3x3, 5x5 and 7x7 boxes. Rows of '.' (untouched),
// 'o' (outline, pen) and 'i' (inside, brush). Null when `size` has no mask.
const char* const* smallDiscMask(int size);

// What an elliptic shape paints. `penWidth` 0 means no pen.
struct EllipsePaint {
    int penWidth = 1;
    LinePaint outline;
    bool fill = false;
    QRgb fillColour = 0;
};

// Ellipse in the box (left, top, right, bottom), right and bottom exclusive. With a pen of width 1
// the outline is the boundary of the filled set (pixels with a neighbour outside it); wider pens
// paint the band of that width around the ellipse through the outermost pixel centres.
void drawEllipseShape(PixelTarget& target, int left, int top, int right, int bottom, const EllipsePaint& paint);

// Arc (pie = false) or pie of the same ellipse, counter-clockwise on screen from the radial through
// `start` to the radial through `end`; equal radials sweep the whole ellipse. A pie adds the two
// radii (with the pen) and the inside of the sector (with the fill).
void drawEllipseSector(PixelTarget& target, int left, int top, int right, int bottom, PixelPoint start,
                       PixelPoint end, bool pie, const EllipsePaint& paint);
