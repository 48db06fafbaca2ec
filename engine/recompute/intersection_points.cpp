// Intersection points: classification of the parent pair, recomputation by case with the rules
// for which solution survives, and the defining points two elements share by construction.
#include "engine/recompute/intersection_points.h"

#include <cmath>
#include <unordered_set>
#include <utility>

#include "engine/geometry/conics.h"
#include "engine/geometry/coordinates.h"
#include "engine/geometry/intersections.h"
#include "engine/recompute/recompute.h"

namespace {

bool isStraightClass(std::int32_t c) {
    return c == ClassRecta || c == ClassSemirecta || c == ClassSegmento || c == ClassVector;
}
bool isSegmentClass(std::int32_t c) { return c == ClassSegmento || c == ClassVector; }

// The first of the three case numbers of a straight, by its class: line, segment or vector, ray.
std::int32_t byStraight(std::int32_t c, std::int32_t line, std::int32_t segment, std::int32_t ray) {
    return c == ClassRecta ? line : isSegmentClass(c) ? segment : ray;
}

// Classes each case expects of its two parents, after ordering.
struct CaseRoles {
    ClassMask first;
    ClassMask second;
};

CaseRoles rolesOfCase(std::int32_t c) {
    const ClassMask line = classBit(ClassRecta);
    const ClassMask ray = classBit(ClassSemirecta);
    const ClassMask straight[3] = {line, RoleSegment, ray};  // by (case - first case) / 2
    if (c == CaseLineLine) return {line, line};
    if (c == CaseLineSegment) return {line, RoleSegment};
    if (c == CaseLineRay) return {line, ray};
    if (c == CaseSegmentSegment) return {RoleSegment, RoleSegment};
    if (c == CaseSegmentRay) return {RoleSegment, ray};
    if (c == CaseRayRay) return {ray, ray};
    if (c < CaseCircleCircle) return {RoleCircle, straight[(c - CaseCircleLine) / 2]};
    if (c < CaseArcLine) return {RoleCircle, RoleCircle};
    if (c < CaseArcArc) return {RoleArc, straight[(c - CaseArcLine) / 2]};
    if (c < CaseCircleArc) return {RoleArc, RoleArc};
    if (c < CaseConicLine) return {RoleCircle, RoleArc};
    if (c < CaseConicConic) return {RoleConic, straight[(c - CaseConicLine) / 2]};
    if (c < CaseConicCircle) return {RoleConic, RoleConic};
    if (c < CaseConicArc) return {RoleConic, RoleCircle};
    if (c < CaseCurve) return {RoleConic, RoleArc};
    return {RoleAny, RoleAny};
}

bool near(Point a, Point b) { return computeDistance(a, b) < CoincidenceTolerance; }

// A refined conic crossing farther off the conic's equation than this is no crossing.
constexpr double ConicResidual = 0.001;

// The solutions of one recomputation: up to two points in the kernel's order, and for segments
// and rays the index of the survivor when only one is left.
struct Solutions {
    std::int32_t n = 0;
    Point p[2];
    int which = 0;
};

// A circle-like parent (circle or arc) as the kernel takes it: a point of the circle and the centre.
Point circlePointOf(const elem* c) { return secondPointOf(c); }
Point centreOf(const elem* c) { return firstPointOf(c); }

Solutions straightWithCircle(const elem* circle, const elem* straight) {
    Solutions s;
    const Point a = firstPointOf(straight), b = secondPointOf(straight);
    const Point q = circlePointOf(circle), c = centreOf(circle);
    switch (static_cast<ElementClass>(classOfKind(straight->kind))) {
    case ClassRecta: s.n = intersectLineCircle(s.p[0], s.p[1], q, c, a, b); break;
    case ClassSemirecta: s.n = intersectRayCircle(s.p[0], s.p[1], s.which, q, c, a, b); break;
    case ClassPunto: case ClassSegmento: case ClassPoligono: case ClassCircunferencia: case ClassArco:
    case ClassAngulo: case ClassLugarGeometrico: case ClassTexto: case ClassNombre: case ClassNumero:
    case ClassFuncion: case ClassEjes: case ClassTabla: case ClassEcuacion: case ClassCoordenadas:
    case ClassPropiedad: case ClassConica: case ClassInterseccion: case ClassCuadricula: case ClassBoton:
    case ClassBitmap: case ClassVector: case ClassIteracion:
        s.n = intersectSegmentCircle(s.p[0], s.p[1], s.which, q, c, a, b); break;
    }
    return s;
}

Solutions straightWithConic(const ConicElement* conic, const elem* straight) {
    Solutions s;
    const Point a = firstPointOf(straight), b = secondPointOf(straight);
    switch (static_cast<ElementClass>(classOfKind(straight->kind))) {
    case ClassRecta: s.n = intersectLineConic(conic->coefficients, s.p[0], s.p[1], a, b); break;
    case ClassSemirecta: s.n = intersectRayConic(conic->coefficients, s.p[0], s.p[1], s.which, a, b); break;
    case ClassPunto: case ClassSegmento: case ClassPoligono: case ClassCircunferencia: case ClassArco:
    case ClassAngulo: case ClassLugarGeometrico: case ClassTexto: case ClassNombre: case ClassNumero:
    case ClassFuncion: case ClassEjes: case ClassTabla: case ClassEcuacion: case ClassCoordenadas:
    case ClassPropiedad: case ClassConica: case ClassInterseccion: case ClassCuadricula: case ClassBoton:
    case ClassBitmap: case ClassVector: case ClassIteracion:
        s.n = intersectSegmentConic(conic->coefficients, s.p[0], s.p[1], s.which, a, b); break;
    }
    return s;
}

// The second parent is the kernel's first circle, so the first solution lies right of the line
// from the first parent's centre to the second's.
Solutions twoCircles(const elem* first, const elem* second) {
    Solutions s;
    s.n = intersectCircles(s.p[0], s.p[1], circlePointOf(second), centreOf(second), circlePointOf(first),
                           centreOf(first));
    return s;
}

void take(elem* e, Point p) {
    setFirstPoint(e, p);
    e->defined = 1;
}

void undefine(elem* e) { e->defined = 0; }

// With two solutions and exactly one point shared by construction, that point is one of the two
// crossings and the intersection point is the other one, whatever its solution index: so it never
// jumps onto the shared point when the kernel's order flips during a drag.
template <typename Acceptable>
void applySharedPointRule(elem* e, const Solutions& s, Acceptable&& acceptable) {
    if (s.n != 2 || !e->defined) return;
    Point shared, unused;
    if (findSharedDefiningPoints(e->parent1, e->parent2, shared, unused) != 1) return;
    const Point other = near(s.p[0], shared) ? s.p[1] : s.p[0];
    if (acceptable(other)) setFirstPoint(e, other);
}

bool always(Point) { return true; }

// Cases 0..5: at most one crossing.
void solveTwoStraights(elem* e, std::int32_t c) {
    const elem* p1 = e->parent1;
    const elem* p2 = e->parent2;
    const Point a1 = firstPointOf(p1), b1 = secondPointOf(p1);
    const Point a2 = firstPointOf(p2), b2 = secondPointOf(p2);
    Point x;
    int n = 0;
    switch (c) {
    case CaseLineLine: n = intersectLines(x, a2, b2, a1, b1); break;
    case CaseLineSegment: n = intersectSegmentLine(x, a2, b2, a1, b1); break;
    case CaseLineRay: n = intersectLineRay(x, a1, b1, a2, b2); break;
    case CaseSegmentSegment: n = intersectSegments(x, a2, b2, a1, b1); break;
    case CaseSegmentRay: n = intersectSegmentRay(x, a1, b1, a2, b2); break;
    default: n = intersectRays(x, a2, b2, a1, b1); break;
    }
    if (n) take(e, x);
    else undefine(e);
}

// Cases 6..11 and 24..29: a circle or a conic with a straight. With a single crossing left on a
// segment or ray, a real point moves to the survivor; a preview candidate whose own solution is
// gone shows nothing.
void solveWithStraight(elem* e, std::int32_t c, const Solutions& s) {
    const bool even = c % 2 == 0;
    if (s.n == 0) {
        undefine(e);
        return;
    }
    if (s.n >= 2) {
        take(e, even ? s.p[0] : s.p[1]);
        applySharedPointRule(e, s, always);
        return;
    }
    const bool ownSolution = (s.which == 0) == even;
    if (!ownSolution && e->aux == previewMarker) undefine(e);
    else take(e, s.p[s.which == 0 ? 0 : 1]);
}

// Cases 14..19: an arc with a straight; only crossings on the arc count.
void solveArcWithStraight(elem* e, std::int32_t c, const Solutions& s) {
    const elem* arc = e->parent1;
    const auto onArc = [arc](Point p) { return isOnArc(arc, p.x, p.y) != 0; };
    const bool even = c % 2 == 0;
    if (s.n == 0) {
        undefine(e);
        return;
    }
    if (s.n >= 2) {
        const Point own = even ? s.p[0] : s.p[1];
        const Point other = even ? s.p[1] : s.p[0];
        if (onArc(own)) take(e, own);
        else if (onArc(other)) take(e, other);
        else undefine(e);
        applySharedPointRule(e, s, onArc);
        return;
    }
    const Point survivor = s.p[s.which == 0 ? 0 : 1];
    const bool ownSolution = (s.which == 0) == even;
    if ((!ownSolution && e->aux == previewMarker) || !onArc(survivor)) undefine(e);
    else take(e, survivor);
}

// Cases 12, 13 and 20..23: two circles, or the circles of arcs.
void solveCircles(elem* e, std::int32_t c, const Solutions& s) {
    if (s.n == 0) {
        undefine(e);
        return;
    }
    if (c == CaseCircleCircle || c == CaseCircleCircle + 1) {
        // A tangency has no second point, whatever kind of point asks.
        if (c == CaseCircleCircle) take(e, s.p[0]);
        else if (s.n == 2) take(e, s.p[1]);
        else undefine(e);
        applySharedPointRule(e, s, always);
        return;
    }
    const elem* first = e->parent1;
    const elem* second = e->parent2;
    const bool bothArcs = c < CaseCircleArc;
    const auto acceptable = [&](Point p) {
        return isOnArc(second, p.x, p.y) && (!bothArcs || isOnArc(first, p.x, p.y));
    };
    const bool even = c % 2 == 0;
    const bool preview = e->aux == previewMarker;
    if (even) {
        if (acceptable(s.p[0])) take(e, s.p[0]);
        else if (!preview && s.n == 2 && acceptable(s.p[1])) take(e, s.p[1]);
        else undefine(e);
    } else {
        if (s.n == 2 && acceptable(s.p[1])) take(e, s.p[1]);
        else if (s.n == 2 && !preview && acceptable(s.p[0])) take(e, s.p[0]);
        else undefine(e);
    }
    applySharedPointRule(e, s, acceptable);
}

// Cases 30..41: a conic with a conic, a circle or an arc: up to four crossings in the order the
// walk over the conic's samples finds them.
void solveConicWithCurve(elem* e, std::int32_t c) {
    const auto* conic = static_cast<const ConicElement*>(e->parent1);
    const elem* other = e->parent2;
    Point found[4];
    const int n = intersectConicWithCurve(conic, other, found);
    const int k = (c - CaseConicConic) % 4;
    undefine(e);
    if (k >= n) return;
    take(e, found[k]);
    // The walk found the crossing on a chord; Newton steps take it onto both curves.
    Point p = found[k];
    if (classOfKind(other->kind) == ClassConica) {
        refineConicIntersection(conic->coefficients, static_cast<const ConicElement*>(other)->coefficients, p, 0);
    } else {
        if (classOfKind(other->kind) == ClassArco && !isOnArc(other, p.x, p.y)) undefine(e);
        double circle[6];
        if (conicOfCircle(other, circle)) {
            if (conicsEqual(conic->coefficients, circle)) {  // the same curve: no single crossing
                undefine(e);
                return;
            }
            refineConicIntersection(conic->coefficients, circle, p, 0);
        }
    }
    if (std::fabs(evaluateConic(p.x, p.y, conic->coefficients)) > ConicResidual) undefine(e);
    else setFirstPoint(e, p);
}

// Points of case 42 solved by an earlier point of their pair in the current outermost walk. Kept
// here rather than in a field of the point: a field is saved and copied with the point and would
// outlive a walk that stopped early, making a later point skip its own computation.
std::unordered_set<const elem*> solvedInWalk;

bool samePair(const elem* q, const elem* a, const elem* b) {
    return (q->parent1 == a && q->parent2 == b) || (q->parent1 == b && q->parent2 == a);
}

// Case 42: all crossings of the pair are computed once, by the first point of the pair the walk
// reaches, and handed to every later point of the pair by its solution index.
void solveCurveIntersection(elem* e) {
    if (solvedInWalk.erase(e)) return;
    elem* a = e->parent1;
    elem* b = e->parent2;
    const bool firstIsCurve = classOfKind(a->kind) == ClassLugarGeometrico;
    if (!firstIsCurve && classOfKind(b->kind) != ClassLugarGeometrico) {
        undefine(e);
        return;
    }
    auto* curve = static_cast<CurveElement*>(firstIsCurve ? a : b);
    elem* other = firstIsCurve ? b : a;
    std::vector<Point> crossings;
    if (curveEngineHooks.curveIntersections) curveEngineHooks.curveIntersections(curve, other, crossings);
    const auto count = static_cast<std::int64_t>(crossings.size());
    for (elem* q = e; q; q = q->nextElement) {
        if (q->kind != KindPuntoInterseccion || q->mode != CaseCurve || !samePair(q, a, b)) continue;
        if (q->aux >= 0 && q->aux < count) take(q, crossings[static_cast<std::size_t>(q->aux)]);
        else undefine(q);
        if (q != e) solvedInWalk.insert(q);
    }
}

}  // namespace

