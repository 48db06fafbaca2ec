// Our rasterisers for the plain canvas. Pixel (x, y) is the integer point (x, y); ellipses are
// computed exactly in doubled integer coordinates so that boxes of odd and even size come out
// symmetric, and arcs, pies and full ellipses of one box share the same outline pixels.
// Every redraw runs through here, so lines are cut to the target once and stepped on an offset
// into the pixels, and ellipse rows are walked from one to the next; the per-pixel rules they
// replace are kept as references in tests/platform/raster_reference_test.cpp.
#include "platform/raster_shapes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <vector>

namespace {

constexpr double TwoPi = 2.0 * std::numbers::pi;

// GDI's cosmetic patterns, in pixels: dot 3 on 3 off; dash-dot 9 on, 6 off, 3 on, 6 off.
constexpr bool DotPattern[] = {true, true, true, false, false, false};
constexpr bool DashDotPattern[] = {true,  true,  true,  true,  true,  true,  true,  true,
                                   true,  false, false, false, false, false, false, true,
                                   true,  true,  false, false, false, false, false, false};

// Coordinates beyond this are first cut down in floating point, so the integer stepping below
// never overflows; only absurd inputs (far off any screen) take that path.
constexpr long long SafeCoordinate = 1LL << 28;

// Integer division rounded down and up, for either sign of the numerator (b > 0).
long long floorDiv(long long a, long long b) {
    const long long q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}
long long ceilDiv(long long a, long long b) {
    const long long q = a / b;
    return (a % b != 0 && a > 0) ? q + 1 : q;
}

// Liang-Barsky cut of the segment to a square of side 2 * limit around the origin; false when it
// misses the square.
bool cutToSquare(double& x0, double& y0, double& x1, double& y1, double limit) {
    double t0 = 0.0, t1 = 1.0;
    const double dx = x1 - x0, dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 + limit, limit - x0, y0 + limit, limit - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1)
            return false;
    }
    const double ax = x0 + t0 * dx, ay = y0 + t0 * dy;
    x1 = x0 + t1 * dx;
    y1 = y0 + t1 * dy;
    x0 = ax;
    y0 = ay;
    return true;
}

void paintLinePixel(PixelTarget& target, long long x, long long y, const LinePaint& paint, long long index) {
    if (paint.pattern.isOn(index))
        target.put(x, y, paint.colour);
    else if (paint.opaqueGaps)
        target.put(x, y, paint.gapColour);
}

struct RowSpan {
    long long left = 1;
    long long right = 0;
    bool empty() const { return left > right; }
};

// The largest X >= 0 with X^2 ah2 <= aw^2 band: a floating-point guess put right by exact
// integer tests, with no division.
long long largestHalfWidth(long long aw, long long ah2, long long band) {
    const long long bound = aw * aw * band;
    long long X = static_cast<long long>(static_cast<double>(aw) *
                                         std::sqrt(static_cast<double>(band) / static_cast<double>(ah2)));
    while (X > 0 && X * X * ah2 > bound)
        --X;
    while ((X + 1) * (X + 1) * ah2 <= bound)
        ++X;
    return X;
}

// The rows of the filled ellipse with doubled semi-axes (aw, ah) around the doubled centre
// (cx2, cy2): the pixels whose doubled offsets (X, Y) satisfy X^2 ah^2 + Y^2 aw^2 <= aw^2 ah^2. X
// has the parity of cx2, because X = 2x - cx2. Rows are asked for top to bottom; from one to the
// next the half-width changes little except near the ends, so it is walked with integer steps
// and solved anew only on the first row or after a long jump (the same largest X either way).
class FilledRows {
public:
    FilledRows(long long cx2, long long cy2, long long aw, long long ah) : cx2_(cx2), cy2_(cy2), aw_(aw), ah_(ah) {}

