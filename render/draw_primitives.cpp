// The drawing primitives on the plain canvas. World values stay doubles until the one conversion
// to pixels (mapWorldToScreen, or boxCoord for box edges computed in double), so a huge or
// non-finite coordinate never reaches an int conversion.
#include "render/draw_primitives.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "engine/geometry/areas_arcs.h"
#include "engine/geometry/coordinates.h"
#include "engine/model/documento.h"
#include "engine/geometry/intersections.h"
#include "engine/recompute/recompute.h"
#include "render/redraw.h"
#include "render/view.h"

SmoothTwins smoothTwins;

namespace {

constexpr double Pi = std::numbers::pi;

// Radii above which shapes are drawn as chords inside the view circle, in world units.
constexpr double ThinEllipseLimit = 3999.0;
constexpr double ThickEllipseLimit = 1999.0;
constexpr double ArcEllipseLimit = 9.0;
constexpr double AngleMarkLimit = 10000.0;
constexpr double PolygonFillAreaLimit = 1e10;
constexpr double MinimumChord = 5.0;
// A line's second crossing counts only this far from the first (two crossings at one corner).
constexpr double CornerSlack = 4.0;
// No chord count exceeds about 2 pi x 50 + 2 for a finite radius; this only caps the loop.
constexpr double MaximumChordCount = 400.0;
// Box edges computed in double are held inside this range before they become ints; anything
// beyond is far off every canvas.
constexpr double PixelLimit = 1e9;


bool isFinitePoint(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

PixelPoint toPixel(Point p) {
    PixelPoint q;
    mapWorldToScreen(p.x, p.y, q.x, q.y);
    return q;
}

bool farOff(PixelPoint p) { return p.x > PixelLimit || p.x < -PixelLimit || p.y > PixelLimit || p.y < -PixelLimit; }

Point startOf(const WorldSegment& s) { return {s.x1, s.y1}; }
Point endOf(const WorldSegment& s) { return {s.x2, s.y2}; }

bool passesViewBox(Point p) { return ::passesViewBox(p.x, p.y); }

const WorldSegment* edgesOf(const Canvas& canvas) {
    return isScreenOrPrinterCanvas(&canvas) ? viewEdges : planeEdges;
}

Colour documentBackground() {
    return currentDocument ? static_cast<Colour>(currentDocument->backgroundColour) & 0xFFFFFF : ColourBlack;
}

// "Background, transparent": a clear brush, so broken lines keep what lies in their gaps and
// arcs and pies stay hollow.
void selectClearBrush(Canvas& canvas) {
    canvas.setBrush({documentBackground(), BrushStyle::Clear});
    canvas.setBackgroundMode(BackgroundMode::Transparent);
}

void lineBetween(Canvas& canvas, PixelPoint a, PixelPoint b) {
    canvas.moveTo(a.x, a.y);
    canvas.lineTo(b.x, b.y);
}

void cullingCircle(const Canvas& canvas, Point& centre, double& radius) {
    viewCircle(isScreenOrPrinterCanvas(&canvas) != 0, centre, radius);
}

// The point of the circle about C through P2 in the direction of the midpoint of P1 and P2: the
// middle of the arc between two of its points on the side of their chord.
Point midArcPoint(Point p1, Point p2, Point c) {
    const Point m{p1.x + (p2.x - p1.x) / 2.0, p1.y + (p2.y - p1.y) / 2.0};
    const double r = computeDistance(c, p2);
    const double d = computeDistance(c, m);
    if (d < MinimumDivisor) {
        // Opposite ends of a diameter: either half is the arc; take the one counter-clockwise
        // from P2.
        Point q;
        rotatePoint(q, Pi / 2.0, p2, c);
        return q;
    }
    return {c.x + (m.x - c.x) * r / d, c.y + (m.y - c.y) * r / d};
}

double orientedAngle(Point a, Point v, Point b) {
    double angle = 0.0;
    computeOrientedAngle(angle, a, v, b);
    return angle;
}

// The pen of a line style for one primitive. Pens of width 3 and 5 are made for the call and the
// previous pen comes back after it, as the angle-mark highlights read the width left selected.
class LinePenScope {
public:
    LinePenScope(Canvas& canvas, Colour colour, int style) : canvas_(canvas), saved_(canvas.pen()) {
        valid_ = selectLinePen(canvas, colour, style);
    }
    ~LinePenScope() {
        if (valid_ && canvas_.pen().width > 1) canvas_.setPen(saved_);
    }
    LinePenScope(const LinePenScope&) = delete;
    LinePenScope& operator=(const LinePenScope&) = delete;
    explicit operator bool() const { return valid_; }

private:
    Canvas& canvas_;
    Pen saved_;
    bool valid_ = false;
};

void drawSegmentPlain(Canvas& canvas, Colour colour, int style, Point p, Point q) {
    if (!isFinitePoint(p) || !isFinitePoint(q)) return;
    if (!segmentTouchesView(canvas, p, q)) return;
    clipSegmentToPlane(q, p);
    selectClearBrush(canvas);
    const LinePenScope pen(canvas, colour, style);
    if (!pen) return;
    const PixelPoint a = toPixel(q), b = toPixel(p);
    lineBetween(canvas, a, b);
    canvas.setPixel(b.x, b.y, colour);  // lineTo leaves out its last pixel
}

// Moves `end` to where segment end-other leaves the plane, when it lies outside the plane.
void clipEndToPlane(Point& end, Point other) {
    const WorldSegment& left = planeEdges[EdgeLeft];
    const WorldSegment& top = planeEdges[EdgeTop];
    const WorldSegment& bottom = planeEdges[EdgeBottom];
    const WorldSegment& right = planeEdges[EdgeRight];
    if (isInBox(right.x1, bottom.y1, left.x1, top.y1, end.x, end.y)) return;
    Point crossings[4];
    int n = 0;
    for (const WorldSegment* edge : {&top, &bottom, &left, &right}) {
        Point x;
        if (intersectSegments(x, end, other, startOf(*edge), endOf(*edge))) crossings[n++] = x;
    }
    if (n == 0) return;
    // One crossing: there; two or more (a corner counts twice): the nearest, the first on a tie.
    Point best = crossings[0];
    for (int i = 1; i < n; ++i)
        if (computeDistance(end, crossings[i]) < computeDistance(end, best)) best = crossings[i];
    end = best;
}

}  // namespace

bool passesViewBox(double x, double y) {
    const Documento_zema* d = currentDocument;
    return d && isInBox(d->viewRight, d->viewBottom, d->viewLeft, d->viewTop, x, y);
}

// A filled shape drawn on its own keeps its outline: copies of an iteration, the trace layer and
// the blinking inputs are not followed by the redraw's line pass.
bool filledShapeKeepsOutline(const Canvas& canvas) {
    return drawingIterationCopy || isTraceCanvas(&canvas) || (redrawPipeline && redrawPipeline->blinkTimerRunning);
}

int boxCoord(double v) {
    if (!(v > -PixelLimit)) return static_cast<int>(-PixelLimit);
    if (!(v < PixelLimit)) return static_cast<int>(PixelLimit);
    return static_cast<int>(std::trunc(v));
}

bool selectLinePen(Canvas& canvas, Colour colour, int style) {
    Pen pen{colour, 1, PenStyle::Solid};
    switch (style) {
    case 1: break;
    case 2:
    case -1: pen.width = 3; break;
    case 3: pen.style = PenStyle::Dot; break;
    case 4: pen.style = PenStyle::DashDot; break;
    case -2: pen.width = 5; break;
    default: return false;
    }
    canvas.setPen(pen);
    return true;
}

// ---- Points ------------------------------------------------------------------------------------

void drawPoint(Canvas& canvas, Colour colour, int style, double x, double y) {
    if (smoothTwins.point && usesOpenGL(&canvas)) {
        smoothTwins.point(canvas, colour, style, x, y);
        return;
    }
    if (!passesViewBox(x, y)) return;
    int px = 0, py = 0;
    mapWorldToScreen(x, y, px, py);
    canvas.setPen({colour, 1, PenStyle::Solid});
    switch (style) {
    case 1:
        canvas.setBrush({colour, BrushStyle::Solid});
        canvas.rectangle(px - 1, py - 1, px + 2, py + 2);
        return;
    case 2:
        canvas.setBrush({colour, BrushStyle::Solid});
        canvas.ellipse(px - 2, py - 2, px + 3, py + 3);
        return;
    case 3:
        canvas.setBrush({documentBackground(), BrushStyle::Solid});
        canvas.ellipse(px - 2, py - 2, px + 3, py + 3);
        return;
    case 4:
        lineBetween(canvas, {px - 2, py - 2}, {px + 3, py + 3});
        lineBetween(canvas, {px - 2, py + 2}, {px + 3, py - 3});
        return;
    case -1:
    case -2:
        canvas.setBrush({colour, BrushStyle::Solid});
        canvas.ellipse(px - 3, py - 3, px + 4, py + 4);
        return;
    default: return;
    }
}

void drawPrinterPoint(Canvas& canvas, Colour colour, int style, double x, double y) {
    PixelPoint p;
    mapWorldToScreen(x, y, p.x, p.y);
    if (farOff(p)) return;
    const int e = canvas.pixelsPerInch() / 45;
    canvas.setPen({colour, 1, PenStyle::Solid});
    switch (style) {
    case 1:
        canvas.setBrush({colour, BrushStyle::Solid});
        canvas.rectangle(p.x - e + 1, p.y - e + 1, p.x + e, p.y + e);
        return;
    case 2:
        canvas.setBrush({colour, BrushStyle::Solid});
        canvas.ellipse(p.x - e, p.y - e, p.x + e + 1, p.y + e + 1);
        return;
    case 3:
        canvas.setBrush({documentBackground(), BrushStyle::Solid});
        canvas.ellipse(p.x - e, p.y - e, p.x + e + 1, p.y + e + 1);
        return;
    case 4:
        lineBetween(canvas, {p.x - e, p.y - e}, {p.x + e + 1, p.y + e + 1});
        lineBetween(canvas, {p.x - e, p.y + e}, {p.x + e + 1, p.y - e - 1});
        return;
    default: return;
    }
}

// ---- Segments, vectors, polygons ----------------------------------------------------------------

int segmentTouchesView(const Canvas& canvas, Point p, Point q) {
    if (passesViewBox(p) || passesViewBox(q)) return 1;
    const WorldSegment* edges = edgesOf(canvas);
    for (int i = 0; i < 4; ++i) {
        Point x;
        if (intersectSegments(x, p, q, startOf(edges[i]), endOf(edges[i]))) return 1;
    }
    return 0;
}

void clipSegmentToPlane(Point& p, Point& q) {
    clipEndToPlane(p, q);
    clipEndToPlane(q, p);
}

int pointsDistinct(Point a, Point b) { return computeDistance(a, b) >= CoincidenceTolerance ? 1 : 0; }

void drawSegment(Canvas& canvas, Colour colour, int style, Point p, Point q) {
    if (smoothTwins.segment && usesOpenGL(&canvas)) {
        smoothTwins.segment(canvas, colour, style, p, q);
        return;
    }
    drawSegmentPlain(canvas, colour, style, p, q);
}

void drawSegmentGdi(Canvas& canvas, Colour colour, int style, Point p, Point q) {
    drawSegmentPlain(canvas, colour, style, p, q);
}

void drawVector(Canvas& canvas, Colour colour, int style, Point end, Point start) {
    drawSegment(canvas, colour, style, end, start);
    drawArrowHead(canvas, colour, end, start);
}

void drawArrowHead(Canvas& canvas, Colour colour, Point tip, Point tail) {
    if (!passesViewBox(tip)) return;
    // The head is laid out pointing along +x with its tip at the origin, then turned to the
    // direction tail -> tip, so that it points away from the tail.
    double angle = (tip.x == tail.x && tip.y == tail.y) ? 0.0 : std::atan2(tip.y - tail.y, tip.x - tail.x);
    if (!std::isfinite(angle)) angle = 0.0;
    const double c = std::cos(angle), s = std::sin(angle);
    static constexpr Point Head[4] = {{-8.0, 0.0}, {-12.0, -4.0}, {0.0, 0.0}, {-12.0, 4.0}};
    const bool exact = usesOpenGL(&canvas) != 0;  // the smooth path places it at truncated exact positions
    PixelPoint pixels[4];
    for (int i = 0; i < 4; ++i) {
        const Point w{tip.x + Head[i].x * c - Head[i].y * s, tip.y + Head[i].x * s + Head[i].y * c};
        if (exact) {
            double px = 0.0, py = 0.0;
            mapWorldToScreenExact(w.x, w.y, px, py);
            pixels[i] = {boxCoord(px), boxCoord(py)};
        } else {
            pixels[i] = toPixel(w);
        }
    }
    canvas.setPen({colour, 1, PenStyle::Solid});
    canvas.setBrush({colour, BrushStyle::Solid});
    canvas.polygon(pixels);
}

void drawPolygon(Canvas& canvas, const PolygonElement& polygon, Colour colour, std::int32_t fill, int style) {
    if (smoothTwins.polygon && usesOpenGL(&canvas)) {
        smoothTwins.polygon(canvas, polygon, colour, fill, style);
        return;
    }
    const std::size_t n = std::min(static_cast<std::size_t>(std::max(polygon.sideCount, 0)), polygon.sides.size());
    if (fill >= 0) {
        if (computePolygonArea(&polygon) < PolygonFillAreaLimit) {
            std::vector<PixelPoint> vertices;
            vertices.reserve(n);
            for (std::size_t i = 0; i < n; ++i) {
                const elem& side = polygon.sides[i];
                const elem* v = side.parent1 ? side.parent1 : &side;
                vertices.push_back(toPixel({v->x, v->y}));
            }
            canvas.setPen({colour, 1, PenStyle::Clear});
            canvas.setBrush({static_cast<Colour>(fill) & 0xFFFFFF, BrushStyle::Solid});
            canvas.polygon(vertices);
        }
        if (!filledShapeKeepsOutline(canvas)) return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const elem& side = polygon.sides[i];
        drawSegment(canvas, colour, style, {side.x2, side.y2}, {side.x, side.y});
    }
}

// ---- Lines and rays ---------------------------------------------------------------------------

void drawLine(Canvas& canvas, Colour colour, int style, Point p, Point q) {
    if (p.x == q.x && p.y == q.y) p.y = q.y + 1.0;  // no direction: vertical
    const WorldSegment* edges = edgesOf(canvas);
    Point a, b = p;
    int found = 0;
    for (int i = 0; i < 4; ++i) {
        Point x;
        if (!intersectSegmentLine(x, startOf(edges[i]), endOf(edges[i]), p, q)) continue;
        if (found++ == 0) {
            a = x;
            continue;
        }
        b = x;
        if (i == EdgeRight || computeDistance(a, b) > CornerSlack) break;
    }
    if (found) drawSegment(canvas, colour, style, a, b);
}

void drawRay(Canvas& canvas, Colour colour, int style, Point through, Point origin) {
    if (through.x == origin.x && through.y == origin.y) through.y = origin.y + 1.0;
    const WorldSegment* edges = edgesOf(canvas);
    Point a = through, b = origin;
    int found = 0;
    for (int i = 0; i < 4; ++i) {
        Point x;
        if (!intersectSegmentRay(x, startOf(edges[i]), endOf(edges[i]), origin, through)) continue;
        if (found++ == 0) {
            a = x;
            continue;
        }
        b = x;
        if (computeDistance(a, b) > CornerSlack) {
            drawSegment(canvas, colour, style, a, b);
            return;
        }
    }
    // Inside the window the ray runs from its exit back to its origin; one that misses the window
    // is left to the segment's own visibility test.
    if (computeDistance(a, b) < CoincidenceTolerance) b = origin;
    drawSegment(canvas, colour, style, a, b);
}

// ---- Circles and arcs -----------------------------------------------------------------------------

void drawCircle(Canvas& canvas, Colour colour, int style, std::int32_t fill, Point onCircle, Point centre) {
    if (smoothTwins.circle && usesOpenGL(&canvas)) {
        smoothTwins.circle(canvas, colour, style, fill, onCircle, centre);
        return;
    }
    const double r = computeDistance(onCircle, centre);
    Point w;
    double big = 0.0;
    cullingCircle(canvas, w, big);
    // Entirely outside the view circle; a radius or centre that is not finite fails the test too.
    if (!std::isfinite(r) || !(computeDistance(centre, w) - r < big)) return;
    const double scaled = r * viewScale;
    const PixelPoint c = toPixel(centre);
    if (!(scaled >= 0.5)) {  // rounds to no radius at all: one pixel
        canvas.setBrushStyle(BrushStyle::Clear);
        canvas.setPen({colour, 1, PenStyle::Solid});
        canvas.setPixel(c.x, c.y, colour);
        return;
    }
    // Only radii drawn as ellipses need m, and those are below the chord limits.
    const int m = r <= ThinEllipseLimit ? roundHalfUp(scaled) : 0;
    if (fill >= 0) {
        canvas.setPen({colour, 1, PenStyle::Clear});
        canvas.setBrush({static_cast<Colour>(fill) & 0xFFFFFF, BrushStyle::Solid});
        if (r < ThinEllipseLimit) canvas.ellipse(c.x - m, c.y - m, c.x + m + 2, c.y + m + 2);
        if (!filledShapeKeepsOutline(canvas)) return;
    } else {
        canvas.setBrushStyle(BrushStyle::Clear);
    }
    const LinePenScope pen(canvas, colour, style);
    if (!pen) return;
    const bool thick = style == 2 || style == -1 || style == -2;
    if (r > (thick ? ThickEllipseLimit : ThinEllipseLimit))
        drawLargeCircle(canvas, colour, onCircle, centre);
    else
        canvas.ellipse(c.x - m, c.y - m, c.x + m + 1, c.y + m + 1);
}

void drawLargeCircle(Canvas& canvas, Colour colour, Point onCircle, Point centre) {
    const double r = computeDistance(onCircle, centre);
    Point w;
    double big = 0.0;
    cullingCircle(canvas, w, big);
    Point i1, i2;
    if (intersectCircles(i1, i2, onCircle, centre, Point{w.x + big, w.y}, w) < 2) {
        const double rs = r * viewScale;
        if (big > rs) {
            // The whole circle fits: an outline, never a fill (large circles are not filled).
            const PixelPoint c = toPixel(centre);
            canvas.setBrushStyle(BrushStyle::Clear);
            canvas.ellipse(boxCoord(c.x - rs), boxCoord(c.y - rs), boxCoord(c.x + 1 + rs), boxCoord(c.y + 1 + rs));
        }
        return;
    }
    drawArcChords(canvas, colour, i2, midArcPoint(i2, i1, centre), i1, centre);
}

void drawArc(Canvas& canvas, Colour colour, int style, Point a, Point m, Point b) {
    if (smoothTwins.arc && usesOpenGL(&canvas)) {
        smoothTwins.arc(canvas, colour, style, a, m, b);
        return;
    }
    Point o;
    if (!computeCircumcentre(o, a, m, b)) return;  // collinear or coincident points
    const double r = computeDistance(b, o);
    Point w;
    double big = 0.0;
    cullingCircle(canvas, w, big);
    if (!std::isfinite(r) || !(computeDistance(o, w) - r < big)) return;
    // Counter-clockwise on screen from start to end, through M.
    const bool fromA = orientedAngle(a, m, b) > Pi;
    const Point start = fromA ? a : b;
    const Point end = fromA ? b : a;
    selectClearBrush(canvas);
    const LinePenScope pen(canvas, colour, style);
    if (!pen) return;
    if (r > ArcEllipseLimit) {
        drawLargeArc(canvas, colour, o, a, m, b);
        return;
    }
    const int k = roundHalfUp(r * viewScale);
    const PixelPoint c = toPixel(o), s = toPixel(start), e = toPixel(end);
    canvas.arc(c.x - k, c.y - k, c.x + k + 1, c.y + k + 1, s.x, s.y, e.x, e.y);
}

void drawLargeArc(Canvas& canvas, Colour colour, Point centre, Point a, Point m, Point b) {
    Point w;
    double big = 0.0;
    cullingCircle(canvas, w, big);
    const double r = computeDistance(b, centre);
    Point i1, i2;
    const int n = intersectCircles(i1, i2, b, centre, Point{w.x + big, w.y}, w);
    int on1 = 0, on2 = 0;
    if (n == 1 || n == 2) {
        on1 = isOnArcSide(a, m, b, i1);
        on2 = n == 2 ? isOnArcSide(a, m, b, i2) : 0;
    }
    const bool bInside = computeDistance(w, b) <= big;
    if (n > 0 && (on1 || on2) && r >= big) {
        if (on2 && !on1) {
            const Point e = bInside ? b : a;
            drawArcChords(canvas, colour, e, midArcPoint(e, i2, centre), i2, centre);
        } else if (on1 && !on2) {
            const Point e = bInside ? b : a;
            drawArcChords(canvas, colour, e, midArcPoint(e, i1, centre), i1, centre);
        } else if (bInside) {
            const bool aNearer = computeDistance(a, i1) <= computeDistance(b, i1);
            const Point e1 = aNearer ? a : b;
            const Point e2 = aNearer ? b : a;
            drawArcChords(canvas, colour, e1, midArcPoint(e1, i1, centre), i1, centre);
            drawArcChords(canvas, colour, e2, midArcPoint(e2, i2, centre), i2, centre);
        } else {
            drawArcChords(canvas, colour, i2, midArcPoint(i2, i1, centre), i1, centre);
        }
        return;
    }
    const bool aInside = computeDistance(w, a) <= big;
    if (!aInside && !bInside && (r >= big || computeDistance(centre, w) >= 2.0 * big)) return;
    drawArcChords(canvas, colour, a, m, b, centre);
}

void drawArcChords(Canvas& canvas, Colour colour, Point p1, Point pm, Point p2, Point centre) {
    if (smoothTwins.arcChords && usesOpenGL(&canvas)) {
        smoothTwins.arcChords(canvas, colour, p1, pm, p2, centre);
        return;
    }
    const std::vector<Point> path = arcChordPath(p1, pm, p2, centre);
    for (std::size_t i = 1; i < path.size(); ++i) lineBetween(canvas, toPixel(path[i - 1]), toPixel(path[i]));
    if (path.empty()) return;
    const PixelPoint end = toPixel(path.back());
    canvas.setPixel(end.x, end.y, colour);
}

std::vector<Point> arcChordPath(Point p1, Point pm, Point p2, Point centre) {
    // Sweep counter-clockwise from P1 about the centre through Pm.
    if (orientedAngle(p1, pm, p2) <= Pi) std::swap(p1, p2);
    const double theta = orientedAngle(p1, centre, p2);
    const double r = computeDistance(centre, p2);
    const double length = arcSweepLength(0, p1, centre, p2);
    if (!std::isfinite(length) || !std::isfinite(r)) return {};
    const double step = std::floor(0.02 * r) + 1.0;
    const int n = static_cast<int>(std::min(std::floor(length / step) + 2.0, MaximumChordCount));
    std::vector<Point> path{p1};
    for (int i = 0; i < n; ++i) {
        Point q;
        rotatePoint(q, i * theta / n, p1, centre);
        if (computeDistance(q, path.back()) > MinimumChord) path.push_back(q);
    }
    path.push_back(p2);
    return path;
}

// ---- Angle marks -------------------------------------------------------------------------------

void drawAngleMark(Canvas& canvas, Colour colour, int style, std::int32_t fill, double radius, Point p1,
                   Point vertex, Point p3) {
    if (smoothTwins.angleMark && usesOpenGL(&canvas)) {
        smoothTwins.angleMark(canvas, colour, style, fill, radius, p1, vertex, p3);
        return;
    }
    const double scaled = radius * viewScale;
    if (!std::isfinite(scaled)) return;
    const double u0 = std::min(scaled, AngleMarkLimit);
    const double s = viewScale;
    selectClearBrush(canvas);
    if (fill >= 0) {
        canvas.setBrush({static_cast<Colour>(fill) & 0xFFFFFF, BrushStyle::Solid});
        style = 1;
    }
    canvas.setPenColour(colour);
    canvas.setPenStyle(PenStyle::Solid);
    if (style != -1 && style != -2) canvas.setPenWidth(1);  // the highlights keep the current width
    const PixelPoint v = toPixel(vertex), a = toPixel(p1), b = toPixel(p3);
    auto part = [&](double u, bool pie) {
        const int left = boxCoord(v.x + 1 - u), top = boxCoord(v.y + 1 - u);
        const int right = boxCoord(v.x + 1 + u), bottom = boxCoord(v.y + 1 + u);
        if (pie)
            canvas.pie(left, top, right, bottom, a.x, a.y, b.x, b.y);
        else
            canvas.arc(left, top, right, bottom, a.x, a.y, b.x, b.y);
    };
    switch (style) {
    case 1: part(u0, true); return;
    case 2:
        part(u0 + 2 * s, false);
        part(u0 - s, true);
        return;
    case 3:
        part(u0, false);
        part(u0 + 3 * s, false);
        part(u0 - 3 * s, true);
        return;
    case -1:
    case -2:
        part(u0 - s, false);
        part(u0 + s, false);
        return;
    default: return;
    }
}