void beginIntersectionPass() { solvedInWalk.clear(); }

std::int32_t intersectionCase(elem* e, std::int32_t s) {
    if (!e->parent1 || !e->parent2) return CaseNone;
    const std::int32_t a = classOfKind(e->parent1->kind);
    const std::int32_t b = classOfKind(e->parent2->kind);
    if (a < 0 || b < 0) return CaseNone;
    const std::int32_t second = s != 0 ? 1 : 0;
    const auto swapParents = [e] {
        std::swap(e->parent1, e->parent2);
        std::swap(e->parent1Serial, e->parent2Serial);
    };
    const auto is = [](std::int32_t c, ElementClass k) { return c == k; };

    if (is(a, ClassLugarGeometrico) || is(b, ClassLugarGeometrico)) return CaseCurve;
    if (is(a, ClassRecta) && is(b, ClassRecta)) return CaseLineLine;
    if (isSegmentClass(a) && isSegmentClass(b)) return CaseSegmentSegment;
    if (is(a, ClassSemirecta) && is(b, ClassSemirecta)) return CaseRayRay;
    if ((isSegmentClass(a) && is(b, ClassRecta)) || (is(a, ClassRecta) && isSegmentClass(b))) {
        if (is(b, ClassRecta)) swapParents();
        return CaseLineSegment;
    }
    if ((is(a, ClassSemirecta) && is(b, ClassRecta)) || (is(a, ClassRecta) && is(b, ClassSemirecta))) {
        if (is(b, ClassRecta)) swapParents();
        return CaseLineRay;
    }
    if ((isSegmentClass(a) && is(b, ClassSemirecta)) || (is(a, ClassSemirecta) && isSegmentClass(b))) {
        if (isSegmentClass(b)) swapParents();
        return CaseSegmentRay;
    }
    if ((is(a, ClassCircunferencia) && isStraightClass(b)) || (isStraightClass(a) && is(b, ClassCircunferencia))) {
        if (is(b, ClassCircunferencia)) swapParents();
        return byStraight(classOfKind(e->parent2->kind), CaseCircleLine, CaseCircleSegment, CaseCircleRay) + second;
    }
    if ((is(a, ClassArco) && isStraightClass(b)) || (isStraightClass(a) && is(b, ClassArco))) {
        if (is(b, ClassArco)) swapParents();
        return byStraight(classOfKind(e->parent2->kind), CaseArcLine, CaseArcSegment, CaseArcRay) + second;
    }
    if ((is(a, ClassArco) && is(b, ClassCircunferencia)) || (is(a, ClassCircunferencia) && is(b, ClassArco))) {
        if (is(b, ClassCircunferencia)) swapParents();
        return CaseCircleArc + second;
    }
    if (is(a, ClassCircunferencia) && is(b, ClassCircunferencia)) return CaseCircleCircle + second;
    if (is(a, ClassArco) && is(b, ClassArco)) return CaseArcArc + second;
    if ((is(a, ClassConica) && isStraightClass(b)) || (isStraightClass(a) && is(b, ClassConica))) {
        if (is(b, ClassConica)) swapParents();
        return byStraight(classOfKind(e->parent2->kind), CaseConicLine, CaseConicSegment, CaseConicRay) + second;
    }
    const bool fourSolutions = s >= 0 && s <= 3;
    if (is(a, ClassConica) && is(b, ClassConica)) return fourSolutions ? CaseConicConic + s : CaseNone;
    const bool roundA = is(a, ClassCircunferencia) || is(a, ClassArco);
    const bool roundB = is(b, ClassCircunferencia) || is(b, ClassArco);
    if ((is(a, ClassConica) && roundB) || (roundA && is(b, ClassConica))) {
        if (is(b, ClassConica)) swapParents();
        if (!fourSolutions) return CaseNone;
        return (is(classOfKind(e->parent2->kind), ClassCircunferencia) ? CaseConicCircle : CaseConicArc) + s;
    }
    return CaseNone;
}

