// Intersections of straight carriers, circles and conics, with their fixed solution order.
#include "engine/geometry/intersections.h"

#include <cmath>
#include <numbers>

#include "engine/geometry/checked_math.h"
#include "engine/geometry/coordinates.h"

namespace {

constexpr double ShortLine = 0.1;           // re-define lines shorter than this before solving
// Limit for the cross product of two direction vectors, so it depends on their lengths as well as
// on the angle between them.
constexpr double ParallelDeterminant = 0.00001;
// Below this a leading coefficient or a discriminant counts as zero, and a distance counts as
// equal to a radius.
constexpr double ZeroCoefficient = 1e-8;
constexpr double RootSlack = 0.001;
constexpr double StraightSlack = 0.0001;    // segment slack against lines, times viewScale
constexpr double CurveSlack = 0.001;        // segment slack against circles and conics, times viewScale
constexpr double BisectorArm = 10.0;
// Samples of a conic no farther apart than this, in world units, are skipped over when its chords
// are formed.
constexpr double ShortestChord = 3.0;
constexpr int ConicLastSample = ConicSampleCount - 1;

// A short line becomes its first point and the point one unit toward its second, so that the
// solvers' absolute thresholds see a direction of sensible size.
void normaliseShortLine(Point a, Point& b) {
    // A line from (0, 0) to (0.05, 0) becomes one to (1, 0). Coinciding points stay coinciding, so
    // the determinant is 0 and the solvers report no crossing.
    if (computeDistance(a, b) < ShortLine) stepTowards(b, 1.0, a, b);
}

// True when p lies farther than q along the direction A -> B; compared on x unless the line is
// within 0.001 of vertical. Equal coordinates keep the solver's order.
bool fartherAlong(Point p, Point q, Point a, Point b) {
    if (std::fabs(a.x - b.x) >= RootSlack) return b.x > a.x ? p.x > q.x : p.x < q.x;
    return b.y > a.y ? p.y > q.y : p.y < q.y;
}

// Puts the solution farther along A -> B first. For the unit circle and the line from (-5, 0) to
// (5, 0), out1 is (1, 0) and out2 is (-1, 0); exchanging A and B exchanges them. Callers that must
// keep an intersection point's identity depend on this direction.
void orderAlong(Point& out1, Point& out2, Point a, Point b) {
    if (fartherAlong(out2, out1, a, b)) {
        const Point t = out1;
        out1 = out2;
        out2 = t;
    }
}

// The foot of the perpendicular from P on the line AB; false when |AB| < 0.0001.
bool perpendicularFoot(Point& foot, Point p, Point a, Point b) {
    Point q1, q2;
    if (!makePerpendicularThrough(q1, q2, a, b, p)) return false;
    return intersectLines(foot, q1, q2, a, b) == 1;
}

// Keeps the solutions of a line routine that pass `accept`, in their order.
template <typename Accept>
int filterSolutions(int n, Point& out1, Point& out2, int& which, Accept accept) {
    // `which` names the survivor when exactly one passes: 0 for out1, 1 for out2. The points are
    // not moved, so a caller that gets 1 must read `which` before choosing one.
    which = 0;
    if (n == 0) return 0;
    if (n == 1) return accept(out1) ? 1 : 0;
    const bool first = accept(out1);
    const bool second = accept(out2);
    if (first && second) return 2;
    if (first) return 1;
    if (second) {
        which = 1;
        return 1;
    }
    return 0;
}

// Serves as a segment test only for a point already on the carrier, with tol set to the segment's
// length plus slack. On a segment from 0 to 10 with tol 10.001, a point at -0.0005 passes and one
// at -0.002 is 10.002 from the far end and fails.
bool withinSegment(Point x, Point a, Point b, double tol) {
    return computeDistance(a, x) <= tol && computeDistance(b, x) <= tol;
}

// Unpacks the stored order into d + e x + f y + g x² + h xy + l y², the form that
// solveLineWithConic takes.
void conicTerms(const double k[6], double& d, double& e, double& f, double& g, double& h, double& l) {
    l = k[0];
    h = k[1];
    g = k[2];
    f = k[3];
    e = k[4];
    d = k[5];
}

// Appends p to the collected points unless it repeats one or four are already there.
void collectPoint(Point out[4], int& count, Point p) {
    if (count < 4 && isNewPoint(count, out, p.x, p.y)) out[count++] = p;
}

}  // namespace

