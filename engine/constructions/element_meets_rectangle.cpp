// The rectangle test by element class. Each class stops at its first success; the kernel
// intersections do the crossing tests, so a degenerate side or element simply meets nothing.
#include "engine/constructions/element_meets_rectangle.h"

#include <algorithm>
#include <numbers>

#include "engine/constructions/construction_edits.h"
#include "engine/geometry/coordinates.h"
#include "engine/geometry/intersections.h"

// Decides by element class whether one element touches a selection rectangle.
// elementMeetsRectangle builds a Rectangle from two opposite corners, and meets switches on the
// class and casts the record to its matching type. Outlines are tested by crossings with the four
// sides, with characteristic points added where a shape could lie wholly within; texts and bitmaps
// compare boxes. Classes whose box or copies come from the drawing layer go through this shared
// pointer, and while it is null they meet nothing.
RectangleTestHost* rectangleTestHost = nullptr;

namespace {

// The corners stay as given, unsorted, and the sides form a closed chain. For a = (0,0) and b =
// (4,2) the other corners are c = (4,0) and d = (0,2), walked a, c, b, d, a.
struct Rectangle {
    Point r1, r2;
    Point side[4][2];

    Rectangle(Point a, Point b) : r1(a), r2(b) {
        const Point c{b.x, a.y}, d{a.x, b.y};
        side[0][0] = a, side[0][1] = c;
        side[1][0] = c, side[1][1] = b;
        side[2][0] = b, side[2][1] = d;
        side[3][0] = d, side[3][1] = a;
    }
    bool inside(Point p) const { return isInCornerBox(r1, r2, p) != 0; }
    // Box overlap with the selection rectangle first and the element's box second.
    bool meetsBox(Point topLeft, Point bottomRight) const {
        return rectanglesMeet(r1.x, r1.y, r2.x, r2.y, bottomRight.x, bottomRight.y, topLeft.x, topLeft.y) != 0;
    }
    template <typename Test>
    bool anySide(Test&& test) const {
        for (const auto& s : side)
            if (test(s[0], s[1])) return true;
        return false;
    }
};

// What this pair means depends on the class: a point's position, a segment's first end, the centre
// of a circle or arc, or a text's top-left corner.
Point firstOf(const elem* e) { return {e->x, e->y}; }
Point secondOf(const elem* e) { return {e->x2, e->y2}; }

// Finds crossings only. A segment wholly within the rectangle crosses no side, so callers add
// their own tests of its ends.
bool meetsSegment(const Rectangle& r, Point p, Point q) {
    Point crossing;
    return r.anySide([&](Point a, Point b) { return intersectSegments(crossing, a, b, p, q) != 0; });
}

// Needs no containment test, since an infinite line that enters the rectangle must also cross a
// side.
bool meetsLine(const Rectangle& r, Point p, Point q) {
    Point crossing;
    return r.anySide([&](Point a, Point b) { return intersectSegmentLine(crossing, a, b, p, q) != 0; });
}

// Crossings of the sides with a circle that pass `onArc`: with two solutions each one is tried,
// with one the solution the intersection marks as the one left.
template <typename OnArc>
bool sideCrossesArc(const Rectangle& r, Point circlePoint, Point centre, OnArc&& onArc) {
    return r.anySide([&](Point a, Point b) {
        Point o1, o2;
        int which = 0;
        const int n = intersectSegmentCircle(o1, o2, which, circlePoint, centre, a, b);
        if (n == 2) return onArc(o1) || onArc(o2);
        if (n == 1) return onArc(which == 0 ? o1 : o2);
        return false;
    });
}

bool polygonMeets(const Rectangle& r, const PolygonElement* polygon) {
    // A negative count becomes 0 before the cast, which would otherwise turn it into a huge size,
    // and the stored sides cap it: 5 declared with 3 stored gives 3.
    const auto n = std::min(static_cast<std::size_t>(std::max(polygon->sideCount, 0)), polygon->sides.size());
    for (std::size_t i = 0; i < n; ++i) {
        const elem& side = polygon->sides[i];
        if (meetsSegment(r, firstOf(&side), secondOf(&side)) || r.inside(firstOf(&side)) || r.inside(secondOf(&side)))
            return true;
    }
    return false;
}

bool circleMeets(const Rectangle& r, const elem* circle) {
    const Point centre = firstOf(circle), onCircle = secondOf(circle);
    if (r.anySide([&](Point a, Point b) {
            Point o1, o2;
            int which = 0;
            return intersectSegmentCircle(o1, o2, which, onCircle, centre, a, b) > 0;
        }))
        return true;
    // With no side crossed, the circle is inside, outside or around the rectangle. The centre
    // alone can't tell these apart: a small rectangle about the centre of a circle of radius 100
    // holds the centre but not the point on it.
    return r.inside(centre) && r.inside(onCircle);
}

bool arcMeets(const Rectangle& r, const elem* arc) {
    if (sideCrossesArc(r, secondOf(arc), firstOf(arc), [arc](Point p) { return isOnArc(arc, p.x, p.y) != 0; }))
        return true;
    // An arc lying wholly within crosses no side, so its defining points are tried too; a null
    // parent is skipped.
    for (const elem* p : {arc->parent1, arc->parent2, arc->parent3})
        if (p && r.inside(firstOf(p))) return true;
    return false;
}

// The marker arc of an angle: from the first arm through the bisector to the second, on the reflex
// side for an oriented angle beyond a half turn.
bool angleMeets(const Rectangle& r, const elem* angle) {
    if (!angle->parent1 || !angle->parent2 || !angle->parent3) return false;
    const Point a = firstOf(angle->parent1), v = firstOf(angle->parent2), b = firstOf(angle->parent3);
    const double radius = angle->x2;
    Point a1, b1, m, from, along;
    stepTowards(a1, radius, v, a);
    stepTowards(b1, radius, v, b);
    if (!makeAngleBisector(from, along, a, v, b)) return false;
    double turn = 0.0;
    computeOrientedAngle(turn, a, v, b);
    // The bisector points into the smaller opening. For a turn of 270 degrees the marker runs
    // through the other side, so a negative radius puts its middle point opposite the bisector.
    // Any other value in y2 keeps the marker on the smaller side.
    const bool reflex = turn > std::numbers::pi && angle->y2 == MissingSample;
    stepTowards(m, reflex ? -radius : radius, v, along);
    if (sideCrossesArc(r, a1, v, [&](Point p) { return isOnArcSide(a1, m, b1, p) != 0; })) return true;
    return r.inside(a1) || r.inside(m) || r.inside(b1);
}

bool curveMeets(const Rectangle& r, const CurveElement* curve) {
    const bool graph = curve->kind == KindRepresentacionFuncion;
    const bool pointLocus = curve->kind == KindLugarGeometrico && curve->parent1 &&
                            classOfKind(curve->parent1->kind) == ClassPunto;
    if (!graph && !pointLocus) return false;
    std::size_t n = curve->usedSamples > 0 ? static_cast<std::size_t>(curve->usedSamples) : 0;
    // The loop reads both arrays through raw pointers, so the shortest length rules: 300 used
    // samples with 200 points and 250 colours give 200.
    n = std::min({n, curve->samplePoints.size(), curve->sampleColours.size()});
    const Point* s = curve->samplePoints.data();
    const std::int32_t* colour = curve->sampleColours.data();
    // Written as j + 1 < n because n - 1 would wrap around for an empty curve.
    for (std::size_t j = 0; j + 1 < n; ++j) {
        if (colour[j] == MissingSample || colour[j + 1] == MissingSample) continue;
        // The negated comparison also skips a pair whose distance is not a number, which a plain
        // >= would let through.
        if (!(computeDistance(s[j], s[j + 1]) < CurveJumpLength)) continue;
        if (meetsSegment(r, s[j], s[j + 1]) || r.inside(s[j])) return true;
    }
    return false;
}

bool axesMeet(const Rectangle& r, const AxesElement* axes) {
    return meetsLine(r, firstOf(&axes->xAxis), secondOf(&axes->xAxis)) ||
           meetsLine(r, firstOf(&axes->yAxis), secondOf(&axes->yAxis));
}

bool conicMeets(const Rectangle& r, const ConicElement* conic) {
    if (r.anySide([&](Point a, Point b) {
            Point o1, o2;
            int which = 0;
            return intersectSegmentConic(conic->coefficients, o1, o2, which, a, b) > 0;
        }))
        return true;
    // Catches a conic lying wholly within the rectangle; empty point slots are skipped.
    for (const elem* p : conic->conicPoints)
        if (p && r.inside(firstOf(p))) return true;
    return false;
}

// The node nearest to the rectangle's centre, back in world coordinates.
bool gridMeets(const Rectangle& r, const elem* grid) {
    Point node;
    // The midpoint is the same whichever opposite corners were given.
    const Point centre{(r.r1.x + r.r2.x) / 2.0, (r.r1.y + r.r2.y) / 2.0};
    if (!snapToGridNode(grid, node, centre.x, centre.y)) return false;
    const auto* axes = static_cast<const AxesElement*>(grid->parent1);
    const Point o = axes->parent1 ? firstOf(axes->parent1) : firstOf(axes);
    // The node is counted in axis units. Node (2,3) with units 50 and 40 and origin (100,100)
    // becomes (200,220).
    return r.inside({node.x * axes->xUnit + o.x, node.y * axes->yUnit + o.y});
}

bool hostBoxMeets(const Rectangle& r, const elem* e) {
    Point topLeft, bottomRight;
    if (!rectangleTestHost || !rectangleTestHost->elementBox(e, topLeft, bottomRight)) return false;
    return r.meetsBox(topLeft, bottomRight);
}

bool meets(const Rectangle& r, elem* e) {
    const std::int32_t c = classOfKind(e->kind);
    // A kind without a class must leave before the cast to the enumeration.
    if (c < 0) return false;
    switch (static_cast<ElementClass>(c)) {
    case ClassPunto: return r.inside(firstOf(e));
    case ClassRecta: return meetsLine(r, firstOf(e), secondOf(e));
    case ClassSemirecta: {
        Point crossing;
        // A ray that starts inside still has to leave through a side, so its origin needs no test
        // of its own.
        return r.anySide([&](Point a, Point b) { return intersectSegmentRay(crossing, a, b, firstOf(e), secondOf(e)) != 0; });
    }
    case ClassSegmento:
    case ClassVector:
        return meetsSegment(r, firstOf(e), secondOf(e)) || r.inside(firstOf(e)) || r.inside(secondOf(e));
    case ClassPoligono: return polygonMeets(r, static_cast<const PolygonElement*>(e));
    case ClassCircunferencia: return circleMeets(r, e);
    case ClassArco: return arcMeets(r, e);
    case ClassAngulo: return angleMeets(r, e);
    case ClassLugarGeometrico: return curveMeets(r, static_cast<const CurveElement*>(e));
    case ClassTexto: return r.meetsBox(firstOf(e), secondOf(e));  // its corners as last drawn
    case ClassNombre:
        if (e->mode == 0) return false;  // a name that is not shown
        return hostBoxMeets(r, e);
    case ClassNumero:
    case ClassFuncion:
    case ClassTabla:
    case ClassEcuacion:
    case ClassCoordenadas:
    case ClassPropiedad:
    case ClassBoton:
        return hostBoxMeets(r, e);
    case ClassEjes: return axesMeet(r, static_cast<const AxesElement*>(e));
    case ClassConica: return conicMeets(r, static_cast<const ConicElement*>(e));
    case ClassInterseccion: return false;
    case ClassCuadricula: return gridMeets(r, e);
    case ClassBitmap: return r.meetsBox(firstOf(e), secondOf(e));
    case ClassIteracion:
        return rectangleTestHost &&
               rectangleTestHost->iterationMeetsRectangle(static_cast<IterationElement*>(e), r.r1, r.r2) != 0;
    }
    return false;
}

}  // namespace

int elementMeetsRectangle(elem* e, Point r1, Point r2) {
    if (!e) return 0;
    return meets(Rectangle(r1, r2), e) ? 1 : 0;
}