    // Row y; any order is right, but rows one after another are the fast case.
    RowSpan next(long long y) {
        if (aw_ <= 0 || ah_ <= 0)
            return {};
        const long long Y = 2 * y - cy2_;
        if (Y > ah_ || Y < -ah_) {
            started_ = false;
            return {};
        }
        const long long ah2 = ah_ * ah_;
        const long long bound = aw_ * aw_ * (ah2 - Y * Y);
        if (!started_ || !walk(ah2, bound)) {
            x_ = largestHalfWidth(aw_, ah2, ah2 - Y * Y);
            square_ = x_ * x_ * ah2;
            started_ = true;
        }
        long long X = x_;
        if (((X - cx2_) & 1) != 0)
            --X;
        if (X < 0)
            return {};
        // Both even: the shift is the exact half.
        return {(cx2_ - X) >> 1, (cx2_ + X) >> 1};
    }

private:
    // Moves x_ to the largest X with X^2 ah2 <= bound in a few steps, or gives up.
    bool walk(long long ah2, long long bound) {
        constexpr int MaxSteps = 8;
        for (int i = 0; x_ > 0 && square_ > bound; ++i) {
            if (i == MaxSteps)
                return false;
            square_ -= (2 * x_ - 1) * ah2;
            --x_;
        }
        for (int i = 0; square_ + (2 * x_ + 1) * ah2 <= bound; ++i) {
            if (i == MaxSteps)
                return false;
            square_ += (2 * x_ + 1) * ah2;
            ++x_;
        }
        return true;
    }

    long long cx2_, cy2_, aw_, ah_;
    bool started_ = false;
    long long x_ = 0;       // largest X >= 0 with X^2 ah^2 <= aw^2 (ah^2 - Y^2), before the parity cut
    long long square_ = 0;  // x_^2 ah^2
};

RowSpan intersect(RowSpan a, RowSpan b) {
    if (a.empty() || b.empty())
        return {};
    return {std::max(a.left, b.left), std::min(a.right, b.right)};
}

// Boxes beyond this size draw nothing: it keeps the doubled products inside 64 bits, and no
// drawing routine asks for more than a few thousand pixels.
constexpr long long MaxEllipseBox = 32000;

// One row of an elliptic shape: the outline pixels as up to two runs and the inside between them.
struct EllipseRow {
    long long y = 0;
    RowSpan outlineLeft;
    RowSpan outlineRight;
    RowSpan inside;
};

struct EllipseGeometry {
    long long cx2 = 0, cy2 = 0;  // doubled centre
    long long w = 0, h = 0;      // box size in pixels

    EllipseGeometry(int left, int top, int right, int bottom)
        : cx2(2LL * left + (static_cast<long long>(right) - left) - 1),
          cy2(2LL * top + (static_cast<long long>(bottom) - top) - 1),
          w(static_cast<long long>(right) - left),
          h(static_cast<long long>(bottom) - top) {}

    bool drawable() const { return w > 0 && h > 0 && w <= MaxEllipseBox && h <= MaxEllipseBox; }

    // Calls f(EllipseRow) for each row the shape touches, rows limited to [rowFrom, rowTo].
    template <class F>
    void forEachRow(int penWidth, long long rowFrom, long long rowTo, F f) const {
        if (penWidth <= 1) {
            // Width 1 (or no pen): the filled set of the box; its boundary is the outline.
            const long long top = (cy2 - (h - 1)) / 2;
            const long long first = std::max(top, rowFrom), last = std::min(top + h - 1, rowTo);
            if (first > last)
                return;
            // Each row's span is needed for itself and its two neighbours: slide a window of
            // three instead of solving every row three times.
            FilledRows filled(cx2, cy2, w, h);
            RowSpan above = penWidth == 0 ? RowSpan{} : filled.next(first - 1);
            RowSpan s = filled.next(first);
            for (long long y = first; y <= last; ++y) {
                const RowSpan below = penWidth != 0 || y < last ? filled.next(y + 1) : RowSpan{};
                if (!s.empty()) {
                    EllipseRow row;
                    row.y = y;
                    if (penWidth == 0) {
                        row.inside = s;
                    } else {
                        const RowSpan n = intersect(above, below);
                        if (n.empty()) {
                            row.outlineLeft = s;
                        } else {
                            row.outlineLeft = {s.left, std::max(s.left, n.left - 1)};
                            row.outlineRight = {std::min(s.right, n.right + 1), s.right};
                            if (row.outlineRight.left <= row.outlineLeft.right)
                                row.outlineRight.left = row.outlineLeft.right + 1;
                            row.inside = {row.outlineLeft.right + 1, row.outlineRight.left - 1};
                        }
                    }
                    f(row);
                }
                above = s;
                s = below;
            }
            return;
        }
        // Wider pens: the band between the ellipses grown and shrunk by half the pen width.
        const long long ow = w - 1 + penWidth, oh = h - 1 + penWidth;
        const long long iw = w - 1 - penWidth, ih = h - 1 - penWidth;
        const long long first = std::max((cy2 - oh + 1) / 2 - 1, rowFrom);
        const long long last = std::min((cy2 + oh) / 2 + 1, rowTo);
        FilledRows outerRows(cx2, cy2, ow, oh), innerRows(cx2, cy2, iw, ih);
        for (long long y = first; y <= last; ++y) {
            const RowSpan outer = outerRows.next(y);
            if (outer.empty())
                continue;
            EllipseRow row;
            row.y = y;
            const RowSpan inner = innerRows.next(y);
            if (inner.empty()) {
                row.outlineLeft = outer;
            } else {
                row.outlineLeft = {outer.left, inner.left - 1};
                row.outlineRight = {inner.right + 1, outer.right};
                row.inside = inner;
            }
            f(row);
        }
    }

