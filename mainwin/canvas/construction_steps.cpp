// The click sequences of the geometric construction tools. Each click takes the element under the
// pointer or creates the point it needs, stores it in the construction request, narrows the filter
// for the next step and, once the inputs are complete, commits. `clickTarget_` is the element under
// the pointer; it is read again after every checkpoint because a checkpoint may replace the list.
#include <algorithm>
#include <numbers>

#include "document/undo_redo.h"
#include "engine/geometry/coordinates.h"
#include "engine/constructions/create_element.h"
#include "engine/recompute/intersection_points.h"
#include "engine/recompute/recompute.h"
#include "mainwin/canvas/canvas_services.h"
#include "mainwin/canvas/canvas_state_machine.h"

namespace {

std::int32_t classOf(const elem* e) { return e ? classOfKind(e->kind) : -1; }
bool isPoint(const elem* e) { return classOf(e) == ClassPunto; }
bool isLineLike(std::int32_t c) {
    return c == ClassRecta || c == ClassSemirecta || c == ClassSegmento || c == ClassVector;
}
Point positionOf(const elem* e) { return {e->x, e->y}; }
ConstructionRequest& request() { return *constructionRequest; }

}  // namespace

void CanvasStateMachine::setRequestParent(std::int32_t index, elem* e) {
    ConstructionRequest& r = request();
    (index == 1 ? r.parent1 : index == 2 ? r.parent2 : r.parent3) = e;
}

elem* CanvasStateMachine::takePoint(bool repaint) {
    elem* h = clickTarget_;
    if (isPoint(h)) return h;
    return createPointAtClick(h, lastMouseX, lastMouseY, true, repaint);
}

void CanvasStateMachine::runClickStep(Point p) {
    clickTarget_ = hitList[0];
    switch (type) {
    case ToolPunto: stepPoint(p); break;
    case ToolRecta:
    case ToolRayo:
    case ToolCircunf: stepLineOrCircle(p); break;
    case ToolConica5p: stepConic(); break;
    case ToolCirc2pr: stepCircleByRadius(); break;
    case ToolRectaPara:
    case ToolRectaPerp: stepParallel(); break;
    case ToolSegmento:
    case ToolVector: stepSegmentOrVector(); break;
    case ToolPoligono: stepPolygon(); break;
    case ToolPolireg: stepRegularPolygon(p); break;
    case ToolVectorSuma: stepVectorSum(); break;
    case ToolArco3p:
    case ToolAngulo:
    case ToolBisectriz: stepThreePoints(); break;
    case ToolPuntoMedio:
    case ToolMediatriz: stepMidpointOrBisector(); break;
    case ToolPuntoInter: stepIntersection(); break;
    case ToolLugarG: stepLocus(); break;
    case ToolPuntoSim:
    case ToolSimAx:
    case ToolTraslac:
    case ToolGiro:
    case ToolHomotec: stepTransformation(); break;
    case ToolInversion: stepInversion(); break;
    case ToolEjes: stepAxes(); break;
    case ToolZoom: stepZoomPress(p); break;
    default:
        if (extensions.specialToolClickStep) extensions.specialToolClickStep(*this, p);
        break;
    }
    clickTarget_ = nullptr;
}

// Tool 1: a free point, a point on the element under the pointer, or the previewed intersection.
void CanvasStateMachine::stepPoint(Point p) {
    elem* h = clickTarget_;
    if (h && h->kind == KindInterseccion) {
        if (!h->parent1 || !h->parent2) return;
        checkpoint();
        h = clickTarget_;  // picking has carried the crossing's parents over
        if (!h || !h->parent1 || !h->parent2) return;
        h->kind = KindPuntoInterseccion;
        create(h);
        h->kind = KindInterseccion;
        recomputeAndRedrawAll(true);
    } else if (h) {
        checkpoint();
        h = clickTarget_;
        if (!h) return;
        bindNewPointToElement(h, p.x, p.y);
        recomputeAndRedrawAll(false);
    } else {
        checkpoint();
        ConstructionRequest r;
        r.kind = KindPuntoLibre;
        r.x = p.x;
        r.y = p.y;
        create(&r);
        recomputeAndRedrawAll(true);
    }
    port_.repaint();
}