int makePerpendicularThrough(Point& out1, Point& out2, Point a, Point b, Point p) {
    if (computeDistance(a, b) < CoincidenceTolerance) return 0;
    out1 = p;
    // The direction AB turned clockwise by a right angle, with its length kept: for A = (0, 0) and
    // B = (1, 0) the step is (0, -1). intersectCircles relies on this sense for its solution
    // order.
    out2 = Point{p.x + (b.y - a.y), p.y + (a.x - b.x)};
    return 1;
}

// The second point repeats the vector AB from P, so direction and length are kept. When A and B
// coincide the outputs stay untouched.
int makeParallelThrough(Point& out1, Point& out2, Point a, Point b, Point p) {
    if (computeDistance(a, b) < CoincidenceTolerance) return 0;
    out1 = p;
    out2 = Point{p.x + (b.x - a.x), p.y + (b.y - a.y)};
    return 1;
}

int makeAngleBisector(Point& out1, Point& out2, Point a, Point v, Point b) {
    double angle = 0.0;
    computeAngleBetween(angle, a, v, b);
    // Points at equal distance on both arms have their midpoint on the bisector. Near a straight
    // angle that midpoint falls onto V; at 0.001 radians from pi it is still about 0.005 away,
    // enough to give a direction.
    if (std::fabs(angle - std::numbers::pi) >= RootSlack) {
        Point u, w;
        stepTowards(u, BisectorArm, v, b);
        stepTowards(w, BisectorArm, v, a);
        out1 = v;
        computeMidpoint(out2, w, u);
        return 1;
    }
    // A straight angle: the perpendicular to VB at V.
    return makePerpendicularThrough(out1, out2, v, b, v);
}

// Coefficients come in ascending order, k0 + k1 x + k2 x² = 0, and the return value is the number
// of roots stored. For -6, 1, 1 the discriminant is 25, x1 is 2 and x2 is -(1 + 2) = -3.
int solveQuadratic(double& x1, double& x2, double k0, double k1, double k2) {
    const double disc = k1 * k1 - 4.0 * k2 * k0;
    // A vanishing square term leaves a linear equation with at most one root, and dividing by k2
    // would blow up.
    if (std::fabs(k2) < ZeroCoefficient) {
        if (k1 == 0.0) return 0;
        x1 = -k0 / k1;
        return 1;
    }
    if (disc <= -RootSlack) return 0;
    if (std::fabs(disc) < ZeroCoefficient) {
        x1 = -k1 / (2.0 * k2);
        return 1;
    }
    // A slightly negative discriminant still gives two roots, from its absolute value.
    x1 = (-k1 + fastCheckedSqrt(std::fabs(disc))) / (2.0 * k2);
    // The second root follows from the sum of the roots, -k1 / k2.
    x2 = -(k1 / k2 + x1);
    return 2;
}

// Cramer's rule for d x + c y = a and f x + e y = b. For x + y = 3 and x - y = 1 the determinant
// is -2 and the solution (2, 1). Nothing is stored when the determinant is too small.
int solveLinear2x2(double& x, double& y, double a, double b, double c, double d, double e, double f) {
    const double det = d * e - c * f;
    if (std::fabs(det) < ParallelDeterminant) return 0;
    x = (a * e - c * b) / det;
    y = (d * b - a * f) / det;
    return 1;
}

// The line is a + c x + b y = 0 and the circle x² + y² + f x + e y + d = 0. Substituting y = -(a +
// c x) / b leaves a quadratic in x, whose roots are carried back to the line.
int solveLineWithCircle(Point& p1, Point& p2, double a, double b, double c, double d, double e, double f) {
    double r1 = 0.0, r2 = 0.0;
    if (std::fabs(b) > RootSlack) {
        const double b2 = b * b;
        const int n = solveQuadratic(r1, r2, d + a * a / b2 - a * e / b, f + 2.0 * a * c / b2 - c * e / b,
                                     c * c / b2 + 1.0);
        if (n >= 1) p1 = Point{r1, -(a + c * r1) / b};
        if (n == 2) p2 = Point{r2, -(a + c * r2) / b};
        return n;
    }
    // The line is vertical or nearly so: x is taken as constant and the quadratic is solved for y.
    // If c vanishes too, the coefficients describe no line.
    if (std::fabs(c) < ZeroCoefficient) return 0;
    const double x = -a / c;
    const int n = solveQuadratic(r1, r2, d + a * a / (c * c) - a * f / c, e, 1.0);
    if (n >= 1) p1 = Point{x, r1};
    if (n == 2) p2 = Point{x, r2};
    return n;
}