    // The point of the ellipse through the outermost pixel centres in the direction (ux, uy)
    // (y up), rounded to a pixel.
    PixelPoint boundaryPoint(double ux, double uy) const {
        const double a = (static_cast<double>(w) - 1.0) / 2.0, b = (static_cast<double>(h) - 1.0) / 2.0;
        double t = 0.0;
        if (a > 0.0 && b > 0.0)
            t = 1.0 / std::sqrt((ux / a) * (ux / a) + (uy / b) * (uy / b));
        const double x = static_cast<double>(cx2) / 2.0 + t * ux;
        const double y = static_cast<double>(cy2) / 2.0 - t * uy;
        return {static_cast<int>(std::floor(x + 0.5)), static_cast<int>(std::floor(y + 0.5))};
    }

    PixelPoint centrePixel() const {
        return {static_cast<int>(std::floor(static_cast<double>(cx2) / 2.0)),
                static_cast<int>(std::floor(static_cast<double>(cy2) / 2.0))};
    }
};

// The counter-clockwise sweep between two radials, as half-plane tests on doubled offsets
// (X right, Y down) so that rows can be cut without an angle per pixel.
struct Sweep {
    bool full = true;
    double sx = 1.0, sy = 0.0;  // start direction, y up
    double ex = 1.0, ey = 0.0;  // end direction, y up
    bool wide = false;          // sweep of more than half a turn

    static double cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

    bool contains(long long X, long long Y) const {
        if (full)
            return true;
        const double px = static_cast<double>(X), py = -static_cast<double>(Y);
        const double eps = 1e-9 * (std::fabs(px) + std::fabs(py) + 1.0);
        const bool afterStart = cross(sx, sy, px, py) >= -eps;
        const bool beforeEnd = cross(px, py, ex, ey) >= -eps;
        return wide ? (afterStart || beforeEnd) : (afterStart && beforeEnd);
    }

    // Angle of (X, Y) counter-clockwise from the start radial, for ordering broken outlines.
    double offset(long long X, long long Y) const {
        const double start = std::atan2(sy, sx);
        double a = std::atan2(-static_cast<double>(Y), static_cast<double>(X)) - start;
        while (a < 0.0)
            a += TwoPi;
        while (a >= TwoPi)
            a -= TwoPi;
        return a;
    }
};

Sweep sweepBetween(const EllipseGeometry& g, PixelPoint start, PixelPoint end) {
    Sweep s;
    auto direction = [&](PixelPoint p, double& ux, double& uy) {
        const double X = 2.0 * p.x - static_cast<double>(g.cx2), Y = -(2.0 * p.y - static_cast<double>(g.cy2));
        const double len = std::hypot(X, Y);
        if (len == 0.0) {
            ux = 1.0;
            uy = 0.0;
        } else {
            ux = X / len;
            uy = Y / len;
        }
    };
    direction(start, s.sx, s.sy);
    direction(end, s.ex, s.ey);
    double span = std::atan2(s.ey, s.ex) - std::atan2(s.sy, s.sx);
    while (span < 0.0)
        span += TwoPi;
    while (span >= TwoPi)
        span -= TwoPi;
    s.full = span == 0.0;
    s.wide = span > std::numbers::pi;
    return s;
}

