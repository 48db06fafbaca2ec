// Placement of value texts on their elements and the drag rule that tears them off and brings them
// back. The placing and projecting operations are those of the point on an element, so a text slides
// along its element exactly as a point on it would.
#include "engine/texts/value_placement.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/geometry/areas_arcs.h"
#include "engine/geometry/coordinates.h"
#include "engine/geometry/intersections.h"
#include "engine/geometry/point_on_element.h"
#include "engine/model/parent_roles.h"

namespace {

// With arms of 50 and 80 the anchor lies 0.2 * 50 = 10 from the vertex.
constexpr double AngleAnchorShare = 0.2;         // of the shorter arm
// Used only to give the angle a zero direction, so its sign matters and its size does not: the
// angle is the same for a reference point 1 or 10 to the right.
constexpr double CoordinatesReference = 10.0;    // the reference direction points this far right

// Meant for parents. On a value text x and y hold placement values (a parameter, or a distance and
// an angle), not a place.
Point position(const elem* e) { return {e->x, e->y}; }
// The second defining point of a straight element or segment. On a value text the same fields hold
// its anchor, which angleValueTextAnchor falls back on.
Point second(const elem* e) { return {e->x2, e->y2}; }

// t is not clamped: 0 gives a, 1 gives b, and values outside 0..1 run past the ends. From (0,0) to
// (8,4), t = 0.25 gives (2,1).
Point lerp(Point a, Point b, double t) { return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}; }

// Has to come before a parent is read: the casts to PolygonElement and ConicElement further down
// rest on this role check.
bool usable(const elem* p, ClassMask role) { return isUsableParent(p, role); }

// The foot of the perpendicular from P on the line through the straight element; P itself when the
// line has no direction.
Point footOn(const elem* straight, Point p) {
    // foot starts as p, so a line without direction needs no branch of its own.
    Point q1, q2, foot = p;
    // Builds the perpendicular q1-q2 through p and cuts it with the carrier. For the line
    // (0,0)-(10,0) and p = (3,4) the foot is (3,0). The carrier counts as a full line, so the foot
    // may lie beyond the ends of a segment.
    if (makePerpendicularThrough(q1, q2, position(straight), second(straight), p)) {
        // foot is the output argument of the failed call, so it is put back to p rather than
        // relied on to be unchanged.
        if (!intersectLines(foot, q1, q2, position(straight), second(straight))) foot = p;
    }
    return foot;
}

// Straight carriers of slopes and line equations, each by its own parameter rule.
bool placeOnStraight(const elem* carrier, Point& out, double t) {
    // Every class is listed and there is no default, so a compiler can warn when a new class is
    // added without a decision here.
    switch (static_cast<ElementClass>(classOfKind(carrier->kind))) {
    case ClassRecta:
    case ClassSemirecta:
        out = position(carrier);  // a kind without a parameter rule stays at its first point
        // Rays share this call with lines; the carrier is passed along, so the rule can depend on
        // its kind.
        placeOnLine(carrier, out, t);
        return true;
    case ClassSegmento:
    case ClassVector:
        placeOnSegment(carrier, out, t);
        return true;
    case ClassPunto: case ClassPoligono: case ClassCircunferencia: case ClassArco: case ClassAngulo:
    case ClassLugarGeometrico: case ClassTexto: case ClassNombre: case ClassNumero: case ClassFuncion:
    case ClassEjes: case ClassTabla: case ClassEcuacion: case ClassCoordenadas: case ClassPropiedad:
    case ClassConica: case ClassInterseccion: case ClassCuadricula: case ClassBoton: case ClassBitmap:
    case ClassIteracion:
        // False means that out was not set; the callers then keep the old anchor.
        return false;
    }
    return false;
}

