// Recomputation of the straight and round elements: lines, rays, segments, vectors, polygons with
// their sides, circles, arcs and angles. Each is left as two world points that drawing, picking,
// intersections and measurements read.
#include <algorithm>

#include "engine/geometry/areas_arcs.h"
#include "engine/geometry/coordinates.h"
#include "engine/geometry/intersections.h"
#include "engine/recompute/recompute.h"
#include "engine/recompute/recompute_kinds.h"

namespace {

// Marks the element defined unconditionally, so callers must reject degenerate input first. It
// also replaces the stored points, so a caller that derives a direction or radius from the old
// ones has to read them before this call.
void setLine(elem* e, Point a, Point b) {
    setFirstPoint(e, a);
    setSecondPoint(e, b);
    e->defined = 1;
}

// Strict comparison: points exactly the tolerance apart still count as distinct.
bool coincide(Point a, Point b) { return computeDistance(a, b) < CoincidenceTolerance; }

}  // namespace

// The element's own stored points carry its direction, so the line moves rigidly with its parent.
// Stored (1,1) to (4,5) with the parent now at (10,0) gives (10,0) to (13,4).
void recomputeLineThroughPoint(elem* e) {
    if (!requireParents(e, RolePoint)) return;
    const Point p = firstPointOf(e->parent1);
    double dx = e->x2 - e->x;
    double dy = e->y2 - e->y;
    if (dx == 0.0 && dy == 0.0) dy = -1.0;  // a direction point on the point: make it vertical
    setLine(e, p, {p.x + dx, p.y + dy});
}

void recomputeLineThroughTwoPoints(elem* e) {
    if (!requireParents(e, RolePoint, RolePoint)) return;
    const Point a = firstPointOf(e->parent1);
    const Point b = firstPointOf(e->parent2);
    // Two points this close give no reliable direction. The early return leaves the previous
    // position stored and only clears the flag.
    if (coincide(a, b)) {
        e->defined = 0;
        return;
    }
    setLine(e, a, b);
}

void recomputeParallel(elem* e) {
    if (!requireParents(e, RoleStraight, RolePoint)) return;
    Point a, b;
    // The helper fills a and b only for this call; on failure they are not copied, so the element
    // keeps its old points.
    if (!makeParallelThrough(a, b, firstPointOf(e->parent1), secondPointOf(e->parent1), firstPointOf(e->parent2))) {
        e->defined = 0;
        return;
    }
    setLine(e, a, b);
}

void recomputePerpendicular(elem* e) {
    if (!requireParents(e, RoleStraight, RolePoint)) return;
    Point a, b;
    if (!makePerpendicularThrough(a, b, firstPointOf(e->parent1), secondPointOf(e->parent1),
                                  firstPointOf(e->parent2))) {
        e->defined = 0;
        return;
    }
    setLine(e, a, b);
}

void recomputeAngleBisector(elem* e) {
    if (!requireParents(e, RolePoint, RolePoint, RolePoint)) return;
    const Point a = firstPointOf(e->parent1);
    const Point v = firstPointOf(e->parent2);
    const Point b = firstPointOf(e->parent3);
    // An arm of no length has no direction, so there is no angle to halve.
    if (coincide(v, a) || coincide(v, b)) {
        e->defined = 0;
        return;
    }
    Point p, q;
    makeAngleBisector(p, q, b, v, a);  // a straight angle gives the perpendicular to V-A at V
    setLine(e, p, q);
}

void recomputePerpendicularBisector(elem* e) {
    if (!requireParents(e, RolePoint, RolePoint)) return;
    const Point a = firstPointOf(e->parent1);
    const Point b = firstPointOf(e->parent2);
    if (coincide(a, b)) {
        e->defined = 0;
        return;
    }
    const Point m{a.x + (b.x - a.x) / 2.0, a.y + (b.y - a.y) / 2.0};
    // The second point is the midpoint plus A-B turned a quarter turn. For A (0,0) and B (4,2) the
    // midpoint is (2,1) and the second point (4,-3); the offset (2,-4) is perpendicular to (4,2).
    setLine(e, m, {m.x + (b.y - a.y), m.y + (a.x - b.x)});
}

// Zero-length segments become undefined through the same coincidence test as lines.
void recomputeSegment(elem* e) { recomputeLineThroughTwoPoints(e); }