void recomputeIntersectionPoint(elem* e) {
    const std::int32_t c = e->mode;
    if (c < CaseLineLine || c > CaseCurve) {
        // An unsupported pair is never solved: the point keeps its position and exists exactly
        // while both of its parents do, so it comes back with them.
        e->defined = isUsableParent(e->parent1, RoleAny) && isUsableParent(e->parent2, RoleAny) ? 1 : 0;
        return;
    }
    const CaseRoles roles = rolesOfCase(c);
    if (!requireParents(e, roles.first, roles.second)) return;
    if (c <= CaseRayRay) {
        solveTwoStraights(e, c);
    } else if (c < CaseCircleCircle) {
        solveWithStraight(e, c, straightWithCircle(e->parent1, e->parent2));
    } else if (c < CaseArcLine) {
        solveCircles(e, c, twoCircles(e->parent1, e->parent2));
    } else if (c < CaseArcArc) {
        solveArcWithStraight(e, c, straightWithCircle(e->parent1, e->parent2));
    } else if (c < CaseConicLine) {
        solveCircles(e, c, twoCircles(e->parent1, e->parent2));
    } else if (c < CaseConicConic) {
        solveWithStraight(e, c, straightWithConic(static_cast<const ConicElement*>(e->parent1), e->parent2));
    } else if (c < CaseCurve) {
        solveConicWithCurve(e, c);
    } else {
        solveCurveIntersection(e);
    }
}