// The reverse of placeOnStraight: from a pointer position to the parameter, with the distance to
// the carrier for the attachment rule. Rays have a projection of their own here. On false neither
// output has been written.
bool projectOntoStraight(const elem* carrier, double& parameter, double& distance, double x, double y) {
    switch (static_cast<ElementClass>(classOfKind(carrier->kind))) {
    case ClassRecta: parameter = projectOntoLine(carrier, distance, x, y); return true;
    case ClassSemirecta: parameter = projectOntoRay(carrier, distance, x, y); return true;
    case ClassSegmento:
    case ClassVector: parameter = projectOntoSegment(carrier, distance, x, y); return true;
    case ClassPunto: case ClassPoligono: case ClassCircunferencia: case ClassArco: case ClassAngulo:
    case ClassLugarGeometrico: case ClassTexto: case ClassNombre: case ClassNumero: case ClassFuncion:
    case ClassEjes: case ClassTabla: case ClassEcuacion: case ClassCoordenadas: case ClassPropiedad:
    case ClassConica: case ClassInterseccion: case ClassCuadricula: case ClassBoton: case ClassBitmap:
    case ClassIteracion: return false;
    }
    return false;
}

// x2 and y2 are derived from the placement values, which stay untouched, so the anchor can be
// recomputed whenever the parents move.
void setAnchor(elem* e, Point p) {
    e->x2 = p.x;
    e->y2 = p.y;
}

// Attached below ReattachDistance, detached above DetachDistance, unchanged in between.
void applyHysteresis(elem* e, double distance) {
    // Both limits are strict. A text at distance 40 keeps whichever state it has; an attached one
    // at exactly 60 stays on, and a free one at exactly 15 stays off. The gap stops the state from
    // flickering near a single limit.
    if (e->aux == BoxAttached) {
        if (distance > DetachDistance) e->aux = BoxFree;
    } else if (distance < ReattachDistance) {
        e->aux = BoxAttached;
    }
}

}  // namespace

