// Loci and function graphs. A sweep collects, once, the elements that depend on the driver (the
// mark walk) and then recomputes just those for every sample, rather than testing marks across the
// whole list each time: the chain is immune to nested sweeps that reuse the mark field meanwhile.
#include "engine/curves/loci.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>
#include <utility>

#include "engine/constructions/construction_edits.h"
#include "engine/geometry/coordinates.h"
#include "engine/constructions/create_element.h"
#include "engine/curves/curve_intersections.h"
#include "engine/model/documento.h"
#include "engine/model/element_list.h"
#include "engine/expr/expr_evaluator.h"
#include "engine/recompute/intersection_points.h"
#include "engine/recompute/recompute.h"

CurveEngineContext curveEngineContext;

namespace {

constexpr double TwoPi = 2.0 * std::numbers::pi;
constexpr double LineSweepSpan = 3000.0;  // fixed world spans, whatever the plane size
constexpr double RaySweepSpan = 1500.0;
constexpr double PolarJump = 999.0;       // polar graph samples farther apart are not joined
constexpr double SteepSlope = 4.0;        // only steeper graph steps get the midpoint test

// ---- Re-entrance bookkeeping ----------------------------------------------------------------------

std::vector<const elem*> curvesInUse;
std::int32_t nestingDepth = 0;

std::int32_t classOf(const elem* e) { return e ? classOfKind(e->kind) : -1; }

bool isDriverKind(const elem* d) {
    return d && (d->kind == KindPuntoEnElemento || d->kind == KindPuntoEnCuadricula);
}

// The ancestor marks live in `serial`; a sweep borrows the field and gives it back as it was.
class SerialMarksGuard {
public:
    explicit SerialMarksGuard(elem* head) : head_(head) {
        for (elem* e = head; e; e = e->nextElement) {
            saved_.push_back(e->serial);
            forEachPart(e, [this](elem* part) { saved_.push_back(part->serial); });
        }
    }
    ~SerialMarksGuard() {
        std::size_t k = 0;
        auto restore = [&](elem* x) {
            if (k < saved_.size()) x->serial = saved_[k++];
        };
        for (elem* e = head_; e; e = e->nextElement) {
            restore(e);
            forEachPart(e, restore);
        }
    }
    SerialMarksGuard(const SerialMarksGuard&) = delete;
    SerialMarksGuard& operator=(const SerialMarksGuard&) = delete;

private:
    elem* head_;
    std::vector<std::int32_t> saved_;
};

// Puts the driver's parameter (and grid node) back and brings what depends on it back to that
// position, however the sweep is left.
template <typename Walk>
class DriverRestore {
public:
    DriverRestore(elem* driver, Walk& walk) : driver_(driver), walk_(walk), x2_(driver->x2), y2_(driver->y2) {}
    ~DriverRestore() {
        driver_->x2 = x2_;
        driver_->y2 = y2_;
        walk_();
    }
    DriverRestore(const DriverRestore&) = delete;
    DriverRestore& operator=(const DriverRestore&) = delete;

private:
    elem* driver_;
    Walk& walk_;
    double x2_, y2_;
};

// ---- Sweep parameters -----------------------------------------------------------------------------

std::int32_t closedFlag(const elem* driver) {
    const elem* carrier = driver->parent1;
    switch (static_cast<ElementClass>(classOf(carrier))) {
    case ClassPoligono:
    case ClassCircunferencia:
    case ClassConica: return 1;
    case ClassLugarGeometrico: return carrier->mode == 1 ? 1 : 0;
    case ClassPunto: case ClassRecta: case ClassSemirecta: case ClassSegmento: case ClassArco: case ClassAngulo:
    case ClassTexto: case ClassNombre: case ClassNumero: case ClassFuncion: case ClassEjes: case ClassTabla:
    case ClassEcuacion: case ClassCoordenadas: case ClassPropiedad: case ClassInterseccion:
    case ClassCuadricula: case ClassBoton: case ClassBitmap: case ClassVector: case ClassIteracion: return 0;
    }
    return 0;
}

double definingDistance(const elem* carrier) { return computeDistance(carrier->x, carrier->y, carrier->x2, carrier->y2); }

// The driver's parameter for sample i of n on the carrier of the ultimate driver; false when that
// carrier is swept otherwise (a grid) or not at all.
bool sweepParameter(const elem* carrier, std::int32_t i, std::int32_t n, double& t) {
    const double k = i;
    switch (static_cast<ElementClass>(classOf(carrier))) {
    case ClassRecta:
        if (carrier->kind == KindRectaPor2Puntos) {
            const double d = definingDistance(carrier);
            if (!(d >= MinimumDivisor)) return false;
            const double f = LineSweepSpan / d;
            t = k * f / n - f / 2.0;
        } else {
            t = k * (LineSweepSpan / n) - LineSweepSpan / 2.0;
        }
        return true;
    case ClassSemirecta:
        if (carrier->kind == KindSemirectaPor2Puntos) {
            const double d = definingDistance(carrier);
            if (!(d >= MinimumDivisor)) return false;
            t = k * (RaySweepSpan / d) / n;
        } else {
            t = k * (RaySweepSpan / n);
        }
        return true;
    case ClassSegmento:
    case ClassArco:
    case ClassLugarGeometrico:
    case ClassVector:
        t = n > 1 ? k / (n - 1) : 0.0;  // both ends exactly
        return true;
    case ClassCircunferencia: t = k * TwoPi / n; return true;
    case ClassConica: t = k * ConicSampleCount / n; return true;
    case ClassPoligono: t = k * static_cast<const PolygonElement*>(carrier)->sideCount / n; return true;
    case ClassPunto: case ClassAngulo: case ClassTexto: case ClassNombre: case ClassNumero: case ClassFuncion:
    case ClassEjes: case ClassTabla: case ClassEcuacion: case ClassCoordenadas: case ClassPropiedad:
    case ClassInterseccion: case ClassCuadricula: case ClassBoton: case ClassBitmap: case ClassIteracion: return false;
    }
    return false;
}

bool skippedInSweep(const elem* e, const elem* locus) {
    switch (static_cast<ElementKind>(e->kind)) {
    case KindLugarGeometrico:
    case KindNombre:
    case KindIteracion: return true;
    case KindPuntoInterseccion:
        if (e->parent1 == locus || e->parent2 == locus) return true;
        // A crossing with a curve an outer operation is using would resample that curve under it.
        return e->mode == CaseCurve && (isCurveInUse(e->parent1) || isCurveInUse(e->parent2));
    case KindPuntoLibre: case KindPuntoEnElemento: case KindPuntoSimetriaCentral: case KindPuntoMedio:
    case KindRectaPorPunto: case KindRectaPor2Puntos: case KindSemirectaPor1Punto: case KindSemirectaPor2Puntos:
    case KindRectaParalela: case KindRectaPerpendicular: case KindBisectriz: case KindMediatriz:
    case KindSegmento: case KindPoligono: case KindLadoPoligono: case KindCircunferenciaCentro:
    case KindCircunferenciaCentroPunto: case KindCircunferenciaRadioCentro: case KindArco3Puntos:
    case KindAngulo: case KindPuntoSimetriaAxial: case KindPuntoTraslacion: case KindPuntoGiro:
    case KindPuntoHomotetico: case KindPuntoInverso: case KindPuntoDesplazado: case KindDistanciaPuntoPunto:
    case KindDistanciaPuntoRecta: case KindLongitudSegmento: case KindLongitudCircunferencia:
    case KindLongitudArco: case KindPerimetroPoligono: case KindAreaCircunferencia: case KindAreaPoligono:
    case KindAnguloValor: case KindCalculo: case KindTabla: case KindEjesCoordenadas: case KindEjeX:
    case KindEjeY: case KindCoordenadasPunto: case KindCoordenadaX: case KindCoordenadaY:
    case KindEcuacionRecta: case KindEcuacionCircunferencia: case KindTexto: case KindPuntoCoordenadas:
    case KindComprobadorParalelismo: case KindComprobadorPerpendicularidad: case KindComprobadorPertenencia:
    case KindComprobadorEquidistancia: case KindComprobadorAlineacion: case KindConica5Puntos:
    case KindPendiente: case KindInterseccion: case KindEcuacionConica: case KindVerticePoligonoRegular:
    case KindPuntoRepresentado: case KindCuadricula: case KindPuntoEnCuadricula: case KindParametro:
    case KindFuncion: case KindRepresentacionFuncion: case KindBotonOcultarVer: case KindBitmap:
    case KindProporcion: case KindVector: case KindBotonMovimiento: case KindPuntoVectorSuma: return false;
    }
    return false;
}

const elem* ultimateCarrier(CurveElement* locus) {
    const elem* driver = findUltimateDriver(locus);
    return driver ? driver->parent1 : nullptr;
}

// ---- Functions --------------------------------------------------------------------------------

funcion* functionOf(const CurveElement* graph) {
    elem* f = graph->parent1;
    return f && f->kind == KindFuncion ? static_cast<funcion*>(f) : nullptr;
}

const AxesElement* axesOf(const CurveElement* graph) {
    const elem* a = graph->parent2;
    if (!a || a->kind != KindEjesCoordenadas || !a->parent1) return nullptr;
    return static_cast<const AxesElement*>(a);
}

// The function's value at v, read from its own slot 0; false where it fails or the record is unsound.
bool evaluateFunctionAt(funcion* f, double v, double& r) {
    if (f->refCount < 0 || static_cast<std::size_t>(f->refCount) > f->refs.size() ||
        static_cast<std::size_t>(f->refCount) + 1 > f->valueTable.size())
        return false;
    const auto refs = std::span<elem* const>(f->refs.data(), static_cast<std::size_t>(f->refCount));
    if (evaluatePostfix(f->postfixCodes, f->valueTable, v, f->paramCount, refs) != -1) return false;
    r = f->valueTable[0];
    return true;
}

std::int32_t heldSampleCount(const CurveElement* curve) {
    std::size_t n = curve->usedSamples > 0 ? static_cast<std::size_t>(curve->usedSamples) : 0;
    for (std::size_t held : {curve->samplePoints.size(), curve->sampleSecondPoints.size(),
                             curve->sampleParameters.size(), curve->sampleColours.size()})
        n = std::min(n, held);
    return static_cast<std::int32_t>(n);
}

// ---- Sweeping -------------------------------------------------------------------------------------

void sweepGrid(CurveElement* locus, elem* driver, const std::vector<elem*>& chain, std::int32_t& index) {
    const elem* grid = driver->parent1;
    const elem* axesElement = grid->parent1;
    const Documento_zema* doc = currentDocument;
    if (!doc || !axesElement || axesElement->kind != KindEjesCoordenadas) return;
    const auto* axes = static_cast<const AxesElement*>(axesElement);
    const double sx = niceGridStep(axes->xUnit) * axes->xUnit;
    const double sy = niceGridStep(axes->yUnit) * axes->yUnit;
    if (!(sx > 0.0 && sy > 0.0 && std::isfinite(sx) && std::isfinite(sy))) return;
    // One generator for the count and the visit, so both see the same nodes; a view with more nodes
    // than a curve may hold is cut at that number.
    const auto forEachNode = [&](auto&& visit) {
        std::int32_t count = 0;
        for (double y = doc->viewTop; y > doc->viewBottom; y -= sy)
            for (double x = doc->viewLeft; x < doc->viewRight + sx; x += sx) {
                if (count == MaxCurveSamples) return count;
                visit(x, y);
                ++count;
            }
        return count;
    };
    const std::int32_t count = forEachNode([](double, double) {});
    const auto n = static_cast<std::size_t>(count);
    locus->samplePoints.assign(n, Point{});
    locus->sampleSecondPoints.assign(n, Point{});
    locus->sampleParameters.assign(n, 0.0);
    locus->sampleColours.assign(n, 0);
    locus->sampleCount = locus->usedSamples = count;
    forEachNode([&](double x, double y) {
        Point node;
        if (!snapToGridNode(grid, node, x, y)) return;
        driver->x2 = node.x;
        driver->y2 = node.y;
        recordLocusSample(chain, locus, index, 0);
    });
}

// ---- Recomputation of loci and graphs ---------------------------------------------------------

// A point locus need not be swept while the drag in progress cannot change it: its own driver is
// dragged alone, or its traced point is dragged alone (when that is no point on an element) and
// this is the first locus tracing it.
bool unchangedByDrag(const elem* locus, const elem* driver, const elem* traced) {
    const CurveEngineContext& ctx = curveEngineContext;
    const elem* dragged = ctx.draggedElement;
    if (!ctx.dragging || !dragged || dragged->selected) return false;
    if (dragged == driver) return true;
    return dragged == traced && traced->kind != KindPuntoEnElemento && findLocusTracing(const_cast<elem*>(traced)) == locus;
}

void recomputeLocus(CurveElement* locus) {
    elem* driver = locus->parent2;
    const elem* traced = locus->parent1;
    // The traced element itself is not required: it may exist for part of the sweep only.
    const bool drivable = isDriverKind(driver) && isUsableParent(driver->parent1, RoleAny);
    if (!drivable || !traced || classOfKind(traced->kind) < 0 || !hasSoundSamples(locus)) {
        locus->defined = 0;
        return;
    }
    locus->defined = 1;
    if (isCompositeLocus(locus)) return;  // swept where it is drawn or picked
    if (classOfKind(traced->kind) == ClassPunto && driver->kind == KindPuntoEnElemento &&
        unchangedByDrag(locus, driver, traced))
        return;
    sweepLocus(locus);
}

void recomputeGraph(CurveElement* graph) {
    if (!requireParents(graph, RoleFunction, RoleAxes)) return;
    // An empty or unreadable domain has no sample positions (every fraction would be 0 / 0).
    const bool domain = std::isfinite(graph->y) && std::isfinite(graph->x2) && graph->y != graph->x2;
    if (!domain || !hasSoundSamples(graph)) {
        graph->defined = 0;
        return;
    }
    graph->defined = 1;
    sampleFunctionGraph(graph);
}

}  // namespace

