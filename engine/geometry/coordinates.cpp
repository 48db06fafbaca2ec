// World and screen coordinates and the basic metrics of the geometry kernel.
#include "engine/geometry/coordinates.h"

#include <cmath>
#include <numbers>

#include "engine/geometry/checked_math.h"
#include "engine/model/documento.h"

// Must stay non-zero, because mapScreenToWorld divides by it. It also stretches the segment slack
// in the intersection routines, so changing it changes which crossings count.
double viewScale = 1.0;

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double TwoPi = 2.0 * std::numbers::pi;
// roundHalfUp stays inside int32 for v in [IntLow, IntHigh).
constexpr double IntLow = -2147483648.0;
constexpr double IntHigh = 2147483647.0;
constexpr double HalfMax = 8.98846567431158e307;  // DBL_MAX / 2: no difference of two such overflows

// Without a current document the view starts at the world origin, so the mappings still give a
// defined result.
void viewOrigin(double& left, double& top) {
    left = currentDocument ? currentDocument->viewLeft : 0.0;
    top = currentDocument ? currentDocument->viewTop : 0.0;
}

bool hasPixel(double x, double y) {
    return std::isfinite(x) && std::isfinite(y) && std::fabs(x) <= NoPixelCoordinate &&
           std::fabs(y) <= NoPixelCoordinate;
}

// b - a; a difference that would overflow counts as 0, without raising the overflow flag that
// recomputation would otherwise take for a fault of the element.
double safeDifference(double b, double a) {
    if (std::fabs(a) < HalfMax && std::fabs(b) < HalfMax) return b - a;
    // NaN fails the comparison above and is passed on here. Two equal infinities give 0 instead of
    // the NaN that their subtraction would produce.
    if (std::isnan(a) || std::isnan(b)) return b - a;
    if (std::isinf(a) || std::isinf(b)) return (std::isinf(a) && std::isinf(b) && a == b) ? 0.0 : b - a;
    // Halving before subtracting keeps the trial itself from overflowing. For b = 1.5e308 and a =
    // -1.5e308, half is 1.5e308, beyond HalfMax, so the result is 0; for a = 1e308 it is 0.25e308
    // and the plain difference is returned.
    const double half = b * 0.5 - a * 0.5;
    return std::fabs(half) >= HalfMax ? 0.0 : b - a;
}

// Direction of Q seen from V, in [0, 2pi); V != Q.
double directionFrom(Point v, Point q) {
    const double dx = q.x - v.x;
    // A vertical direction has no quotient dy / dx and is answered by the sign of dy alone.
    if (dx == 0.0) return q.y > v.y ? Pi / 2.0 : 3.0 * Pi / 2.0;
    const double dy = q.y - v.y;
    // A quotient that would overflow is the arctangent's limit; dividing would raise a fault
    // flag for a perfectly good direction.
    double a = std::fabs(dx) < 1.0 && std::fabs(dy) > std::fabs(dx) * 1e300 ? ((dy > 0.0) == (dx > 0.0) ? Pi / 2.0 : -Pi / 2.0)
                                                      : fastCheckedAtan(dy / dx);
    // The arctangent covers only the right half-plane, so the quadrant is restored here. From the
    // origin, (-1, -1) gives pi/4 + pi = 5pi/4, and (1, -1) gives -pi/4 + 2pi = 7pi/4.
    if (dx <= 0.0)
        a += Pi;
    else if (q.y < v.y)
        a += TwoPi;
    return a;
}

}  // namespace

int roundHalfUp(double v) {
    // Written as a negated range test so that NaN, which fails both comparisons, is turned away
    // before the cast, where it would be undefined behaviour.
    if (!(v >= IntLow && v < IntHigh)) return OffScreenPixel;
    // floor(v), plus one when the fraction reaches a half; without branches on the fraction,
    // which mispredict half the time over the pixels of a drawing. Both steps are exact here.
    const long long truncated = static_cast<long long>(v);
    // The cast cuts toward zero, so only a negative value with a fraction needs the extra -1. For
    // -2.5, truncated is -2, floored is -3, the fraction is 0.5 and the result is -2.
    const long long floored = truncated - (v < static_cast<double>(truncated) ? 1 : 0);
    return static_cast<int>(floored + (v - static_cast<double>(floored) >= 0.5 ? 1 : 0));
}

