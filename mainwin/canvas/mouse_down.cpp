// The canvas press: pan start, the candidate menu, the move tool's press, the attribute tools and
// the click step of the current tool; the automatic point a click supplies and the commit with its
// one undo checkpoint per construction.
#include "document/undo_redo.h"
#include "engine/geometry/coordinates.h"
#include "engine/constructions/create_element.h"
#include "engine/model/documento.h"
#include "mainwin/canvas/canvas_services.h"
#include "mainwin/canvas/canvas_state_machine.h"
#include "render/redraw.h"

void CanvasStateMachine::FormMouseDown(std::int32_t button, std::int32_t shift, std::int32_t x, std::int32_t y) {
    if (!isDocumentShown()) return;
    lastMouseX = x;
    lastMouseY = y;
    if (type == ToolSel && port_.cursor() == CursorARRCON) port_.setCursor(CursorSELEC);
    publishState();
    if (startPan(button, x, y)) return;
    if (severalCandidates && (type == ToolSel || button == CanvasLeftButton)) {
        if (extensions.showCandidateMenu) extensions.showCandidateMenu(*this, x, y);
        else showCandidateMenu(x, y);
        return;
    }
    const bool overElement = hoverActiveFlag() != 0;
    const bool left = button == CanvasLeftButton;

    const bool editorWanted = (clickTogglePending == 0 && type == ToolSel && button == CanvasRightButton && overElement) ||
                              (type == ToolEditElem && left && overElement);
    if (editorWanted) {
        checkpoint();
        if (extensions.editElementDialog) extensions.editElementDialog(*this);
    }
    const Point p = mapScreenToWorld(x, y);
    if (type == ToolSel && left) {
        if (!afterDoubleClick && !overElement && !severalCandidates) {
            // The rubber band: the rectangle is applied at the release.
            rubberBandAnchor = rubberBandCorner = p;
            rectangleDefined = 0;
            rubberBandActive = 1;
            clearDependencyMarks();
            if (shift & ShiftStateShift) {
                // The selection so far is kept: the release leaves marked elements alone.
                for (elem* e = currentDocument->firstElement; e; e = e->nextElement)
                    if (e->selected) e->mark = 1;
            } else {
                setAllSelected(0);
            }
        }
        if (overElement) moveToolPress(shift);
    }
    afterDoubleClick = 0;
    if (!left || type == ToolSel || severalCandidates) {
        publishState();
        return;
    }
    if (type > ToolIteracion && type != ToolColorPar && type != ToolColorRellenoPar && overElement &&
        extensions.applyEditToolToElement)
        extensions.applyEditToolToElement(*this);
    runClickStep(p);
    showStepPrompt();
    publishState();
}

bool CanvasStateMachine::startPan(std::int32_t button, std::int32_t x, std::int32_t y) {
    if (button != CanvasRightButton || hoverActiveFlag() || severalCandidates) return false;
    panning = 1;
    port_.setCursor(CursorARR);
    panPressX = x;
    panPressY = y;
    currentDocument->panStartX = currentDocument->viewLeft;
    currentDocument->panStartY = currentDocument->viewTop;
    port_.captureMouse(true);
    publishState();
    return true;
}

void CanvasStateMachine::moveToolPress(std::int32_t shift) {
    elem* h = hitList[0];
    if (h && classOfKind(h->kind) == ClassBoton && h->mode != 0) {
        // The pointer is on the button's face. A movement button cannot be pressed again before
        // it has come up.
        if (port_.isTimerRunning(MainTimer::MovementRelease)) return;
        checkpoint();
        h = hitList[0];
        if (!h || classOfKind(h->kind) != ClassBoton) return;
        h->aux = h->aux ? 0 : 1;
        if (extensions.pressButtonElement) extensions.pressButtonElement(*this, static_cast<boton*>(h), h->aux);
        recomputeAndRedrawAll(true);
        port_.repaint();
        return;
    }
    if (!afterDoubleClick && !(shift & ShiftStateShift)) clickTogglePending = 1;
}

// ---- The automatic point, the commit and the reset -----------------------------------------------------

elem* CanvasStateMachine::createPointAtClick(elem* h, std::int32_t x, std::int32_t y, bool takeCheckpoint,
                                             bool repaint) {
    if (!currentDocument) return nullptr;
    pointTarget_ = h;
    if (!autoPointsCreated) {
        autoPointsCreated = 1;
        if (takeCheckpoint) {
            // The checkpoint may replace the live list: h is carried over with every held pointer.
            checkpoint();
            h = pointTarget_;
        }
    }
    pointTarget_ = nullptr;
    const Point p = mapScreenToWorld(x, y);
    elem* point = nullptr;
    if (h && h->kind == KindInterseccion) {
        // The previewed crossing: its scratch record serves as the request.
        if (h->parent1 && h->parent2) {
            h->kind = KindPuntoInterseccion;
            point = create(h);
            h->kind = KindInterseccion;
        }
    } else if (h) {
        point = bindNewPointToElement(h, p.x, p.y);
    } else {
        ConstructionRequest request;
        request.kind = KindPuntoLibre;
        request.x = p.x;
        request.y = p.y;
        point = create(&request);
    }
    recomputeAndRedrawAll(false);
    if (repaint) {
        hoveredElement = nullptr;
        recomputeAndRedrawAll(true);
        port_.repaint();
    }
    return point;
}

elem* CanvasStateMachine::commitConstruction() {
    if (type != ToolPuntoInter && !autoPointsCreated) checkpoint();
    elem* e = create(constructionRequest);
    afterConstruction();
    return e;
}

void CanvasStateMachine::afterConstruction() {
    loadToolFilter();
    stopBlinking();
    pickedInputs.clear();
    stepIndex = 0;
    autoPointsCreated = 0;
    creationContext.pointList.clear();
    recomputeAndRedrawAll(false);
    port_.repaint();
}