// ---- Re-entrance ----------------------------------------------------------------------------------

CurveOperationScope::CurveOperationScope(const elem* a, const elem* b) {
    if (nestingDepth >= MaxCurveNesting || isCurveInUse(a) || isCurveInUse(b)) return;
    entered_ = true;
    ++nestingDepth;
    curves_[0] = a;
    curves_[1] = b;
    for (const elem* c : curves_)
        if (c) curvesInUse.push_back(c);
}

CurveOperationScope::~CurveOperationScope() {
    if (!entered_) return;
    --nestingDepth;
    for (const elem* c : curves_) {
        if (!c) continue;
        const auto it = std::find(curvesInUse.rbegin(), curvesInUse.rend(), c);
        if (it != curvesInUse.rend()) curvesInUse.erase(std::next(it).base());
    }
}

std::int32_t isCurveInUse(const elem* curve) {
    if (!curve) return 0;
    return std::find(curvesInUse.begin(), curvesInUse.end(), curve) != curvesInUse.end() ? 1 : 0;
}

void installCurveEngineHooks() {
    curveEngineHooks.recomputeLocus = &recomputeLocus;
    curveEngineHooks.recomputeGraph = &recomputeGraph;
    curveEngineHooks.evaluateTracedAt = &evaluateTracedAt;
    curveEngineHooks.placeOnCurve = &placeOnCurve;
    curveEngineHooks.evaluateGraphAt = &evaluateGraphAt;
    curveEngineHooks.curveIntersections = &curveIntersections;
}

