// The canvas movement: the pan, the start of a drag, the hover pick and its hint, the move tool's
// rubber band and drag, the previews that follow the pointer after the first pick, and the zoom.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "document/undo_redo.h"
#include "engine/geometry/coordinates.h"
#include "engine/model/documento.h"
#include "engine/options/program_options.h"
#include "mainwin/canvas/canvas_services.h"
#include "mainwin/canvas/canvas_state_machine.h"
#include "render/draw_primitives.h"
#include "render/redraw.h"
#include "render/view.h"

namespace {

// One zoom step scales by 1 + 0.003 per world unit the pointer moved up. A long jump of the
// pointer would otherwise give a factor of 0 (the figure collapses onto the centre for good) or a
// negative one (the figure flips), so each step stays within this range.
constexpr double ZoomPerUnit = 0.003;
constexpr double MinimumZoomStep = 0.5;
constexpr double MaximumZoomStep = 2.0;
// The pan keeps the view inside the plane, with this much of the plane below the client area.
constexpr double PanBottomMargin = 8.0;
constexpr double MinimumAngleMarkRadius = 8.0;
constexpr int DottedStyle = 3;
constexpr std::int32_t NoFill = -1;

Point positionOf(const elem* e) { return {e->x, e->y}; }

}  // namespace

double clampedZoomFactor(double pointerRise) {
    const double k = 1.0 + ZoomPerUnit * pointerRise;
    if (!(k == k)) return 1.0;  // not a number: no change
    return std::clamp(k, MinimumZoomStep, MaximumZoomStep);
}

void CanvasStateMachine::FormMouseMove(std::int32_t shift, std::int32_t x, std::int32_t y) {
    pointerX = x;
    pointerY = y;
    if (!isDocumentShown()) return;
    publishState();
    const Point p = mapScreenToWorld(x, y);
    if (panning) {
        panTo(x, y);
        return;
    }
    // Any movement after a press cancels the click toggle; the first one on an element with the
    // move tool starts the drag, with its one checkpoint.
    if (clickTogglePending) {
        clickTogglePending = 0;
        if (!dragging && !(shift & ShiftStateShift) && type == ToolSel && (shift & ShiftStateLeft) && hoverActiveFlag()) {
            checkpoint();
            beginDrag();
        }
    }
    hover(shift, p);
    switch (type) {
    case ToolSel: moveTool(shift, p); break;
    case ToolZoom: zoomStep(p); break;
    default: drawPreview(p); break;
    }
    publishState();
}

void CanvasStateMachine::panTo(std::int32_t x, std::int32_t y) {
    Documento_zema* d = currentDocument;
    d->modified = 1;
    // The drawing follows the pointer.
    const double dx = std::trunc((panPressX - x) * viewScale);
    const double dy = std::trunc((panPressY - y) * viewScale);
    double left = d->panStartX + dx;
    double top = d->panStartY - dy;
    // Nothing beyond the plane's edges is shown; where the bounds conflict the later one wins.
    const double h = programOptions.planeSize / 2.0;
    left = std::max(left, -h);
    left = std::min(left, h - port_.windowWidth() * viewScale - 1.0);
    top = std::min(top, h);
    top = std::max(top, port_.clientHeight() * viewScale + PanBottomMargin - h);
    d->panNewX = left;
    d->panNewY = top;
    d->viewLeft = left;
    d->viewTop = top;
    d->viewRight = left + port_.screenWidth() * viewScale;
    d->viewBottom = top - port_.screenHeight() * viewScale;
    applyViewRectangle(d, 1);
    // Loci driven by grid points depend on the view.
    if (hasGridDrivenLocus(d->firstElement)) recomputeAndRedrawAll(false);
    else redrawAll();
    port_.repaint();
}

void CanvasStateMachine::hover(std::int32_t shift, Point p) {
    if (dragging || rubberBandActive || (shift & ShiftStateCtrl)) return;
    publishState();
    hitCount = pickElementsAt(pickClassMask, hitList, false, p.x, p.y);
    if (hitCount > 0) port_.repaint();
    else if (port_.statusText() != currentPrompt) setStatusPrompt(currentPrompt, false);
}

void CanvasStateMachine::moveTool(std::int32_t shift, Point p) {
    if (rubberBandActive) {
        rubberBandCorner = p;
        redrawAll();
        port_.repaint();
    }
    if (dragging && !hitList[0]) {
        // What was grabbed is gone (an undo, a deletion): nothing moves.
        dragging = 0;
        clickTogglePending = 0;
        setToolCursor();
        return;
    }
    if (!dragging || (shift & ShiftStateShift)) return;
    currentDocument->modified = 1;
    if (singleElementDrag) dragSingle(p);
    else translateMarked(p);
}

