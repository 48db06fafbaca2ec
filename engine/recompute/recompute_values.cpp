// Recomputation of measurements and values (kinds 28..37, 56, 64, 68) in the document's units, with
// the value state of calculations, slopes and proportions. Zero denominators are tested before the
// division: a fault flag would make the element undefined instead of "not computable".
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>

#include "engine/geometry/areas_arcs.h"
#include "engine/geometry/coordinates.h"
#include "engine/model/documento.h"
#include "engine/model/element_list.h"
#include "engine/expr/expr_evaluator.h"
#include "engine/expr/expr_units.h"
#include "engine/geometry/intersections.h"
#include "engine/recompute/recompute.h"
#include "engine/recompute/recompute_kinds.h"

namespace {

constexpr double TwoPi = 2.0 * std::numbers::pi;
constexpr double AreaSnap = 1e-8;  // a polygon area below this many square units is 0

// What a calculation may read: numbers, function elements, and coordinates (as the file reader admits).
constexpr ClassMask RoleReference = RoleNumber | RoleFunction | classBit(ClassCoordenadas);

// ---- Units ---------------------------------------------------------------------------------------

// The square of the pixels per unit as an integer product; 64 bits, so a damaged option cannot
// overflow it.
double pixelsPerUnitSquared() {
    const std::int32_t stored = currentDocument ? currentDocument->pixelsPerUnit : 0;
    const std::int64_t ppu = stored >= 1 ? stored : 1;
    return static_cast<double>(ppu * ppu);
}

double asLength(double worldLength) { return worldLength / documentPixelsPerUnit() * lengthUnitFactor(); }

double asArea(double worldArea) {
    const double f = lengthUnitFactor();
    return worldArea / pixelsPerUnitSquared() * f * f;
}

double asAngle(double radians) {
    switch (currentDocument ? currentDocument->angleUnit : UnitRadians) {
    case UnitDegrees: return radians * degreesPerRadian;
    case UnitGrads: return radians * gradsPerRadian;
    default: return radians;
    }
}

// ---- Helpers -------------------------------------------------------------------------------------

void setValue(elem* e, double value) {
    e->defined = 1;
    e->x = value;
}

double lengthOf(const elem* straight) { return computeDistance(firstPointOf(straight), secondPointOf(straight)); }

// num / den into `out`; false, with `out` unchanged, when den is 0 or the quotient would overflow.
bool divideChecked(double& out, double num, double den) {
    if (den == 0.0) return false;
    if (std::fabs(den) < 1.0 && std::fabs(num) > std::fabs(den) * DBL_MAX) return false;
    out = num / den;
    return true;
}

// ---- The measurements ----------------------------------------------------------------------------

void recomputePointDistance(elem* e) {
    if (!requireParents(e, RolePoint, RolePoint)) return;
    setValue(e, asLength(computeDistance(firstPointOf(e->parent1), firstPointOf(e->parent2))));
}

// To the whole line through the carrier's two points, also for rays and segments.
void recomputeLineDistance(elem* e) {
    if (!requireParents(e, RolePoint, RoleStraight)) return;
    const Point a = firstPointOf(e->parent2);
    const Point b = secondPointOf(e->parent2);
    double d = 0.0;
    if (computeDistance(a, b) < CoincidenceTolerance || !computeDistanceToLine(d, firstPointOf(e->parent1), a, b)) {
        e->defined = 0;
        return;
    }
    setValue(e, asLength(d));
}

void recomputeSegmentLength(elem* e) {
    if (!requireParents(e, RoleSegment)) return;
    setValue(e, asLength(lengthOf(e->parent1)));
}

void recomputeCircleLength(elem* e) {
    if (!requireParents(e, RoleCircle)) return;
    setValue(e, asLength(TwoPi * lengthOf(e->parent1)));
}

void recomputeCircleArea(elem* e) {
    if (!requireParents(e, RoleCircle)) return;
    setValue(e, asArea(computeCircleArea(firstPointOf(e->parent1), secondPointOf(e->parent1))));
}

void recomputeArcLength(elem* e) {
    if (!requireParents(e, RoleArc)) return;
    const elem* arc = e->parent1;
    if (!arc->parent1 || !arc->parent3) {  // a damaged arc without its end points
        e->defined = 0;
        return;
    }
    setValue(e, asLength(arcElementLength(arc)));
}

void recomputePerimeter(elem* e) {
    if (!requireParents(e, RolePolygon)) return;
    setValue(e, asLength(computePolygonPerimeter(static_cast<const PolygonElement*>(e->parent1))));
}

// Vertices on one line give exactly 0, not the rounding left of the shoelace sum.
void recomputePolygonArea(elem* e) {
    if (!requireParents(e, RolePolygon)) return;
    double q = computePolygonArea(static_cast<const PolygonElement*>(e->parent1)) / pixelsPerUnitSquared();
    if (q < AreaSnap) q = 0.0;
    const double f = lengthUnitFactor();
    setValue(e, q * f * f);
}

// Unsigned in [0, pi], or counter-clockwise from V-A to V-B in [0, 2pi) when `y` is -1111.
void recomputeAngleValue(elem* e) {
    if (!requireParents(e, RolePoint, RolePoint, RolePoint)) return;
    const Point a = firstPointOf(e->parent1);
    const Point v = firstPointOf(e->parent2);
    const Point b = firstPointOf(e->parent3);
    if (computeDistance(v, a) < CoincidenceTolerance || computeDistance(v, b) < CoincidenceTolerance) {
        e->defined = 0;
        return;
    }
    double angle = 0.0;
    const int ok = e->y == MissingSample ? computeOrientedAngle(angle, a, v, b) : computeAngleBetween(angle, a, v, b);
    if (!ok) {  // arms too short for their product: no angle
        e->defined = 0;
        return;
    }
    setValue(e, asAngle(angle));
}

// A vertical carrier has no slope: not computable, yet defined, and its last value is kept.
void recomputeSlopeValue(elem* e) {
    if (!requireParents(e, RoleStraight)) return;
    e->defined = 1;
    const elem* l = e->parent1;
    e->mode = computeSlope(e->x, l->x, l->y, l->x2, l->y2) ? ValueValid : ValueUndefined;
}

// Of three points A, B, C: |AB| / |AC|, negative when BC is the longest side (A between B and C).
// Of two straight elements: the ratio of their lengths; a zero second length leaves the value 0.
void recomputeProportion(elem* e) {
    if (e->parent1 && classOfKind(e->parent1->kind) == ClassPunto) {
        if (!requireParents(e, RolePoint, RolePoint, RolePoint)) return;
        e->defined = 1;
        const Point a = firstPointOf(e->parent1);
        const Point b = firstPointOf(e->parent2);
        const Point c = firstPointOf(e->parent3);
        const double ab = computeDistance(a, b);
        const double ac = computeDistance(a, c);
        const double bc = computeDistance(b, c);
        double ratio = 0.0;
        if (!divideChecked(ratio, ab, ac)) {
            e->mode = ValueUndefined;
            return;
        }
        e->x = bc > ab && bc > ac ? -ratio : ratio;
        e->mode = ValueValid;
        return;
    }
    if (!requireParents(e, RoleStraight, RoleStraight)) return;
    e->defined = 1;
    const double denominator = lengthOf(e->parent2);
    if (denominator == 0.0) {
        e->x = denominator;
        e->mode = ValueUndefined;
        return;
    }
    e->mode = divideChecked(e->x, lengthOf(e->parent1), denominator) ? ValueValid : ValueUndefined;
}

// ---- Calculations and functions ------------------------------------------------------------------

// References first: an undefined one makes the element undefined and leaves value and state alone.
// Then the value table gets each reference's value; a function element stops there (its table is what
// graphs and calling calculations read), a calculation is evaluated unless an input is not computable.
void recomputeCalculation(funcion* f) {
    f->defined = 1;
    // A record whose counts disagree with its arrays (a damaged file) has nothing sound to compute.
    if (f->refCount < 0 || static_cast<std::size_t>(f->refCount) > f->refs.size() ||
        static_cast<std::size_t>(f->refCount) + 1 > f->valueTable.size()) {
        f->defined = 0;
        return;
    }
    const auto refCount = static_cast<std::size_t>(f->refCount);
    for (std::size_t j = 0; j < refCount; ++j)
        if (!requireReference(f, f->refs[j], RoleReference)) return;

    f->paramCount = countParameterRefs(f);
    bool inputsValid = true;
    for (std::size_t j = 0; j < refCount; ++j) {
        f->valueTable[j + 1] = f->refs[j]->x;
        if (f->refs[j]->mode == ValueUndefined) inputsValid = false;
    }
    if (f->kind == KindFuncion) return;

    // The evaluator keeps the caller's exception flags: a failed evaluation is a state, not a fault.
    if (inputsValid && evaluatePostfix(f->postfixCodes, f->valueTable, 0.0, f->paramCount,
                                       std::span<elem* const>(f->refs.data(), refCount)) == -1) {
        f->x = f->valueTable[0];
        f->mode = ValueValid;
    } else {
        f->mode = ValueUndefined;
    }
}

}  // namespace