// ---- Loci -----------------------------------------------------------------------------------------

std::int32_t canBuildLocus(ConstructionRequest* request) {
    if (!request) return 0;
    elem* traced = request->parent1;
    elem* driver = request->parent2;
    if (!traced || !isDriverKind(driver)) return 0;
    clearDependencyMarks();
    markDependents(driver);
    const bool depends = traced->mark != 0;
    clearDependencyMarks();
    if (!depends) return 0;
    if (driver->kind == KindPuntoEnCuadricula) {
        switch (static_cast<ElementClass>(classOf(traced))) {
        case ClassPunto:
        case ClassRecta:
        case ClassSemirecta:
        case ClassSegmento:
        case ClassCircunferencia:
        case ClassVector: return 1;
        case ClassPoligono: case ClassArco: case ClassAngulo: case ClassLugarGeometrico: case ClassTexto:
        case ClassNombre: case ClassNumero: case ClassFuncion: case ClassEjes: case ClassTabla:
        case ClassEcuacion: case ClassCoordenadas: case ClassPropiedad: case ClassConica:
        case ClassInterseccion: case ClassCuadricula: case ClassBoton: case ClassBitmap: case ClassIteracion: return 0;
        }
        return 0;
    }
    return 1;
}

std::int32_t isCompositeLocus(const elem* locus) {
    if (!locus || locus->kind != KindLugarGeometrico) return 0;
    switch (static_cast<ElementClass>(classOf(locus->parent1))) {
    case ClassPoligono:
    case ClassArco:
    case ClassLugarGeometrico:
    case ClassConica: return 1;
    case ClassPunto: case ClassRecta: case ClassSemirecta: case ClassSegmento: case ClassCircunferencia:
    case ClassAngulo: case ClassTexto: case ClassNombre: case ClassNumero: case ClassFuncion: case ClassEjes:
    case ClassTabla: case ClassEcuacion: case ClassCoordenadas: case ClassPropiedad: case ClassInterseccion:
    case ClassCuadricula: case ClassBoton: case ClassBitmap: case ClassVector: case ClassIteracion: return 0;
    }
    return 0;
}