// Tools 2, 3 and 5: through two points, or through one point with the second click's direction
// (for the circle: the centre and the radius given by the click).
void CanvasStateMachine::stepLineOrCircle(Point p) {
    ConstructionRequest& r = request();
    const std::int32_t twoPoints = type == ToolRecta ? KindRectaPor2Puntos
                                 : type == ToolRayo  ? KindSemirectaPor2Puntos
                                                     : KindCircunferenciaCentroPunto;
    const std::int32_t onePoint = type == ToolRecta ? KindRectaPorPunto
                                : type == ToolRayo  ? KindSemirectaPor1Punto
                                                    : KindCircunferenciaCentro;
    std::int16_t& pointsLeft = stepFilter[ClassPunto];
    elem* h = clickTarget_;
    if (pointsLeft == 2) {
        elem* first = isPoint(h) ? h : createPointAtClick(h, lastMouseX, lastMouseY, true, true);
        if (!first) return;
        pointsLeft = 1;
        r.kind = twoPoints;
        r.parent1 = first;
        pickedInputs.assign(1, first);
        return;
    }
    if (!r.parent1) return;
    if (isPoint(h)) {
        if (h == r.parent1) return;
        r.parent2 = h;
        commitConstruction();
        return;
    }
    r.kind = onePoint;
    setFirstPoint(&r, positionOf(r.parent1));
    setSecondPoint(&r, p);
    if (h) {
        elem* second = createPointAtClick(h, lastMouseX, lastMouseY, true, false);
        if (second) {
            r.kind = twoPoints;
            r.parent2 = second;
        }
    }
    commitConstruction();
}

// Tools 9 and 12: both ends are points, taken or created.
void CanvasStateMachine::stepSegmentOrVector() {
    ConstructionRequest& r = request();
    std::int16_t& pointsLeft = stepFilter[ClassPunto];
    if (pointsLeft == 2) {
        elem* first = takePoint(true);
        if (!first) return;
        pointsLeft = 1;
        r.kind = type == ToolSegmento ? KindSegmento : KindVector;
        r.parent1 = first;
        pickedInputs.assign(1, first);
        return;
    }
    elem* h = clickTarget_;
    elem* second = isPoint(h) ? h : createPointAtClick(h, lastMouseX, lastMouseY, true, false);
    if (!second || second == r.parent1 || !r.parent1) return;
    r.parent2 = second;
    commitConstruction();
}

// Tool 4: five points.
void CanvasStateMachine::stepConic() {
    elem* point = takePoint(true);
    if (!point) return;
    recordInput(point);
    ++stepIndex;
    if (stepIndex < ConicPointCount) return;
    request().kind = KindConica5Puntos;
    creationContext.pointList = pickedInputs;
    commitConstruction();
    creationContext.pointList.clear();
}

// Tool 6: two points giving the radius, then the centre.
void CanvasStateMachine::stepCircleByRadius() {
    elem* point = takePoint(true);
    if (!point) return;
    setRequestParent(stepIndex == 0 ? 3 : stepIndex == 1 ? 2 : 1, point);
    recordInput(point);
    ++stepIndex;
    if (stepIndex < 3) return;
    stopBlinking();
    pickedInputs.clear();
    request().kind = KindCircunferenciaRadioCentro;
    commitConstruction();
}

