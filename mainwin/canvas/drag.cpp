// Dragging with the move tool: which elements a drag really moves (decided once, at its start) and
// how the grabbed element follows the pointer by its kind. A single-element drag recomputes only
// the marked elements (the moved ones and their dependents); translating a selection recomputes all.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <numbers>
#include <vector>

#include "engine/geometry/coordinates.h"
#include "engine/model/documento.h"
#include "engine/model/element_list.h"
#include "engine/geometry/intersections.h"
#include "engine/geometry/point_on_element.h"
#include "engine/recompute/recompute.h"
#include "mainwin/canvas/canvas_services.h"
#include "mainwin/canvas/canvas_state_machine.h"
#include "render/redraw.h"

namespace {

constexpr double MinimumTickDistance = 4.0;  // a dragged tick never comes nearer the origin
// Starting value of the nearest-sample search. A sample this far away or farther is not accepted,
// and the driver then stays where it is.
constexpr double NearestSampleStart = 9999.0;
constexpr int ParameterSearchSteps = 100;    // the driver search tries 101 parameters per move
// End of the search interval when the driver lies on a conic and the nearest sample is the last
// one.
constexpr double ConicParameterEnd = 120.0;

// Null gives -1, so a parent can be passed without a test.
std::int32_t classOf(const elem* e) { return e ? classOfKind(e->kind) : -1; }
Point positionOf(const elem* e) { return {e->x, e->y}; }
Point secondOf(const elem* e) { return {e->x2, e->y2}; }
Point minus(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }

// Value texts, tables, equations, coordinates, checks and buttons: boxes anchored at (x2, y2).
bool isBoxClass(std::int32_t c) {
    return c == ClassNumero || c == ClassFuncion || c == ClassTabla || c == ClassEcuacion || c == ClassCoordenadas ||
           c == ClassPropiedad || c == ClassBoton;
}
// Free points, texts and bitmaps are placed by (x, y).
bool movesByFirstPoint(const elem* e) {
    return e->kind == KindPuntoLibre || e->kind == KindTexto || e->kind == KindBitmap;
}
// The point a translation shifts. markForTranslation measures the offset from it and
// translateMarked the displacement, so both must use the same choice.
Point referencePoint(const elem* e) { return movesByFirstPoint(e) ? positionOf(e) : secondOf(e); }

// Marks what the recompute of marked elements has to cover when this element moves. Null is
// accepted, so callers pass parents unchecked.
void markWithDependents(elem* e) {
    if (!e) return;
    setMarkWithParts(e, 1);
    markDependents(e);
}

// Moves the points so that the first one lands on `target` and the others keep their offsets.
void moveRigidly(std::initializer_list<elem*> points, Point target) {
    // The list must hold at least one entry, since the first is read unchecked, and no element
    // twice, since it would be shifted twice. A null first element cancels the move; later nulls
    // are skipped.
    const elem* first = *points.begin();
    if (!first) return;
    // Fixed before the loop, which moves the first point too. With points at (2, 3) and (5, 3) and
    // target (4, 4), d is (2, 1) and they end at (4, 4) and (7, 4).
    const Point d = minus(target, positionOf(first));
    for (elem* q : points) {
        if (!q) continue;
        q->x += d.x;
        q->y += d.y;
    }
}

}  // namespace

// Picks one of three ways to drag and sets the marks and offset for it; singleElementDrag records
// the choice. Without a document or a hit it returns before dragging is set, so no drag starts.
void CanvasStateMachine::beginDrag() {
    Documento_zema* d = currentDocument;
    if (!d) return;
    const Point p = mapScreenToWorld(lastMouseX, lastMouseY);
    // A new drag marks its own elements: what the last one kept still may move now.
    if (redrawPipeline) redrawPipeline->dropDragCache();
    clearDependencyMarks();
    elem* h = hitList[0];
    if (!h) return;
    elem* head = d->firstElement;
    if (h->selected && areAllSelectedOnElements(head)) {
        // A group of points on elements: each slides along its own carrier.
        singleElementDrag = 1;
        for (elem* e = head; e; e = e->nextElement)
            if (e->selected) markWithDependents(e);
    } else if ((!h->selected || countSelected(head) == 1) && isDraggable(h) && h->kind != KindPoligono) {
        // Reached for an unselected element or the only selected one. Polygons are kept out even
        // when isDraggable accepts them, and move by translating their free ancestors.
        singleElementDrag = 1;
        markForSingleDrag(h, p);
    } else {
        // A selection, or an element that cannot move itself: its free ancestors are translated.
        singleElementDrag = 0;
        markForTranslation(h, p);
    }
    port_.setCursor(CursorARRCON);
    rectangleDefined = 0;
    rubberBandActive = 0;
    hoveredElement = nullptr;
    dragging = 1;
    // Comes last, when the rubber band and hover are ended and dragging is set.
    publishState();
}