std::int32_t isGridDrivenLocus(const elem* locus) {
    if (!locus || locus->kind != KindLugarGeometrico || !locus->parent2) return 0;
    return locus->parent2->kind == KindPuntoEnCuadricula ? 1 : 0;
}

std::int32_t hasSoundSamples(const CurveElement* curve) {
    const std::int32_t n = curve->sampleCount;
    if (n < 0 || n > MaxCurveSamples) return 0;
    const auto need = static_cast<std::size_t>(n);
    return curve->samplePoints.size() >= need && curve->sampleSecondPoints.size() >= need &&
                   curve->sampleParameters.size() >= need && curve->sampleColours.size() >= need
               ? 1
               : 0;
}

std::vector<elem*> collectSweepChain(CurveElement* locus) {
    std::vector<elem*> chain;
    elem* head = currentListHead();
    elem* driver = locus->parent2;
    const elem* traced = locus->parent1;
    if (!head || !driver || !traced) return chain;
    const SerialMarksGuard marks(head);
    clearAncestorMarks(head);
    setAncestorMarkWithParts(driver, 1);
    markDependentsByAncestorMark(driver, head);
    const elem* stop = traced->colourDriver ? nullptr : locus;
    for (elem* e = head; e && e != stop; e = e->nextElement)
        if (e->serial && !skippedInSweep(e, locus)) chain.push_back(e);
    return chain;
}