// ---- Previews ------------------------------------------------------------------------------------

void CanvasStateMachine::drawPreview(Point p) {
    ConstructionRequest& r = *constructionRequest;
    Canvas* canvas = backCanvas();
    if (!canvas) return;
    const std::int16_t pointsLeft = stepFilter[ClassPunto];
    const auto colourOf = [this](std::int32_t cls) {
        return static_cast<Colour>(useChosenColour ? chosenColour : programOptions.classColour[cls]);
    };
    const auto styleOf = [](std::int32_t cls) { return programOptions.classStyle[cls]; };
    const auto begin = [this] { redrawAll(); };
    const auto end = [this] {
        severalCandidates = 0;
        updateHoverPick();
        port_.repaint();
    };
    const bool secondPoint = pointsLeft == 1 && r.parent1;
    switch (type) {
    case ToolRecta:
        if (!secondPoint) return;
        begin();
        drawLine(*canvas, colourOf(ClassRecta), styleOf(ClassRecta), positionOf(r.parent1), p);
        break;
    case ToolRayo:
        if (!secondPoint) return;
        begin();
        drawRay(*canvas, colourOf(ClassSemirecta), styleOf(ClassSemirecta), p, positionOf(r.parent1));
        break;
    case ToolCircunf:
        if (!secondPoint) return;
        begin();
        drawCircle(*canvas, colourOf(ClassCircunferencia), styleOf(ClassCircunferencia), NoFill, p, positionOf(r.parent1));
        break;
    case ToolSegmento:
        if (!secondPoint) return;
        begin();
        drawSegment(*canvas, colourOf(ClassSegmento), styleOf(ClassSegmento), positionOf(r.parent1), p);
        break;
    case ToolVector:
        if (!secondPoint) return;
        begin();
        drawVector(*canvas, colourOf(ClassSegmento), styleOf(ClassSegmento), p, positionOf(r.parent1));
        break;
    case ToolPoligono:
        if (stepIndex < 2 || !previewServices.drawPolygonPreview) return;
        begin();
        previewServices.drawPolygonPreview(*canvas, pickedInputs, colourOf(ClassPoligono), styleOf(ClassPoligono), p);
        break;
    case ToolPolireg:
        if (stepIndex == 1 && r.parent1) {
            begin();
            drawCircle(*canvas, colourOf(ClassCircunferencia), DottedStyle, NoFill, p, positionOf(r.parent1));
        } else if (stepIndex == 2 && r.parent1 && r.parent2 && previewServices.chooseStarPolygon &&
                   previewServices.drawRegularPolygonPreview) {
            begin();
            const Point first = positionOf(r.parent2);
            const Point centre = positionOf(r.parent1);
            previewServices.chooseStarPolygon(&r, p, first, centre);
            previewServices.drawRegularPolygonPreview(*canvas, r.mode, r.kind, styleOf(ClassPoligono),
                                                      colourOf(ClassPoligono), first, centre);
        } else {
            return;
        }
        break;
    case ToolArco3p:
        if (stepIndex != 2 || !r.parent1 || !r.parent2) return;
        begin();
        drawArc(*canvas, colourOf(ClassArco), styleOf(ClassArco), positionOf(r.parent1), positionOf(r.parent2), p);
        break;
    case ToolAngulo: {
        if (stepIndex != 2 || !r.parent1 || !r.parent2) return;
        begin();
        Point a = positionOf(r.parent1);
        const Point vertex = positionOf(r.parent2);
        Point b = p;
        // The oriented angle stays in the request; a reflex one is shown from its other side.
        computeOrientedAngle(r.x, a, vertex, b);
        if (r.x > std::numbers::pi) std::swap(a, b);
        const double shorter = std::min(computeDistance(positionOf(r.parent1), vertex), computeDistance(p, vertex));
        const double radius = std::max(MinimumAngleMarkRadius, programOptions.angleMarkFactor * shorter);
        drawAngleMark(*canvas, colourOf(ClassAngulo), styleOf(ClassAngulo), NoFill, radius, a, vertex, b);
        break;
    }
    default:
        return;
    }
    end();
}

// ---- Zoom ----------------------------------------------------------------------------------------------

void CanvasStateMachine::zoomStep(Point p) {
    if (stepIndex != 1) return;
    const double k = clampedZoomFactor(p.y - zoomLastPointer.y);
    if (constructionServices.scaleConstruction) constructionServices.scaleConstruction(k, zoomCentre);
    recomputeAndRedrawAll(false);
    port_.repaint();
    zoomLastPointer = p;
}