// Sets the marks and the offset that later moves rely on. The offset is the pointer minus the
// point the kind is moved by, which keeps the element from jumping to the pointer. A segment
// grabbed at (12, 7) with parent1 at (10, 4) gets (2, 3); with the pointer at (20, 10), parent1
// goes to (18, 7).
void CanvasStateMachine::markForSingleDrag(elem* h, Point p) {
    // Tested by class ahead of the switch, so a box never reaches the cases below. Its offset is
    // measured from (x2, y2), the point dragSingle writes.
    if (isBoxClass(classOf(h))) {
        dragOffset = minus(p, secondOf(h));
        markWithDependents(h);
        return;
    }
    switch (static_cast<ElementKind>(h->kind)) {
    case KindRectaPor2Puntos:
    case KindSemirectaPor2Puntos:
    case KindSegmento:
    case KindCircunferenciaCentroPunto:
    case KindVector:
        // The shape is moved through its defining points and follows as their dependent. The
        // offset is taken from parent1 because moveRigidly puts the first point of its list on the
        // target.
        if (h->parent1) dragOffset = minus(p, positionOf(h->parent1));
        markWithDependents(h->parent1);
        markWithDependents(h->parent2);
        return;
    case KindArco3Puntos:
        if (h->parent1) dragOffset = minus(p, positionOf(h->parent1));
        for (elem* q : {h->parent1, h->parent2, h->parent3}) markWithDependents(q);
        return;
    case KindConica5Puntos: {
        auto* conic = static_cast<ConicElement*>(h);
        if (conic->conicPoints[0]) dragOffset = minus(p, positionOf(conic->conicPoints[0]));
        for (elem* q : conic->conicPoints) markWithDependents(q);
        return;
    }
    case KindEjesCoordenadas:
        if (h->parent1) dragOffset = minus(p, positionOf(h->parent1));
        markWithDependents(h->parent1);
        return;
    case KindNombre: {
        const auto* label = static_cast<const nombre*>(h);
        dragOffset = minus(p, Point{label->labelX, label->labelY});
        setMarkWithParts(h, 1);
        return;
    }
    case KindVerticePoligonoRegular:
        // No offset is needed: dragByKind works out parent2 from the pointer's bare position.
        markWithDependents(h->parent1);
        markWithDependents(h->parent2);
        return;
    case KindBitmap:
        // This test must match the one in dragSingle, which passes the drag on to the anchor point
        // and then subtracts the offset measured here.
        if (h->parent1 && classOf(h->parent1) == ClassPunto) {
            dragOffset = minus(p, positionOf(h->parent1));
            markWithDependents(h->parent1);
        } else {
            dragOffset = minus(p, positionOf(h));
        }
        setMarkWithParts(h, 1);
        return;
    case KindTexto:
        dragOffset = minus(p, positionOf(h));
        setMarkWithParts(h, 1);
        return;
    // These kinds leave dragOffset alone, since dragByKind either uses the bare pointer position
    // for them or does nothing.
    case KindPuntoLibre: case KindPuntoEnElemento: case KindPuntoInterseccion: case KindPuntoSimetriaCentral:
    case KindPuntoMedio: case KindRectaPorPunto: case KindSemirectaPor1Punto: case KindRectaParalela:
    case KindRectaPerpendicular: case KindBisectriz: case KindMediatriz: case KindPoligono:
    case KindLadoPoligono: case KindCircunferenciaCentro: case KindCircunferenciaRadioCentro: case KindAngulo:
    case KindLugarGeometrico: case KindPuntoSimetriaAxial: case KindPuntoTraslacion: case KindPuntoGiro:
    case KindPuntoHomotetico: case KindPuntoInverso: case KindPuntoDesplazado: case KindDistanciaPuntoPunto:
    case KindDistanciaPuntoRecta: case KindLongitudSegmento: case KindLongitudCircunferencia:
    case KindLongitudArco: case KindPerimetroPoligono: case KindAreaCircunferencia: case KindAreaPoligono:
    case KindAnguloValor: case KindCalculo: case KindTabla: case KindEjeX: case KindEjeY:
    case KindCoordenadasPunto: case KindCoordenadaX: case KindCoordenadaY: case KindEcuacionRecta:
    case KindEcuacionCircunferencia: case KindPuntoCoordenadas: case KindComprobadorParalelismo:
    case KindComprobadorPerpendicularidad: case KindComprobadorPertenencia: case KindComprobadorEquidistancia:
    case KindComprobadorAlineacion: case KindPendiente: case KindInterseccion: case KindEcuacionConica:
    case KindPuntoRepresentado: case KindCuadricula: case KindPuntoEnCuadricula: case KindParametro:
    case KindFuncion: case KindRepresentacionFuncion: case KindBotonOcultarVer: case KindProporcion:
    case KindBotonMovimiento: case KindIteracion: case KindPuntoVectorSuma:
        markWithDependents(h);
        return;
    }
}