std::int32_t liesOnByConstruction(const elem* p, const elem* e) {
    if (!p || !e) return 0;
    if (p->kind == KindPuntoEnElemento && p->parent1 == e) return 1;
    if (p->kind == KindPuntoInterseccion && (p->parent1 == e || p->parent2 == e)) return 1;
    switch (static_cast<ElementKind>(e->kind)) {
    case KindConica5Puntos:
        for (const elem* q : static_cast<const ConicElement*>(e)->conicPoints)
            if (q == p) return 1;
        return 0;
    case KindRectaPorPunto:
    case KindSemirectaPor1Punto:
    case KindEjeX:
    case KindEjeY:
        return e->parent1 == p;
    case KindRectaPor2Puntos:
    case KindSemirectaPor2Puntos:
    case KindSegmento:
    case KindLadoPoligono:
    case KindVector:
        return e->parent1 == p || e->parent2 == p;
    case KindRectaParalela:
    case KindRectaPerpendicular:
    case KindBisectriz:
    case KindCircunferenciaCentroPunto:
        return e->parent2 == p;
    case KindArco3Puntos:
        return e->parent1 == p || e->parent2 == p || e->parent3 == p;
    case KindPuntoLibre: case KindPuntoEnElemento: case KindPuntoInterseccion: case KindPuntoSimetriaCentral:
    case KindPuntoMedio: case KindMediatriz: case KindPoligono: case KindCircunferenciaCentro:
    case KindCircunferenciaRadioCentro: case KindAngulo: case KindLugarGeometrico: case KindPuntoSimetriaAxial:
    case KindPuntoTraslacion: case KindPuntoGiro: case KindPuntoHomotetico: case KindPuntoInverso:
    case KindPuntoDesplazado: case KindDistanciaPuntoPunto: case KindDistanciaPuntoRecta:
    case KindLongitudSegmento: case KindLongitudCircunferencia: case KindLongitudArco:
    case KindPerimetroPoligono: case KindAreaCircunferencia: case KindAreaPoligono: case KindAnguloValor:
    case KindCalculo: case KindTabla: case KindEjesCoordenadas: case KindCoordenadasPunto: case KindCoordenadaX:
    case KindCoordenadaY: case KindEcuacionRecta: case KindEcuacionCircunferencia: case KindTexto:
    case KindNombre: case KindPuntoCoordenadas: case KindComprobadorParalelismo:
    case KindComprobadorPerpendicularidad: case KindComprobadorPertenencia: case KindComprobadorEquidistancia:
    case KindComprobadorAlineacion: case KindPendiente: case KindInterseccion: case KindEcuacionConica:
    case KindVerticePoligonoRegular: case KindPuntoRepresentado: case KindCuadricula:
    case KindPuntoEnCuadricula: case KindParametro: case KindFuncion: case KindRepresentacionFuncion:
    case KindBotonOcultarVer: case KindBitmap: case KindProporcion: case KindBotonMovimiento:
    case KindIteracion: case KindPuntoVectorSuma:
        return 0;
    }
    return 0;
}