// World y grows upward and pixel y downward, hence top - y. With viewTop 10 and viewScale 2, y = 4
// lands on row 12.
void mapWorldToScreen(double x, double y, int& px, int& py) {
    px = py = OffScreenPixel;
    if (!hasPixel(x, y)) return;
    double left, top;
    viewOrigin(left, top);
    const double sx = (x - left) * viewScale;
    const double sy = (top - y) * viewScale;
    // Both coordinates must fit before either is stored, so a caller gets a whole pixel or the
    // off-screen pair, not a mixture.
    if (!(sx >= IntLow && sx < IntHigh && sy >= IntLow && sy < IntHigh)) return;
    px = roundHalfUp(sx);
    py = roundHalfUp(sy);
}

// Only the limit on the world coordinates is tested here; a scaled value too large for an int32 is
// still returned.
void mapWorldToScreenExact(double x, double y, double& px, double& py) {
    px = py = static_cast<double>(OffScreenPixel);
    if (!hasPixel(x, y)) return;
    double left, top;
    viewOrigin(left, top);
    px = (x - left) * viewScale;
    py = (top - y) * viewScale;
}

// Inverse of mapWorldToScreen up to rounding: row 12 with viewTop 10 and viewScale 2 gives y = 10
// - 6 = 4.
void mapScreenToWorld(int px, int py, double& x, double& y) {
    double left, top;
    viewOrigin(left, top);
    x = px / viewScale + left;
    y = top - py / viewScale;
}

Point mapScreenToWorld(int px, int py) {
    Point p;
    mapScreenToWorld(px, py, p.x, p.y);
    return p;
}

// Legs of about 1e200 overflow when squared, so the result is +inf even though the true length
// would fit a double.
double computeDistance(double x1, double y1, double x2, double y2) {
    const double dx = safeDifference(x2, x1);
    const double dy = safeDifference(y2, y1);
    const double sum = std::fabs(dx * dx + dy * dy);
    if (!std::isfinite(sum)) return sum;  // +inf or NaN, passed on as they are
    return std::fabs(fastCheckedSqrt(sum));
}

double computeDistanceToCircle(Point p, Point centre, Point q) {
    return std::fabs(computeDistance(centre, q) - computeDistance(centre, p));
}

int areCollinear(Point p1, Point p2, Point p3) {
    if (computeDistance(p1, p2) < CoincidenceTolerance || computeDistance(p2, p3) < CoincidenceTolerance ||
        computeDistance(p1, p3) < CoincidenceTolerance)
        return 1;
    double a = 0.0;
    computeAngleBetween(a, p1, p2, p3);
    // The angle at p2 is pi when p2 lies between the others and 0 when it lies outside them. The
    // tolerance is in radians, so a point 1000 units away may stand about 0.1 off the line and
    // still pass.
    return (std::fabs(a - Pi) < CoincidenceTolerance || std::fabs(a) < CoincidenceTolerance) ? 1 : 0;
}

int isAtLeastAsFar(Point p, Point a, Point b) { return computeDistance(a, p) >= computeDistance(a, b) ? 1 : 0; }

int isMoreHorizontal(Point p, Point q) { return std::fabs(q.x - p.x) > std::fabs(q.y - p.y) ? 1 : 0; }

double dotProduct(Point u, Point v) { return u.x * v.x + u.y * v.y; }

int isInBox(double right, double bottom, double left, double top, double x, double y) {
    // Expects bottom <= top, as world y grows upward. The box is widened by one world unit on each
    // side, and its widened border is excluded.
    return (left - 1.0 < x && x < right + 1.0 && bottom - 1.0 < y && y < top + 1.0) ? 1 : 0;
}

// a and b may be any two opposite corners: (5, 1) and (2, 4) become left 2, top 4, right 5, bottom
// 1 before the box test.
int isInCornerBox(Point a, Point b, Point p) {
    const double width = std::fabs(a.x - b.x);
    const double height = std::fabs(b.y - a.y);
    const double left = a.x < b.x ? a.x : b.x;
    const double top = a.y > b.y ? a.y : b.y;
    return isInBox(left + width, top - height, left, top, p.x, p.y);
}

// Rows top..top+1 and bottom-1..bottom fall outside, as the screen rectangle tests have always had it.
int isInPixelBox(int right, int bottom, int left, int top, int x, int y) {
    // Pixel y grows downward, so top is the smaller number. The columns left and right count as
    // inside; with top 10 and bottom 20, rows 12 to 18 do.
    return (left - 1 < x && x < right + 1 && top + 1 < y && y < bottom - 1) ? 1 : 0;
}