// The line is a + b x + c y = 0, so b and c have the opposite roles to those in
// solveLineWithCircle; keep this in mind when passing arguments. The method is the same, with x
// eliminated only for nearly vertical lines.
int solveLineWithConic(Point& p1, Point& p2, double a, double b, double c, double d, double e, double f,
                       double g, double h, double l) {
    double r1 = 0.0, r2 = 0.0;
    if (std::fabs(c) > RootSlack) {
        const double c2 = c * c;
        const int n = solveQuadratic(r1, r2, d + a * a * l / c2 - a * f / c,
                                     e + 2.0 * a * b * l / c2 - a * h / c - b * f / c,
                                     g + b * b * l / c2 - b * h / c);
        if (n >= 1) p1 = Point{r1, -(a + b * r1) / c};
        if (n == 2) p2 = Point{r2, -(a + b * r2) / c};
        return n;
    }
    if (b == 0.0) return 0;
    const double x = -a / b;
    // For a conic without a y² term l is 0, and solveQuadratic then treats the equation as linear
    // and gives at most one point.
    const int n = solveQuadratic(r1, r2, d + a * a * g / (b * b) - a * e / b, f - a * h / b, l);
    if (n >= 1) p1 = Point{x, r1};
    if (n == 2) p2 = Point{x, r2};
    return n;
}

// Treats both pairs as infinite lines. The determinant is the cross product of the two directions:
// at unit length an angle below about 1e-5 counts as parallel, at 100 units each only one below
// about 1e-9. `out` is written only on success.
int intersectLines(Point& out, Point a1, Point b1, Point a2, Point b2) {
    normaliseShortLine(a1, b1);
    normaliseShortLine(a2, b2);
    // (y1 - y2) x + (x2 - x1) y = (x2 - x1) y1 - x1 (y2 - y1), for each line.
    const double d = a1.y - b1.y, c = b1.x - a1.x, a = c * a1.y - a1.x * (b1.y - a1.y);
    const double f = a2.y - b2.y, e = b2.x - a2.x, b = e * a2.y - a2.x * (b2.y - a2.y);
    double x = 0.0, y = 0.0;
    if (!solveLinear2x2(x, y, a, b, c, d, e, f)) return 0;
    out = Point{x, y};
    return 1;
}

// The carriers are crossed first and the point is then checked against both segments. A result of
// 0 can therefore leave `out` holding a crossing that lies outside them.
int intersectSegments(Point& out, Point a1, Point b1, Point a2, Point b2) {
    const double tol1 = computeDistance(a1, b1) + StraightSlack * viewScale;
    const double tol2 = computeDistance(a2, b2) + StraightSlack * viewScale;
    if (!intersectLines(out, a1, b1, a2, b2)) return 0;
    return (withinSegment(out, a2, b2, tol2) && withinSegment(out, a1, b1, tol1)) ? 1 : 0;
}

int intersectSegmentLine(Point& out, Point segA, Point segB, Point lineA, Point lineB) {
    const double tol = computeDistance(segA, segB) + StraightSlack * viewScale;
    if (!intersectLines(out, segA, segB, lineA, lineB)) return 0;
    return withinSegment(out, segA, segB, tol) ? 1 : 0;
}

// Asks whether p3, a point on the carrier, lies behind the ray from p2 through p1. With origin 0
// and second point 10, 7 is nearer to the second point and is ahead; 3 is nearer to the origin,
// but the perpendicular there cuts the segment, so it is ahead too; at -2 the perpendicular misses
// the segment and the answer is 1.
int liesBehind(Point p1, Point p2, Point p3) {
    if (computeDistance(p1, p3) < computeDistance(p2, p3)) return 0;
    Point q1, q2, crossing;
    // A degenerate ray (origin on its second point) has nothing behind it.
    if (!makePerpendicularThrough(q1, q2, p2, p1, p3)) return 0;
    return intersectSegmentLine(crossing, p2, p1, q1, q2) ? 0 : 1;
}

// The length |AB|, negative when A lies on the other side of B from C: with B at 0, C at 1 and A
// at -3 the result is -3.
double computeSignedDistance(Point a, Point b, Point c) {
    const double d = computeDistance(a, b);
    return liesBehind(c, b, a) ? -d : d;
}

// The line is unbounded, so only the ray needs a check. `out` already holds the crossing of the
// carriers when that check fails.
int intersectLineRay(Point& out, Point lineA, Point lineB, Point origin, Point through) {
    if (!intersectLines(out, lineA, lineB, origin, through)) return 0;
    return liesBehind(through, origin, out) ? 0 : 1;
}