// Works in two passes: ancestor marks first collect what the dragged elements rest on, then the
// real marks go to those with a point of their own to shift. The dependents need no marks, because
// a translation recomputes everything.
void CanvasStateMachine::markForTranslation(elem* h, Point p) {
    elem* head = currentDocument->firstElement;
    clearAncestorMarks();
    if (h->selected) {
        for (elem* e = head; e; e = e->nextElement) {
            if (!e->selected) continue;
            // These elements have a place of their own and are collected directly. The others,
            // including a bitmap with a parent, are replaced by the ancestors that can move.
            const bool movesItself = e->kind == KindPuntoLibre || e->kind == KindTexto ||
                                     (e->kind == KindBitmap && !e->parent1) || hasFontRecord(e);
            if (movesItself) setAncestorMarkWithParts(e, 1);
            else markMovingAncestors(e);
        }
    } else {
        markMovingAncestors(h);
    }
    for (elem* e = head; e; e = e->nextElement) {
        if (!e->serial) continue;
        // Boxes count only when the grabbed element is part of the selection. Dragging an
        // unselected element shifts free points, texts and bitmaps alone. Attached boxes are left
        // out in both cases.
        if (movesByFirstPoint(e) || (h->selected && isBoxClass(classOf(e)) && e->aux != BoxAttached))
            setMarkWithParts(e, 1);
    }
    const elem* first = findFirstMarked();
    // translateMarked measures from the same first marked element, so the marks must not change
    // during the drag.
    dragOffset = first ? minus(p, referencePoint(first)) : Point{};
    clearAncestorMarks();
}

// Shifts the marked elements by one common displacement, taken on each move from where the first
// marked one is now. Rounding errors therefore do not add up over a long drag.
void CanvasStateMachine::translateMarked(Point p) {
    if (const elem* first = findFirstMarked()) {
        const Point r = referencePoint(first);
        // Worked out before the loop, which shifts the first element as well. With offset (1, 1),
        // reference point (10, 10) and pointer (14, 12), d is (3, 1).
        const Point d{p.x - dragOffset.x - r.x, p.y - dragOffset.y - r.y};
        for (elem* e = currentDocument->firstElement; e; e = e->nextElement) {
            if (!e->mark) continue;
            if (movesByFirstPoint(e)) {
                e->x += d.x;
                e->y += d.y;
            } else if (isBoxClass(classOf(e)) && e->aux != BoxAttached) {
                e->x2 += d.x;
                e->y2 += d.y;
            }
        }
    }
    recomputeAndRedrawAll(false);
    port_.repaint();
}