int computeOrientedAngle(double& angle, Point a, Point v, Point b) {
    if ((b.x == v.x && b.y == v.y) || (a.x == v.x && a.y == v.y)) return 0;
    double r = directionFrom(v, b) - directionFrom(v, a);
    // Snapping must come before the wrap below; otherwise a rounding error of -1e-12 between equal
    // directions would turn into almost a full circle.
    if (std::fabs(r) < AngleSnap) r = 0.0;
    if (r < 0.0) r += TwoPi;
    angle = r;
    return 1;
}

int computeAngleBetween(double& angle, Point a, Point v, Point b) {
    if ((b.x == v.x && b.y == v.y) || (a.x == v.x && a.y == v.y)) return 0;
    const Point va{a.x - v.x, a.y - v.y};
    const Point vb{b.x - v.x, b.y - v.y};
    const double lengths = computeDistance(v, a) * computeDistance(v, b);
    if (!(lengths > 0.0)) return 0;  // arms so short that their product underflows: no angle
    double k = dotProduct(va, vb) / lengths;
    // Rounding can push the cosine of parallel arms slightly past 1 or -1, where the arccosine is
    // undefined.
    if (k > 1.0) k = 1.0;
    if (k < -1.0) k = -1.0;
    angle = fastCheckedAcos(k);
    return 1;
}

int isInAngleSector(const elem* angleElement, double& distance, double x, double y) {
    const elem* vertex = angleElement->parent2;
    const elem* arm = angleElement->parent3;
    if (!vertex || !arm) return 0;
    const Point v{vertex->x, vertex->y};
    const Point b{arm->x, arm->y};
    const Point p{x, y};
    double theta = 0.0;
    // The angle runs counter-clockwise from the tested point to the parent3 arm, so the sector
    // extends clockwise from that arm by the element's `x`.
    if (!computeOrientedAngle(theta, p, v, b)) return 0;
    // Here `x2` is the radius of the mark's arc. The distance is stored before the sector is
    // decided, so it is also set when the answer is 0, but not when a parent is missing or the
    // point is the vertex.
    distance = computeDistanceToCircle(Point{v.x + angleElement->x2, v.y}, v, p);
    const double value = angleElement->x;
    // In this case the answer is the complement: with a value of 4 radians, an angle of 5 is
    // accepted and an angle of 1 is not.
    if (angleElement->y2 != MissingSample && value > Pi + CoincidenceTolerance) return theta > value ? 1 : 0;
    return theta <= value ? 1 : 0;
}

void stepTowards(Point& out, double t, Point a, Point b) {
    double d = computeDistance(a, b);
    // For coinciding points the differences are 0, and the clamped divisor makes the result A
    // instead of NaN. The points are passed by value, so `out` may be one of them.
    if (d < MinimumDivisor) d = MinimumDivisor;
    out.x = a.x + (b.x - a.x) * t / d;
    out.y = a.y + (b.y - a.y) * t / d;
}

void computeMidpoint(Point& out, Point p, Point q) {
    out.x = q.x + (p.x - q.x) * 0.5;
    out.y = q.y + (p.y - q.y) * 0.5;
}

void reflectThroughPoint(Point& out, Point centre, Point q) {
    out.x = centre.x + (centre.x - q.x);
    out.y = centre.y + (centre.y - q.y);
}

// A negative t puts the result on the far side of the centre; a point on the centre stays there.
void scaleAboutPoint(Point& out, double t, Point p, Point centre) {
    stepTowards(out, t * computeDistance(p, centre), centre, p);
}

void rotatePoint(Point& out, double angle, Point p, Point centre) {
    const double r = computeDistance(p, centre);
    if (r < CoincidenceTolerance) {
        out = p;
        return;
    }
    double phi = 0.0;
    computeAngleBetween(phi, Point{centre.x + 1.0, centre.y}, centre, p);
    // computeAngleBetween is unsigned, so points below the centre need the sign restored. Rotating
    // (0, -2) about the origin by pi/2 uses phi = -pi/2 and gives (2, 0).
    if (p.y < centre.y) phi = -phi;
    out.x = centre.x + r * fastCheckedCos(angle + phi);
    out.y = centre.y + r * fastCheckedSin(angle + phi);
}

// The angle is measured from the positive x direction, not from the circle's defining point, which
// supplies only the radius.
void placeOnCircle(const elem* circle, Point& out, double angle) {
    const double r = computeDistance(circle->x, circle->y, circle->x2, circle->y2);
    out.x = circle->x + r * fastCheckedCos(angle);
    out.y = circle->y + r * fastCheckedSin(angle);
}