int intersectSegmentRay(Point& out, Point segA, Point segB, Point origin, Point through) {
    if (!intersectSegmentLine(out, segA, segB, origin, through)) return 0;
    return liesBehind(through, origin, out) ? 0 : 1;
}

int intersectRays(Point& out, Point origin1, Point through1, Point origin2, Point through2) {
    if (!intersectLines(out, origin1, through1, origin2, through2)) return 0;
    if (liesBehind(through2, origin2, out) || liesBehind(through1, origin1, out)) return 0;
    return 1;
}

int intersectLineCircle(Point& out1, Point& out2, Point circlePoint, Point centre, Point a, Point b) {
    out1 = Point{};
    out2 = Point{};
    const double r = computeDistance(circlePoint, centre);
    double d = 0.0;
    // Decided before the quadratic, because near tangency rounding could give its discriminant
    // either sign and the number of points would flicker between none, one and two.
    if (computeDistanceToLine(d, centre, a, b) && std::fabs(d - r) < ZeroCoefficient) {
        // Tangent: exactly one point, the foot from the centre, whatever rounding would give.
        perpendicularFoot(out1, centre, a, b);
        return 1;
    }
    if (computeDistance(a, b) < CoincidenceTolerance) return 0;
    normaliseShortLine(a, b);
    // Coefficients of la + lc x + lb y = 0 through A and B. For the line from (-10, 3) to (10, 3)
    // they are -60, 0 and 20; with a circle of radius 5 about the origin the quadratic is x² - 16
    // = 0 and the points are (4, 3) and (-4, 3).
    const double la = (b.y - a.y) * a.x - (b.x - a.x) * a.y;
    const double lc = a.y - b.y;
    const double lb = b.x - a.x;
    const double cd = centre.x * centre.x + centre.y * centre.y - r * r;
    const int n = solveLineWithCircle(out1, out2, la, lb, lc, cd, -2.0 * centre.y, -2.0 * centre.x);
    if (n == 2) orderAlong(out1, out2, a, b);
    return n;
}

// Tangency is left to the discriminant in solveQuadratic. When A equals B all three line
// coefficients are 0 and the solver returns 0.
int intersectLineConic(const double coefficients[6], Point& out1, Point& out2, Point a, Point b) {
    normaliseShortLine(a, b);
    const double la = (b.y - a.y) * a.x - (b.x - a.x) * a.y;
    double d, e, f, g, h, l;
    conicTerms(coefficients, d, e, f, g, h, l);
    const int n = solveLineWithConic(out1, out2, la, a.y - b.y, b.x - a.x, d, e, f, g, h, l);
    if (n == 2) orderAlong(out1, out2, a, b);
    return n;
}

int intersectSegmentCircle(Point& out1, Point& out2, int& which, Point circlePoint, Point centre, Point a,
                           Point b) {
    // Measured on the segment as given, since the line routine may work with a lengthened copy of
    // a short one.
    const double tol = computeDistance(a, b) + CurveSlack * viewScale;
    const int n = intersectLineCircle(out1, out2, circlePoint, centre, a, b);
    return filterSolutions(n, out1, out2, which, [&](Point x) { return withinSegment(x, a, b, tol); });
}

int intersectSegmentConic(const double coefficients[6], Point& out1, Point& out2, int& which, Point a,
                          Point b) {
    const double tol = computeDistance(a, b) + CurveSlack * viewScale;
    const int n = intersectLineConic(coefficients, out1, out2, a, b);
    return filterSolutions(n, out1, out2, which, [&](Point x) { return withinSegment(x, a, b, tol); });
}

// The solutions are ordered along origin -> through before the filter, so when both survive the
// first is the one farther from the origin.
int intersectRayCircle(Point& out1, Point& out2, int& which, Point circlePoint, Point centre, Point origin,
                       Point through) {
    const int n = intersectLineCircle(out1, out2, circlePoint, centre, origin, through);
    return filterSolutions(n, out1, out2, which, [&](Point x) { return !liesBehind(through, origin, x); });
}

int intersectRayConic(const double coefficients[6], Point& out1, Point& out2, int& which, Point origin,
                      Point through) {
    const int n = intersectLineConic(coefficients, out1, out2, origin, through);
    return filterSolutions(n, out1, out2, which, [&](Point x) { return !liesBehind(through, origin, x); });
}