// Tools 7 and 8: a direction (line-like) and a point, in either order.
void CanvasStateMachine::stepParallel() {
    ConstructionRequest& r = request();
    elem* h = clickTarget_;
    elem* input = h;
    if (stepFilter[ClassPunto] > 0) {
        // The point is still missing: a click on nothing or on what cannot give a direction makes
        // one, and so does the second click on anything but a point.
        const std::int32_t c = classOf(h);
        const bool usable = h && (c == ClassPunto || isLineLike(c));
        if (!usable || (stepIndex == 1 && c != ClassPunto))
            input = createPointAtClick(h, lastMouseX, lastMouseY, true, true);
    }
    if (!input) return;
    const std::int32_t c = classOf(input);
    if (isLineLike(c)) {
        r.parent1 = input;
    } else if (c == ClassPunto) {
        r.parent2 = input;
        setPickFilterCells(stepFilter, {ClassPunto, ClassCircunferencia, ClassArco, ClassLugarGeometrico, ClassConica}, 0);
    } else {
        return;  // a grid once the point is given: no step
    }
    ++stepIndex;
    if (stepIndex == 1) {
        pickedInputs.assign(1, input);
        updatePickMask();
        startBlinking();
        return;
    }
    r.kind = type == ToolRectaPara ? KindRectaParalela : KindRectaPerpendicular;
    commitConstruction();
}

// Tool 10: vertices until the first one is clicked again (a triangle at the least).
void CanvasStateMachine::stepPolygon() {
    elem* point = takePoint(stepIndex < 2);
    if (!point) return;
    const bool isFirst = !pickedInputs.empty() && point == pickedInputs.front();
    if (isFirst) {
        if (stepIndex <= 2) return;
        stopBlinking();
        request().kind = KindPoligono;
        creationContext.pointList = pickedInputs;
        commitConstruction();
        creationContext.pointList.clear();
        return;
    }
    recordInput(point);
    ++stepIndex;
}

// Tool 11: the centre, the first vertex, then the click that chooses the side count.
void CanvasStateMachine::stepRegularPolygon(Point p) {
    ConstructionRequest& r = request();
    if (stepIndex < 2) {
        elem* point = takePoint(true);
        if (!point) return;
        setRequestParent(stepIndex + 1, point);
        recordInput(point);
        ++stepIndex;
        if (stepIndex < 2) return;
        stopBlinking();
        stepFilter.fill(0);
        updatePickMask();
        drawPreview(p);
        return;
    }
    if (!r.parent1 || !r.parent2 || !previewServices.chooseStarPolygon || !constructionServices.createRegularPolygon) {
        afterConstruction();
        return;
    }
    if (!autoPointsCreated) checkpoint();
    // The side count and step the preview showed for this very position.
    previewServices.chooseStarPolygon(&r, p, positionOf(r.parent2), positionOf(r.parent1));
    constructionServices.createRegularPolygon(&r);
    afterConstruction();
}

// Tool 13: two vectors, then the point where the sum starts.
void CanvasStateMachine::stepVectorSum() {
    ConstructionRequest& r = request();
    elem* h = clickTarget_;
    if (stepIndex < 2) {
        if (classOf(h) != ClassVector) return;
        setRequestParent(stepIndex + 1, h);
        recordInput(h);
        ++stepIndex;
        if (stepIndex == 2) {
            setPickFilterCells(stepFilter, {0, 1, 2, 3, 4, 5, 6, 8, 13, 18, 23}, 1);
            updatePickMask();
        }
        return;
    }
    elem* start = nullptr;
    if (isPoint(h)) {
        checkpoint();
        start = clickTarget_;
    } else {
        start = createPointAtClick(h, lastMouseX, lastMouseY, true, true);
    }
    if (!start || !r.parent1 || !r.parent2) return;
    r.parent3 = start;
    r.kind = KindPuntoVectorSuma;
    if (elem* end = create(&r)) {
        r.kind = KindVector;
        r.parent1 = end->parent3;
        r.parent2 = end;
        create(&r);
    }
    afterConstruction();
}