// Paints the outline pixels of `rows` that lie in the sweep, in order along it when the pen is
// broken so that the pattern runs around the curve.
void paintOutline(PixelTarget& target, const EllipseGeometry& g, const std::vector<EllipseRow>& rows,
                  const Sweep& sweep, const LinePaint& paint) {
    if (paint.pattern.on == nullptr) {
        for (const EllipseRow& row : rows)
            for (const RowSpan& run : {row.outlineLeft, row.outlineRight}) {
                if (run.empty())
                    continue;
                const long long from = std::max(run.left, 0LL);
                const long long to = std::min(run.right, static_cast<long long>(target.width) - 1);
                for (long long x = from; x <= to; ++x)
                    if (sweep.contains(2 * x - g.cx2, 2 * row.y - g.cy2))
                        target.put(x, row.y, paint.colour);
            }
        return;
    }
    struct Along {
        double offset;
        long long x, y;
    };
    std::vector<Along> pixels;
    for (const EllipseRow& row : rows)
        for (const RowSpan& run : {row.outlineLeft, row.outlineRight})
            for (long long x = run.left; x <= run.right; ++x) {
                const long long X = 2 * x - g.cx2, Y = 2 * row.y - g.cy2;
                if (sweep.contains(X, Y))
                    pixels.push_back({sweep.offset(X, Y), x, row.y});
            }
    std::sort(pixels.begin(), pixels.end(), [](const Along& a, const Along& b) { return a.offset < b.offset; });
    for (std::size_t i = 0; i < pixels.size(); ++i)
        paintLinePixel(target, pixels[i].x, pixels[i].y, paint, static_cast<long long>(i));
}

// The pixels of `inside` in row y that lie in the sweep, cut with the two half-planes.
void paintInside(PixelTarget& target, const EllipseGeometry& g, long long y, RowSpan inside, const Sweep& sweep,
                 QRgb colour) {
    if (inside.empty())
        return;
    if (sweep.full) {
        target.span(y, inside.left, inside.right, colour);
        return;
    }
    const double Y = -(2.0 * static_cast<double>(y) - static_cast<double>(g.cy2));  // y up
    // Half-plane a * X + c >= 0 as a range of pixel x, X = 2x - cx2.
    auto range = [&](double a, double c) -> RowSpan {
        constexpr long long Far = std::numeric_limits<long long>::max() / 4;
        if (std::fabs(a) < 1e-12)
            return c >= -1e-9 ? RowSpan{-Far, Far} : RowSpan{};
        const double bound = (-c / a + static_cast<double>(g.cx2)) / 2.0;
        const double slack = 1e-9 * (std::fabs(bound) + 1.0);
        if (a > 0)
            return {static_cast<long long>(std::ceil(bound - slack)), Far};
        return {-Far, static_cast<long long>(std::floor(bound + slack))};
    };
    // cross(s, p) = sx * Y - sy * X >= 0 ; cross(p, e) = X * ey - Y * ex >= 0
    const RowSpan afterStart = range(-sweep.sy, sweep.sx * Y);
    const RowSpan beforeEnd = range(sweep.ey, -Y * sweep.ex);
    if (!sweep.wide) {
        const RowSpan s = intersect(intersect(afterStart, beforeEnd), inside);
        if (!s.empty())
            target.span(y, s.left, s.right, colour);
        return;
    }
    const RowSpan a = intersect(afterStart, inside), b = intersect(beforeEnd, inside);
    if (!a.empty())
        target.span(y, a.left, a.right, colour);
    if (!b.empty())
        target.span(y, b.left, b.right, colour);
}

// The point discs: rows of '.' (untouched), 'o' (outline, pen) and 'i' (inside, brush).
constexpr const char* Disc3[] = {
    ".o.",
    "oio",
    ".o.",
};
constexpr const char* Disc5[] = {
    ".ooo.",
    "oiiio",
    "oiiio",
    "oiiio",
    ".ooo.",
};
constexpr const char* Disc7[] = {
    "..ooo..",
    ".oiiio.",
    "oiiiiio",
    "oiiiiio",
    "oiiiiio",
    ".oiiio.",
    "..ooo..",
};

// A mask row as runs, columns inclusive: the touched cells first..last and the inside between
// them (empty when insideFirst > insideLast); the rest of first..last is outline.
struct DiscRow {
    int first = 0, last = -1;
    int insideFirst = 0, insideLast = -1;
};
template <int Size>
struct DiscRuns {
    DiscRow rows[Size];
};