std::int32_t findDefiningPointsOn(const elem* e, const elem* f, Point& out1, Point& out2) {
    const elem* a = nullptr;
    const elem* b = nullptr;
    const auto onF = [f](const elem* q) { return q && liesOnByConstruction(q, f) ? q : nullptr; };
    switch (static_cast<ElementKind>(e->kind)) {
    case KindRectaPorPunto:
    case KindSemirectaPor1Punto:
    case KindEjeX:
    case KindEjeY:
        a = onF(e->parent1);
        break;
    case KindRectaPor2Puntos:
    case KindSemirectaPor2Puntos:
    case KindSegmento:
    case KindLadoPoligono:
    case KindVector:
        a = onF(e->parent1);
        b = onF(e->parent2);
        break;
    case KindRectaParalela:
    case KindRectaPerpendicular:
    case KindBisectriz:
    case KindCircunferenciaCentroPunto:
        b = onF(e->parent2);
        break;
    case KindArco3Puntos:
        a = onF(e->parent1);
        b = onF(e->parent2);
        if (!a) a = onF(e->parent3);
        else if (!b) b = onF(e->parent3);
        break;
    case KindPuntoLibre: case KindPuntoEnElemento: case KindPuntoInterseccion: case KindPuntoSimetriaCentral:
    case KindPuntoMedio: case KindMediatriz: case KindPoligono: case KindCircunferenciaCentro:
    case KindCircunferenciaRadioCentro: case KindAngulo: case KindLugarGeometrico: case KindPuntoSimetriaAxial:
    case KindPuntoTraslacion: case KindPuntoGiro: case KindPuntoHomotetico: case KindPuntoInverso:
    case KindPuntoDesplazado: case KindDistanciaPuntoPunto: case KindDistanciaPuntoRecta:
    case KindLongitudSegmento: case KindLongitudCircunferencia: case KindLongitudArco:
    case KindPerimetroPoligono: case KindAreaCircunferencia: case KindAreaPoligono: case KindAnguloValor:
    case KindCalculo: case KindTabla: case KindEjesCoordenadas: case KindCoordenadasPunto: case KindCoordenadaX:
    case KindCoordenadaY: case KindEcuacionRecta: case KindEcuacionCircunferencia: case KindTexto:
    case KindNombre: case KindPuntoCoordenadas: case KindComprobadorParalelismo:
    case KindComprobadorPerpendicularidad: case KindComprobadorPertenencia: case KindComprobadorEquidistancia:
    case KindComprobadorAlineacion: case KindConica5Puntos: case KindPendiente: case KindInterseccion:
    case KindEcuacionConica: case KindVerticePoligonoRegular: case KindPuntoRepresentado: case KindCuadricula:
    case KindPuntoEnCuadricula: case KindParametro: case KindFuncion: case KindRepresentacionFuncion:
    case KindBotonOcultarVer: case KindBitmap: case KindProporcion: case KindBotonMovimiento:
    case KindIteracion: case KindPuntoVectorSuma:
        break;
    }
    if (a && b) {
        out1 = firstPointOf(a);
        out2 = firstPointOf(b);
        return 2;
    }
    if (a || b) {
        out1 = firstPointOf(a ? a : b);
        return 1;
    }
    return 0;
}

std::int32_t findSharedDefiningPoints(const elem* e, const elem* f, Point& out1, Point& out2) {
    if (!e || !f) return 0;
    const std::int32_t r = findDefiningPointsOn(e, f, out1, out2);
    if (r == 2) return 2;
    Point t1, t2;
    const std::int32_t a = findDefiningPointsOn(f, e, t1, t2);
    if (r == 1) {
        if (a == 2) {
            out1 = t1;
            out2 = t2;
            return 2;
        }
        // Two points are one only when they coincide: comparing x alone would merge two points of a
        // vertical line.
        if (a == 1 && !near(t1, out1)) {
            out2 = t1;
            return 2;
        }
        return 1;
    }
    out1 = t1;
    out2 = t2;
    return a;
}

std::int32_t isPointOnCurveByConstruction(const elem* point, const elem* curve) {
    return curve == point->parent1 || curve == point->parent2 || curve->parent2 == point;
}

std::int32_t isFirstParent(const elem* point, const elem* e) { return e->parent1 == point; }
