// The dispatch of `recomputeElement`, the per-element fault guard and the two forms of the pass.
// Faults are read from the exception flags, not from non-finite results: a fault can leave a
// finite result (a rotation by an infinite angle of a point on its centre is the point itself).
#include "engine/recompute/recompute.h"

#include <cfenv>
#include <cmath>

#include "engine/model/documento.h"
#include "engine/expr/expr_evaluator.h"
#include "engine/recompute/intersection_points.h"
#include "engine/recompute/recompute_kinds.h"

namespace {

constexpr int FaultFlags = FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID;

void dispatch(elem* e) {
    switch (static_cast<ElementKind>(e->kind)) {
    // A free point has no parents to fail, only its place: one at NaN or infinity (a damaged
    // file) is undefined, so that its dependents are too, on this very pass.
    case KindPuntoLibre:
        if (!std::isfinite(e->x) || !std::isfinite(e->y)) e->defined = 0;
        return;
    // Placed by the user, written by their owner, stored only when asked, or without parents.
    case KindLadoPoligono:
    case KindTabla:
    case KindEjeX:
    case KindEjeY:
    case KindCoordenadaX:
    case KindCoordenadaY:
    case KindTexto:
    case KindInterseccion:
    case KindParametro:
    case KindBotonOcultarVer:
    case KindBotonMovimiento:
        return;

    case KindPuntoEnElemento: recomputePointOnElement(e); return;
    case KindPuntoInterseccion: recomputeIntersectionPoint(e); return;
    case KindPuntoSimetriaCentral: recomputeCentralSymmetry(e); return;
    case KindPuntoMedio: recomputeMidpoint(e); return;
    case KindPuntoSimetriaAxial: recomputeAxialSymmetry(e); return;
    case KindPuntoTraslacion: recomputeTranslation(e); return;
    case KindPuntoGiro: recomputeRotation(e); return;
    case KindPuntoHomotetico: recomputeHomothety(e); return;
    case KindPuntoInverso: recomputeInversion(e); return;
    case KindPuntoDesplazado: recomputeDisplacedPoint(e); return;
    case KindPuntoCoordenadas: recomputePointByCoordinates(e); return;
    case KindVerticePoligonoRegular: recomputeRegularPolygonVertex(e); return;
    case KindPuntoRepresentado: recomputePlottedPoint(e); return;
    case KindPuntoEnCuadricula: recomputeGridPoint(e); return;
    case KindPuntoVectorSuma: recomputeVectorSumPoint(e); return;

    case KindRectaPorPunto:
    case KindSemirectaPor1Punto: recomputeLineThroughPoint(e); return;
    case KindRectaPor2Puntos:
    case KindSemirectaPor2Puntos: recomputeLineThroughTwoPoints(e); return;
    case KindRectaParalela: recomputeParallel(e); return;
    case KindRectaPerpendicular: recomputePerpendicular(e); return;
    case KindBisectriz: recomputeAngleBisector(e); return;
    case KindMediatriz: recomputePerpendicularBisector(e); return;
    case KindSegmento:
    case KindVector: recomputeSegment(e); return;
    case KindPoligono: recomputePolygon(e); return;
    case KindCircunferenciaCentro: recomputeCircleByCentre(e); return;
    case KindCircunferenciaCentroPunto: recomputeCircleCentrePoint(e); return;
    case KindCircunferenciaRadioCentro: recomputeCircleRadiusCentre(e); return;
    case KindArco3Puntos: recomputeArc(e); return;
    case KindAngulo: recomputeAngle(e); return;

    case KindDistanciaPuntoPunto:
    case KindDistanciaPuntoRecta:
    case KindLongitudSegmento:
    case KindLongitudCircunferencia:
    case KindLongitudArco:
    case KindPerimetroPoligono:
    case KindAreaCircunferencia:
    case KindAreaPoligono:
    case KindAnguloValor:
    case KindCalculo:
    case KindPendiente:
    case KindFuncion:
    case KindProporcion: recomputeValueElement(e); return;

    case KindEjesCoordenadas:
    case KindCoordenadasPunto:
    case KindEcuacionRecta:
    case KindEcuacionCircunferencia:
    case KindNombre:
    case KindComprobadorParalelismo:
    case KindComprobadorPerpendicularidad:
    case KindComprobadorPertenencia:
    case KindComprobadorEquidistancia:
    case KindComprobadorAlineacion:
    case KindEcuacionConica:
    case KindCuadricula:
    case KindBitmap: recomputeFrameElement(e); return;

    case KindLugarGeometrico:
    case KindConica5Puntos:
    case KindRepresentacionFuncion:
    case KindIteracion: recomputeCurveElement(e); return;
    }
    // A kind outside 0..72 (never installed by a sound reader) is left as it is.
}

// A faulted element is undefined, and so are the parts it owns: a side of a polygon that could not
// be computed must not serve as a parent.
void markFaulted(elem* e) {
    e->defined = 0;
    forEachPart(e, [](elem* part) { part->defined = 0; });
}

// Walks nest (a locus sweeps its driver inside the walk that reaches it); per-walk state of the
// intersection points belongs to the outermost one.
std::int32_t walkDepth = 0;

struct WalkScope {
    WalkScope() {
        if (walkDepth++ == 0) beginIntersectionPass();
    }
    ~WalkScope() { --walkDepth; }
    WalkScope(const WalkScope&) = delete;
    WalkScope& operator=(const WalkScope&) = delete;
};

// The walk keeps the flags clear between elements, so each element starts clean without the cost
// of clearing before every one; the caller's flags are put back at the end.
template <typename Each>
void walkElements(Each&& each) {
    const WalkScope scope;
    fexcept_t outer;
    std::fegetexceptflag(&outer, FaultFlags);
    std::feclearexcept(FaultFlags);
    each([](elem* e) {
        dispatch(e);
        if (std::fetestexcept(FaultFlags)) {
            markFaulted(e);
            std::feclearexcept(FaultFlags);
        }
    });
    std::fesetexceptflag(&outer, FaultFlags);
}

template <typename Select>
void walk(elem* head, elem* stop, Select&& select) {
    walkElements([&](auto recompute) {
        for (elem* e = head; e && e != stop; e = e->nextElement)
            if (select(e)) recompute(e);
    });
}

}  // namespace