int computeSlope(double& out, double x1, double y1, double x2, double y2) {
    if (x2 == x1) return 0;
    return divideChecked(out, y2 - y1, x2 - x1) ? 1 : 0;
}

void recomputeValueElement(elem* e) {
    switch (static_cast<ElementKind>(e->kind)) {
    case KindDistanciaPuntoPunto: recomputePointDistance(e); return;
    case KindDistanciaPuntoRecta: recomputeLineDistance(e); return;
    case KindLongitudSegmento: recomputeSegmentLength(e); return;
    case KindLongitudCircunferencia: recomputeCircleLength(e); return;
    case KindLongitudArco: recomputeArcLength(e); return;
    case KindPerimetroPoligono: recomputePerimeter(e); return;
    case KindAreaCircunferencia: recomputeCircleArea(e); return;
    case KindAreaPoligono: recomputePolygonArea(e); return;
    case KindAnguloValor: recomputeAngleValue(e); return;
    case KindPendiente: recomputeSlopeValue(e); return;
    case KindProporcion: recomputeProportion(e); return;
    case KindCalculo:
    case KindFuncion: recomputeCalculation(static_cast<funcion*>(e)); return;
    case KindPuntoLibre: case KindPuntoEnElemento: case KindPuntoInterseccion: case KindPuntoSimetriaCentral:
    case KindPuntoMedio: case KindRectaPorPunto: case KindRectaPor2Puntos: case KindSemirectaPor1Punto:
    case KindSemirectaPor2Puntos: case KindRectaParalela: case KindRectaPerpendicular: case KindBisectriz:
    case KindMediatriz: case KindSegmento: case KindPoligono: case KindLadoPoligono:
    case KindCircunferenciaCentro: case KindCircunferenciaCentroPunto: case KindCircunferenciaRadioCentro:
    case KindArco3Puntos: case KindAngulo: case KindLugarGeometrico: case KindPuntoSimetriaAxial:
    case KindPuntoTraslacion: case KindPuntoGiro: case KindPuntoHomotetico: case KindPuntoInverso:
    case KindPuntoDesplazado: case KindTabla: case KindEjesCoordenadas: case KindEjeX: case KindEjeY:
    case KindCoordenadasPunto: case KindCoordenadaX: case KindCoordenadaY: case KindEcuacionRecta:
    case KindEcuacionCircunferencia: case KindTexto: case KindNombre: case KindPuntoCoordenadas:
    case KindComprobadorParalelismo: case KindComprobadorPerpendicularidad: case KindComprobadorPertenencia:
    case KindComprobadorEquidistancia: case KindComprobadorAlineacion: case KindConica5Puntos:
    case KindInterseccion: case KindEcuacionConica: case KindVerticePoligonoRegular: case KindPuntoRepresentado:
    case KindCuadricula: case KindPuntoEnCuadricula: case KindParametro: case KindRepresentacionFuncion:
    case KindBotonOcultarVer: case KindBitmap: case KindVector: case KindBotonMovimiento: case KindIteracion:
    case KindPuntoVectorSuma: return;  // every other kind has its own module; the dispatch never sends it here
    }
}