template <int Size>
constexpr DiscRuns<Size> discRuns(const char* const (&mask)[Size]) {
    DiscRuns<Size> runs{};
    for (int r = 0; r < Size; ++r) {
        DiscRow& row = runs.rows[r];
        row.first = Size;
        row.insideFirst = Size;
        for (int c = 0; c < Size; ++c) {
            if (mask[r][c] != '.') {
                row.first = std::min(row.first, c);
                row.last = c;
            }
            if (mask[r][c] == 'i') {
                row.insideFirst = std::min(row.insideFirst, c);
                row.insideLast = c;
            }
        }
        if (row.insideFirst > row.insideLast) {
            row.insideFirst = row.last + 1;
            row.insideLast = row.last;
        }
    }
    return runs;
}

// True when the runs give back every cell of the mask, that is each row reads ".*o*i*o*.*".
template <int Size>
constexpr bool runsMatchMask(const DiscRuns<Size>& runs, const char* const (&mask)[Size]) {
    for (int r = 0; r < Size; ++r) {
        const DiscRow& row = runs.rows[r];
        for (int c = 0; c < Size; ++c) {
            const char cell = c < row.first || c > row.last                  ? '.'
                              : c >= row.insideFirst && c <= row.insideLast ? 'i'
                                                                            : 'o';
            if (cell != mask[r][c])
                return false;
        }
    }
    return true;
}

constexpr DiscRuns<3> Disc3Runs = discRuns(Disc3);
constexpr DiscRuns<5> Disc5Runs = discRuns(Disc5);
constexpr DiscRuns<7> Disc7Runs = discRuns(Disc7);
static_assert(runsMatchMask(Disc3Runs, Disc3) && runsMatchMask(Disc5Runs, Disc5) && runsMatchMask(Disc7Runs, Disc7));

const DiscRow* discRows(int size) {
    switch (size) {
    case 3:
        return Disc3Runs.rows;
    case 5:
        return Disc5Runs.rows;
    case 7:
        return Disc7Runs.rows;
    default:
        return nullptr;
    }
}

// A point disc from its runs, box at (left, top): three spans a row instead of a test per cell.
// Without a pen the whole disc is the fill.
void paintDisc(PixelTarget& target, int left, int top, int size, const DiscRow* rows, const EllipsePaint& paint) {
    const bool pen = paint.penWidth == 1;
    for (int r = 0; r < size; ++r) {
        const DiscRow& row = rows[r];
        const long long y = static_cast<long long>(top) + r;
        const long long x = left;
        if (pen) {
            target.span(y, x + row.first, x + row.insideFirst - 1, paint.outline.colour);
            target.span(y, x + row.insideLast + 1, x + row.last, paint.outline.colour);
            if (paint.fill)
                target.span(y, x + row.insideFirst, x + row.insideLast, paint.fillColour);
        } else if (paint.fill) {
            target.span(y, x + row.first, x + row.last, paint.fillColour);
        }
    }
}

void drawRadius(PixelTarget& target, PixelPoint from, PixelPoint to, const EllipsePaint& paint) {
    if (paint.penWidth > 1) {
        drawWideLine(target, from, to, paint.penWidth, paint.outline.colour);
    } else {
        long long phase = 0;
        drawThinLine(target, from, to, true, paint.outline, phase);
    }
}

}  // namespace

LinePattern linePatternFor(PenStyle style) {
    switch (style) {
    case PenStyle::Dot:
        return {DotPattern, static_cast<int>(std::size(DotPattern))};
    case PenStyle::DashDot:
        return {DashDotPattern, static_cast<int>(std::size(DashDotPattern))};
    case PenStyle::Solid:
    case PenStyle::Clear:
        break;
    }
    return {};
}