// aux is not consulted: a call moves the anchor of a torn-off text too, so the caller decides when
// the text should follow its element. An early return keeps the last anchor.
void updateAttachedTextPosition(elem* e) {
    Point p;
    switch (static_cast<ElementKind>(e->kind)) {
    case KindDistanciaPuntoPunto:
        if (!usable(e->parent1, RolePoint) || !usable(e->parent2, RolePoint)) return;
        // y is the fraction of the way from parent1 to parent2, so the text keeps its relative
        // place when the distance changes.
        setAnchor(e, lerp(position(e->parent1), position(e->parent2), e->y));
        return;
    case KindDistanciaPuntoRecta: {
        if (!usable(e->parent1, RolePoint) || !usable(e->parent2, RoleStraight)) return;
        const Point from = position(e->parent1);
        // The foot is found anew on each call, since moving either the point or the line shifts
        // it.
        setAnchor(e, lerp(from, footOn(e->parent2, from), e->y));
        return;
    }
    case KindLongitudSegmento:
        if (!usable(e->parent1, RoleSegment)) return;
        setAnchor(e, lerp(position(e->parent1), second(e->parent1), e->y));
        return;
    case KindLongitudCircunferencia:
    case KindAreaCircunferencia:
        if (!usable(e->parent1, RoleCircle)) return;
        placeOnCircle(e->parent1, p, e->y);
        setAnchor(e, p);
        return;
    case KindEcuacionCircunferencia:
        if (!usable(e->parent1, RoleCircle)) return;
        // Equations keep their parameter in the ecuacion part instead of y. The cast depends on
        // the kind just matched, and dragAttachedText must write the same field.
        placeOnCircle(e->parent1, p, static_cast<const ecuacion*>(e)->equationParameter);
        setAnchor(e, p);
        return;
    case KindLongitudArco:
        if (!usable(e->parent1, RoleArc)) return;
        placeOnArc(e->parent1, p, e->y);
        setAnchor(e, p);
        return;
    case KindPerimetroPoligono:
    case KindAreaPoligono:
        if (!usable(e->parent1, RolePolygon)) return;
        // The anchor changes only when the polygon yields a point; otherwise p is not used.
        if (placeOnPolygon(static_cast<const PolygonElement*>(e->parent1), p, e->y)) setAnchor(e, p);
        return;
    case KindAnguloValor:
        if (!usable(e->parent1, RolePoint) || !usable(e->parent2, RolePoint) || !usable(e->parent3, RolePoint)) return;
        angleValueTextAnchor(e, p);
        setAnchor(e, p);
        return;
    case KindCoordenadasPunto: {
        if (!usable(e->parent1, RolePoint)) return;
        const Point from = position(e->parent1);
        // x keeps the full dragged distance and only the drawn one is limited. With the point at
        // (100,100), x = 50 and y = 0, the anchor is (130,100).
        const double d = std::min(e->x, CoordinatesTextMaxDistance);
        setAnchor(e, {from.x + d * std::cos(e->y), from.y + d * std::sin(e->y)});
        return;
    }
    case KindEcuacionRecta:
        if (!usable(e->parent1, RoleStraight)) return;
        // The parameter comes from equationParameter here and from y for the slope below; the
        // placing rule is the same.
        if (placeOnStraight(e->parent1, p, static_cast<const ecuacion*>(e)->equationParameter)) setAnchor(e, p);
        return;
    case KindPendiente:
        if (!usable(e->parent1, RoleStraight)) return;
        if (placeOnStraight(e->parent1, p, e->y)) setAnchor(e, p);
        return;
    case KindEcuacionConica:
        if (!usable(e->parent1, RoleConic)) return;
        placeOnConic(static_cast<const ConicElement*>(e->parent1), p, static_cast<const ecuacion*>(e)->equationParameter);
        setAnchor(e, p);
        return;
    case KindPuntoLibre: case KindPuntoEnElemento: case KindPuntoInterseccion: case KindPuntoSimetriaCentral:
    case KindPuntoMedio: case KindRectaPorPunto: case KindRectaPor2Puntos: case KindSemirectaPor1Punto:
    case KindSemirectaPor2Puntos: case KindRectaParalela: case KindRectaPerpendicular: case KindBisectriz:
    case KindMediatriz: case KindSegmento: case KindPoligono: case KindLadoPoligono:
    case KindCircunferenciaCentro: case KindCircunferenciaCentroPunto: case KindCircunferenciaRadioCentro:
    case KindArco3Puntos: case KindAngulo: case KindLugarGeometrico: case KindPuntoSimetriaAxial:
    case KindPuntoTraslacion: case KindPuntoGiro: case KindPuntoHomotetico: case KindPuntoInverso:
    case KindPuntoDesplazado: case KindCalculo: case KindTabla: case KindEjesCoordenadas: case KindEjeX:
    case KindEjeY: case KindCoordenadaX: case KindCoordenadaY: case KindTexto: case KindNombre:
    case KindPuntoCoordenadas: case KindComprobadorParalelismo: case KindComprobadorPerpendicularidad:
    case KindComprobadorPertenencia: case KindComprobadorEquidistancia: case KindComprobadorAlineacion:
    case KindConica5Puntos: case KindInterseccion: case KindVerticePoligonoRegular: case KindPuntoRepresentado:
    case KindCuadricula: case KindPuntoEnCuadricula: case KindParametro: case KindFuncion:
    case KindRepresentacionFuncion: case KindBotonOcultarVer: case KindBitmap: case KindProporcion:
    case KindVector: case KindBotonMovimiento: case KindIteracion: case KindPuntoVectorSuma:
        return;
    }
}