// Refreshes the embedded sides as well as the polygon. Coincident neighbouring vertices undefine
// just the side between them, while an unusable vertex undefines the whole polygon.
void recomputePolygon(elem* e) {
    auto* polygon = static_cast<PolygonElement*>(e);
    polygon->defined = 1;
    // The clamp keeps the loop inside the side array; a count of zero or less leaves the polygon
    // undefined.
    const std::int32_t n = std::clamp<std::int32_t>(polygon->sideCount, 0,
                                                    static_cast<std::int32_t>(polygon->sides.size()));
    bool verticesDefined = n > 0;
    for (std::int32_t i = 0; i < n; ++i) {
        elem& side = polygon->sides[i];
        const bool ends = isUsableParent(side.parent1, RolePoint) && isUsableParent(side.parent2, RolePoint);
        // The positions are copied even from an undefined vertex; a missing one leaves them.
        if (side.parent1) setFirstPoint(&side, firstPointOf(side.parent1));
        if (side.parent2) setSecondPoint(&side, firstPointOf(side.parent2));
        // A side is a segment others may stand on: it exists only while both of its vertices do.
        side.defined = ends && !coincide(firstPointOf(&side), secondPointOf(&side)) ? 1 : 0;
        if (!ends) verticesDefined = false;
    }
    if (!verticesDefined) polygon->defined = 0;
}

void recomputeCircleByCentre(elem* e) {
    if (!requireParents(e, RolePoint)) return;
    const Point c = firstPointOf(e->parent1);
    // The radius lives only in the stored points, so it must be measured before they are replaced.
    // Stored (0,0) and (3,4) give 5; a centre at (10,10) then yields (10,10) and (10,15).
    const double r = computeDistance(e->x, e->y, e->x2, e->y2);
    setLine(e, c, {c.x, c.y + r});
    if (e->y2 == c.y) e->y2 = c.y + CoincidenceTolerance;  // a circle of radius 0 keeps a radius
}

void recomputeCircleCentrePoint(elem* e) {
    if (!requireParents(e, RolePoint, RolePoint)) return;
    const Point c = firstPointOf(e->parent1);
    const Point p = firstPointOf(e->parent2);
    // Exact comparison, unlike the tolerance used for lines: a very small circle stays defined.
    if (p.x == c.x && p.y == c.y) {
        e->defined = 0;
        return;
    }
    setLine(e, c, p);
}

void recomputeCircleRadiusCentre(elem* e) {
    if (!requireParents(e, RolePoint, RolePoint, RolePoint)) return;
    const Point c = firstPointOf(e->parent1);
    const Point r1 = firstPointOf(e->parent2);
    const Point r2 = firstPointOf(e->parent3);
    if (r1.x == r2.x && r1.y == r2.y) {
        e->defined = 0;
        return;
    }
    // The radius is the distance between the second and third parents, laid off along x. Centre
    // (10,10) with radius points (0,0) and (3,4) stores (15,10).
    setLine(e, c, {c.x + computeDistance(r1, r2), c.y});
}

void recomputeArc(elem* e) {
    if (!requireParents(e, RolePoint, RolePoint, RolePoint)) return;
    const Point a = firstPointOf(e->parent1);
    const Point m = firstPointOf(e->parent2);
    const Point b = firstPointOf(e->parent3);
    Point c;
    // The coincidence tests run first, so the circumcentre is computed only for three separate
    // points; collinear ones have none.
    if (coincide(m, a) || coincide(b, a) || coincide(b, m) || !computeCircumcentre(c, b, m, a)) {
        e->defined = 0;
        return;
    }
    // Stores the centre and the middle parent, not the ends of the arc, which remain available
    // through the first and third parents.
    setLine(e, c, m);
    // Records the order of the three points around the centre, which centre and radius alone
    // cannot tell.
    e->mode = precedesAround(c, b, m, a);
}

void recomputeAngle(elem* e) {
    if (!requireParents(e, RolePoint, RolePoint, RolePoint)) return;
    const Point a = firstPointOf(e->parent1);
    const Point v = firstPointOf(e->parent2);
    const Point b = firstPointOf(e->parent3);
    const double va = computeDistance(v, a);
    const double vb = computeDistance(v, b);
    if (va < CoincidenceTolerance || vb < CoincidenceTolerance) {
        e->defined = 0;
        return;
    }
    e->defined = 1;
    // The fields differ from the other elements here: x receives the angle, y is an input factor
    // and x2 a size.
    computeOrientedAngle(e->x, a, v, b);
    // The size follows the shorter arm but never drops below 8. Arms of 100 and 60 with a factor
    // of 0.25 give 15; a factor of 0.1 gives 6, raised to 8.
    e->x2 = std::max(std::min(va, vb) * e->y, 8.0);
}