void drawThinLine(PixelTarget& target, PixelPoint a, PixelPoint b, bool includeLast, const LinePaint& paint,
                  long long& phase) {
    long long ax = a.x, ay = a.y, bx = b.x, by = b.y;
    if (std::llabs(ax) > SafeCoordinate || std::llabs(ay) > SafeCoordinate || std::llabs(bx) > SafeCoordinate ||
        std::llabs(by) > SafeCoordinate) {
        double x0 = static_cast<double>(ax), y0 = static_cast<double>(ay);
        double x1 = static_cast<double>(bx), y1 = static_cast<double>(by);
        const long long steps = std::max(std::llabs(bx - ax), std::llabs(by - ay));
        phase += includeLast ? steps + 1 : steps;
        if (!cutToSquare(x0, y0, x1, y1, static_cast<double>(SafeCoordinate / 2)))
            return;
        long long sub = 0;
        drawThinLine(target, {static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0))},
                     {static_cast<int>(std::lround(x1)), static_cast<int>(std::lround(y1))}, true, paint, sub);
        return;
    }
    const long long dx = bx - ax, dy = by - ay;
    const long long adx = std::llabs(dx), ady = std::llabs(dy);
    const long long n = std::max(adx, ady);
    const long long count = includeLast ? n + 1 : n;
    if (count <= 0)
        return;
    const long long startPhase = phase;
    phase += count;
    if (std::max(ax, bx) < 0 || std::min(ax, bx) >= target.width || std::max(ay, by) < target.top ||
        std::min(ay, by) >= target.height)
        return;
    if (n == 0) {
        paintLinePixel(target, ax, ay, paint, startPhase);
        return;
    }
    const bool xMajor = adx >= ady;
    const long long major0 = xMajor ? ax : ay, minor0 = xMajor ? ay : ax;
    const long long majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const long long minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const long long minorDelta = xMajor ? ady : adx;
    // Inclusive ranges of the target along each axis.
    const long long majorLow = xMajor ? 0 : target.top, majorHigh = (xMajor ? target.width : target.height) - 1;
    const long long minorLow = xMajor ? target.top : 0, minorHigh = (xMajor ? target.height : target.width) - 1;

    // Steps whose major coordinate lies on the target.
    long long iFrom = 0, iTo = count - 1;
    if (majorStep > 0) {
        iFrom = std::max(iFrom, majorLow - major0);
        iTo = std::min(iTo, majorHigh - major0);
    } else {
        iFrom = std::max(iFrom, major0 - majorHigh);
        iTo = std::min(iTo, major0 - majorLow);
    }
    // Minor offset at step i: q(i) = i * minorDelta / n rounded half up, that is
    // floor((2 i minorDelta + n) / 2n). It never decreases, so the steps whose minor coordinate
    // lies on the target are one range too: cut it here once instead of testing every pixel.
    const long long den = 2 * n;
    {
        const long long qLo = minorStep > 0 ? minorLow - minor0 : minor0 - minorHigh;
        const long long qHi = minorStep > 0 ? minorHigh - minor0 : minor0 - minorLow;
        if (minorDelta == 0) {
            if (qLo > 0 || qHi < 0)
                return;
        } else {
            // q(i) >= qLo  <=>  2 i d >= 2n qLo - n;  q(i) <= qHi  <=>  2 i d <= 2n (qHi + 1) - n - 1.
            iFrom = std::max(iFrom, ceilDiv(den * qLo - n, 2 * minorDelta));
            iTo = std::min(iTo, floorDiv(den * (qHi + 1) - n - 1, 2 * minorDelta));
        }
    }
    if (iFrom > iTo)
        return;
    const long long num = 2 * iFrom * minorDelta + n;
    long long rem = num % den;
    const long long q = num / den;
    const long long x = xMajor ? major0 + majorStep * iFrom : minor0 + minorStep * q;
    const long long y = xMajor ? minor0 + minorStep * q : major0 + majorStep * iFrom;
    // Bresenham on an offset into the pixels.
    std::ptrdiff_t at = static_cast<std::ptrdiff_t>(y * target.stride + x);
    const std::ptrdiff_t majorAdvance = xMajor ? majorStep : majorStep * target.stride;
    const std::ptrdiff_t minorAdvance = xMajor ? minorStep * target.stride : minorStep;
    const long long remStep = 2 * minorDelta;
    const long long steps = iTo - iFrom + 1;
    // Every step stays on the target, so nothing is tested but the error term; `plot(at, k)` paints
    // step k at the offset `at` into the pixels.
    auto stepAlong = [&](auto plot) {
        for (long long k = 0;;) {
            plot(at, k);
            if (++k == steps)
                break;
            at += majorAdvance;
            rem += remStep;
            if (rem >= den) {
                rem -= den;
                at += minorAdvance;
            }
        }
    };
    QRgb* const bits = target.bits;
    const bool* const on = paint.pattern.on;
    const long long length = paint.pattern.length;
    const long long firstIndex = on ? (startPhase + iFrom) % length : 0;
    if (target.touched != nullptr) {
        // Noting each write: the few lines of a drag frame, never a whole redraw.
        stepAlong([&](std::ptrdiff_t offset, long long k) {
            const long long py = offset / target.stride, px = offset % target.stride;
            if (on == nullptr || on[(firstIndex + k) % length])
                target.put(px, py, paint.colour);
            else if (paint.opaqueGaps)
                target.put(px, py, paint.gapColour);
        });
        return;
    }
    if (on == nullptr) {
        const QRgb colour = paint.colour;
        stepAlong([&](std::ptrdiff_t offset, long long) { bits[offset] = colour; });
        return;
    }
    long long index = firstIndex;
    stepAlong([&](std::ptrdiff_t offset, long long) {
        if (on[index])
            bits[offset] = paint.colour;
        else if (paint.opaqueGaps)
            bits[offset] = paint.gapColour;
        if (++index == length)
            index = 0;
    });
}

