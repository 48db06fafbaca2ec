// Recomputation of the point kinds other than intersections: points on elements, the images of
// points under symmetries, translation, rotation, homothety and inversion, displaced points, points
// by coordinates, regular-polygon vertices, plotted and grid points and vector sums.
#include <cmath>

#include "engine/geometry/areas_arcs.h"
#include "engine/geometry/checked_math.h"
#include "engine/geometry/coordinates.h"
#include "engine/model/documento.h"
#include "engine/geometry/intersections.h"
#include "engine/geometry/point_on_element.h"
#include "engine/recompute/recompute.h"
#include "engine/recompute/recompute_kinds.h"

namespace {

void placeAt(elem* e, Point p) {
    setFirstPoint(e, p);
    e->defined = 1;
}

Point add(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
Point sub(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }

// The origin and units of an axes element, when its origin exists.
bool axesFrame(const elem* axesParent, Point& origin, double& xUnit, double& yUnit) {
    const auto* axes = static_cast<const AxesElement*>(axesParent);
    if (!isUsableParent(axes->parent1, RolePoint)) return false;
    origin = firstPointOf(axes->parent1);
    xUnit = axes->xUnit;
    yUnit = axes->yUnit;
    return true;
}

// A point on a locus or a graph, placed by the curve engine through its hooks rather than
// `placeOnCarrier`, like every curve call of the recomputation, so that its tests can stand in
// for the curve engine.
void placeOnCurve(elem* e, elem* carrier, double t) {
    // A locus driven by a grid point has no continuous parameter to place on.
    const elem* driver = carrier->parent2;
    if (driver && driver->parent1 && driver->parent1->kind == KindCuadricula) {
        e->defined = 0;
        return;
    }
    auto* curve = static_cast<CurveElement*>(carrier);
    Point p;
    if (carrier->kind == KindRepresentacionFuncion) {
        if (!curveEngineHooks.evaluateGraphAt) return;
        Point axesPoint;
        if (curveEngineHooks.evaluateGraphAt(curve, p, axesPoint, t)) setFirstPoint(e, p);
        else e->defined = 0;
        return;
    }
    if (carrier->kind == KindLugarGeometrico) {
        if (!curveEngineHooks.evaluateTracedAt) return;
        if (curveEngineHooks.evaluateTracedAt(curve, p, t)) setFirstPoint(e, p);
        else e->defined = 0;
    }
}

}  // namespace

void recomputePointOnElement(elem* e) {
    if (!requireParents(e, RoleCarrier)) return;
    elem* carrier = e->parent1;
    e->defined = 1;
    if (classOfKind(carrier->kind) == ClassLugarGeometrico) {
        placeOnCurve(e, carrier, e->y2);
        return;
    }
    if (classOfKind(carrier->kind) == ClassConica) {
        const auto* conic = static_cast<const ConicElement*>(carrier);
        // A line pair has no samples beyond its four line ends: bring the point back onto them.
        if ((conic->conicType == 4 || conic->conicType == 5) && e->y2 > 3.0) e->y2 = 2.5;
    }
    // A carrier without placement leaves the position as it is.
    Point p = firstPointOf(e);
    placeOnCarrier(carrier, p, e->y2);
    setFirstPoint(e, p);
}

void recomputeCentralSymmetry(elem* e) {
    if (!requireParents(e, RolePoint, RolePoint)) return;
    Point out;
    reflectThroughPoint(out, firstPointOf(e->parent2), firstPointOf(e->parent1));
    placeAt(e, out);
}

void recomputeMidpoint(elem* e) {
    if (!requireParents(e, RolePoint, RolePoint)) return;
    Point out;
    computeMidpoint(out, firstPointOf(e->parent2), firstPointOf(e->parent1));  // A + (B - A) / 2
    placeAt(e, out);
}

void recomputeAxialSymmetry(elem* e) {
    if (!requireParents(e, RolePoint, RoleStraight)) return;
    const Point p = firstPointOf(e->parent1);
    const Point a = firstPointOf(e->parent2);
    const Point b = secondPointOf(e->parent2);
    Point n1, n2, foot;
    // An axis without direction has no foot: there is nothing to reflect in.
    if (!makePerpendicularThrough(n1, n2, a, b, p) || !intersectLines(foot, n1, n2, a, b)) {
        e->defined = 0;
        return;
    }
    Point out;
    stepTowards(out, 2.0 * computeDistance(p, foot), p, foot);
    placeAt(e, out);
}

void recomputeTranslation(elem* e) {
    if (!requireParents(e, RolePoint, RolePoint, RolePoint)) return;
    const Point p = firstPointOf(e->parent1);
    Point through = p, image = p;
    if (!makeParallelThrough(through, image, firstPointOf(e->parent2), firstPointOf(e->parent3), p)) image = p;
    placeAt(e, image);
}

void recomputeRotation(elem* e) {
    if (!requireParents(e, RolePoint, RolePoint, RoleNumber) || !hasValidValue(e->parent3)) {
        e->defined = 0;
        return;
    }
    Point out;
    rotatePoint(out, angleUnitToRadians(e->parent3->x), firstPointOf(e->parent1), firstPointOf(e->parent2));
    placeAt(e, out);
}

void recomputeHomothety(elem* e) {
    if (!requireParents(e, RolePoint, RolePoint, RoleNumber) || !hasValidValue(e->parent3)) {
        e->defined = 0;
        return;
    }
    Point out;
    scaleAboutPoint(out, e->parent3->x, firstPointOf(e->parent1), firstPointOf(e->parent2));
    placeAt(e, out);
}

void recomputeInversion(elem* e) {
    if (!requireParents(e, RoleCircle, RolePoint)) return;
    const elem* circle = e->parent1;
    const Point centre = firstPointOf(circle);
    const double r = computeDistance(centre, secondPointOf(circle));
    Point out;
    // r·r is exactly pow(r, 2), and unlike the checked power its overflow is a fault of this element.
    if (!invertPoint(out, r * r, firstPointOf(e->parent2), centre)) {
        e->defined = 0;
        return;
    }
    placeAt(e, out);
}

void recomputeDisplacedPoint(elem* e) {
    if (!requireParents(e, RolePoint, RoleCarrier, RoleNumber) || !hasValidValue(e->parent3)) {
        e->defined = 0;
        return;
    }
    const elem* carrier = e->parent2;
    const Point p = firstPointOf(e->parent1);
    const double n = e->parent3->x;
    const double ppu = documentPixelsPerUnit();
    Point out = firstPointOf(e);
    switch (static_cast<ElementClass>(classOfKind(carrier->kind))) {
    case ClassPunto: {
        const Point q = firstPointOf(carrier);
        if (computeDistance(p, q) < CoincidenceTolerance) {
            e->defined = 0;
            return;
        }
        stepTowards(out, ppu * n, p, q);
        break;
    }
    case ClassRecta:
    case ClassSemirecta: {
        // Measured from the carrier's own first point: the tool builds this point only on a
        // carrier whose first parent is P.
        const Point a = firstPointOf(carrier);
        const Point b = secondPointOf(carrier);
        if (computeDistance(a, b) < CoincidenceTolerance) {
            e->defined = 0;
            return;
        }
        double d = ppu * n;
        if (carrier->kind == KindEjeX || carrier->kind == KindEjeY) {
            // An axis line measures in the units of its axes.
            const elem* owner = carrier->parent2;
            if (!owner || owner->kind != KindEjesCoordenadas) {
                e->defined = 0;
                return;
            }
            const auto* axes = static_cast<const AxesElement*>(owner);
            d = n * (carrier->kind == KindEjeX ? axes->xUnit : axes->yUnit);
        }
        stepTowards(out, d, a, b);
        break;
    }
    case ClassCircunferencia: {
        // An arc length of n units about the centre; from the centre itself there is no arc.
        const Point c = firstPointOf(carrier);
        const double r = computeDistance(p, c);
        if (r == 0.0) {
            e->defined = 0;
            return;
        }
        rotatePoint(out, n * ppu / r, p, c);
        break;
    }
    case ClassVector: {
        const Point d = sub(secondPointOf(carrier), firstPointOf(carrier));
        if (computeDistance(0.0, 0.0, d.x, d.y) < CoincidenceTolerance) {
            e->defined = 0;
            return;
        }
        stepTowards(out, ppu * n, p, add(p, d));
        break;
    }
    case ClassSegmento: case ClassPoligono: case ClassArco: case ClassAngulo: case ClassLugarGeometrico:
    case ClassTexto: case ClassNombre: case ClassNumero: case ClassFuncion: case ClassEjes: case ClassTabla:
    case ClassEcuacion: case ClassCoordenadas: case ClassPropiedad: case ClassConica: case ClassInterseccion:
    case ClassCuadricula: case ClassBoton: case ClassBitmap: case ClassIteracion:
        break;  // no direction to follow: the position stays
    }
    placeAt(e, out);
}

void recomputePointByCoordinates(elem* e) {
    if (!requireParents(e, RoleNumber, RoleNumber, RoleAxes) || !hasValidValue(e->parent1) ||
        !hasValidValue(e->parent2)) {
        e->defined = 0;
        return;
    }
    Point origin;
    double xUnit = 0.0, yUnit = 0.0;
    if (!axesFrame(e->parent3, origin, xUnit, yUnit)) {
        e->defined = 0;
        return;
    }
    double u = e->parent1->x;
    double v = e->parent2->x;
    if (currentDocument && currentDocument->coordinateSystem == CoordinatesPolar) {
        const double angle = angleUnitToRadians(v);
        const double r = u;
        u = r * checkedCos(angle);
        v = r * checkedSin(angle);
    }
    placeAt(e, {origin.x + u * xUnit, origin.y + v * yUnit});
}

void recomputeRegularPolygonVertex(elem* e) {
    if (!requireParents(e, RolePoint, RolePoint)) return;
    Point out;
    rotatePoint(out, e->y2, firstPointOf(e->parent2), firstPointOf(e->parent1));
    placeAt(e, out);
}

void recomputePlottedPoint(elem* e) {
    if (!requireParents(e, RoleAxes)) return;
    Point origin;
    double xUnit = 0.0, yUnit = 0.0;
    if (!axesFrame(e->parent1, origin, xUnit, yUnit)) {
        e->defined = 0;
        return;
    }
    placeAt(e, {origin.x + e->x2 * xUnit, origin.y + e->y2 * yUnit});
}

void recomputeGridPoint(elem* e) {
    if (!requireParents(e, RoleGrid) || !requireReference(e, e->parent1->parent1, RoleAxes)) return;
    Point origin;
    double xUnit = 0.0, yUnit = 0.0;
    if (!axesFrame(e->parent1->parent1, origin, xUnit, yUnit)) {
        e->defined = 0;
        return;
    }
    placeAt(e, {origin.x + e->x2 * xUnit, origin.y + e->y2 * yUnit});
}

void recomputeVectorSumPoint(elem* e) {
    if (!requireParents(e, RoleVector, RoleVector, RolePoint)) return;
    const Point u = sub(secondPointOf(e->parent1), firstPointOf(e->parent1));
    const Point v = sub(secondPointOf(e->parent2), firstPointOf(e->parent2));
    placeAt(e, add(add(firstPointOf(e->parent3), u), v));
}