// Only the placement values and aux change here; x2 and y2 are not written, so the anchor has to
// be set separately. The parameter is updated even while the text is free. When a needed parent is
// unusable, the state stays as it was too.
void dragAttachedText(elem* e, double x, double y) {
    const Point at{x, y};
    // Filled by the projection of each case and judged once by applyHysteresis after the switch.
    double distance = 0.0;
    switch (static_cast<ElementKind>(e->kind)) {
    case KindDistanciaPuntoPunto:
        if (!usable(e->parent1, RolePoint) || !usable(e->parent2, RolePoint)) return;
        // The end point goes before the start point, the opposite of the lerp order in
        // updateAttachedTextPosition. The two other cases that use this call pass their points in
        // the same way.
        e->y = locateOnSegmentPoints(distance, at, position(e->parent2), position(e->parent1));
        break;
    case KindDistanciaPuntoRecta: {
        if (!usable(e->parent1, RolePoint) || !usable(e->parent2, RoleStraight)) return;
        const Point from = position(e->parent1);
        // Measured against the perpendicular from the point to its foot, the same stretch that the
        // update places the text on.
        e->y = locateOnSegmentPoints(distance, at, footOn(e->parent2, from), from);
        break;
    }
    case KindLongitudSegmento:
        if (!usable(e->parent1, RoleSegment)) return;
        e->y = locateOnSegmentPoints(distance, at, second(e->parent1), position(e->parent1));
        break;
    case KindLongitudCircunferencia:
    case KindAreaCircunferencia:
        if (!usable(e->parent1, RoleCircle)) return;
        e->y = projectOntoCircle(e->parent1, distance, x, y);
        break;
    case KindEcuacionCircunferencia:
        if (!usable(e->parent1, RoleCircle)) return;
        static_cast<ecuacion*>(e)->equationParameter = projectOntoCircle(e->parent1, distance, x, y);
        break;
    case KindLongitudArco:
        if (!usable(e->parent1, RoleArc)) return;
        e->y = projectOntoArc(e->parent1, distance, x, y);
        break;
    case KindPerimetroPoligono:
    case KindAreaPoligono:
        if (!usable(e->parent1, RolePolygon)) return;
        e->y = projectOntoPolygon(static_cast<const PolygonElement*>(e->parent1), distance, x, y);
        break;
    case KindEcuacionRecta: {
        if (!usable(e->parent1, RoleStraight)) return;
        // A local receives the parameter, so a carrier without a projection leaves both the stored
        // value and aux alone.
        double t = 0.0;
        if (!projectOntoStraight(e->parent1, t, distance, x, y)) return;
        static_cast<ecuacion*>(e)->equationParameter = t;
        break;
    }
    case KindPendiente: {
        if (!usable(e->parent1, RoleStraight)) return;
        double t = 0.0;
        if (!projectOntoStraight(e->parent1, t, distance, x, y)) return;
        e->y = t;
        break;
    }
    case KindEcuacionConica:
        if (!usable(e->parent1, RoleConic)) return;
        static_cast<ecuacion*>(e)->equationParameter =
            projectOntoConic(static_cast<const ConicElement*>(e->parent1), distance, x, y);
        break;
    case KindAnguloValor: {
        if (!usable(e->parent1, RolePoint) || !usable(e->parent2, RolePoint) || !usable(e->parent3, RolePoint)) return;
        Point anchor;
        angleValueTextAnchor(e, anchor);
        // An angle value has no parameter to store: its anchor is fixed by the three points, and
        // the drag only decides whether the text is near enough to stay on or come back.
        distance = computeDistance(anchor, at);
        break;
    }
    case KindCoordenadasPunto: {
        if (!usable(e->parent1, RolePoint)) return;
        const Point from = position(e->parent1);
        // On the point itself there is no direction: the old one stays.
        computeOrientedAngle(e->y, {from.x + CoordinatesReference, from.y}, from, at);
        distance = computeDistance(from, at);
        e->x = distance;
        // One limit in both directions, without hysteresis, hence the return that skips
        // applyHysteresis. A drag to 50 attaches the text, which is then drawn at 30; a drag to
        // 100 frees it.
        e->aux = distance < CoordinatesAttachDistance ? BoxAttached : BoxFree;
        return;
    }
    case KindPuntoLibre: case KindPuntoEnElemento: case KindPuntoInterseccion: case KindPuntoSimetriaCentral:
    case KindPuntoMedio: case KindRectaPorPunto: case KindRectaPor2Puntos: case KindSemirectaPor1Punto:
    case KindSemirectaPor2Puntos: case KindRectaParalela: case KindRectaPerpendicular: case KindBisectriz:
    case KindMediatriz: case KindSegmento: case KindPoligono: case KindLadoPoligono:
    case KindCircunferenciaCentro: case KindCircunferenciaCentroPunto: case KindCircunferenciaRadioCentro:
    case KindArco3Puntos: case KindAngulo: case KindLugarGeometrico: case KindPuntoSimetriaAxial:
    case KindPuntoTraslacion: case KindPuntoGiro: case KindPuntoHomotetico: case KindPuntoInverso:
    case KindPuntoDesplazado: case KindCalculo: case KindTabla: case KindEjesCoordenadas: case KindEjeX:
    case KindEjeY: case KindCoordenadaX: case KindCoordenadaY: case KindTexto: case KindNombre:
    case KindPuntoCoordenadas: case KindComprobadorParalelismo: case KindComprobadorPerpendicularidad:
    case KindComprobadorPertenencia: case KindComprobadorEquidistancia: case KindComprobadorAlineacion:
    case KindConica5Puntos: case KindInterseccion: case KindVerticePoligonoRegular: case KindPuntoRepresentado:
    case KindCuadricula: case KindPuntoEnCuadricula: case KindParametro: case KindFuncion:
    case KindRepresentacionFuncion: case KindBotonOcultarVer: case KindBitmap: case KindProporcion:
    case KindVector: case KindBotonMovimiento: case KindIteracion: case KindPuntoVectorSuma:
        e->aux = BoxFree;
        return;
    }
    // Reached only by the cases that left the switch with break, which have all set distance.
    applyHysteresis(e, distance);
}