void drawWideLine(PixelTarget& target, PixelPoint a, PixelPoint b, int width, QRgb colour) {
    const double h = width / 2.0;
    const double x0 = a.x, y0 = a.y, x1 = b.x, y1 = b.y;
    const double dx = x1 - x0, dy = y1 - y0;
    const double length = std::hypot(dx, dy);
    const double ux = length > 0.0 ? dx / length : 0.0, uy = length > 0.0 ? dy / length : 0.0;
    const double rowTop = std::max(std::floor(std::min(y0, y1) - h), static_cast<double>(target.top));
    const double rowBottom = std::min(std::ceil(std::max(y0, y1) + h), static_cast<double>(target.height) - 1.0);
    const double inf = std::numeric_limits<double>::infinity();
    for (double y = rowTop; y <= rowBottom; y += 1.0) {
        double lo = inf, hi = -inf;
        // The discs at both ends.
        for (const auto& [px, py] : {std::pair{x0, y0}, std::pair{x1, y1}}) {
            const double d = y - py;
            if (std::fabs(d) <= h) {
                const double s = std::sqrt(h * h - d * d);
                lo = std::min(lo, px - s);
                hi = std::max(hi, px + s);
            }
        }
        // The band: along-distance in [0, length], across-distance in [-h, h].
        if (length > 0.0) {
            double bl = -inf, bh = inf;
            auto constrain = [&](double coef, double constant, double low, double high) {
                if (std::fabs(coef) < 1e-12) {
                    if (constant < low || constant > high) {
                        bl = inf;
                        bh = -inf;
                    }
                    return;
                }
                double p = (low - constant) / coef, q = (high - constant) / coef;
                if (p > q)
                    std::swap(p, q);
                bl = std::max(bl, p);
                bh = std::min(bh, q);
            };
            // along(x) = ux * (x - x0) + uy * (y - y0); across(x) = -uy * (x - x0) + ux * (y - y0)
            constrain(ux, -ux * x0 + uy * (y - y0), 0.0, length);
            constrain(-uy, uy * x0 + ux * (y - y0), -h, h);
            if (bl <= bh) {
                lo = std::min(lo, bl);
                hi = std::max(hi, bh);
            }
        }
        if (lo > hi)
            continue;
        const double left = std::max(std::ceil(lo - 1e-9), -1.0);
        const double right = std::min(std::floor(hi + 1e-9), static_cast<double>(target.width));
        if (left <= right)
            target.span(static_cast<long long>(y), static_cast<long long>(left), static_cast<long long>(right), colour);
    }
}

void fillPolygonEvenOdd(PixelTarget& target, std::span<const PixelPoint> points, QRgb colour) {
    if (points.size() < 3)
        return;
    double minY = points[0].y, maxY = points[0].y;
    for (const PixelPoint& p : points) {
        minY = std::min(minY, static_cast<double>(p.y));
        maxY = std::max(maxY, static_cast<double>(p.y));
    }
    const long long first = std::max(static_cast<long long>(target.top), static_cast<long long>(std::ceil(minY - 0.5)));
    const long long last = std::min(static_cast<long long>(target.height) - 1, static_cast<long long>(std::ceil(maxY - 0.5)) - 1);
    std::vector<double> crossings;
    for (long long y = first; y <= last; ++y) {
        const double yc = static_cast<double>(y) + 0.5;
        crossings.clear();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const PixelPoint& p = points[i];
            const PixelPoint& q = points[(i + 1) % points.size()];
            const double py = p.y, qy = q.y;
            if ((py <= yc && yc < qy) || (qy <= yc && yc < py))
                crossings.push_back(p.x + (yc - py) * (static_cast<double>(q.x) - p.x) / (qy - py));
        }
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // Pixels whose centre x + 0.5 lies in [a, b).
            const double from = std::max(std::ceil(crossings[i] - 0.5), -1.0);
            const double to = std::min(std::ceil(crossings[i + 1] - 0.5) - 1.0, static_cast<double>(target.width));
            if (from <= to)
                target.span(y, static_cast<long long>(from), static_cast<long long>(to), colour);
        }
    }
}