// Tools 14, 55 and 16: three points in order.
void CanvasStateMachine::stepThreePoints() {
    const bool bisector = type == ToolBisectriz;
    elem* point = takePoint(bisector || stepIndex < 2);
    if (!point) return;
    setRequestParent(stepIndex + 1, point);
    recordInput(point);
    ++stepIndex;
    // From the second point on the preview shows the arc or angle instead of blinking inputs.
    if (!bisector && stepIndex == 2) stopBlinking();
    if (stepIndex < 3) return;
    if (bisector) {
        stopBlinking();
        pickedInputs.clear();
    }
    request().kind = type == ToolArco3p ? KindArco3Puntos : type == ToolAngulo ? KindAngulo : KindBisectriz;
    commitConstruction();
}

// Tools 15 and 17: two points.
void CanvasStateMachine::stepMidpointOrBisector() {
    ConstructionRequest& r = request();
    elem* point = takePoint(true);
    if (!point) return;
    std::int16_t& pointsLeft = stepFilter[ClassPunto];
    if (pointsLeft == 2) {
        pointsLeft = 1;
        r.kind = type == ToolPuntoMedio ? KindPuntoMedio : KindMediatriz;
        r.parent1 = point;
        pickedInputs.assign(1, point);
        startBlinking();
        return;
    }
    if (point == r.parent1 || !r.parent1) return;
    r.parent2 = point;
    commitConstruction();
}

// Tool 18: two elements; one point per solution. Takes its own checkpoint.
void CanvasStateMachine::stepIntersection() {
    ConstructionRequest& r = request();
    if (!clickTarget_) return;
    if (stepIndex == 0) {
        r.parent1 = clickTarget_;
        pickedInputs.assign(1, clickTarget_);
        startBlinking();
        ++stepIndex;
        return;
    }
    checkpoint();
    if (!clickTarget_ || !r.parent1) {
        afterConstruction();
        return;
    }
    r.parent2 = clickTarget_;
    r.kind = KindPuntoInterseccion;
    commitIntersections();
}

void CanvasStateMachine::commitIntersections() {
    ConstructionRequest& r = request();
    const std::int32_t a = classOf(r.parent1);
    const std::int32_t b = classOf(r.parent2);
    const auto isRound = [](std::int32_t c) {
        return c == ClassCircunferencia || c == ClassArco || c == ClassConica;
    };
    if (a == ClassLugarGeometrico || b == ClassLugarGeometrico) {
        port_.setWaitCursor(true);
        if (constructionServices.createAllIntersections) constructionServices.createAllIntersections(&r);
        port_.setWaitCursor(false);
        afterConstruction();
        return;
    }
    // The creation may order the parents as the case expects: later solutions take them from the
    // point just made.
    const auto nextSolution = [&r](const elem* last, std::int32_t solution) {
        r.kind = KindPuntoInterseccion;
        r.parent1 = last->parent1;
        r.parent2 = last->parent2;
        r.mode = solution;
    };
    if ((a == ClassConica && isRound(b)) || (b == ClassConica && isRound(a))) {
        r.mode = 0;
        elem* last = create(&r);
        for (std::int32_t s = 1; s <= 3 && last; ++s) {
            nextSolution(last, s);
            last = commitConstruction();
        }
        if (!last) afterConstruction();
        return;
    }
    if (isRound(a) || isRound(b)) {
        Point shared1, shared2;
        const std::int32_t shared = findSharedDefiningPoints(r.parent1, r.parent2, shared1, shared2);
        if (shared == 1) {
            r.mode = 0;
            commitConstruction();
        } else if (shared == 0) {
            r.mode = 0;
            if (elem* first = create(&r)) {
                nextSolution(first, 1);
                commitConstruction();
            } else {
                afterConstruction();
            }
        } else {
            afterConstruction();  // they meet only where they were built to meet
        }
        return;
    }
    r.mode = 0;
    commitConstruction();
}