void recordLocusSample(const std::vector<elem*>& chain, CurveElement* locus, std::int32_t& index,
                       std::int32_t recordBreaks) {
    for (elem* e : chain) recomputeElement(e);
    elem* traced = locus->parent1;
    if (!traced->defined && !recordBreaks) return;
    const std::int64_t next = static_cast<std::int64_t>(index) + 1;
    if (next >= locus->sampleCount || !hasSoundSamples(locus)) return;  // never past the arrays
    index = static_cast<std::int32_t>(next);
    const auto i = static_cast<std::size_t>(index);
    if (traced->defined) {
        if (traced->colourDriver && curveEngineContext.applyParametricColour)
            curveEngineContext.applyParametricColour(traced, 0);
        locus->sampleParameters[i] = locus->parent2->y2;
        locus->samplePoints[i] = {traced->x, traced->y};
        locus->sampleSecondPoints[i] = {traced->x2, traced->y2};
        locus->sampleColours[i] = traced->colour;
    } else {
        locus->sampleParameters[i] = 0.0;
        locus->samplePoints[i] = Point{};
        locus->sampleSecondPoints[i] = Point{};
        locus->sampleColours[i] = MissingSample;
    }
}

void sweepLocus(CurveElement* locus) {
    const CurveOperationScope scope(locus);
    if (!scope.entered()) return;
    resampleHeldCurve(locus);
}