// Handles one pointer move. The order of the cases matters: the group of points on elements, then
// the anchored bitmap replaced by its point, then a point traced by a locus, and only then the
// move by kind.
void CanvasStateMachine::dragSingle(Point p) {
    elem* h = hitList[0];
    if (!h) return;
    if (dragGroupOnElements(h, p)) {
        recomputeMarkedAndRedrawAll();
        port_.repaint();
        return;
    }
    // Happens once per drag: afterwards hitList[0] is the anchor point, and dragRedirected keeps
    // the offset in use for the following moves.
    if (h->kind == KindBitmap && h->parent1 && classOf(h->parent1) == ClassPunto && !dragRedirected) {
        // A bitmap on an anchor point is moved by moving the point.
        hitList[0] = h->parent1;
        dragRedirected = 1;
        h = hitList[0];
    }
    // dragByKind puts a free point exactly at p, so without this the anchor would jump under the
    // pointer.
    if (dragRedirected) p = minus(p, dragOffset);
    // Free points and points on elements can follow the pointer directly. Another kind of point is
    // moved through the locus that traces it, or goes on to dragByKind when there is none.
    if (classOf(h) == ClassPunto && h->kind != KindPuntoLibre && h->kind != KindPuntoEnElemento) {
        if (elem* locus = findLocusTracing(h)) {
            dragTracedPoint(h, locus, p);
            return;
        }
    }
    const std::int32_t c = classOf(h);
    if (isBoxClass(c)) {
        const Point q = minus(p, dragOffset);
        // Boxes other than buttons offer the target to the service first. An attached box does not
        // get its own point written here, so its placement is left to that service.
        if (c != ClassBoton && constructionServices.dragAttachedText) constructionServices.dragAttachedText(h, q.x, q.y);
        if (h->aux != BoxAttached) setSecondPoint(h, q);
    }
    dragByKind(h, p);
    recomputeMarkedAndRedrawAll();
    port_.repaint();
}

// Returns false without touching anything when the drag is of another sort, and dragSingle goes
// on. The test repeats the one in beginDrag, which marked these points.
bool CanvasStateMachine::dragGroupOnElements(elem* h, Point p) {
    elem* head = currentDocument->firstElement;
    if (!h->selected || !areAllSelectedOnElements(head)) return false;
    // Every selected point moves by the pointer's displacement from the grabbed one, each along
    // its own carrier.
    const Point shift = minus(p, positionOf(h));
    for (elem* e = head; e; e = e->nextElement) {
        if (!e->selected || e->kind != KindPuntoEnElemento) continue;
        double distance = 0.0;
        // y2 is the point's parameter on its carrier, not a coordinate. The place in the plane
        // follows with the recompute dragSingle runs after the loop.
        e->y2 = projectOntoParent(e, distance, e->x + shift.x, e->y + shift.y);
    }
    return true;
}

// A point a locus traces is moved by searching the parameter of the locus's driver, near the
// sample closest to the pointer, that brings the point closest to the pointer.
void CanvasStateMachine::dragTracedPoint(elem* h, elem* locusElement, Point p) {
    auto* locus = static_cast<CurveElement*>(locusElement);
    elem* driver = locus->parent2;
    elem* head = currentDocument->firstElement;
    if (driver && driver->kind == KindPuntoEnElemento) {
        // The start of the drag marked only the grabbed point and its dependents. The driver lies
        // before it, so without this the elements between the two would not be recomputed.
        markWithDependents(driver);
        // The smallest of the four counts, so one index is valid in all the arrays. A negative
        // usedSamples becomes 0 before the cast, which would otherwise turn it into a huge size.
        const std::size_t n = std::min({static_cast<std::size_t>(std::max(locus->usedSamples, 0)), locus->samplePoints.size(),
                                        locus->sampleParameters.size(), locus->sampleColours.size()});
        std::size_t nearest = 0;
        double nearestDistance = NearestSampleStart;
        // Starts at 1 because 0 means that nothing was found, and because the interval below needs
        // the sample before the nearest.
        for (std::size_t i = 1; i < n; ++i) {
            if (locus->sampleColours[i] == MissingSample) continue;
            const double d = computeDistance(locus->samplePoints[i], p);
            if (d < nearestDistance) {
                nearestDistance = d;
                nearest = i;
            }
        }
        // No usable sample near enough (all breaks, or all far away): the driver stays.
        if (nearest > 0) {
            // The search runs between the neighbours of the nearest sample. With parameters 0,
            // 0.5, 1 and 1.5 and nearest 2, it covers 0.5 to 1.5 in steps of 0.01.
            const double a = locus->sampleParameters[nearest - 1];
            double b = locus->sampleParameters[nearest];
            if (nearest + 1 < n) {
                b = locus->sampleParameters[nearest + 1];
            } else {
                // The last sample has no right neighbour, so the interval is extended to the end
                // of the parameter range for a circle or conic. On other carriers it ends at the
                // sample itself.
                const std::int32_t carrier = classOf(driver->parent1);
                if (carrier == ClassCircunferencia) b = 2.0 * std::numbers::pi;
                else if (carrier == ClassConica) b = ConicParameterEnd;
            }
            if (a < b) {
                const double saved = driver->y2;
                // Starts from the present parameter, so the driver gets it back if the point is
                // undefined at every try.
                double best = saved;
                double bestDistance = std::numeric_limits<double>::infinity();
                const double step = (b - a) / ParameterSearchSteps;
                // What each try recomputes, in list order up to the point: gathered once rather
                // than walking the whole list on every try.
                std::vector<elem*> sweep;
                for (elem* e = head; e; e = e->nextElement) {
                    // Loci with the same driver are left out of the tries; the marked ones are
                    // brought up to date by the recompute after the search.
                    const bool sameDriverLocus = e->kind == KindLugarGeometrico && e->parent2 == driver;
                    if (e->mark && !sameDriverLocus) sweep.push_back(e);
                    if (e == h) break;
                }
                for (int k = 0; k <= ParameterSearchSteps; ++k) {
                    // The last try takes b itself, since a + step * 100 may miss it by rounding.
                    driver->y2 = k == ParameterSearchSteps ? b : a + step * k;
                    for (elem* e : sweep) recomputeElement(e);
                    // Where the point does not exist its coordinates mean nothing and must not win
                    // the comparison.
                    if (!h->defined) continue;
                    const double d = computeDistance(positionOf(h), p);
                    if (d < bestDistance) {
                        bestDistance = d;
                        best = driver->y2;
                    }
                }
                // The loop leaves the driver at b, so the best parameter is put back before the
                // final recompute carries it to the dependents.
                driver->y2 = best;
            }
        }
    }
    recomputeMarkedAndRedrawAll();
    port_.repaint();
}