const char* const* smallDiscMask(int size) {
    switch (size) {
    case 3:
        return Disc3;
    case 5:
        return Disc5;
    case 7:
        return Disc7;
    default:
        return nullptr;
    }
}

void drawEllipseShape(PixelTarget& target, int left, int top, int right, int bottom, const EllipsePaint& paint) {
    const EllipseGeometry g(left, top, right, bottom);
    if (!g.drawable())
        return;
    // The point discs come from their masks; at these sizes a broken pen shows no pattern anyway.
    if (g.w == g.h && paint.penWidth <= 1) {
        if (const DiscRow* rows = discRows(static_cast<int>(g.w))) {
            paintDisc(target, left, top, static_cast<int>(g.w), rows, paint);
            return;
        }
    }
    const Sweep whole;
    const bool broken = paint.penWidth == 1 && paint.outline.pattern.on != nullptr;
    const long long rowFrom = broken ? std::numeric_limits<long long>::min() / 4 : target.top;
    const long long rowTo = broken ? std::numeric_limits<long long>::max() / 4 : target.height - 1;
    if (paint.outline.pattern.on == nullptr) {
        // A solid outline needs no order along the curve, and a row's outline and inside never
        // share a pixel: paint both as runs while the rows come, without collecting them.
        const QRgb outline = paint.outline.colour;
        g.forEachRow(paint.penWidth, rowFrom, rowTo, [&](const EllipseRow& row) {
            if (paint.fill && !row.inside.empty())
                target.span(row.y, row.inside.left, row.inside.right, paint.fillColour);
            if (paint.penWidth > 0) {
                if (!row.outlineLeft.empty())
                    target.span(row.y, row.outlineLeft.left, row.outlineLeft.right, outline);
                if (!row.outlineRight.empty())
                    target.span(row.y, row.outlineRight.left, row.outlineRight.right, outline);
            }
        });
        return;
    }
    std::vector<EllipseRow> rows;
    g.forEachRow(paint.penWidth, rowFrom, rowTo, [&](const EllipseRow& row) {
        if (paint.fill)
            paintInside(target, g, row.y, row.inside, whole, paint.fillColour);
        if (paint.penWidth > 0)
            rows.push_back(row);
    });
    if (paint.penWidth > 0)
        paintOutline(target, g, rows, whole, paint.outline);
}

void drawEllipseSector(PixelTarget& target, int left, int top, int right, int bottom, PixelPoint start,
                       PixelPoint end, bool pie, const EllipsePaint& paint) {
    const EllipseGeometry g(left, top, right, bottom);
    if (!g.drawable())
        return;
    const Sweep sweep = sweepBetween(g, start, end);
    const bool broken = paint.penWidth == 1 && paint.outline.pattern.on != nullptr;
    const long long rowFrom = broken ? std::numeric_limits<long long>::min() / 4 : target.top;
    const long long rowTo = broken ? std::numeric_limits<long long>::max() / 4 : target.height - 1;
    std::vector<EllipseRow> rows;
    g.forEachRow(paint.penWidth, rowFrom, rowTo, [&](const EllipseRow& row) {
        if (pie && paint.fill)
            paintInside(target, g, row.y, row.inside, sweep, paint.fillColour);
        if (paint.penWidth > 0)
            rows.push_back(row);
    });
    if (paint.penWidth == 0)
        return;
    paintOutline(target, g, rows, sweep, paint.outline);
    if (pie) {
        const PixelPoint centre = g.centrePixel();
        drawRadius(target, centre, g.boundaryPoint(sweep.sx, sweep.sy), paint);
        if (!sweep.full)
            drawRadius(target, centre, g.boundaryPoint(sweep.ex, sweep.ey), paint);
    }
}