void sweepHeldLocus(CurveElement* locus) {
    elem* driver = locus->parent2;
    elem* traced = locus->parent1;
    if (!isDriverKind(driver) || !driver->parent1 || !traced || !hasSoundSamples(locus) || !currentDocument) return;
    locus->mode = closedFlag(driver);
    const std::vector<elem*> chain = collectSweepChain(locus);
    std::int32_t index = -1;
    const std::int32_t recordBreaks = classOf(traced) == ClassPunto ? 1 : 0;
    const elem* carrier = ultimateCarrier(locus);
    auto restoreWalk = [&chain] {
        for (elem* e : chain) recomputeElement(e);
    };
    const DriverRestore restore(driver, restoreWalk);
    if (classOf(carrier) == ClassCuadricula) {
        if (driver->kind == KindPuntoEnCuadricula) sweepGrid(locus, driver, chain, index);
    } else {
        const std::int32_t n = locus->sampleCount;
        double t = 0.0;
        for (std::int32_t i = 0; i < n && sweepParameter(carrier, i, n, t); ++i) {
            driver->y2 = t;
            recordLocusSample(chain, locus, index, recordBreaks);
        }
    }
    locus->usedSamples = index + 1;
}

void resampleHeldCurve(CurveElement* curve) {
    if (curve->kind == KindLugarGeometrico) sweepHeldLocus(curve);
    else if (curve->kind == KindRepresentacionFuncion) sampleHeldGraph(curve);
}

std::int32_t evaluateTracedAt(CurveElement* locus, Point& out, double t) {
    elem* driver = locus->parent2;
    elem* traced = locus->parent1;
    if (!isDriverKind(driver) || driver->kind == KindPuntoEnCuadricula || !traced || isCompositeLocus(locus)) return 0;
    const CurveOperationScope depth;
    if (!depth.entered()) return 0;
    // From the driver through the traced element; loci and iterations are never needed on the way
    // (nothing reads them) and the copies an iteration makes would cost a whole list each time.
    std::vector<elem*> range;
    bool reached = false;
    for (elem* e = driver; e && !reached; e = e->nextElement) {
        reached = e == traced;
        if (e->kind != KindLugarGeometrico && e->kind != KindIteracion) range.push_back(e);
    }
    if (!reached) return 0;
    auto walk = [&range] {
        for (elem* e : range) recomputeElement(e);
    };
    std::int32_t result = 0;
    {
        const DriverRestore restore(driver, walk);
        driver->y2 = t;
        walk();
        if (traced->defined) {
            out = {traced->x, traced->y};
            result = 1;
        }
    }
    return result;
}