int intersectCircles(Point& out1, Point& out2, Point circlePoint1, Point centre1, Point circlePoint2,
                     Point centre2) {
    const double r1 = computeDistance(circlePoint1, centre1);
    const double r2 = computeDistance(circlePoint2, centre2);
    const double d = computeDistance(centre1, centre2);
    // Concentric circles have no direction between their centres to divide by; they give no points
    // even when they are equal.
    if (d < CoincidenceTolerance) return 0;
    // Touching from outside: the point lies r2 from C2 toward C1.
    if (std::fabs(d - (r1 + r2)) < ZeroCoefficient) {
        out1 = Point{centre2.x + r2 * (centre1.x - centre2.x) / d, centre2.y + r2 * (centre1.y - centre2.y) / d};
        return 1;
    }
    const double small = r1 < r2 ? r1 : r2;
    const double large = r1 < r2 ? r2 : r1;
    // Touching from inside: the point lies on the ray from the larger circle's centre through the
    // smaller one's. Radius 5 about (0, 0) and radius 2 about (3, 0) meet at (5, 0).
    if (std::fabs(small + d - large) < ZeroCoefficient) {
        if (r1 < r2)
            out1 = Point{centre2.x + r2 * (centre1.x - centre2.x) / d, centre2.y + r2 * (centre1.y - centre2.y) / d};
        else
            out1 = Point{centre1.x + r1 * (centre2.x - centre1.x) / d, centre1.y + r1 * (centre2.y - centre1.y) / d};
        return 1;
    }
    if (r1 + r2 < d) return 0;
    // One circle lies wholly within the other.
    if (std::fabs(r2 - r1) > d) return 0;
    // The radical line, directed so that the first solution lies right of C2 -> C1.
    const double v = (r2 * r2 + d * d - r1 * r1) / (2.0 * d);
    const Point m{centre2.x + (centre1.x - centre2.x) * v / d, centre2.y + (centre1.y - centre2.y) * v / d};
    Point q1, q2;
    makePerpendicularThrough(q1, q2, centre2, centre1, m);
    return intersectLineCircle(out1, out2, circlePoint1, centre1, q1, q2);
}

// Returns how many of the four places in `out` were filled. An arc is treated as its full circle,
// so a caller that needs points on the arc itself must filter them, for example with isOnArc.
int intersectConicWithCurve(const ConicElement* conic, const elem* other, Point out[4]) {
    const std::int32_t otherClass = classOfKind(other->kind);
    const bool otherIsCircle = otherClass == ClassCircunferencia || otherClass == ClassArco;
    if (!otherIsCircle && otherClass != ClassConica) return 0;
    const Point centre{other->x, other->y};
    const Point onCircle{other->x2, other->y2};
    const double* otherCoefficients =
        otherIsCircle ? nullptr : static_cast<const ConicElement*>(other)->coefficients;
    const Point* s = conic->conicSamples;
    int count = 0;

    if (conic->conicType == 4 || conic->conicType == 5) {
        // A pair of lines, kept as samples 0-1 and 2-3; no duplicate test.
        for (int line = 0; line < 2; ++line) {
            Point p1, p2;
            const Point a = s[2 * line], b = s[2 * line + 1];
            const int n = otherIsCircle ? intersectLineCircle(p1, p2, onCircle, centre, a, b)
                                        : intersectLineConic(otherCoefficients, p1, p2, a, b);
            if (n >= 1 && count < 4) out[count++] = p1;
            if (n == 2 && count < 4) out[count++] = p2;
        }
        return count;
    }

    // The conic is replaced by chords between its samples, so these points lie on the chords and
    // only near the curve. Neighbouring chords share an end and have slack, so a crossing there
    // may be found twice; collectPoint drops the repeat.
    auto testChord = [&](Point a, Point b) {
        Point p1, p2;
        int which = 0;
        const int n = otherIsCircle ? intersectSegmentCircle(p1, p2, which, onCircle, centre, a, b)
                                    : intersectSegmentConic(otherCoefficients, p1, p2, which, a, b);
        if (n == 1) collectPoint(out, count, which == 0 ? p1 : p2);
        if (n == 2) {
            collectPoint(out, count, p1);
            collectPoint(out, count, p2);
        }
    };
    int f = 0;
    while (f < ConicLastSample) {
        int i = f + 1;
        while (i < ConicLastSample && computeDistance(s[i], s[f]) <= ShortestChord) ++i;
        if (conic->conicType == 2 && f <= 60 && i >= 60) {
            f += 2;  // the chord would join the hyperbola's two branches (samples 0..59, 60..119)
            continue;
        }
        testChord(s[f], s[i]);
        // The next chord starts where this one ended, which leaves no gap; i is at least f + 1, so
        // the walk always advances.
        f = i;
    }
    // The walk stops at the last sample, so the chord back to sample 0 is tested separately. For a
    // hyperbola those two samples belong to different branches.
    if (conic->conicType == 1 || conic->conicType == 3) testChord(s[0], s[ConicLastSample]);
    return count;
}

