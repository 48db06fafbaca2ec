// Dragging a name label: its anchor on the named element, the anchor parameter where the element
// has one, and the label's offset from the anchor, which never exceeds the label distance option.
#include <algorithm>

#include "engine/geometry/areas_arcs.h"
#include "engine/geometry/coordinates.h"
#include "engine/geometry/intersections.h"
#include "engine/geometry/point_on_element.h"
#include "engine/options/program_options.h"
#include "engine/recompute/recompute.h"
#include "mainwin/canvas/canvas_state_machine.h"

namespace {

Point positionOf(const elem* e) { return {e->x, e->y}; }
Point secondOf(const elem* e) { return {e->x2, e->y2}; }

// The foot of the perpendicular from q on the line through a and b.
bool footOn(Point& foot, Point q, Point a, Point b, Point& perpA, Point& perpB) {
    return makePerpendicularThrough(perpA, perpB, a, b, q) && intersectLines(foot, perpA, perpB, a, b) == 1;
}

}  // namespace

void CanvasStateMachine::dragLabel(nombre* label, Point p) {
    elem* named = label->parent1;
    if (!named) return;
    const double limit = programOptions.labelDistance;
    const Point d = dragOffset;
    Point q{p.x - d.x, p.y - d.y};
    Point anchor;
    bool nearAnchor = true;  // the offset is measured from the anchor to the dragged place

    switch (static_cast<ElementClass>(classOfKind(named->kind))) {
    case ClassPunto: anchor = positionOf(named); break;
    case ClassAngulo: anchor = positionOf(label); break;
    case ClassRecta:
    case ClassSemirecta: {
        const Point a = positionOf(named);
        const Point b = secondOf(named);
        Point perpA, perpB;
        if (!footOn(anchor, q, a, b, perpA, perpB)) return;
        label->y2 = computeSignedDistance(anchor, a, b);
        // Behind a ray's origin the label keeps to the origin's place on it.
        if (classOfKind(named->kind) == ClassSemirecta && label->y2 < 0.0) label->y2 = 0.0;
        break;
    }
    case ClassSegmento:
    case ClassVector: {
        const Point a = positionOf(named);
        const Point b = secondOf(named);
        Point perpA, perpB;
        if (!footOn(anchor, q, a, b, perpA, perpB)) return;
        Point onSegment;
        const double length = computeDistance(a, b);
        if (intersectSegmentLine(onSegment, a, b, perpA, perpB) == 1 && length > MinimumDivisor)
            label->y2 = computeDistance(onSegment, a) / length;
        else
            label->y2 = computeDistance(anchor, a) <= computeDistance(anchor, b) ? 0.0 : 1.0;
        break;
    }
    case ClassCircunferencia: {
        const Point centre = positionOf(named);
        double angle = 0.0;
        if (!computeOrientedAngle(angle, {centre.x + 1.0, centre.y}, centre, q)) return;
        label->y2 = angle;
        placeOnCircle(named, anchor, angle);
        break;
    }
    case ClassArco: {
        // The ray from the centre through the pointer itself, not through the dragged place.
        const Point centre = positionOf(named);
        Point out1, out2;
        int which = 0;
        if (!intersectRayCircle(out1, out2, which, secondOf(named), centre, centre, p)) return;
        anchor = which == 1 ? out2 : out1;
        if (isOnArc(named, anchor.x, anchor.y)) {
            label->y2 = locateOnArc(named, anchor.x, anchor.y);
        } else if (named->parent1 && named->parent3) {
            const Point start = positionOf(named->parent1);
            const Point end = positionOf(named->parent3);
            const bool startNearer = computeDistance(anchor, start) <= computeDistance(anchor, end);
            label->y2 = startNearer ? 0.0 : 1.0;
            anchor = startNearer ? start : end;
        }
        break;
    }
    case ClassPoligono:
    case ClassLugarGeometrico:
    case ClassConica: {
        // The place on the curve nearest the pointer; the label stays within the distance.
        double distance = 0.0;
        const std::int32_t c = classOfKind(named->kind);
        if (c == ClassPoligono) {
            const auto* polygon = static_cast<const PolygonElement*>(named);
            label->y2 = projectOntoPolygon(polygon, distance, p.x, p.y);
            if (!placeOnPolygon(polygon, anchor, label->y2)) return;
        } else if (c == ClassConica) {
            const auto* conic = static_cast<const ConicElement*>(named);
            label->y2 = projectOntoConic(conic, distance, p.x, p.y);
            if (!placeOnConic(conic, anchor, label->y2)) return;
        } else {
            auto* curve = static_cast<CurveElement*>(named);
            label->y2 = projectOntoLocus(curve, distance, p.x, p.y);
            Point axesPoint;
            const bool placed =
                named->kind == KindLugarGeometrico
                    ? curveEngineHooks.evaluateTracedAt && curveEngineHooks.evaluateTracedAt(curve, anchor, label->y2)
                    : curveEngineHooks.evaluateGraphAt &&
                          curveEngineHooks.evaluateGraphAt(curve, anchor, axesPoint, label->y2);
            if (!placed) return;
        }
        Point r;
        stepTowards(r, std::min(distance, limit), anchor, p);
        label->labelOffsetX = r.x - anchor.x - d.x;
        label->labelOffsetY = anchor.y - r.y + d.y;
        nearAnchor = false;
        break;
    }
    case ClassTexto: case ClassNombre: case ClassNumero: case ClassFuncion: case ClassEjes: case ClassTabla:
    case ClassEcuacion: case ClassCoordenadas: case ClassPropiedad: case ClassInterseccion:
    case ClassCuadricula: case ClassBoton: case ClassBitmap: case ClassIteracion:
        return;  // labels of other elements stay where they are
    }
    if (!nearAnchor) return;
    if (computeDistance(q, anchor) > limit) stepTowards(q, limit, anchor, q);
    label->labelOffsetX = q.x - anchor.x;
    label->labelOffsetY = anchor.y - q.y;
}