// Tool 19: the traced element, then the driver point.
void CanvasStateMachine::stepLocus() {
    ConstructionRequest& r = request();
    elem* h = clickTarget_;
    if (!h) return;
    setRequestParent(stepIndex + 1, h);
    recordInput(h);
    ++stepIndex;
    if (stepIndex == 1) {
        setPickFilterCells(stepFilter, {1, 2, 3, 4, 5, 6, 8, 18, 23}, 0);
        updatePickMask();
        return;
    }
    r.kind = KindLugarGeometrico;
    if (constructionServices.canBuildLocus && constructionServices.canBuildLocus(&r)) commitConstruction();
    else afterConstruction();
}

// Tools 20..24: the object, then the transformation's own inputs.
void CanvasStateMachine::stepTransformation() {
    ConstructionRequest& r = request();
    elem* h = clickTarget_;
    if (!h) return;
    if (stepIndex == 0) {
        r.parent1 = h;
        pickedInputs.assign(1, h);
        startBlinking();
        ++stepIndex;
        switch (type) {
        case ToolSimAx: setPickFilterCells(stepFilter, {0, 5, 6, 18}, 0); break;
        case ToolTraslac: setPickFilterCells(stepFilter, {1, 2, 3, 4, 5, 6, 13, 18}, 0); break;
        default: setPickFilterCells(stepFilter, {1, 2, 3, 4, 5, 6, 13, 18, 23}, 0); break;
        }
        updatePickMask();
        return;
    }
    if (stepIndex == 1) {
        r.parent2 = h;
        ++stepIndex;
        switch (type) {
        case ToolPuntoSim: finishTransformation(KindPuntoSimetriaCentral); return;
        case ToolSimAx: finishTransformation(KindPuntoSimetriaAxial); return;
        case ToolTraslac:
            if (classOf(h) == ClassVector) {
                r.parent2 = h->parent1;
                r.parent3 = h->parent2;
                finishTransformation(KindPuntoTraslacion);
                return;
            }
            stepFilter[ClassVector] = 0;
            break;
        default:  // rotation and homothety: the angle or the ratio follows
            stepFilter[ClassPunto] = 0;
            stepFilter[ClassNumero] = 1;
            stepFilter[ClassCoordenadas] = 1;
            break;
        }
        updatePickMask();
        pickedInputs.assign({r.parent1, h});
        return;
    }
    r.parent3 = h;
    finishTransformation(type == ToolTraslac ? KindPuntoTraslacion
                         : type == ToolGiro  ? KindPuntoGiro
                                             : KindPuntoHomotetico);
}

void CanvasStateMachine::finishTransformation(std::int32_t pointKind) {
    if (constructionServices.createTransformedImage) {
        checkpoint();
        constructionServices.createTransformedImage(constructionRequest, pointKind);
    }
    afterConstruction();
}

// Tool 25: a circle and a point, in either order.
void CanvasStateMachine::stepInversion() {
    ConstructionRequest& r = request();
    elem* h = clickTarget_;
    const std::int32_t c = classOf(h);
    if (c == ClassCircunferencia) {
        r.parent1 = h;
        stepFilter[ClassCircunferencia] = 0;
    } else if (c == ClassPunto) {
        r.parent2 = h;
        stepFilter[ClassPunto] = 0;
    } else {
        return;
    }
    ++stepIndex;
    updatePickMask();
    if (stepIndex == 1) {
        pickedInputs.assign(1, h);
        startBlinking();
        return;
    }
    r.kind = KindPuntoInverso;
    commitConstruction();
}

// Tool 39: axes on their origin.
void CanvasStateMachine::stepAxes() {
    elem* origin = takePoint(false);
    if (!origin) return;
    ConstructionRequest& r = request();
    r.parent1 = origin;
    r.kind = KindEjesCoordenadas;
    commitConstruction();
}

// Tool 49: the press fixes the centre; the movement scales the figure about it.
void CanvasStateMachine::stepZoomPress(Point p) {
    checkpoint();
    stepIndex = 1;
    zoomCentre = zoomLastPointer = p;
}