int isOnArcSide(Point e1, Point m, Point e3, Point x) {
    // At an end of the arc the crossing test below could go either way by rounding, so ends are
    // accepted first.
    if (computeDistance(x, e3) < CoincidenceTolerance || computeDistance(x, e1) < CoincidenceTolerance) return 1;
    Point crossing;
    // For X on the circle, the chord between the ends separates the arc from the rest. With ends
    // (1, 0) and (-1, 0) and M = (0, 1), the path from (0, -1) to M crosses the chord and is
    // rejected, while (0.6, 0.8) stays on M's side.
    return intersectSegments(crossing, x, m, e3, e1) ? 0 : 1;
}

// parent1 and parent3 are the ends and parent2 the point between them. The distance from the
// circle is not tested, so the caller must pass a point already on it.
int isOnArc(const elem* arc, double x, double y) {
    if (!arc->parent1 || !arc->parent2 || !arc->parent3) return 0;
    return isOnArcSide(Point{arc->parent3->x, arc->parent3->y}, Point{arc->parent2->x, arc->parent2->y},
                       Point{arc->parent1->x, arc->parent1->y}, Point{x, y});
}

// Crosses the perpendicular bisectors of BA and BC. For (0, 0), (4, 0), (4, 2) they are x = 2 and
// y = 1, giving (2, 1). Collinear points make them parallel, and the result is 0.
int computeCircumcentre(Point& out, Point a, Point b, Point c) {
    if (computeDistance(b, a) < CoincidenceTolerance || computeDistance(b, c) < CoincidenceTolerance) return 0;
    Point mbc, mba, l1a, l1b, l2a, l2b;
    computeMidpoint(mbc, b, c);
    computeMidpoint(mba, b, a);
    makePerpendicularThrough(l1a, l1b, c, b, mbc);
    makePerpendicularThrough(l2a, l2b, a, b, mba);
    return intersectLines(out, l2a, l2b, l1a, l1b);
}

// The distance is unsigned, and stays untouched when A and B are too close to define a line.
int computeDistanceToLine(double& distance, Point p, Point a, Point b) {
    Point foot;
    if (!perpendicularFoot(foot, p, a, b)) return 0;
    distance = computeDistance(p, foot);
    return 1;
}

// Compares each coordinate separately, so the neighbourhood is a square of half-width 0.001. An
// empty list makes every point new.
int isNewPoint(int count, const Point* points, double x, double y) {
    for (int i = 0; i < count; ++i)
        if (std::fabs(points[i].x - x) < RootSlack && std::fabs(points[i].y - y) < RootSlack) return 0;
    return 1;
}

// (a, b) and (c, d) are opposite corners of one rectangle, (e, f) and (g, h) of the other.
// isInCornerBox widens by one unit, so rectangles that narrowly miss each other can also count as
// meeting.
int rectanglesMeet(double a, double b, double c, double d, double e, double f, double g, double h) {
    const Point r1a{a, b}, r1b{c, d};
    const Point r2a{e, f}, r2b{g, h};
    if (isInCornerBox(r1a, r1b, Point{g, h}) || isInCornerBox(r1a, r1b, Point{e, h}) ||
        isInCornerBox(r1a, r1b, Point{g, f}) || isInCornerBox(r1a, r1b, Point{e, f}))
        return 1;
    Point crossing;
    // Rectangles can cross like a plus sign with no corner inside the other. For 0..10 by 0..4 and
    // 4..6 by -5..9, the side x = 6 cuts y = 4. One side of each pair is enough, since the
    // parallel one crosses as well.
    if (intersectSegments(crossing, Point{g, h}, Point{g, f}, Point{c, d}, Point{a, d})) return 1;
    if (intersectSegments(crossing, Point{g, h}, Point{e, h}, Point{c, d}, Point{c, b})) return 1;
    // The second rectangle may contain the first, in which case none of its own corners lies
    // inside.
    if (isInCornerBox(r2a, r2b, Point{c, d}) || isInCornerBox(r2a, r2b, Point{a, b})) return 1;
    return 0;
}