void recomputeElement(elem* e) {
    if (!e) return;
    fexcept_t outer;
    std::fegetexceptflag(&outer, FaultFlags);
    std::feclearexcept(FaultFlags);
    dispatch(e);
    if (std::fetestexcept(FaultFlags)) markFaulted(e);
    std::fesetexceptflag(&outer, FaultFlags);
}

void recomputeListUpTo(elem* head, elem* stop) {
    walk(head, stop, [](const elem*) { return true; });
}

void recomputeMarkedInList(elem* head) {
    walk(head, nullptr, [](const elem* e) { return e->mark != 0; });
}

void recomputeElementsInOrder(const std::vector<elem*>& elements) {
    walkElements([&](auto recompute) {
        for (elem* e : elements) recompute(e);
    });
}

void recomputationPass(elem* stop) { recomputeListUpTo(currentListHead(), stop); }

void recomputeMarkedPass() { recomputeMarkedInList(currentListHead()); }

double angleUnitToRadians(double value) {
    switch (currentDocument ? currentDocument->angleUnit : UnitRadians) {
    case UnitDegrees: return value / degreesPerRadian;
    case UnitGrads: return value / gradsPerRadian;
    default: return value;
    }
}

double documentPixelsPerUnit() {
    const std::int32_t ppu = currentDocument ? currentDocument->pixelsPerUnit : 0;
    return ppu >= 1 ? static_cast<double>(ppu) : 1.0;
}
