// The plain canvas's pixel rules as our own rasterisers over RGB32 rows (lines, even-odd polygons,
// ellipses, arcs, pies). QPainter's aliased shapes were rejected: their fills and outlines do not
// match pixel for pixel, and an aliased fill of a box is narrower at its top than at its bottom.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include <QRgb>

#include "platform/canvas.h"

// A view of the pixels being drawn; every write is clipped to it.
struct PixelTarget {
    QRgb* bits = nullptr;
    int stride = 0;  // pixels per row
    int width = 0;
    int height = 0;

    bool contains(long long x, long long y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    void put(long long x, long long y, QRgb c) {
        if (contains(x, y))
            bits[y * stride + x] = c;
    }
    // Pixels x0..x1 of row y, inclusive, clipped. Inline: fills and outlines call it per row.
    void span(long long y, long long x0, long long x1, QRgb c) {
        if (y < 0 || y >= height)
            return;
        x0 = std::max(x0, 0LL);
        x1 = std::min(x1, static_cast<long long>(width) - 1);
        if (x0 <= x1) {
            QRgb* row = bits + y * stride;
            std::fill(row + x0, row + x1 + 1, c);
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