std::int32_t sweepCompositeLocus(CurveElement* locus, const TracedCopyVisitor& visit) {
    elem* driver = locus->parent2;
    elem* traced = locus->parent1;
    if (!isDriverKind(driver) || !driver->parent1 || !traced || !currentDocument || !hasSoundSamples(locus)) return 0;
    const CurveOperationScope scope(locus);
    if (!scope.entered()) return 0;
    locus->mode = closedFlag(driver);
    elem* head = currentListHead();
    const elem* stop = traced->colourDriver ? nullptr : locus;
    auto walk = [&] {
        for (elem* e = head; e && e != stop; e = e->nextElement) {
            if (e == traced && traced->kind == KindLugarGeometrico) {
                const elem* tracedDriver = traced->parent2;
                if (tracedDriver && isUsableParent(tracedDriver->parent1, RoleAny)) {
                    traced->defined = 1;
                    sweepLocus(static_cast<CurveElement*>(traced));
                } else {
                    traced->defined = 0;
                }
                continue;
            }
            if (e != locus && !skippedInSweep(e, locus)) recomputeElement(e);
        }
    };
    const elem* carrier = ultimateCarrier(locus);
    std::int32_t count = -1;
    std::int32_t hit = 0;
    {
        const DriverRestore restore(driver, walk);
        const std::int32_t n = locus->sampleCount;
        double t = 0.0;
        for (std::int32_t i = 0; i < n && sweepParameter(carrier, i, n, t); ++i) {
            driver->y2 = t;
            walk();
            if (!traced->defined) continue;
            ++count;
            if (visit && visit(traced)) {
                hit = 1;
                break;
            }
        }
        locus->usedSamples = count + 1;
    }
    return hit;
}

std::int32_t placeOnCurve(CurveElement* curve, Point& out, double t) {
    if (curve->kind == KindRepresentacionFuncion) {
        Point axes;
        return evaluateGraphAt(curve, out, axes, t);
    }
    if (curve->kind != KindLugarGeometrico || isGridDrivenLocus(curve)) return 0;
    return evaluateTracedAt(curve, out, t);
}

// ---- Function graphs ------------------------------------------------------------------------------

void setDefaultGraphDomain(CurveElement* graph) {
    const funcion* f = functionOf(graph);
    const AxesElement* axes = axesOf(graph);
    const Documento_zema* doc = currentDocument;
    if (!f || !axes || !doc) return;
    // The axes are horizontal and vertical through their origin, so they cross the view's edges at
    // the edges' own coordinates, wherever the origin lies.
    const Point o{axes->parent1->x, axes->parent1->y};
    const auto inUnits = [](double world, double origin, double unit, double& out) {
        const double v = (world - origin) / unit;
        if (!std::isfinite(v)) return false;
        out = v;
        return true;
    };
    double left = 0.0, right = 0.0, bottom = 0.0, top = 0.0;
    switch (f->mode) {
    case FunctionYofX:
        if (inUnits(doc->viewLeft, o.x, axes->xUnit, left) && inUnits(doc->viewRight, o.x, axes->xUnit, right)) {
            graph->y = left;
            graph->x2 = right;
        }
        return;
    case FunctionXofY:
        if (inUnits(doc->viewBottom, o.y, axes->yUnit, bottom) && inUnits(doc->viewTop, o.y, axes->yUnit, top)) {
            graph->y = bottom;
            graph->x2 = top;
        }
        return;
    case FunctionRofW:
        graph->y = 0.0;
        switch (doc->angleUnit) {
        case UnitRadians: graph->x2 = TwoPi; break;
        case UnitDegrees: graph->x2 = 360.0; break;
        case UnitGrads: graph->x2 = 400.0; break;
        default: break;
        }
        return;
    case FunctionWofR:
        if (inUnits(doc->viewLeft, o.x, axes->xUnit, left) && inUnits(doc->viewRight, o.x, axes->xUnit, right)) {
            graph->y = 0.0;
            graph->x2 = std::fabs(left) > std::fabs(right) ? std::fabs(left) : std::fabs(right);
        }
        return;
    default:
        return;
    }
}