void angleValueTextAnchor(const elem* angleValue, Point& out) {
    // The vertex is parent2; parent1 and parent3 are the ends of the arms.
    const elem* pa = angleValue->parent1;
    const elem* pv = angleValue->parent2;
    const elem* pb = angleValue->parent3;
    if (!pa || !pv || !pb) {
        // Without all three points the anchor already stored is handed back, so assigning the
        // result changes nothing.
        out = second(angleValue);
        return;
    }
    const Point a = position(pa), v = position(pv), b = position(pb);
    // Set first so that the early returns below leave the vertex as the result.
    out = v;
    const double shorter = std::min(computeDistance(v, a), computeDistance(v, b));
    if (shorter < CoincidenceTolerance) return;  // no arm, no bisector
    Point from, along;
    if (!makeAngleBisector(from, along, a, v, b)) return;
    double r = AngleAnchorShare * shorter;
    double turn = 0.0;
    computeOrientedAngle(turn, a, v, b);
    // The bisector points into the smaller angle, so a negative step lands on the opposite, reflex
    // side. For this kind y is no placement value: MissingSample in it marks the oriented angle,
    // and dragging leaves it alone. A turn of 270 degrees with r = 10 then steps -10; without the
    // mark the text stays inside the smaller angle.
    if (turn > std::numbers::pi && angleValue->y == MissingSample) r = -r;
    stepTowards(out, r, v, along);
}

void arcMidpoint(Point& out, Point p1, Point p2, Point c) {
    const Point m{(p1.x + p2.x) / 2.0, (p1.y + p2.y) / 2.0};
    // The radius is taken from p2 alone, so p1 affects only the direction.
    const double r = computeDistance(c, p2);
    const double d = computeDistance(c, m);
    // The midpoint coincides with the centre here, so it gives no direction and dividing by d
    // would blow up. With c = (0,0) and p2 = (5,0) the quarter turn gives (0,5).
    if (d < MinimumDivisor) {
        out = {c.x - (p2.y - c.y), c.y + (p2.x - c.x)};
        return;
    }
    // Stretches the vector from c to m to length r. For c = (0,0), p1 = (3,4) and p2 = (3,-4), m
    // is (3,0), d is 3 and r is 5, which gives (5,0), on the shorter arc.
    out = {c.x + (m.x - c.x) * r / d, c.y + (m.y - c.y) * r / d};
}

int hasLineStyle(const elem* e) {
    // As in the other class switches, all classes are named so that a new one has to be sorted
    // into a group.
    switch (static_cast<ElementClass>(classOfKind(e->kind))) {
    case ClassRecta:
    case ClassSemirecta:
    case ClassSegmento:
    case ClassPoligono:
    case ClassCircunferencia:
    case ClassArco:
    case ClassLugarGeometrico:
    case ClassEjes:
    case ClassConica:
    case ClassVector:
    case ClassIteracion:
        return 1;
    case ClassPunto: case ClassAngulo: case ClassTexto: case ClassNombre: case ClassNumero: case ClassFuncion:
    case ClassTabla: case ClassEcuacion: case ClassCoordenadas: case ClassPropiedad: case ClassInterseccion:
    case ClassCuadricula: case ClassBoton: case ClassBitmap:
        return 0;
    }
    // Reached only for a class value outside the enumeration, which counts as having no line
    // style.
    return 0;
}