// Changes only the defining data of the element or its parents; what is derived from it follows
// with the recompute in dragSingle.
void CanvasStateMachine::dragByKind(elem* h, Point p) {
    switch (static_cast<ElementKind>(h->kind)) {
    case KindPuntoLibre: setFirstPoint(h, p); return;
    case KindPuntoEnCuadricula: {
        // The first point follows the pointer freely and the second holds the grid node. When no
        // node is found, the previous one stays.
        setFirstPoint(h, p);
        Point node;
        if (hitTestServices.snapToGridNode && h->parent1 && hitTestServices.snapToGridNode(h->parent1, node, p.x, p.y))
            setSecondPoint(h, node);
        return;
    }
    case KindPuntoEnElemento: {
        double distance = 0.0;
        h->y2 = projectOntoParent(h, distance, p.x, p.y);
        return;
    }
    case KindRectaPorPunto:
    case KindSemirectaPor1Punto: {
        // Behind the point as seen from the direction point, the direction would turn round.
        const Point origin = positionOf(h);
        Point direction = p;
        // The mirrored pointer lies on the same line through the origin, so the slope still
        // follows the pointer while the sense is kept.
        if (liesBehind(secondOf(h), origin, p)) reflectThroughPoint(direction, origin, p);
        setSecondPoint(h, direction);
        return;
    }
    case KindRectaPor2Puntos:
    case KindSemirectaPor2Puntos:
    case KindSegmento:
    case KindCircunferenciaCentroPunto:
    case KindVector: moveRigidly({h->parent1, h->parent2}, minus(p, dragOffset)); return;
    case KindCircunferenciaCentro: setSecondPoint(h, p); return;
    case KindArco3Puntos: moveRigidly({h->parent1, h->parent2, h->parent3}, minus(p, dragOffset)); return;
    case KindConica5Puntos: {
        elem* const* q = static_cast<ConicElement*>(h)->conicPoints;
        moveRigidly({q[0], q[1], q[2], q[3], q[4]}, minus(p, dragOffset));
        return;
    }
    case KindAngulo: {
        if (!h->parent1 || !h->parent2 || !h->parent3) return;
        const Point vertex = positionOf(h->parent2);
        const double shorter = std::min(computeDistance(positionOf(h->parent1), vertex),
                                        computeDistance(positionOf(h->parent3), vertex));
        // y holds the pointer's distance from the vertex as a multiple of the shorter side: sides
        // of 50 and 80 and a pointer 25 away give 0.5. With a side too short to divide by, y stays
        // as it was.
        if (shorter > MinimumDivisor) h->y = computeDistance(p, vertex) / shorter;
        return;
    }
    case KindEjesCoordenadas: dragAxes(static_cast<AxesElement*>(h), p); return;
    case KindNombre: dragLabel(static_cast<nombre*>(h), p); return;
    case KindVerticePoligonoRegular: {
        if (!h->parent1 || !h->parent2) return;
        Point first;
        // Turns the pointer back by y2 about parent1 to find parent2, so that the forward turn by
        // y2 lands on the pointer again.
        rotatePoint(first, -h->y2, p, positionOf(h->parent1));
        setFirstPoint(h->parent2, first);
        return;
    }
    case KindTexto: setFirstPoint(h, minus(p, dragOffset)); return;
    // A bitmap anchored to a point does not come this way, because dragSingle has already replaced
    // it with the point.
    case KindBitmap:
        // Anchored to a segment or vector it does not move.
        if (!h->parent1) setFirstPoint(h, minus(p, dragOffset));
        return;
    case KindPuntoInterseccion: case KindPuntoSimetriaCentral: case KindPuntoMedio: case KindRectaParalela:
    case KindRectaPerpendicular: case KindBisectriz: case KindMediatriz: case KindPoligono:
    case KindLadoPoligono: case KindCircunferenciaRadioCentro: case KindLugarGeometrico:
    case KindPuntoSimetriaAxial: case KindPuntoTraslacion: case KindPuntoGiro: case KindPuntoHomotetico:
    case KindPuntoInverso: case KindPuntoDesplazado: case KindDistanciaPuntoPunto: case KindDistanciaPuntoRecta:
    case KindLongitudSegmento: case KindLongitudCircunferencia: case KindLongitudArco:
    case KindPerimetroPoligono: case KindAreaCircunferencia: case KindAreaPoligono: case KindAnguloValor:
    case KindCalculo: case KindTabla: case KindEjeX: case KindEjeY: case KindCoordenadasPunto:
    case KindCoordenadaX: case KindCoordenadaY: case KindEcuacionRecta: case KindEcuacionCircunferencia:
    case KindPuntoCoordenadas: case KindComprobadorParalelismo: case KindComprobadorPerpendicularidad:
    case KindComprobadorPertenencia: case KindComprobadorEquidistancia: case KindComprobadorAlineacion:
    case KindPendiente: case KindInterseccion: case KindEcuacionConica: case KindPuntoRepresentado:
    case KindCuadricula: case KindParametro: case KindFuncion: case KindRepresentacionFuncion:
    case KindBotonOcultarVer: case KindProporcion: case KindBotonMovimiento: case KindIteracion:
    case KindPuntoVectorSuma: return;
    }
}

