// Areas, perimeters, inversion, arc orientation and placement, and conversion into axes units.
#include "engine/geometry/areas_arcs.h"

#include <cmath>
#include <numbers>

#include "engine/geometry/checked_math.h"
#include "engine/geometry/coordinates.h"

namespace {

// Sizes of circles and polygons, positions along arcs, arc lengths and axes coordinates, computed
// from element records. The arc functions share one convention: computeOrientedAngle gives the
// clockwise turn from start to end, and a non-zero mode takes the rest of the full circle instead.
// placeOnArc and locateOnArc undo each other on that basis, so they must change together.
constexpr double TwoPi = 2.0 * std::numbers::pi;

Point positionOf(const elem* e) { return Point{e->x, e->y}; }

// A polygon side's vertex: its parent's position, or the copy in the side when it has none.
Point sideStart(const elem& side) { return side.parent1 ? positionOf(side.parent1) : Point{side.x, side.y}; }
Point sideEnd(const elem& side) { return side.parent2 ? positionOf(side.parent2) : Point{side.x2, side.y2}; }

// The lower of the stated count and the sides held keeps indexing inside the vector. A negative
// sideCount passes through, and the callers treat it as no sides.
std::int32_t usableSides(const PolygonElement* polygon) {
    const auto held = static_cast<std::int32_t>(polygon->sides.size());
    return polygon->sideCount < held ? polygon->sideCount : held;
}

struct ArcFrame {
    Point centre, start, end;
};

// The stored x2, y2 stand in for either missing end; with both parents missing, start and end
// coincide.
ArcFrame arcFrame(const elem* arc) {
    ArcFrame f{Point{arc->x, arc->y}, Point{arc->x2, arc->y2}, Point{arc->x2, arc->y2}};
    if (arc->parent1) f.start = positionOf(arc->parent1);
    if (arc->parent3) f.end = positionOf(arc->parent3);
    return f;
}

}  // namespace

int invertPoint(Point& out, double k, Point p, Point o) {
    const double d = computeDistance(o, p);
    if (d == 0.0) return 0;
    // Stepping k / d from O makes the two distances multiply to k: k = 4 and d = 8 put the point
    // 0.5 from O.
    stepTowards(out, k / d, o, p);
    return 1;
}

double computeCircleArea(Point p, Point q) {
    const double d = computeDistance(p, q);
    return std::numbers::pi * d * d;
}

double computePolygonArea(const PolygonElement* polygon) {
    const std::int32_t n = usableSides(polygon);
    if (n < 1) return 0.0;
    double s = 0.0;
    for (std::int32_t i = 0; i + 1 < n; ++i) {
        const Point p = sideStart(polygon->sides[i]);
        const Point q = sideStart(polygon->sides[i + 1]);
        s += p.x * q.y - q.x * p.y;
    }
    // The side back to the first vertex closes the sum. Vertices (0,0), (4,0), (0,3) give s = 12
    // and area 6; a clockwise order gives -12, hence the fabs.
    const Point last = sideStart(polygon->sides[n - 1]);
    const Point first = sideStart(polygon->sides[0]);
    s += last.x * first.y - first.x * last.y;
    return std::fabs(s * 0.5);
}

double computePolygonPerimeter(const PolygonElement* polygon) {
    const std::int32_t n = usableSides(polygon);
    double sum = 0.0;
    for (std::int32_t i = 0; i < n; ++i) sum += computeDistance(sideStart(polygon->sides[i]), sideEnd(polygon->sides[i]));
    return sum;
}

int precedesAround(Point v, Point p, Point q, Point r) {
    double ap = 0.0, aq = 0.0;
    computeOrientedAngle(ap, p, v, r);
    computeOrientedAngle(aq, q, v, r);
    return ap < aq ? 1 : 0;
}

void placeOnArc(const elem* arc, Point& out, double t) {
    const ArcFrame f = arcFrame(arc);
    const double r = computeDistance(f.start, f.centre);
    double sweep = 0.0, phi = 0.0;
    computeOrientedAngle(sweep, f.end, f.centre, f.start);  // clockwise sweep from start to end
    computeOrientedAngle(phi, Point{f.centre.x + 1.0, f.centre.y}, f.centre, f.start);
    // phi is the start's direction from the x axis. With phi and sweep both π/2, t = 0.5 gives
    // π/4; a non-zero mode gives 5π/4.
    const double angle = arc->mode != 0 ? phi + t * (TwoPi - sweep) : phi - t * sweep;
    out.x = f.centre.x + r * fastCheckedCos(angle);
    out.y = f.centre.y + r * fastCheckedSin(angle);
}

double locateOnArc(const elem* arc, double x, double y) {
    const ArcFrame f = arcFrame(arc);
    double sweep = 0.0, a = 0.0;
    computeOrientedAngle(sweep, f.end, f.centre, f.start);
    computeOrientedAngle(a, Point{x, y}, f.centre, f.start);
    if (arc->mode != 0) {
        sweep = TwoPi - sweep;
        if (a != 0.0) a = TwoPi - a;  // the start's own direction stays 0
    }
    // An arc without sweep (end in the start's direction, clockwise) has only its start.
    if (!(sweep > 0.0)) return 0.0;
    // A quarter sweep with the point half a turn from the start gives 2; a non-zero mode gives π /
    // (3π/2), about 0.67.
    return a / sweep;
}

double arcSweepLength(int reverse, Point a, Point o, Point b) {
    double angle = 0.0;
    computeOrientedAngle(angle, a, o, b);
    // An angle of 0 becomes a full circle here.
    if (reverse) angle = TwoPi - angle;
    return angle * computeDistance(o, b);
}

double arcElementLength(const elem* arc) {
    if (!arc || !arc->parent1 || !arc->parent3) return 0.0;
    return arcSweepLength(arc->mode, positionOf(arc->parent3), positionOf(arc), positionOf(arc->parent1));
}

void convertToAxes(const AxesElement* axes, Point& out, double x, double y) {
    const Point origin = axes->parent1 ? positionOf(axes->parent1) : Point{axes->x, axes->y};
    // A zero unit has no axes coordinates; 0 and the maths error instead of an infinity.
    if (axes->xUnit != 0.0) {
        // Origin 1 and unit 2 take x = 5 to 2.
        out.x = (x - origin.x) / axes->xUnit;
    } else {
        out.x = 0.0;
        mathErrorFlag = 1;
    }
    if (axes->yUnit != 0.0) {
        out.y = (y - origin.y) / axes->yUnit;
    } else {
        out.y = 0.0;
        mathErrorFlag = 1;
    }
}