std::int32_t evaluateGraphAt(CurveElement* graph, Point& world, Point& axesPoint, double t) {
    funcion* f = functionOf(graph);
    const AxesElement* axes = axesOf(graph);
    if (!f || !axes) return 0;
    const double start = graph->y, end = graph->x2;
    const double v = start + (end - start) * t;
    const Point o{axes->parent1->x, axes->parent1->y};
    double r = 0.0;
    const bool ok = evaluateFunctionAt(f, v, r);
    const bool polar = f->mode == FunctionRofW || f->mode == FunctionWofR;
    if (ok && polar && r > PolarCap) {
        world = axesPoint = Point{PolarCap, PolarCap};
        return 0;
    }
    if (!ok) {
        // The variable is kept where it is the abscissa; a failed polar or x = f(y) value has none.
        const double x = (f->mode == FunctionXofY || polar) ? 0.0 : v;
        world = {x * axes->xUnit + o.x, InfiniteCoordinate};
        axesPoint = {x, InfiniteCoordinate};
        return 0;
    }
    Point p;
    switch (f->mode) {
    case FunctionXofY: p = {r, v}; break;
    case FunctionRofW: {
        const double w = angleUnitToRadians(v);
        p = {r * std::cos(w), r * std::sin(w)};
        break;
    }
    case FunctionWofR: {
        const double w = angleUnitToRadians(r);
        p = {v * std::cos(w), v * std::sin(w)};
        break;
    }
    default: p = {v, r}; break;
    }
    world = {p.x * axes->xUnit + o.x, p.y * axes->yUnit + o.y};
    axesPoint = p;
    return 1;
}

void sampleFunctionGraph(CurveElement* graph) {
    if (isCurveInUse(graph)) return;  // its samples are being read or rewritten by an outer operation
    sampleHeldGraph(graph);
}

void sampleHeldGraph(CurveElement* graph) {
    if (!hasSoundSamples(graph) || !functionOf(graph) || !axesOf(graph)) {
        graph->usedSamples = 0;
        return;
    }
    const std::int32_t n = graph->sampleCount;
    graph->usedSamples = n;
    graph->mode = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const double t = n > 1 ? static_cast<double>(i) / (n - 1) : 0.0;
        graph->sampleParameters[k] = t;
        const std::int32_t ok = evaluateGraphAt(graph, graph->samplePoints[k], graph->sampleSecondPoints[k], t);
        // A failed sample is a missing one, so that nothing joins or projects onto it.
        graph->sampleColours[k] = ok ? graph->colour : MissingSample;
    }
}

std::int32_t isGraphContinuousAt(const CurveElement* graph, std::int32_t i) {
    if (graph->kind != KindRepresentacionFuncion) return 1;
    const std::int32_t n = heldSampleCount(graph);
    if (i < 0 || i + 1 >= n) return 0;
    const auto k = static_cast<std::size_t>(i);
    if (graph->sampleColours[k] == MissingSample || graph->sampleColours[k + 1] == MissingSample) return 0;
    funcion* f = functionOf(graph);
    if (!f) return 1;
    const Point s = graph->sampleSecondPoints[k], u = graph->sampleSecondPoints[k + 1];
    switch (f->mode) {
    case FunctionYofX: return checkGraphMidpoint(f, u.y, s.y, u.x, s.x);
    case FunctionXofY: return checkGraphMidpoint(f, u.x, s.x, u.y, s.y);
    case FunctionRofW:
    case FunctionWofR:
        return computeDistance(graph->samplePoints[k], graph->samplePoints[k + 1]) > PolarJump ? 0 : 1;
    default: return 1;
    }
}

std::int32_t checkGraphMidpoint(funcion* function, double b, double a, double q, double p) {
    if (q == p) return 0;
    double m = 0.0;
    if (!evaluateFunctionAt(function, p + (q - p) * 0.5, m)) return 0;
    // |slope| > 4 without dividing, so that a tiny step cannot overflow.
    if (std::fabs(b - a) > SteepSlope * std::fabs(q - p)) {
        if (a < b && (m <= a || m >= b)) return 0;
        if (a > b && (m >= a || m <= b)) return 0;
    }
    return 1;
}