// Without a grabbed tick the origin point moves and the axes follow. With one the origin stays and
// the units change.
void CanvasStateMachine::dragAxes(AxesElement* axes, Point p) {
    elem* origin = axes->parent1;
    if (!origin) return;
    if (!axes->tickPicked) {
        setFirstPoint(origin, minus(p, dragOffset));
        return;
    }
    // A grabbed tick sets the unit: its value now lies under the pointer.
    const double v = axes->pickedTickValue;
    // The unit is found by dividing by this value, so zero or a value that is not finite cannot
    // set one.
    if (!std::isfinite(v) || v == 0.0) return;
    const bool onXAxis = axes->pickedAxis == 1;
    const double along = onXAxis ? p.x - origin->x : p.y - origin->y;
    if (along == 0.0 || (along > 0.0) != (v > 0.0)) return;  // across the origin: nothing
    // The tick of value 2 dragged to 60 from the origin gives a unit of 30. At a distance of 1 the
    // minimum of 4 applies and the unit is 2, so it cannot shrink to zero.
    const double unit = std::max(std::fabs(along), MinimumTickDistance) / std::fabs(v);
    if (onXAxis) {
        // Taken before xUnit is overwritten, so a drag on the x axis keeps the proportion of the
        // axes: units 20 and 40 with a new x unit of 30 become 30 and 60.
        const double ratio = axes->xUnit != 0.0 ? axes->yUnit / axes->xUnit : 1.0;
        axes->xUnit = unit;
        axes->yUnit = unit * ratio;
    } else if (currentDocument->coordinateSystem == CoordinatesPolar) {
        // Polar coordinates get one unit for both axes. Otherwise a drag on the y axis changes
        // yUnit alone, and with it the proportion that drags on the x axis keep.
        axes->xUnit = axes->yUnit = unit;
    } else {
        axes->yUnit = unit;
    }
}
